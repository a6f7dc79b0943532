#include "map/MapText.h"

#include "enocean/TDevice_EnOcean.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

namespace tessel {
namespace {

// Every cell is written straight onto the end of the text being built: the CSV of a full
// configuration has over a hundred thousand cells, and a string of its own per cell and per part of
// a cell cost more than reading both files. The text is kept in UTF-8, the form the file is written
// in, so that it is not held a second time for the conversion.
class Out
{
public:
    Out& operator+=(char c)
    {
        m_text.push_back(c);
        return *this;
    }
    // Only the program's own ASCII words and numbers come this way.
    Out& operator+=(QLatin1StringView s)
    {
        m_text.append(s.data(), static_cast<std::size_t>(s.size()));
        return *this;
    }
    // Numbers and the program's own words never hold a CSV separator, a quote or a line break; only
    // the texts of the catalog, the language and the configuration are looked at for one.
    Out& operator+=(QStringView s)
    {
        const char16_t* text = reinterpret_cast<const char16_t*>(s.utf16());
        const std::size_t at = m_text.size();
        m_text.resize(at + static_cast<std::size_t>(s.size()));
        char* to = m_text.data() + at;
        // One pass that copies the text as ASCII and notes, counted rather than searched so that
        // the compiler handles many characters at once, whether it was ASCII after all.
        unsigned specials = 0;
        char16_t wide = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = text[i];
            specials += unsigned{c == u','} + unsigned{c == u'"'} + unsigned{c == u'\n'} + unsigned{c == u'\r'};
            wide |= c;
            to[i] = static_cast<char>(c);
        }
        m_special = m_special || specials != 0;
        if (wide >= 0x80) {
            m_text.resize(at);
            const QByteArray utf8 = s.toUtf8();
            m_text.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        }
        return *this;
    }
    Out& operator+=(const QString& s) { return *this += QStringView(s); }

    std::size_t size() const { return m_text.size(); }
    // Whether a text appended since the last call held a character that CSV must quote.
    bool takeSpecial() { return std::exchange(m_special, false); }
    std::string& text() { return m_text; }
    QString toString() const { return QString::fromUtf8(m_text.data(), static_cast<qsizetype>(m_text.size())); }

private:
    std::string m_text;
    bool m_special = false;
};

void appendDecimal(Out& out, std::int64_t value)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += QLatin1StringView(digits, end);
}

// Upper-case, left-padded with zeros to at least width digits.
void appendHex(Out& out, std::uint32_t value, int width)
{
    char digits[8];
    const char* end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    for (auto n = end - digits; n < width; ++n)
        out += '0';
    for (const char* d = digits; d != end; ++d)
        out += static_cast<char>(*d >= 'a' ? *d - 'a' + 'A' : *d);
}

void appendHex2(Out& out, int number)
{
    appendHex(out, static_cast<std::uint32_t>(number), 2);
}

// Whole numbers below 10^15 print the same in every form; anything else is left to Qt's formatting.
void appendNumber(Out& out, double value)
{
    if (value == 0) {
        out += '0'; // never "-0"
        return;
    }
    if (std::abs(value) < 1e15 && std::trunc(value) == value) {
        appendDecimal(out, static_cast<std::int64_t>(value));
        return;
    }
    out += QString::number(value, 'g', 15);
}

void appendSecurity(Out& out, int secureType)
{
    if (secureType >= 0 && secureType < static_cast<int>(std::size(SecurityLevelNames)))
        out += SecurityLevelNames[secureType];
    else
        appendDecimal(out, secureType);
}

QString gapText(CatalogGap gap, const LanguageTable& lang)
{
    switch (gap) {
    case CatalogGap::Profile:
        return lang[TextId::MapGapProfile];
    case CatalogGap::Case:
        return lang[TextId::MapGapCase];
    case CatalogGap::Field:
        return lang[TextId::MapGapField];
    case CatalogGap::None:
        break;
    }
    return {};
}

void appendNumberAndTitle(Out& out, int number, const QString& title)
{
    out += QLatin1StringView("0x");
    appendHex2(out, number);
    if (!title.isEmpty()) {
        out += QLatin1StringView(" : ");
        out += title;
    }
}

void appendIdText(Out& out, const MapRow& row)
{
    if (!row.id) {
        out += row.idText;
        return;
    }
    out += QLatin1StringView("0x");
    appendHex(out, *row.id, 8);
}

