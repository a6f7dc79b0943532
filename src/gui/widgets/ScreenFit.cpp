#include "gui/widgets/ScreenFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace tessel::gui {

namespace {

// Until a window of the program has been shown, the window system's frame is not known; this is
// about what the common desktops draw around a dialog at 100 %.
const QMargins AssumedFrame(8, 32, 8, 8);

QMargins shownFrame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

} // namespace

ScreenFit::ScreenFit(QWidget* window) : m_window(window) {}

QRect ScreenFit::availableArea(const QScreen* screen)
{
    return screen ? screen->availableGeometry() : QRect();
}

QScreen* ScreenFit::targetScreen() const
{
    // A dialog opens centred over the window it belongs to, so on that window's screen.
    if (!m_window->isVisible()) {
        if (const QWidget* parent = m_window->parentWidget())
            return parent->window()->screen();
    }
    return m_window->screen();
}

QMargins ScreenFit::frameMargins() const
{
    QMargins frame = shownFrame(m_window);
    if (frame.isNull() && m_window->parentWidget())
        frame = shownFrame(m_window->parentWidget()->window());
    if (frame.isNull() && m_window->windowHandle())
        frame = m_window->windowHandle()->frameMargins();
    if (!frame.isNull())
        return frame;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        frame = shownFrame(other);
        if (!frame.isNull())
            return frame;
    }
    return AssumedFrame;
}

QSize ScreenFit::fittedSize(QSize natural, QMargins frame) const
{
    const QScreen* screen = targetScreen();
    if (!screen)
        return natural;
    const QSize room = availableArea(screen).size().shrunkBy(frame);
    if (natural.width() <= room.width() && natural.height() <= room.height())
        return natural;
    QSize size = natural.boundedTo(room);
    // A scroll bar takes its breadth across the other direction: that direction gets it where the
    // screen has room, so that one scroll bar does not bring the other.
    const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_window);
    if (size.height() < natural.height())
        size.setWidth(std::min(room.width(), natural.width() + bar));
    if (size.width() < natural.width())
        size.setHeight(std::min(room.height(), natural.height() + bar));
    return size;
}

void ScreenFit::setClientSize(QSize size)
{
    m_placedByPixels = true;
    m_fixed = true;
    m_natural = size;
    if (m_window->isVisible()) {
        apply(size);
        placeInside();
        return;
    }
    // Hidden, the window keeps the size it asks for; the next showing fits it to its screen.
    if (m_content)
        m_content->setFixedSize(size.width(), size.height() - (m_bottom ? m_bottom->height() : 0));
    m_window->setFixedSize(size);
    m_given = size;
    layoutPlaced();
}

void ScreenFit::beforeShow()
{
    // Made on the screen it opens on, the window has that screen's scaling from the start; made
    // elsewhere and moved there, its frame would be reckoned at another screen's for a while.
    if (QScreen* screen = targetScreen(); screen && !m_window->isVisible())
        m_window->setScreen(screen);
    if (!m_placedByPixels && m_window->layout()) {
        // The window's own size, unless it is still the one given here at the last showing.
        if (m_natural.isEmpty() || m_window->size() != m_given) {
            if (!m_window->testAttribute(Qt::WA_Resized))
                m_window->adjustSize();
            m_natural = m_window->size();
            m_fixed = m_window->minimumSize() == m_window->maximumSize();
        }
    } else if (m_natural.isEmpty()) {
        m_placedByPixels = true;
        m_fixed = true;
        m_natural = m_window->size();
    }
    apply(m_natural);
}

void ScreenFit::afterShow()
{
    placeInside();
}

void ScreenFit::apply(QSize natural)
{
    m_frame = frameMargins();
    const QSize size = fittedSize(natural, m_frame);
    if (size != natural)
        makeScrollable();
    if (m_placedByPixels && m_content)
        m_content->setFixedSize(natural.width(), natural.height() - (m_bottom ? m_bottom->height() : 0));
    if (m_fixed)
        m_window->setFixedSize(size);
    else
        m_window->resize(size);
    m_given = m_window->size();
    if (m_placedByPixels)
        layoutPlaced();
}

void ScreenFit::layoutPlaced()
{
    const int bottom = m_bottom ? m_bottom->height() : 0;
    if (m_area)
        m_area->setGeometry(0, 0, m_given.width(), m_given.height() - bottom);
    if (m_bottom)
        m_bottom->setGeometry(0, m_given.height() - bottom, m_given.width(), bottom);
}

void ScreenFit::makeScrollable()
{
    if (m_area)
        return;
    QWidget* const focused = m_window->focusWidget();

    m_area = new QScrollArea(m_window);
    m_area->setObjectName(QStringLiteral("SB_Fit"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setBackgroundRole(QPalette::Window);
    // Tab goes from control to control as before; the area follows the focus by itself.
    m_area->setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("P_Fit"));
    m_area->setWidget(m_content);

    if (auto* box = qobject_cast<QBoxLayout*>(m_window->layout()); box && !m_placedByPixels) {
        m_area->setWidgetResizable(true);
        auto* inner = new QVBoxLayout(m_content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(box->spacing());
        for (int i = 0; i < box->count();) {
            QLayoutItem* item = box->itemAt(i);
            if (item->widget() && item->widget() == m_bottom) {
                ++i;
                continue;
            }
            const int stretch = box->stretch(i);
            box->takeAt(i);
            if (QWidget* widget = item->widget()) {
                inner->addWidget(widget, stretch, item->alignment());
                delete item;
            } else if (QLayout* layout = item->layout()) {
                layout->setParent(nullptr);
                inner->addLayout(layout, stretch);
            } else {
                inner->addItem(item);
                inner->setStretch(inner->count() - 1, stretch);
            }
        }
        box->insertWidget(0, m_area, 1);
    } else {
        // The controls keep their places, now in the content that scrolls. Within one window a new
        // parent keeps the order in which Tab reaches them.
        m_area->setWidgetResizable(false);
        const QObjectList children = m_window->children();
        for (QObject* child : children) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || widget == m_area || widget == m_bottom)
                continue;
            const bool shown = !widget->isHidden();
            widget->setParent(m_content);
            if (shown)
                widget->show();
        }
        m_area->lower();
    }
    m_content->show();
    m_area->show();
    if (focused && m_window->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

void ScreenFit::placeInside()
{
    if (!m_window->isVisible())
        return;
    const QRect area = availableArea(m_window->screen());
    if (area.isEmpty())
        return;
    // The window's own frame margins: QWidget's copy of them can lag behind a change of screen.
    const QMargins margins = frameMargins();
    if (margins != m_frame) {
        // The size was reckoned with a frame guessed before the window showed: again with its own.
        apply(m_natural.isEmpty() ? m_window->size() : m_natural);
    }
    const QRect frame = m_window->geometry().marginsAdded(margins);
    const QPoint inside(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
                        std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (inside == frame.topLeft())
        return;
    // move() places the frame by QWidget's copy of the margins; the client lands where it should.
    const QPoint heldMargin = m_window->geometry().topLeft() - m_window->frameGeometry().topLeft();
    m_window->move(inside + QPoint(margins.left(), margins.top()) - heldMargin);
}

} // namespace tessel::gui
