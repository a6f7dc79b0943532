#include "map/MapText.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessel {
namespace {

QString hex2(int number)
{
    return QString::number(static_cast<quint32>(number), 16).toUpper().rightJustified(2, u'0');
}

QString securityText(int secureType)
{
    // The device dialog's own items, which are not language texts either.
    switch (secureType) {
    case 0:
        return QStringLiteral("Unsecure");
    case 1:
        return QStringLiteral("Secure Pre Shared Key");
    case 2:
        return QStringLiteral("Secure with Manual Setting");
    default:
        return QString::number(secureType);
    }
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

QString numberAndTitle(int number, const QString& title)
{
    const QString hex = QStringLiteral("0x") + hex2(number);
    return title.isEmpty() ? hex : hex + QStringLiteral(" : ") + title;
}

bool needsQuotes(const QString& text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

QString csvField(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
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
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 15);
}

QString mapIdText(const MapRow& row)
{
    if (!row.id)
        return row.idText;
    return QStringLiteral("0x") + QString::number(*row.id, 16).toUpper().rightJustified(8, u'0');
}

QString eepText(int rorg, int func, int type)
{
    return hex2(rorg) + u'-' + hex2(func) + u'-' + hex2(type);
}

QString formulaText(const MapRow& row, const LanguageTable& lang)
{
    if (!row.range.numeric() || !row.scale.numeric())
        return {};
    const std::optional<LinearScale> linear = linearScale(row.range, row.scale);
    if (!linear)
        return lang[TextId::MapZeroWidth];
    // Written with a positive divisor, so that a falling range reads as a negative step.
    double numerator = linear->scaleWidth;
    double divisor = linear->rangeWidth;
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    const QString raw =
        linear->rangeMin == 0 ? QStringLiteral("raw") : QStringLiteral("(raw - %1)").arg(mapNumber(linear->rangeMin));
    return QStringLiteral("value = %1 + %2 * %3 / %4")
        .arg(mapNumber(linear->scaleMin), raw, mapNumber(numerator), mapNumber(divisor));
}

QString enumText(const std::vector<TEnumItem>& items)
{
    QStringList parts;
    for (const TEnumItem& item : items) {
        const QString value = item.isRange() ? item.min.text + QStringLiteral("..") + item.max.text : item.min.text;
        parts.append(item.description.isEmpty() ? value : value + QStringLiteral(" = ") + item.description);
    }
    return parts.join(QStringLiteral("; "));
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
    switch (column) {
    case MapColumn::Id:
        return mapIdText(row);
    case MapColumn::IdDecimal:
        return row.id ? QString::number(*row.id) : QString();
    case MapColumn::Security:
        return securityText(row.secureType);
    case MapColumn::Eep:
        return eepText(row.rorg, row.func, row.type);
    case MapColumn::Rorg:
        return numberAndTitle(row.rorg, row.rorgTitle);
    case MapColumn::Func:
        return numberAndTitle(row.func, row.funcTitle);
    case MapColumn::Type:
        return numberAndTitle(row.type, row.typeTitle);
    case MapColumn::Case:
        return QString::number(std::int64_t{row.caseIndex} + 1);
    case MapColumn::CaseTitle:
        return row.caseTitle;
    case MapColumn::Data:
        return row.data;
    case MapColumn::Shortcut:
        return row.shortcut;
    case MapColumn::Description:
        return row.description;
    case MapColumn::BitOffset:
        return QString::number(row.bitOffs);
    case MapColumn::BitSize:
        return QString::number(row.bitSize);
    case MapColumn::Position:
        return QString::number(row.position);
    case MapColumn::BitStart:
        return QString::number(row.bitStart);
    case MapColumn::FirstBit:
        return QString::number(row.firstBit());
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
    case MapColumn::Formula:
        return formulaText(row, lang);
    case MapColumn::Enum:
        return enumText(row.items);
    case MapColumn::Missing:
        return gapText(row.gap, lang);
    case MapColumn::Count:
        break;
    }
    return {};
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

QByteArray mapCsv(const VariableMap& map, const LanguageTable& lang)
{
    // One text for the whole file, grown in place: a full configuration has thousands of rows.
    QString text;
    text.reserve(static_cast<qsizetype>(map.rows.size() + 1) * 400);
    const QStringList titles = mapColumnTitles(lang);
    for (int c = 0; c < MapColumnCount; ++c) {
        if (c > 0)
            text += u',';
        text += csvField(titles.at(c));
    }
    text += QStringLiteral("\r\n");
    for (const MapRow& row : map.rows) {
        for (int c = 0; c < MapColumnCount; ++c) {
            if (c > 0)
                text += u',';
            text += csvField(mapCell(row, static_cast<MapColumn>(c), lang));
        }
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += text.toUtf8();
    return bytes;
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
