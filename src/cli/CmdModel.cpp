#include "CliCommand.h"
#include "ConfigFolder.h"

#include "enocean/TEnOcean_Model.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessel::cli {
namespace {

QJsonArray entriesJson(const TRorFunTypList& entries)
{
    QJsonArray array;
    for (const auto& entry : entries) {
        QJsonArray variables;
        for (const auto& v : entry->VariableList)
            variables.append(QJsonObject{{QStringLiteral("CaseIndex"), v->CaseIndex},
                                         {QStringLiteral("Data"), v->Data},
                                         {QStringLiteral("BitOffs"), v->BitOffs},
                                         {QStringLiteral("BitSize"), v->BitSize},
                                         {QStringLiteral("Position"), v->Position},
                                         {QStringLiteral("BitStart"), v->BitStart}});
        array.append(QJsonObject{{QStringLiteral("RorgNum"), entry->RorgNum},
                                 {QStringLiteral("FuncNum"), entry->FuncNum},
                                 {QStringLiteral("TypeNum"), entry->TypeNum},
                                 {QStringLiteral("VariableList"), variables}});
    }
    return array;
}

QJsonObject modelJson(const TDeviceList& devices)
{
    QJsonArray array;
    for (const auto& d : devices)
        array.append(QJsonObject{{QStringLiteral("Id"), d->Id},
                                 {QStringLiteral("Secure_Type"), d->Secure_Type},
                                 {QStringLiteral("Key"), d->Key},
                                 {QStringLiteral("RollCode"), d->RollCode},
                                 {QStringLiteral("RollCodeAlg"), d->RollCodeAlg},
                                 {QStringLiteral("RollCodeTx"), d->RollCodeTx},
                                 {QStringLiteral("CMACAlg"), d->CMACAlg},
                                 {QStringLiteral("DataCript"), d->DataCript},
                                 {QStringLiteral("PTM"), d->PTM},
                                 {QStringLiteral("UnidirectionalList"), entriesJson(d->UnidirectionalList)},
                                 {QStringLiteral("SmartACKList"), entriesJson(d->SmartACKList)}});
    return QJsonObject{{QStringLiteral("devices"), array}};
}

int runModel(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the EnOcean devices of a configuration as the access window reads them from "
                       "CONFIG_DIR/EnOcean.xml. A file that is not read to its end still prints what was read, "
                       "reports where reading stopped and exits with 1."));
    parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the devices as JSON."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList folders = parser.positionalArguments();
    if (!parser.isSet(json) || folders.size() != 1)
        return usage(parser.helpText());
    ConfigFolder config;
    if (const std::optional<int> failed = config.open(folders.first()))
        return *failed;

    // Unlike the other commands, this one prints what was read before a fault, so it reads the file
    // through the model, which keeps that part.
    TEnOcean_Model model;
    const EnOceanLoadReport report = model.Load_Configuration(config.filePath(QStringLiteral("EnOcean.xml")));
    out(QJsonDocument(modelJson(model.DevList)).toJson(QJsonDocument::Indented));
    if (!report.complete())
        return fail(report.text());
    return ExitOk;
}

const Registrar
    registrar(QStringLiteral("model"),
              QStringLiteral("print the EnOcean devices of a configuration folder as the program reads them"),
              runModel);

} // namespace
} // namespace tessel::cli