void appendEep(Out& out, int rorg, int func, int type)
{
    appendHex2(out, rorg);
    out += '-';
    appendHex2(out, func);
    out += '-';
    appendHex2(out, type);
}

void appendFormula(Out& out, const MapRow& row, const LanguageTable& lang)
{
    if (!row.range.numeric() || !row.scale.numeric())
        return;
    const std::optional<LinearScale> linear = linearScale(row.range, row.scale);
    if (!linear) {
        out += lang[TextId::MapZeroWidth];
        return;
    }
    // Written with a positive divisor, so that a falling range reads as a negative step.
    double numerator = linear->scaleWidth;
    double divisor = linear->rangeWidth;
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    out += QLatin1StringView("value = ");
    appendNumber(out, linear->scaleMin);
    if (linear->rangeMin == 0) {
        out += QLatin1StringView(" + raw * ");
    } else {
        out += QLatin1StringView(" + (raw - ");
        appendNumber(out, linear->rangeMin);
        out += QLatin1StringView(") * ");
    }
    appendNumber(out, numerator);
    out += QLatin1StringView(" / ");
    appendNumber(out, divisor);
}

void appendEnum(Out& out, const std::vector<TEnumItem>& items)
{
    bool first = true;
    for (const TEnumItem& item : items) {
        if (!first)
            out += QLatin1StringView("; ");
        first = false;
        out += item.min.text;
        if (item.isRange()) {
            out += QLatin1StringView("..");
            out += item.max.text;
        }
        if (!item.description.isEmpty()) {
            out += QLatin1StringView(" = ");
            out += item.description;
        }
    }
}

void appendCell(Out& out, const MapRow& row, MapColumn column, const LanguageTable& lang)
{
    switch (column) {
    case MapColumn::Id:
        appendIdText(out, row);
        break;
    case MapColumn::IdDecimal:
        if (row.id)
            appendDecimal(out, *row.id);
        break;
    case MapColumn::Security:
        appendSecurity(out, row.secureType);
        break;
    case MapColumn::Eep:
        appendEep(out, row.rorg, row.func, row.type);
        break;
    case MapColumn::Rorg:
        appendNumberAndTitle(out, row.rorg, row.rorgTitle);
        break;
    case MapColumn::Func:
        appendNumberAndTitle(out, row.func, row.funcTitle);
        break;
    case MapColumn::Type:
        appendNumberAndTitle(out, row.type, row.typeTitle);
        break;
    case MapColumn::Case:
        appendDecimal(out, std::int64_t{row.caseIndex} + 1);
        break;
    case MapColumn::CaseTitle:
        out += row.caseTitle;
        break;
    case MapColumn::Data:
        out += row.data;
        break;
    case MapColumn::Shortcut:
        out += row.shortcut;
        break;
    case MapColumn::Description:
        out += row.description;
        break;
    case MapColumn::BitOffset:
        appendDecimal(out, row.bitOffs);
        break;
    case MapColumn::BitSize:
        appendDecimal(out, row.bitSize);
        break;
    case MapColumn::Position:
        appendDecimal(out, row.position);
        break;
    case MapColumn::BitStart:
        appendDecimal(out, row.bitStart);
        break;
    case MapColumn::FirstBit:
        appendDecimal(out, row.firstBit());
        break;
    case MapColumn::Unit:
        out += row.unit;
        break;
    case MapColumn::RawMin:
        out += row.range.min.text;
        break;
    case MapColumn::RawMax:
        out += row.range.max.text;
        break;
    case MapColumn::ScaleMin:
        out += row.scale.min.text;
        break;
    case MapColumn::ScaleMax:
        out += row.scale.max.text;
        break;
    case MapColumn::Formula:
        appendFormula(out, row, lang);
        break;
    case MapColumn::Enum:
        appendEnum(out, row.items);
        break;
    case MapColumn::Missing:
        out += gapText(row.gap, lang);
        break;
    case MapColumn::Count:
        break;
    }
}

// The text from start on becomes one quoted CSV field with its own quotes doubled (RFC 4180).
void quoteFieldFrom(std::string& text, std::size_t start)
{
    std::string quoted(1, '"');
    for (std::size_t i = start; i < text.size(); ++i) {
        quoted += text[i];
        if (text[i] == '"')
            quoted += '"';
    }
    quoted += '"';
    text.replace(start, std::string::npos, quoted);
}

template <typename Write> QString written(Write write)
{
    Out text;
    write(text);
    return text.toString();
}

QJsonValue boundJson(const CatalogBound& b)
{
    if (b.number)
        return *b.number;
    return b.text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(b.text);
}

