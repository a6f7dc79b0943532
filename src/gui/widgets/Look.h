#pragma once

#include <QColor>
#include <QFrame>
#include <QPushButton>

class QHBoxLayout;
class QLabel;

namespace tessel::gui {

inline const QColor BackgroundColor(248, 247, 237);
inline const QColor PressedColor(255, 128, 0);
inline const QColor TrackingColor(236, 231, 205);
inline const QColor CaptionGrey(128, 128, 128);

// Verdana 8 pt, or a sans font where Verdana is missing.
QFont baseFont();

// Background colour and font shared by every window.
void applyWindowLook(QWidget* window);

// Labels in the header's and the steps' grey.
void makeGreyLabel(QLabel* label, bool bold = false, int pointSize = 0);

// Flat button with a picture that turns orange while pressed and shows a tracking colour under
// the mouse.
class FlatButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FlatButton(const QString& objectName, QWidget* parent, const QIcon& icon = {});
};

// Header panel P_Title with the software code L_SW_Code and the window's purpose L_SW_Desc.
class TitlePanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Height = 69;

    explicit TitlePanel(QWidget* parent);
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};

// Bottom panel P_Button: Btn_OK and Btn_Cancel at its right end, or only the window's own buttons.
class ButtonPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Height = 40;
    enum class Kind { OkCancel, Empty };

    explicit ButtonPanel(QWidget* parent, Kind kind = Kind::OkCancel);

    // A button of the window's own at the left end, after those put there before.
    void addLeft(QWidget* button);
    // A button of the window's own at the right end, after everything there.
    void addRight(QWidget* button);

    FlatButton* Btn_OK = nullptr;
    FlatButton* Btn_Cancel = nullptr;

private:
    QHBoxLayout* m_row;
    int m_leftCount = 0;
};

} // namespace tessel::gui
