#include "gui/map/MapLayoutView.h"

#include "map/MapText.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace tessel::gui {

MapLayoutView::MapLayoutView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("V_Map_Layout"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

print::MapLayout::Metrics MapLayoutView::metrics()
{
    print::MapLayout::Metrics m;
    m.labelWidth = 60;
    m.cellWidth = 56;
    m.lineHeight = 22;
    m.gapHeight = 10;
    return m;
}

void MapLayoutView::setMap(const VariableMap* map)
{
    m_layout = map ? std::make_unique<print::MapLayout>(*map) : nullptr;
    m_selected = -1;
    setFixedSize(sizeHint());
    update();
}

void MapLayoutView::setSelectedRow(int row)
{
    if (row == m_selected)
        return;
    m_selected = row;
    update();
}

QSize MapLayoutView::sizeHint() const
{
    const print::MapLayout::Metrics m = metrics();
    const double height = m_layout ? m_layout->height(m, 0, static_cast<int>(m_layout->lines().size())) : 0;
    return QSize(static_cast<int>(m.labelWidth + m.cellWidth * print::MapLayout::BitsPerLine) + 2 * Margin,
                 static_cast<int>(height) + 2 * Margin);
}

QRect MapLayoutView::barRect(int row) const
{
    if (!m_layout)
        return {};
    for (const print::MapLayout::Segment& s : m_layout->segments()) {
        if (s.row == row && s.first)
            return m_layout->segmentRect(metrics(), s).translated(Margin, Margin).toAlignedRect();
    }
    return {};
}

void MapLayoutView::paintEvent(QPaintEvent* event)
{
    if (!m_layout || m_layout->lines().empty())
        return;
    QPainter painter(this);
    const print::MapLayout::Metrics m = metrics();
    // Only the lines in view: a map of thousands of Positions paints as fast as a short one.
    const int count = static_cast<int>(m_layout->lines().size());
    int from = 0;
    while (from + 1 < count && Margin + m_layout->height(m, 0, from + 1) < event->rect().top())
        ++from;
    int to = from;
    while (to < count && Margin + m_layout->height(m, 0, to) <= event->rect().bottom())
        ++to;
    const double originY = Margin + m_layout->height(m, 0, from + 1) - m_layout->lineHeight(m, from);
    m_layout->paint(painter, m, QPointF(Margin, originY), from, to, m_selected);
}

void MapLayoutView::mousePressEvent(QMouseEvent* event)
{
    if (m_layout && event->button() == Qt::LeftButton) {
        const int row = m_layout->rowAt(metrics(), event->position() - QPointF(Margin, Margin));
        if (row >= 0) {
            setSelectedRow(row);
            Q_EMIT rowClicked(row);
        }
    }
    QWidget::mousePressEvent(event);
}

bool MapLayoutView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_layout) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = m_layout->rowAt(metrics(), QPointF(help->pos()) - QPointF(Margin, Margin));
        if (row >= 0) {
            const MapRow& r = m_layout->map().rows[static_cast<std::size_t>(row)];
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("%1 %2 \"%3\" — %4, %5 bit")
                                   .arg(mapIdText(r), eepText(r.rorg, r.func, r.type), r.data)
                                   .arg(r.firstBit())
                                   .arg(r.bitSize),
                               this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace tessel::gui
