#include "print/MapLayout.h"

#include "map/MapText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

namespace tessel::print {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

const QColor OverlapRed(220, 0, 0);
const QColor GridGrey(170, 170, 170);

} // namespace

QColor MapLayout::deviceColour(int device)
{
    // Light, distinct fills that keep black labels readable, one per device in turn.
    static const QColor colours[] = {QColor(166, 202, 240), QColor(192, 220, 192), QColor(255, 224, 160),
                                     QColor(220, 200, 240), QColor(240, 200, 200), QColor(200, 230, 230)};
    return colours[static_cast<std::size_t>(device) % std::size(colours)];
}

MapLayout::MapLayout(const VariableMap& map) : m_map(map)
{
    struct Piece
    {
        int row;
        std::int64_t position;
        int fromBit, toBit;
        bool first;
    };
    std::vector<Piece> pieces;
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        const MapRow& row = map.rows[r];
        const std::int64_t start = row.firstBit();
        std::int64_t position = floorDiv(start, BitsPerLine);
        int bit = static_cast<int>(start - position * BitsPerLine);
        std::int64_t remaining = row.bitSize > 0 ? row.bitSize : 0;
        if (remaining == 0) {
            pieces.push_back({static_cast<int>(r), position, bit, bit, true});
            continue;
        }
        for (int n = 0; remaining > 0 && n < MaxLinesPerBar; ++n) {
            const int take = static_cast<int>(std::min<std::int64_t>(BitsPerLine - bit, remaining));
            pieces.push_back({static_cast<int>(r), position, bit, bit + take, n == 0});
            remaining -= take;
            ++position;
            bit = 0;
        }
    }

    std::map<std::int64_t, int> lineOf;
    for (const Piece& p : pieces)
        lineOf.emplace(p.position, 0);
    std::int64_t previous = 0;
    for (auto& [position, index] : lineOf) {
        index = static_cast<int>(m_lines.size());
        Line line;
        line.position = position;
        line.gapBefore = !m_lines.empty() && position != previous + 1;
        m_lines.push_back(line);
        previous = position;
    }

    for (const Piece& p : pieces) {
        Segment s{p.row, lineOf[p.position], p.fromBit, p.toBit, p.first, 0};
        Line& line = m_lines[static_cast<std::size_t>(s.line)];
        for (int b = s.fromBit; b < s.toBit; ++b)
            ++line.users[static_cast<std::size_t>(b)];
        m_segments.push_back(s);
    }

    // Lanes: pieces of one line in bit order, each on the first lane free at its start, so that
    // bars on the same bits lie one above the other instead of hiding each other.
    std::vector<std::vector<std::size_t>> onLine(m_lines.size());
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        onLine[static_cast<std::size_t>(m_segments[i].line)].push_back(i);
    for (std::size_t l = 0; l < onLine.size(); ++l) {
        auto& indexes = onLine[l];
        std::stable_sort(indexes.begin(), indexes.end(), [this](std::size_t a, std::size_t b) {
            return m_segments[a].fromBit < m_segments[b].fromBit;
        });
        std::vector<int> laneEnd; // bit after the last piece on each lane
        for (const std::size_t i : indexes) {
            Segment& s = m_segments[i];
            const int end = std::max(s.toBit, s.fromBit + 1);
            std::size_t lane = 0;
            while (lane < laneEnd.size() && laneEnd[lane] > s.fromBit)
                ++lane;
            if (lane == laneEnd.size())
                laneEnd.push_back(end);
            else
                laneEnd[lane] = end;
            s.lane = static_cast<int>(lane);
        }
        m_lines[l].lanes = std::max(1, static_cast<int>(laneEnd.size()));
    }
    int gaps = 0;
    int lanes = 0;
    for (const Line& line : m_lines) {
        gaps += line.gapBefore ? 1 : 0;
        m_gapsBefore.push_back(gaps);
        m_lanesBefore.push_back(lanes);
        lanes += std::min(line.lanes, MaxTallLanes);
    }
}

double MapLayout::lineHeight(const Metrics& m, int line) const
{
    // Stacked bars each keep a whole line's height, so their labels stay readable; a pile beyond
    // MaxTallLanes shares that height, so that one line still fits on a printed page.
    return m.lineHeight * std::min(m_lines[static_cast<std::size_t>(line)].lanes, MaxTallLanes);
}

double MapLayout::lineTop(const Metrics& m, int line, int from) const
{
    // Lines above, plus the gap marks between them; from's own gap mark lies above the painting.
    const auto top = [&](int l) {
        const auto i = static_cast<std::size_t>(l);
        return m.lineHeight * m_lanesBefore[i] + m.gapHeight * m_gapsBefore[i];
    };
    return top(line) - top(from);
}

