#pragma once

#include <QLineEdit>

namespace tessel::gui {

// An edit box that selects its whole text when the focus arrives by keyboard or from code (Tab, a
// shortcut, a "." that moves on to the next byte box), so that typing replaces the old value; a
// mouse click still places the cursor where it lands.
class AutoSelectEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace tessel::gui
