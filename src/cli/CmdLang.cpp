#include "CliCommand.h"

#include "lang/ULanguage.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace tessel::cli {
namespace {

int runLang(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the language table built as the program builds it: the built-in English texts, "
                       "then FILE laid over them."));
    parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the 2100 texts as a JSON array."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Language file (.lng) to lay over the built-in texts."),
                                 QStringLiteral("[FILE]"));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(json) || files.size() > 1)
        return usage(parser.helpText());

    LanguageTable table;
    if (!files.isEmpty()) {
        const QString& file = files.first();
        if (!QFileInfo(file).isFile())
            return fail(QStringLiteral("language file '%1' does not exist").arg(file));
        if (!table.Read_Lang_File(file))
            return fail(QStringLiteral("language file '%1' cannot be read").arg(file));
    }
    out(QJsonDocument(QJsonArray::fromStringList(table.texts())).toJson(QJsonDocument::Indented));
    return ExitOk;
}

const Registrar
    registrar(QStringLiteral("lang"),
              QStringLiteral("print the language table (built-in texts, optionally with a language file over them)"),
              runLang);

} // namespace
} // namespace tessel::cli