double MapLayout::height(const Metrics& m, int from, int to) const
{
    if (to <= from)
        return 0;
    return lineTop(m, to - 1, from) + lineHeight(m, to - 1);
}

QRectF MapLayout::segmentRect(const Metrics& m, const Segment& s, int from) const
{
    const Line& line = m_lines[static_cast<std::size_t>(s.line)];
    const double laneHeight = (lineHeight(m, s.line) - 4) / line.lanes;
    const double top = lineTop(m, s.line, from) + 2 + laneHeight * s.lane;
    const double left = m.labelWidth + m.cellWidth * s.fromBit;
    // A field without bits still shows where it starts, as a narrow mark.
    const double width = s.toBit > s.fromBit ? m.cellWidth * (s.toBit - s.fromBit) : m.cellWidth / 6;
    return QRectF(left + 1, top, width - 2, laneHeight - 1);
}

void MapLayout::paint(QPainter& painter, const Metrics& m, QPointF origin, int from, int to, int selectedRow) const
{
    painter.save();
    painter.translate(origin);
    const QFontMetricsF metrics(painter.font());
    for (int l = from; l < to; ++l) {
        const Line& line = m_lines[static_cast<std::size_t>(l)];
        const double top = lineTop(m, l, from);
        if (line.gapBefore && l > from) {
            painter.setPen(GridGrey);
            painter.drawText(QRectF(0, top - m.gapHeight, m.labelWidth, m.gapHeight), Qt::AlignCenter,
                             QStringLiteral("…"));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, top, m.labelWidth - 6, lineHeight(m, l)), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(line.position));
        for (int b = 0; b < BitsPerLine; ++b) {
            const QRectF cell(m.labelWidth + m.cellWidth * b, top, m.cellWidth, lineHeight(m, l));
            painter.setPen(GridGrey);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);
        }
    }
    for (const Segment& s : m_segments) {
        if (s.line < from || s.line >= to)
            continue;
        const MapRow& row = m_map.rows[static_cast<std::size_t>(s.row)];
        const QRectF rect = segmentRect(m, s, from);
        painter.setPen(
            QPen(s.row == selectedRow ? QColor(255, 128, 0) : QColor(60, 60, 60), s.row == selectedRow ? 2.0 : 1.0));
        painter.setBrush(deviceColour(row.device));
        painter.drawRect(rect);
    }
    painter.setPen(Qt::black);
    for (const Label& label : labels(m, metrics, from, to))
        painter.drawText(label.rect, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    // Shared bits last, over the bars, so that no bar can hide them.
    for (int l = from; l < to; ++l) {
        const Line& line = m_lines[static_cast<std::size_t>(l)];
        const double top = lineTop(m, l, from);
        for (int b = 0; b < BitsPerLine; ++b) {
            if (line.users[static_cast<std::size_t>(b)] < 2)
                continue;
            const QRectF cell(m.labelWidth + m.cellWidth * b, top, m.cellWidth, lineHeight(m, l));
            painter.setPen(QPen(OverlapRed, 2));
            painter.setBrush(QBrush(OverlapRed, Qt::BDiagPattern));
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
    painter.restore();
}

std::vector<MapLayout::Label> MapLayout::labels(const Metrics& m, const QFontMetricsF& font, int from, int to) const
{
    std::vector<Label> labels;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& s = m_segments[i];
        if (s.line < from || s.line >= to)
            continue;
        const QRectF bar = segmentRect(m, s, from);
        const QRectF room = bar.adjusted(2, 0, -2, 0);
        // Text is never squeezed into a lane lower than itself: it would spill onto the bars above
        // and below. The tooltip still names such a bar.
        if (room.height() < font.height() || room.width() < font.horizontalAdvance(QStringLiteral("…")))
            continue;
        const MapRow& row = m_map.rows[static_cast<std::size_t>(s.row)];
        const QString data = s.first ? row.data : QStringLiteral("… ") + row.data;
        // The colour repeats every few devices, so the bar says whose it is where there is room.
        const QString named = mapIdText(row) + QStringLiteral("  ") + data;
        const QString text =
            font.horizontalAdvance(named) <= room.width() ? named : font.elidedText(data, Qt::ElideRight, room.width());
        if (!text.isEmpty())
            labels.push_back({static_cast<int>(i), text, room});
    }
    return labels;
}

int MapLayout::rowAt(const Metrics& m, QPointF point) const
{
    for (const Segment& s : m_segments) {
        if (segmentRect(m, s).contains(point))
            return s.row;
    }
    return -1;
}

} // namespace tessel::print
