#pragma once

#include "map/VariableMap.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace tessel::print {

// The picture of a map: one line per Position that holds a variable, eight bit cells each (Bit
// Start 0 on the left), every variable a bar across the bits it occupies, continued on the
// following lines when it runs past the end of its Position.
class MapLayout
{
public:
    static constexpr int BitsPerLine = 8;
    // A variable longer than this many Positions is drawn this far only; the table keeps its size.
    static constexpr int MaxLinesPerBar = 256;
    // A line grows by a line's height for each bar stacked on it, up to this many.
    static constexpr int MaxTallLanes = 8;

    struct Line
    {
        std::int64_t position = 0;
        // Positions without variables lie between this line and the one before.
        bool gapBefore = false;
        std::array<int, BitsPerLine> users{}; // variables on each bit
        int lanes = 1;                        // bars stacked on the line where they share bits
    };

    // One piece of a bar, on one line.
    struct Segment
    {
        int row = 0;  // the map row
        int line = 0; // index into lines()
        int fromBit = 0;
        int toBit = 0;      // one past the last bit; equal to fromBit for a field without bits
        bool first = false; // the piece where the variable starts, which carries its label
        int lane = 0;       // stacking place on its line, from the top
    };

    explicit MapLayout(const VariableMap& map);

    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Segment>& segments() const { return m_segments; }
    const VariableMap& map() const { return m_map; }
    bool overlapped(int line, int bit) const
    {
        return m_lines[static_cast<std::size_t>(line)].users[static_cast<std::size_t>(bit)] > 1;
    }

    // Geometry shared by the window and the PDF: a line is a label column and eight cells.
    struct Metrics
    {
        double labelWidth = 70;
        double cellWidth = 60;
        double lineHeight = 24;
        double gapHeight = 10;
    };

    // The height lines [from, to) take, and one line's own: a line of stacked bars is as many lines high.
    double height(const Metrics& m, int from, int to) const;
    double lineHeight(const Metrics& m, int line) const;
    // Paints lines [from, to) with their top-left at origin. selectedRow is drawn highlighted (-1: none).
    void paint(QPainter& painter, const Metrics& m, QPointF origin, int from, int to, int selectedRow = -1) const;
    // A bar's text and where it is drawn, always inside its bar.
    struct Label
    {
        int segment = 0; // index into segments()
        QString text;
        QRectF rect;
    };
    // The labels of the bars on lines [from, to), placed as paint() places them. A bar too low for a
    // line of text has none, so that stacked labels never run into each other.
    std::vector<Label> labels(const Metrics& m, const QFontMetricsF& font, int from, int to) const;

    // The map row of the bar under point (origin as painted, all lines), -1 when none.
    int rowAt(const Metrics& m, QPointF point) const;
    // The rectangle of a segment, relative to the origin of a painting that starts at line from.
    QRectF segmentRect(const Metrics& m, const Segment& s, int from = 0) const;

    static QColor deviceColour(int device);

private:
    double lineTop(const Metrics& m, int line, int from) const;

    const VariableMap& m_map;
    std::vector<Line> m_lines;
    std::vector<Segment> m_segments;
    std::vector<int> m_gapsBefore;  // gap marks up to and including each line
    std::vector<int> m_lanesBefore; // lanes of all lines before each line
};

} // namespace tessel::print
