#include "print/MapPdf.h"

#include "common/AtomicFile.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "map/MapText.h"
#include "print/MapLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tessel::print {
namespace {

constexpr int Resolution = 300;

// The table of the PDF: the columns an integrator reads the values with. The CSV has them all.
struct PrintedColumn
{
    MapColumn column;
    int percent; // of the table's width
};
constexpr PrintedColumn PrintedColumns[] = {
    {MapColumn::Id, 6},       {MapColumn::Eep, 5},       {MapColumn::Case, 3},     {MapColumn::Data, 9},
    {MapColumn::Shortcut, 4}, {MapColumn::BitOffset, 4}, {MapColumn::BitSize, 4},  {MapColumn::Position, 4},
    {MapColumn::BitStart, 4}, {MapColumn::FirstBit, 4},  {MapColumn::Unit, 3},     {MapColumn::RawMin, 4},
    {MapColumn::RawMax, 4},   {MapColumn::ScaleMin, 4},  {MapColumn::ScaleMax, 4}, {MapColumn::Formula, 11},
    {MapColumn::Enum, 14},    {MapColumn::Missing, 9}};

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString headerHtml(const VariableMap& map, const LanguageTable& lang, const MapPrintHeader& header)
{
    QString html = QStringLiteral("<h2>%1</h2><p>").arg(escaped(lang[TextId::MapTitle]));
    html += QStringLiteral("<b>%1:</b> %2<br/>")
                .arg(escaped(lang[TextId::MapConfiguration]), escaped(header.configuration));
    html += QStringLiteral("<b>%1:</b> %2<br/>")
                .arg(escaped(lang[TextId::MapDate]),
                     escaped(QLocale::c().toString(header.date, QStringLiteral("yyyy-MM-dd HH:mm"))));
    html += escaped(lang[TextId::MapModbus].arg(header.modbusAddress, header.modbusPort)) + QStringLiteral("</p>");
    html += QStringLiteral("<p><i>%1</i></p>").arg(escaped(lang[TextId::MapReading]));
    html += QStringLiteral("<p><b>%1</b><br/>").arg(escaped(lang[TextId::MapWarnings]));
    if (map.warnings.empty())
        html += escaped(lang[TextId::MapNoWarnings]);
    for (const MapWarning& w : map.warnings)
        html += QStringLiteral("<span style=\"color:#c00000\">%1</span><br/>").arg(escaped(warningText(map, w, lang)));
    return html + QStringLiteral("</p>");
}

// Column widths in percent of the table. A title breaks only between its words, so every column is at
// least as wide as the longest word of its title; the columns with room to spare give up what that takes.
QList<QTextLength> columnWidths(const QStringList& titles, const QFont& font, QPaintDevice* device, double tableWidth,
                                double cellExtra)
{
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF metrics(boldFont, device);
    const std::size_t count = std::size(PrintedColumns);
    std::vector<double> need(count);
    std::vector<double> width(count);
    double missing = 0;
    double slack = 0;
    for (std::size_t c = 0; c < count; ++c) {
        double word = 0;
        for (const QString& part : titles.at(static_cast<int>(PrintedColumns[c].column)).split(QLatin1Char(' ')))
            word = std::max(word, metrics.horizontalAdvance(part));
        need[c] = (std::ceil(word) + cellExtra) * 100.0 / tableWidth;
        width[c] = PrintedColumns[c].percent;
        if (need[c] > width[c])
            missing += need[c] - width[c];
        else
            slack += width[c] - need[c];
    }
    QList<QTextLength> widths;
    for (std::size_t c = 0; c < count; ++c) {
        double percent = width[c];
        if (missing > 0 && slack >= missing)
            percent = need[c] > width[c] ? need[c] : width[c] - (width[c] - need[c]) * missing / slack;
        else if (missing > 0)
            percent = need[c] * 100.0 / (100.0 + missing - slack); // nothing fits: shares of what is needed
        widths.append(QTextLength(QTextLength::PercentageLength, percent));
    }
    return widths;
}

void addTable(QTextDocument& doc, const VariableMap& map, const LanguageTable& lang)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    const QStringList titles = mapColumnTitles(lang);
    // A cell's text is inset by its padding and border on both sides.
    const double cellExtra = 2 * (format.cellPadding() + format.border()) + 2;
    format.setColumnWidthConstraints(columnWidths(titles, doc.defaultFont(), doc.documentLayout()->paintDevice(),
                                                  doc.pageSize().width(), cellExtra));
    const int columns = static_cast<int>(std::size(PrintedColumns));
    QTextTable* table = cursor.insertTable(static_cast<int>(map.rows.size()) + 1, columns, format);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int c = 0; c < columns; ++c) {
        QTextTableCell cell = table->cellAt(0, c);
        cell.firstCursorPosition().insertText(titles.at(static_cast<int>(PrintedColumns[c].column)), bold);
        QTextCharFormat background = cell.format();
        background.setBackground(QColor(166, 202, 240));
        cell.setFormat(background);
    }
    for (std::size_t r = 0; r < map.rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            table->cellAt(static_cast<int>(r) + 1, c)
                .firstCursorPosition()
                .insertText(mapCell(map.rows[r], PrintedColumns[c].column, lang));
        }
    }
}

} // namespace