QJsonValue spanJson(const CatalogSpan& span)
{
    if (!span.present())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("min"), boundJson(span.min)}, {QStringLiteral("max"), boundJson(span.max)}};
}

const char* kindKey(MapWarning::Kind kind)
{
    switch (kind) {
    case MapWarning::Kind::SamePlace:
        return "same_place";
    case MapWarning::Kind::Overlap:
        return "overlap";
    case MapWarning::Kind::LeftOut:
        return "left_out";
    case MapWarning::Kind::NegativePosition:
        return "negative_position";
    case MapWarning::Kind::SameId:
        return "same_id";
    }
    return "";
}

const char* gapKey(CatalogGap gap)
{
    switch (gap) {
    case CatalogGap::Profile:
        return "profile";
    case CatalogGap::Case:
        return "case";
    case CatalogGap::Field:
        return "datafield";
    case CatalogGap::None:
        break;
    }
    return "";
}

} // namespace

QString mapNumber(double value)
{
    return written([value](Out& out) { appendNumber(out, value); });
}

QString mapIdText(const MapRow& row)
{
    return written([&row](Out& out) { appendIdText(out, row); });
}

QString eepText(int rorg, int func, int type)
{
    return written([=](Out& out) { appendEep(out, rorg, func, type); });
}

QString formulaText(const MapRow& row, const LanguageTable& lang)
{
    return written([&](Out& out) { appendFormula(out, row, lang); });
}

QString enumText(const std::vector<TEnumItem>& items)
{
    return written([&items](Out& out) { appendEnum(out, items); });
}

QStringList mapColumnTitles(const LanguageTable& lang)
{
    QStringList titles;
    for (int c = 0; c < MapColumnCount; ++c)
        titles.append(lang[TextId::MapFirstColumn + c]);
    return titles;
}

QString mapCell(const MapRow& row, MapColumn column, const LanguageTable& lang)
{
    // Plain texts are shared, not copied.
    switch (column) {
    case MapColumn::CaseTitle:
        return row.caseTitle;
    case MapColumn::Data:
        return row.data;
    case MapColumn::Shortcut:
        return row.shortcut;
    case MapColumn::Description:
        return row.description;
    case MapColumn::Unit:
        return row.unit;
    case MapColumn::RawMin:
        return row.range.min.text;
    case MapColumn::RawMax:
        return row.range.max.text;
    case MapColumn::ScaleMin:
        return row.scale.min.text;
    case MapColumn::ScaleMax:
        return row.scale.max.text;
    default:
        return written([&](Out& out) { appendCell(out, row, column, lang); });
    }
}

QString variableName(const MapRow& row, const LanguageTable& lang)
{
    return QStringLiteral("%1 %2 \"%3\" (%4 %5, %6 %7)")
        .arg(mapIdText(row), eepText(row.rorg, row.func, row.type), row.data, lang[TextId::GridPosition])
        .arg(row.position)
        .arg(lang[TextId::GridBitStart])
        .arg(row.bitStart);
}

QString warningText(const VariableMap& map, const MapWarning& warning, const LanguageTable& lang)
{
    const auto rowName = [&](int r) {
        return r >= 0 && static_cast<std::size_t>(r) < map.rows.size()
                   ? variableName(map.rows[static_cast<std::size_t>(r)], lang)
                   : QString();
    };
    switch (warning.kind) {
    case MapWarning::Kind::SamePlace:
    case MapWarning::Kind::Overlap:
    case MapWarning::Kind::LeftOut:
    case MapWarning::Kind::NegativePosition: {
        const int index = warning.kind == MapWarning::Kind::SamePlace ? TextId::MapWarnSamePlace
                          : warning.kind == MapWarning::Kind::Overlap ? TextId::MapWarnOverlap
                          : warning.kind == MapWarning::Kind::LeftOut ? TextId::MapWarnLeftOut
                                                                      : TextId::MapWarnNegative;
        QString text = lang[index];
        if (text.contains(QStringLiteral("%2")))
            return text.arg(rowName(warning.row), rowName(warning.otherRow));
        return text.arg(rowName(warning.row));
    }
    case MapWarning::Kind::SameId: {
        const auto device = [&](int d) {
            return d >= 0 && static_cast<std::size_t>(d) < map.deviceIds.size()
                       ? map.deviceIds[static_cast<std::size_t>(d)]
                       : QString();
        };
        const std::optional<std::uint32_t> id = deviceIdNumber(device(warning.device));
        const QString hex = id ? QStringLiteral("0x") + QString::number(*id, 16).toUpper().rightJustified(8, u'0')
                               : device(warning.device);
        return lang[TextId::MapWarnSameId].arg(QString::number(warning.device + 1), device(warning.device),
                                               QString::number(warning.otherDevice + 1), device(warning.otherDevice),
                                               hex);
    }
    }
    return {};
}

