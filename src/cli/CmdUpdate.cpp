#include "CliCommand.h"
#include "ConfigFolder.h"

#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"
#include "lang/ULanguage.h"
#include "update/IcmpEchoClient.h"
#include "update/UpdateFaultText.h"
#include "update/UpdateSequence.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace tessel::cli {
namespace {

int runUpdate(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Updates a device as step 4 of the program does: compiles CONFIG_DIR into CONFIG_DIR/bin, "
                       "checks by ICMP echo that the device answers, writes Ethernet_Update.xml in the program "
                       "folder and runs the program folder's Ethernet_Update.exe, waiting up to 150 s for it."));
    parser.addHelpOption();
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           QStringLiteral("The device's current address, four numbers A.B.C.D."),
                                           QStringLiteral("A.B.C.D"));
    const QCommandLineOption optionOption(
        QStringLiteral("option"),
        QStringLiteral("What to transfer: 0 firmware and configuration, 1 firmware, 2 configuration."),
        QStringLiteral("0|1|2"));
    const QCommandLineOption noReadBackOption(QStringLiteral("no-read-back"),
                                              QStringLiteral("Do not read the transferred files back."));
    parser.addOption(addressOption);
    parser.addOption(optionOption);
    parser.addOption(noReadBackOption);
    const QCommandLineOption strict = leftOutStrictOption();
    parser.addOption(strict);
    parser.addPositionalArgument(QStringLiteral("CONFIG_DIR"), QStringLiteral("Configuration folder."));
    if (const std::optional<int> done = parseArguments(parser, arguments))
        return *done;
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1 || !parser.isSet(addressOption) || !parser.isSet(optionOption))
        return usage(parser.helpText());
    const QString optionText = parser.value(optionOption);
    const QStringList optionTexts{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    if (!optionTexts.contains(optionText))
        return usage(QStringLiteral("--option must be 0, 1 or 2\n\n") + parser.helpText());
    ConfigFolder config;
    if (const std::optional<int> failed = config.open(folders.first()))
        return *failed;
    config.makeAbsolute();

    const QString program = programFolder();

    // 1. The images, exactly as step 4 makes them; a refusal stops before anything else.
    if (const std::optional<int> failed = config.readCatalog(defaultCatalogFile()))
        return *failed;
    if (const std::optional<int> failed = config.compile(config.filePath(QStringLiteral("bin")), parser.isSet(strict)))
        return *failed;

    // 2. The update sequence of the update window: firmware file, reachability check, job file beside
    // the updater, and the updater, waited for as the program waits for it.
    const LanguageTable lang;
    BootJob job;
    job.ipAddress = parser.value(addressOption);
    job.option = optionText.at(0).unicode() - u'0';
    job.readBack = !parser.isSet(noReadBackOption);
    job.masterFolder = QDir(program).filePath(QStringLiteral("MASTER"));
    job.configurationFolder = config.path();
    IcmpEchoClient echo;
    SteadyClock clock;
    const ProgramStarter start = [&clock](const QString& program, const QString& parameters, bool hidden) {
        return Start_Program(program, parameters, hidden, clock);
    };
    const Result<UpdateRun> updated = runUpdateSequence(job, program, echo, clock, start);
    if (!updated.ok())
        return fail(updateFaultText(updated.error(), lang).line);
    const QString& updater = updated.value().updater;
    const QString& jobFile = updated.value().jobFile;
    const ProgramRun& run = updated.value().run;
    if (run.outcome == ProgramRun::Outcome::StillRunning)
        return fail(QStringLiteral("the updater %1 is still running after %2 s; it goes on by itself")
                        .arg(updater)
                        .arg(ProgramTimeLimitMs / 1000));
    if (run.exitStatus < 0)
        return fail(QStringLiteral("the updater %1 was ended by a signal").arg(updater));
    if (run.exitStatus != 0)
        return fail(QStringLiteral("the updater %1 ended with status %2").arg(updater).arg(run.exitStatus));
    out((QDir::toNativeSeparators(jobFile) + QStringLiteral("\n")).toUtf8());
    return ExitOk;
}

const Registrar
    registrar(QStringLiteral("update"),
              QStringLiteral("compile a configuration, check the device and run the updater as step 4 does"),
              runUpdate);

} // namespace
} // namespace tessel::cli
