#include "CliCommand.h"
#include "RadioCli.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>

namespace tessel::cli {
namespace {

int runDecode(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Decodes a capture without the hardware: raw frames as the Monitor window saves them, or text with one "
        "frame or one radio telegram (RORG, data, sender ID, status) in hexadecimal per line. Telegrams of the "
        "devices that the configuration knows are decoded with the catalog; the variables the gateway exposes are "
        "marked. Secured telegrams are verified (with the configured security, or with what a secure teach-in in "
        "the capture taught) and what they carry is decoded. What cannot be read, a device whose secured telegrams "
        "never verify and a teach-in left half-way are reported on stderr and make the exit code 1."));
    parser.addHelpOption();
    const RadioOptions options;
    options.addTo(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The capture, or - for standard input."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usage(parser.helpText());
    RadioContext context;
    if (const std::optional<int> failed = options.load(parser, context))
        return *failed;

    QFile file;
    const QString& name = files.first();
    const bool opened = name == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                    : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened)
        return fail(QStringLiteral("'%1' cannot be read: %2").arg(QDir::toNativeSeparators(name), file.errorString()));
    const Capture capture = readCapture(file.readAll());
    for (const Esp3Frame& frame : capture.frames)
        printFrame(context, frame);
    for (const QString& problem : capture.problems)
        errLine(QStringLiteral("warning: ") + problem);
    const bool insecure = reportSecurity(context);
    return capture.problems.isEmpty() && !insecure ? ExitOk : ExitFailure;
}

const Registrar
    registrar(QStringLiteral("decode"),
              QStringLiteral("decode a saved capture or typed telegrams with the catalog and a configuration"),
              runDecode);

} // namespace
} // namespace tessel::cli
