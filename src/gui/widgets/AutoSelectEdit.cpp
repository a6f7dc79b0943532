#include "gui/widgets/AutoSelectEdit.h"

#include <QFocusEvent>

namespace tessel::gui {

void AutoSelectEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

} // namespace tessel::gui