namespace {

// One CSV field as write puts it down, quoted where CSV needs it.
template <class Write> void appendCsvField(Out& text, Write write)
{
    const std::size_t start = text.size();
    write(text);
    if (text.takeSpecial())
        quoteFieldFrom(text.text(), start);
}

} // namespace

QByteArray mapCsv(const VariableMap& map, const LanguageTable& lang)
{
    Out text;
    text += QLatin1StringView("\xEF\xBB\xBF");
    const QStringList titles = mapColumnTitles(lang);
    for (qsizetype c = 0; c < titles.size(); ++c) {
        if (c > 0)
            text += ',';
        appendCsvField(text, [&](Out& out) { out += titles.at(c); });
    }
    text += QLatin1StringView("\r\n");
    for (const MapRow& row : map.rows) {
        for (int c = 0; c < MapColumnCount; ++c) {
            if (c > 0)
                text += ',';
            appendCsvField(text, [&](Out& out) { appendCell(out, row, static_cast<MapColumn>(c), lang); });
        }
        text += QLatin1StringView("\r\n");
    }
    return QByteArray(text.text().data(), static_cast<qsizetype>(text.size()));
}

QByteArray mapJson(const VariableMap& map, const LanguageTable& lang)
{
    QJsonArray rows;
    for (const MapRow& row : map.rows) {
        QJsonArray items;
        for (const TEnumItem& item : row.items) {
            items.append(QJsonObject{{QStringLiteral("min"), boundJson(item.min)},
                                     {QStringLiteral("max"), boundJson(item.max)},
                                     {QStringLiteral("description"), item.description}});
        }
        QJsonObject json{{QStringLiteral("id"), mapIdText(row)},
                         {QStringLiteral("id_decimal"), row.id ? QJsonValue(double(*row.id)) : QJsonValue()},
                         {QStringLiteral("secure_type"), row.secureType},
                         {QStringLiteral("rorg"), row.rorg},
                         {QStringLiteral("func"), row.func},
                         {QStringLiteral("type"), row.type},
                         {QStringLiteral("eep"), eepText(row.rorg, row.func, row.type)},
                         {QStringLiteral("rorg_title"), row.rorgTitle},
                         {QStringLiteral("func_title"), row.funcTitle},
                         {QStringLiteral("type_title"), row.typeTitle},
                         {QStringLiteral("case"), row.caseIndex + 1},
                         {QStringLiteral("case_title"), row.caseTitle},
                         {QStringLiteral("data"), row.data},
                         {QStringLiteral("shortcut"), row.shortcut},
                         {QStringLiteral("description"), row.description},
                         {QStringLiteral("bit_offset"), row.bitOffs},
                         {QStringLiteral("bit_size"), row.bitSize},
                         {QStringLiteral("position"), row.position},
                         {QStringLiteral("bit_start"), row.bitStart},
                         {QStringLiteral("first_bit"), double(row.firstBit())},
                         {QStringLiteral("unit"), row.unit},
                         {QStringLiteral("range"), spanJson(row.range)},
                         {QStringLiteral("scale"), spanJson(row.scale)},
                         {QStringLiteral("formula"), formulaText(row, lang)},
                         {QStringLiteral("enum"), items},
                         {QStringLiteral("left_out"), row.leftOut}};
        json.insert(QStringLiteral("missing"),
                    row.gap == CatalogGap::None ? QJsonValue() : QJsonValue(QLatin1String(gapKey(row.gap))));
        rows.append(json);
    }
    QJsonArray warnings;
    for (const MapWarning& w : map.warnings) {
        QJsonObject json{{QStringLiteral("kind"), QLatin1String(kindKey(w.kind))},
                         {QStringLiteral("text"), warningText(map, w, lang)}};
        QJsonArray involved;
        for (const int r : {w.row, w.otherRow}) {
            if (r >= 0)
                involved.append(r);
        }
        json.insert(QStringLiteral("rows"), involved);
        warnings.append(json);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("rows"), rows}, {QStringLiteral("warnings"), warnings}})
        .toJson(QJsonDocument::Indented);
}

} // namespace tessel
