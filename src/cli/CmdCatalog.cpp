#include "CliCommand.h"
#include "ConfigFolder.h"

#include "catalog/UEnOcean_Catalog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessel::cli {
namespace {

struct Counts
{
    qsizetype rorgs = 0, funcs = 0, types = 0, cases = 0, datafields = 0;
};

Counts countTree(const TCatalog_EnOcean& catalog)
{
    Counts n;
    for (const auto& rorg : catalog.List_Rorg) {
        ++n.rorgs;
        for (const auto& func : rorg->List_Func) {
            ++n.funcs;
            for (const auto& type : func->List_Type) {
                ++n.types;
                for (const auto& c : type->List_Case) {
                    ++n.cases;
                    n.datafields += static_cast<qsizetype>(c->List_DataField.size());
                }
            }
        }
    }
    return n;
}

// A bound as the catalog writes it; "number" only when the text reads as one.
QJsonObject boundJson(const CatalogBound& bound)
{
    QJsonObject json{{QStringLiteral("text"), bound.text}};
    if (bound.number)
        json.insert(QStringLiteral("number"), *bound.number);
    return json;
}

// null when the catalog gives no such span for the field.
QJsonValue spanJson(const CatalogSpan& span)
{
    if (!span.present())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("min"), boundJson(span.min)}, {QStringLiteral("max"), boundJson(span.max)}};
}

QJsonArray enumJson(const std::vector<TEnumItem>& items)
{
    QJsonArray array;
    for (const TEnumItem& item : items) {
        array.append(QJsonObject{{QStringLiteral("min"), boundJson(item.min)},
                                 {QStringLiteral("max"), boundJson(item.max)},
                                 {QStringLiteral("description"), item.description}});
    }
    return array;
}

QJsonObject fieldJson(const TDataField& field, const QString& display)
{
    return QJsonObject{{QStringLiteral("data"), field.Data},
                       {QStringLiteral("shortcut"), field.Shortcut},
                       {QStringLiteral("description"), field.Description},
                       {QStringLiteral("info"), field.Info},
                       {QStringLiteral("bitoffs"), field.BitOffs},
                       {QStringLiteral("bitsize"), field.BitSize},
                       {QStringLiteral("display"), display},
                       {QStringLiteral("unit"), field.Unit},
                       {QStringLiteral("range"), spanJson(field.Range)},
                       {QStringLiteral("scale"), spanJson(field.Scale)},
                       {QStringLiteral("enum"), enumJson(field.Enum)}};
}

QJsonObject caseJson(const TCase& c, const QString& display)
{
    QJsonArray fields;
    for (std::size_t i = 0; i < c.List_DataField.size(); ++i)
        fields.append(fieldJson(*c.List_DataField[i], c.DataField_SL.at(static_cast<qsizetype>(i))));
    return QJsonObject{{QStringLiteral("title"), c.Title},
                       {QStringLiteral("display"), display},
                       {QStringLiteral("case_id_size"), c.CaseIdSize},
                       {QStringLiteral("case_id_offset"), c.CaseIdOffset},
                       {QStringLiteral("case_id"), c.CaseId},
                       {QStringLiteral("datafields"), fields}};
}

// One level of RORG, FUNC or TYPE: number, title, display and its children under childKey.
template <typename Item, typename ChildFn>
QJsonObject levelJson(const Item& item, const QString& display, const char* childKey, ChildFn childArray)
{
    return QJsonObject{{QStringLiteral("number"), item.Number},
                       {QStringLiteral("title"), item.Title},
                       {QStringLiteral("display"), display},
                       {QLatin1String(childKey), childArray(item)}};
}

template <typename Item, typename ToJson>
QJsonArray listJson(const std::vector<std::unique_ptr<Item>>& list, const QStringList& displays, ToJson toJson)
{
    QJsonArray array;
    for (std::size_t i = 0; i < list.size(); ++i)
        array.append(toJson(*list[i], displays.at(static_cast<qsizetype>(i))));
    return array;
}

QJsonObject treeJson(const TCatalog_EnOcean& catalog, bool result)
{
    const auto types = [](const TFunc& func) {
        return listJson(func.List_Type, func.Type_SL, [](const TType& type, const QString& display) {
            return levelJson(type, display, "cases",
                             [](const TType& t) { return listJson(t.List_Case, t.Case_SL, caseJson); });
        });
    };
    const auto funcs = [&](const TRorg& rorg) {
        return listJson(rorg.List_Func, rorg.Func_SL, [&](const TFunc& func, const QString& display) {
            return levelJson(func, display, "types", types);
        });
    };
    const QJsonArray rorgs =
        listJson(catalog.List_Rorg, catalog.Rorg_SL,
                 [&](const TRorg& rorg, const QString& display) { return levelJson(rorg, display, "funcs", funcs); });
    return QJsonObject{{QStringLiteral("result"), result}, {QStringLiteral("rorgs"), rorgs}};
}

int runCatalog(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads the EnOcean profile catalog as the program does at start-up and prints a summary, "
                       "or with --json the whole tree."));
    parser.addHelpOption();
    const QCommandLineOption catalogOption = catalogFileOption();
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the whole tree as one JSON object."));
    parser.addOption(catalogOption);
    parser.addOption(json);
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    if (!parser.positionalArguments().isEmpty())
        return usage(parser.helpText());

    const QString file = catalogFileOf(parser, catalogOption);
    TCatalog_EnOcean catalog;
    const Result<bool> read = catalog.readCatalog(file);
    if (!read.ok())
        return catalogFailure(file, read.error());
    const bool result = read.value();

    if (parser.isSet(json)) {
        out(QJsonDocument(treeJson(catalog, result)).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    const Counts n = countTree(catalog);
    out(QStringLiteral("file: %1\nresult: %2\nrorg: %3\nfunc: %4\ntype: %5\ncase: %6\ndatafield: %7\n")
            .arg(QDir::toNativeSeparators(file), result ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(n.rorgs)
            .arg(n.funcs)
            .arg(n.types)
            .arg(n.cases)
            .arg(n.datafields)
            .toUtf8());
    return ExitOk;
}

const Registrar registrar(QStringLiteral("catalog"),
                          QStringLiteral("read the EnOcean profile catalog and print its summary or its tree"),
                          runCatalog);

} // namespace
} // namespace tessel::cli
