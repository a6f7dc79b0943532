#include "map/CsvTable.h"

#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tessel {
namespace {

// The characters that Windows-1252 places where Latin-1 has its control characters; the five
// unassigned places read as themselves.
constexpr std::array<char16_t, 32> Windows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text)
    return !decoder.hasError();
}

char findDelimiter(const QByteArray& bytes)
{
    // Only the first line counts: the header names the columns and holds no numbers with commas.
    int comma = 0;
    int semicolon = 0;
    int tab = 0;
    bool quoted = false;
    bool seenText = false;
    for (const char c : bytes) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if ((c == '\n' || c == '\r') && seenText)
                break;
            comma += c == ',';
            semicolon += c == ';';
            tab += c == '\t';
        }
        seenText = seenText || (c != '\n' && c != '\r');
    }
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

struct Reading
{
    CsvTable* table = nullptr;
    QStringList fields;
    bool anyText = false;
    int line = 1;    // the line the reader is in
    int rowLine = 1; // where the row being read began
    bool utf8 = true;

    QString decode(const char* data, std::size_t size) const
    {
        const QByteArray bytes(data, static_cast<qsizetype>(size));
        return utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    }
};

void onField(void* data, std::size_t size, void* user)
{
    Reading& r = *static_cast<Reading*>(user);
    QString field = data ? r.decode(static_cast<const char*>(data), size) : QString();
    // A byte-order mark inside the file (lists joined by copying, an editor adding its own) is
    // invisible in a spreadsheet and would make an ID or a title unreadable. The UTF-8 decoder drops
    // one at the start of a field but no other, so a field written back would read differently.
    field.remove(QChar(0xFEFF));
    r.anyText = r.anyText || !field.trimmed().isEmpty();
    r.fields.append(field);
}

void onRowEnd(int, void* user)
{
    Reading& r = *static_cast<Reading*>(user);
    if (r.anyText)
        r.table->records.push_back({r.rowLine, r.fields, false});
    r.fields.clear();
    r.anyText = false;
    // Every line end outside quotes ends a row (blank ones too), so the next row begins on the line
    // after this one; the LF of a CR LF repeats what its CR said.
    r.rowLine = r.line + 1;
}

using Parser = std::unique_ptr<csv_parser, void (*)(csv_parser*)>;

Parser newParser(char delimiter)
{
    Parser parser(new csv_parser, [](csv_parser* p) {
        csv_free(p);
        delete p;
    });
    csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL | CSV_EMPTY_IS_NULL);
    csv_set_delim(parser.get(), static_cast<unsigned char>(delimiter));
    return parser;
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* to = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = QChar(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t{b});
    }
    return text;
}

CsvTable readCsvTable(const QByteArray& input)
{
    CsvTable table;
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        table.encoding = CsvEncoding::Utf8WithMark;
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Saved as "Unicode text": read in UTF-8 like the rest, the delimiters are the same characters.
        table.encoding = CsvEncoding::Utf16WithMark;
        const auto kind = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder decoder(kind);
        const QString text = decoder.decode(bytes.mid(2));
        bytes = text.toUtf8();
    } else if (!isUtf8(bytes)) {
        table.encoding = CsvEncoding::Windows1252;
    }
    table.delimiter = findDelimiter(bytes);

    Reading reading;
    reading.table = &table;
    reading.utf8 = table.encoding != CsvEncoding::Windows1252;
    Parser parser = newParser(table.delimiter);
    // Fed one line at a time, so that the line of a fault is known: libcsv counts no lines itself. A
    // line ends with LF, CR LF, or a CR alone as old files have it.
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && bytes.at(end) != '\n' &&
               !(bytes.at(end) == '\r' && (end + 1 == bytes.size() || bytes.at(end + 1) != '\n')))
            ++end;
        end = std::min(end + 1, bytes.size());
        const std::size_t length = static_cast<std::size_t>(end - at);
        const std::size_t done = csv_parse(parser.get(), bytes.constData() + at, length, onField, onRowEnd, &reading);
        if (done != length) {
            // The rest of the row is lost with the fault; the next line starts afresh.
            table.records.push_back({reading.line, {}, true});
            reading.fields.clear();
            reading.anyText = false;
            reading.rowLine = reading.line + 1;
            parser = newParser(table.delimiter);
        }
        at = end;
        if (bytes.at(end - 1) == '\n' || bytes.at(end - 1) == '\r')
            ++reading.line;
    }
    if (csv_fini(parser.get(), onField, onRowEnd, &reading) != 0) {
        table.records.push_back({reading.rowLine, {}, true});
    }
    return table;
}

} // namespace tessel
