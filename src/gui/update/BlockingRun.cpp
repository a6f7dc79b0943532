#include "gui/update/BlockingRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace tessel::gui {

std::unique_ptr<WaitClock> makeEventPumpClock()
{
    return std::make_unique<SteadyClock>([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

UserInputBlocker::UserInputBlocker()
{
    QCoreApplication::instance()->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

UserInputBlocker::~UserInputBlocker()
{
    QApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    case QEvent::Close:
        // The title bar's close button; the program's own closes are not spontaneous.
        if (event->spontaneous()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ProgramRun runProgramBlockingInput(const QString& program, const QString& parameters, bool hidden, std::int64_t limitMs)
{
    const UserInputBlocker blocker;
    const std::unique_ptr<WaitClock> clock = makeEventPumpClock();
    return Start_Program(program, parameters, hidden, *clock, limitMs);
}

} // namespace tessel::gui
