#include "CliCommand.h"
#include "RadioCli.h"

#include "common/IntConv.h"
#include "radio/RadioSession.h"
#include "serial/SerialRadioPort.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

namespace tessel::cli {
namespace {

void note(const QString& text)
{
    errLine(text);
}

int runMonitor(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Listens to a USB gateway (57600 baud, 8N1) and prints one line, or one JSON object, per telegram, "
        "decoded where the configuration knows the device. The stick's version and anything dropped from the line "
        "go to stderr. Secured telegrams show whether they verify; at the end, stderr names the devices whose "
        "secured telegrams never did. Ends on Ctrl-C, after N telegrams or after S seconds; a port that fails ends "
        "it with 1."));
    parser.addHelpOption();
    const RadioOptions options;
    options.addTo(parser);
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Serial port (COM3, /dev/ttyUSB0)."),
                                        QStringLiteral("DEVICE"));
    const QCommandLineOption countOption(QStringLiteral("count"), QStringLiteral("Stop after N telegrams."),
                                         QStringLiteral("N"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Stop after S seconds."),
                                           QStringLiteral("S"));
    parser.addOption(portOption);
    parser.addOption(countOption);
    parser.addOption(secondsOption);
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    if (!parser.isSet(portOption) || !parser.positionalArguments().isEmpty())
        return usage(parser.helpText());
    std::optional<std::int32_t> count;
    std::optional<std::int32_t> seconds;
    if (parser.isSet(countOption)) {
        count = parseInt32(parser.value(countOption));
        if (!count || *count < 1)
            return usage(QStringLiteral("--count needs a whole number above 0\n\n") + parser.helpText());
    }
    if (parser.isSet(secondsOption)) {
        seconds = parseInt32(parser.value(secondsOption));
        if (!seconds || *seconds < 1)
            return usage(QStringLiteral("--seconds needs a whole number above 0\n\n") + parser.helpText());
    }
    RadioContext context;
    if (const std::optional<int> failed = options.load(parser, context))
        return *failed;

    SerialRadioPort port;
    RadioSession session(port);
    int exitCode = ExitOk;
    int seen = 0;
    QObject::connect(&session, &RadioSession::frameReceived, [&](const Esp3Frame& frame, const QDateTime& time) {
        // One read can bring more telegrams than the count still wants: the run ends at the count.
        if (count && seen >= *count)
            return;
        // The stick's answers to our own questions are shown once, as its version; the rest as it came.
        if (frame.type == static_cast<std::uint8_t>(Esp3Type::Response))
            return;
        printFrame(context, frame, time);
        if (radioTelegram(frame) && count && ++seen >= *count)
            QCoreApplication::exit(ExitOk);
    });
    QObject::connect(&session, &RadioSession::stickAnswered, [&] {
        if (session.version() && !session.baseId())
            note(QStringLiteral("stick: ") + session.version()->text());
        if (session.baseId())
            note(QStringLiteral("base ID: ") + deviceIdText(*session.baseId()));
    });
    QObject::connect(&session, &RadioSession::noise, [&](const Esp3Counts& c) {
        note(QStringLiteral("warning: %1 bytes dropped so far (%2 header and %3 data checksum errors)")
                 .arg(c.droppedBytes)
                 .arg(c.headerCrcErrors)
                 .arg(c.dataCrcErrors));
    });
    QObject::connect(&session, &RadioSession::failed, [&](const QString& reason) {
        exitCode = fail(QStringLiteral("port '%1' failed: %2").arg(parser.value(portOption), reason));
        QCoreApplication::exit(ExitFailure);
    });
    if (const Result<void> started = session.start(parser.value(portOption)); !started.ok())
        return fail(
            QStringLiteral("port '%1' cannot be opened: %2").arg(parser.value(portOption), started.error().message));
    if (seconds)
        QTimer::singleShot(std::chrono::seconds(*seconds), [] { QCoreApplication::exit(ExitOk); });
    const int loop = QCoreApplication::exec();
    session.stop();
    // Said at the end too, since the lines of a long run scroll away; the exit code stays the port's.
    (void)reportSecurity(context);
    return exitCode != ExitOk ? exitCode : loop;
}

const Registrar registrar(QStringLiteral("monitor"),
                          QStringLiteral("listen to a USB gateway and print every telegram, decoded where the "
                                         "configuration knows the device"),
                          runMonitor);

} // namespace
} // namespace tessel::cli
