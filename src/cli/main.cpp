#include "CliCommand.h"

#include "common/Log.h"
#include "print/PaintingApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace tessel::cli {

std::map<QString, Command>& commands()
{
    static std::map<QString, Command> all;
    return all;
}

void errLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

int fail(const QString& message)
{
    errLine(QStringLiteral("error: ") + message);
    return ExitFailure;
}

int usage(const QString& message)
{
    errLine(message);
    return ExitUsage;
}

void out(const QByteArray& data)
{
    std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout);
    std::fflush(stdout);
}

std::optional<int> parseArguments(QCommandLineParser& parser, const QStringList& arguments)
{
    if (!parser.parse(arguments))
        return usage(parser.errorText() + QStringLiteral("\n\n") + parser.helpText());
    if (parser.isSet(QStringLiteral("help"))) {
        out(parser.helpText().toUtf8());
        return ExitOk;
    }
    return std::nullopt;
}

} // namespace tessel::cli

namespace {

QString helpText()
{
    QString text = QStringLiteral("Usage: tessel-cli COMMAND [OPTIONS] [ARGUMENTS]\n\n"
                                  "Headless companion of the VUV4710 configurator.\n\nCommands:\n");
    for (const auto& [name, command] : tessel::cli::commands())
        text += QStringLiteral("  %1  %2\n").arg(name, -10).arg(command.summary);
    text += QStringLiteral("\nOption of every command:\n"
                           "  --verbose   tell on stderr what the serial line, the radio, the update and the XML\n"
                           "              readers do (the same as QT_LOGGING_RULES=\"tessel.*=true\")\n"
                           "\nRun 'tessel-cli COMMAND --help' for the options of a command.\n");
    return text;
}

// Takes --verbose out of the arguments, wherever it stands before "--", so that no command's own
// parser has to know it. Says whether it was there.
bool takeVerbose(int& argc, char* argv[])
{
    bool found = false;
    int kept = 1;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const bool verbose = options && std::strcmp(argv[i], "--verbose") == 0;
        if (options && std::strcmp(argv[i], "--") == 0)
            options = false;
        found = found || verbose;
        if (!verbose)
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

// Qt's own output goes to the debugger on Windows when it sees no console, which is how scripts and
// tests start the program; the log belongs on stderr with the other lines, on every system alike.
void logToStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    tessel::cli::errLine(qFormatLogMessage(type, context, message));
}

} // namespace

int main(int argc, char* argv[])
{
    tessel::cli::prepareConsole();
    qInstallMessageHandler(logToStandardError);
    if (takeVerbose(argc, argv))
        QLoggingCategory::setFilterRules(QString::fromLatin1(tessel::VerboseLoggingRule));
    // Only a run that paints needs a Qt Gui application; every other run needs no display plugin at all.
    QStringList early;
    for (int i = 2; i < argc; ++i)
        early.append(QString::fromLocal8Bit(argv[i]));
    const auto& registered = tessel::cli::commands();
    const auto chosen = argc > 1 ? registered.find(QString::fromLocal8Bit(argv[1])) : registered.end();
    const bool paints = chosen != registered.end() && chosen->second.paints && chosen->second.paints(early);
    const std::unique_ptr<QCoreApplication> app =
        paints ? tessel::print::paintingApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-cli"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        return tessel::cli::usage(helpText());
    }
    const QString name = args.at(1);
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") || name == QStringLiteral("help")) {
        tessel::cli::out(helpText().toUtf8());
        return tessel::cli::ExitOk;
    }
    const auto& all = tessel::cli::commands();
    const auto it = all.find(name);
    if (it == all.end())
        return tessel::cli::usage(QStringLiteral("unknown command '%1'\n\n%2").arg(name, helpText()));
    QStringList rest = args.mid(2);
    rest.prepend(QStringLiteral("tessel-cli ") + name);
    return it->second.run(rest);
}
