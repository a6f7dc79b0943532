#include "gui/widgets/Look.h"

#include "app/AppValues.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace tessel::gui {

QFont baseFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    if (!QFontDatabase::families().contains(QStringLiteral("Verdana"), Qt::CaseInsensitive))
        font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyWindowLook(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, BackgroundColor);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(baseFont());
}

void makeGreyLabel(QLabel* label, bool bold, int pointSize)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, CaptionGrey);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
}

FlatButton::FlatButton(const QString& objectName, QWidget* parent, const QIcon& icon) : QPushButton(parent)
{
    setObjectName(objectName);
    setFlat(true);
    setIcon(icon);
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid rgb(210, 205, 180); text-align: left; padding: 2px 6px; "
                       "background: transparent; }"
                       "QPushButton:hover { background: rgb(%1, %2, %3); }"
                       "QPushButton:pressed { background: rgb(%4, %5, %6); }")
            .arg(TrackingColor.red())
            .arg(TrackingColor.green())
            .arg(TrackingColor.blue())
            .arg(PressedColor.red())
            .arg(PressedColor.green())
            .arg(PressedColor.blue()));
}

TitlePanel::TitlePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("P_Title"));
    setFixedHeight(Height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(0);
    L_SW_Code = new QLabel(QString::fromLatin1(AppValues::SwCode), this);
    L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    makeGreyLabel(L_SW_Code, false, 24);
    L_SW_Desc = new QLabel(this);
    L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    makeGreyLabel(L_SW_Desc, true);
    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
}

ButtonPanel::ButtonPanel(QWidget* parent, Kind kind) : QFrame(parent)
{
    setObjectName(QStringLiteral("P_Button"));
    setFixedHeight(Height);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 6, 8, 6);
    m_row->addStretch(1);
    if (kind == Kind::Empty)
        return;
    QStyle* style = QApplication::style();
    Btn_OK = new FlatButton(QStringLiteral("Btn_OK"), this, style->standardIcon(QStyle::SP_DialogOkButton));
    Btn_Cancel = new FlatButton(QStringLiteral("Btn_Cancel"), this, style->standardIcon(QStyle::SP_DialogCancelButton));
    Btn_OK->setMinimumWidth(96);
    Btn_Cancel->setMinimumWidth(96);
    addRight(Btn_OK);
    addRight(Btn_Cancel);
}

void ButtonPanel::addLeft(QWidget* button)
{
    m_row->insertWidget(m_leftCount++, button);
}

void ButtonPanel::addRight(QWidget* button)
{
    m_row->addWidget(button);
}

} // namespace tessel::gui
