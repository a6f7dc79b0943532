#include "gui/comm/CategoryPanel.h"

#include "gui/widgets/Look.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tessel::gui {

CategoryPanel::CategoryPanel(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QToolButton(this);
    m_header->setObjectName(objectName + QStringLiteral("_Header"));
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setFixedHeight(HeaderHeight);
    // The header is not a stop of the keyboard chain: Tab goes from box to box.
    m_header->setFocusPolicy(Qt::NoFocus);
    QFont font = baseFont();
    font.setPointSize(11);
    font.setBold(true);
    m_header->setFont(font);
    m_header->setStyleSheet(
        QStringLiteral(
            "QToolButton { color: rgb(%1, %2, %3); border: none; border-bottom: 1px solid rgb(210, 205, 180); "
            "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(255, 255, 250), "
            "stop:1 rgb(236, 231, 205)); text-align: left; padding-left: 4px; }")
            .arg(CaptionGrey.red())
            .arg(CaptionGrey.green())
            .arg(CaptionGrey.blue()));
    connect(m_header, &QToolButton::toggled, this, [this](bool open) { setCollapsed(!open); });

    m_body = new QWidget(this);
    m_body->setObjectName(objectName + QStringLiteral("_Body"));
    layout->addWidget(m_header);
    layout->addWidget(m_body, 1);
    applyHeight();
}

void CategoryPanel::setCaption(const QString& caption)
{
    m_header->setText(caption);
}

QString CategoryPanel::caption() const
{
    return m_header->text();
}

void CategoryPanel::setExpandedHeight(int height)
{
    m_expandedHeight = std::max(height, HeaderHeight);
    applyHeight();
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    if (m_header->isChecked() == collapsed) {
        // Keeps the header in step when folded from code; its toggled signal comes back here.
        m_header->setChecked(!collapsed);
        return;
    }
    m_header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    m_body->setVisible(!collapsed);
    applyHeight();
}

bool CategoryPanel::isCollapsed() const
{
    return !m_header->isChecked();
}

void CategoryPanel::applyHeight()
{
    setFixedHeight(isCollapsed() ? HeaderHeight : m_expandedHeight);
}

} // namespace tessel::gui