QSizeF layOutMapDocument(QTextDocument& doc, QPdfWriter& writer, const VariableMap& map, const LanguageTable& lang,
                         const MapPrintHeader& header)
{
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    writer.setTitle(lang[TextId::MapTitle] + QStringLiteral(" - ") + header.configuration);
    writer.setCreator(QStringLiteral("Tessel"));
    const QRectF page = writer.pageLayout().paintRectPixels(Resolution);
    // The bottom strip of every page carries its number.
    const QSizeF bodySize(page.width(), page.height() - page.height() / 40);

    doc.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6.5);
    // No ligatures: the words of the PDF must stay the words an integrator searches for.
    font.setStyleStrategy(QFont::PreferNoShaping);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    // Titles and values wrap at spaces; only a word wider than its whole column may be cut.
    QTextOption wrap = doc.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrap);
    doc.setPageSize(bodySize);
    doc.setHtml(headerHtml(map, lang, header));
    addTable(doc, map, lang);
    return bodySize;
}

Result<void> writeMapPdf(const QString& path, const VariableMap& map, const LanguageTable& lang,
                         const MapPrintHeader& header)
{
    // The PDF is made in memory and written by the one file writer, which stages it whole and never
    // leaves a half-written or empty file on a full disk.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QTextDocument doc;
        const QSizeF bodySize = layOutMapDocument(doc, writer, map, lang, header);
        const QRectF page = writer.pageLayout().paintRectPixels(Resolution);
        const QSizeF pageSize(page.width(), page.height());
        const double footerHeight = pageSize.height() - bodySize.height();
        const QFont font = doc.defaultFont();

        QPainter painter;
        if (!painter.begin(&writer))
            return failure(QStringLiteral("the PDF could not be started"));

        const int tablePages = doc.pageCount();

        // The layout on pages of its own, in the units of a 96-dpi screen scaled to the page; its page
        // breaks are known before anything is drawn, so that every page can say how many there are.
        const MapLayout layout(map);
        const double scale = Resolution / 96.0;
        MapLayout::Metrics metrics;
        metrics.cellWidth = 110;
        metrics.labelWidth = 80;
        metrics.lineHeight = 22;
        const double usable = bodySize.height() / scale - 40;
        const int lineCount = static_cast<int>(layout.lines().size());
        std::vector<std::pair<int, int>> layoutPages;
        int from = 0;
        do {
            int to = from;
            while (to < lineCount && layout.height(metrics, from, to + 1) <= usable)
                ++to;
            if (to == from && to < lineCount)
                ++to;
            layoutPages.emplace_back(from, to);
            from = to;
        } while (from < lineCount);
        const int pageCount = tablePages + static_cast<int>(layoutPages.size());

        int pageNumber = 0;
        const auto footer = [&] {
            ++pageNumber;
            painter.save();
            painter.setFont(font);
            painter.drawText(QRectF(0, bodySize.height(), pageSize.width(), footerHeight),
                             Qt::AlignRight | Qt::AlignBottom, lang[TextId::MapPage].arg(pageNumber).arg(pageCount));
            painter.restore();
        };

        for (int p = 0; p < tablePages; ++p) {
            if (p > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -p * bodySize.height());
            const QRectF clip(0, p * bodySize.height(), bodySize.width(), bodySize.height());
            doc.drawContents(&painter, clip);
            painter.restore();
            footer();
        }

        for (const auto& [first, last] : layoutPages) {
            writer.newPage();
            painter.save();
            painter.scale(scale, scale);
            // Sizes in pixels of the scaled painter, as the window's view uses them.
            QFont small = font;
            small.setPixelSize(11);
            QFont heading = font;
            heading.setPixelSize(16);
            heading.setBold(true);
            painter.setFont(heading);
            painter.drawText(QRectF(0, 0, pageSize.width() / scale, 30), Qt::AlignLeft | Qt::AlignVCenter,
                             lang[TextId::MapLayout]);
            painter.setFont(small);
            layout.paint(painter, metrics, QPointF(0, 36), first, last);
            painter.restore();
            footer();
        }

        if (!painter.end())
            return failure(QStringLiteral("the PDF could not be finished"));
    }
    return writeFileAtomically(path, bytes);
}

} // namespace tessel::print
