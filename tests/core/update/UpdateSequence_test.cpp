#include "QtPrinters.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "support/StandIn.h"
#include "support/UpdateFakes.h"
#include "update/UpdateFaultText.h"
#include "update/UpdateSequence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessel {
namespace {

using testing::FakeClock;
using testing::FakeEcho;
using testing::Reply;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with its MASTER folder and a configuration, and a job for loopback.
struct Folder
{
    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("MASTER"));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Plant/bin"));
        job.ipAddress = QStringLiteral("127.0.0.1");
        job.masterFolder = dir.filePath(QStringLiteral("MASTER"));
        job.configurationFolder = dir.filePath(QStringLiteral("PROJECTS/Plant"));
    }

    void putFirmware() const
    {
        QFile f(firmwarePath(job.masterFolder));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("firmware");
    }

    QString program() const { return dir.path(); }

    QTemporaryDir dir;
    BootJob job;
};

struct SequenceCase
{
    const char* what;
    int option;
    bool firmware; // the firmware file is in MASTER
    Reply reply;
    bool jobFolderInTheWay; // a folder where the job file goes
    bool updaterStarts;
    UpdateFault fault;
    int textIndex;
    std::size_t requests;
    bool checked; // the check's outcome was handed to the caller
};

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << c.what;
}

class UpdateSequenceTest : public ::testing::TestWithParam<SequenceCase>
{
};

TEST_P(UpdateSequenceTest, EachStepRunsOnlyAfterTheOneBefore)
{
    const SequenceCase& c = GetParam();
    Folder folder;
    folder.job.option = c.option;
    if (c.firmware) {
        folder.putFirmware();
    }
    const QString jobFile = jobFilePath(folder.program());
    if (c.jobFolderInTheWay) {
        ASSERT_TRUE(QDir().mkpath(jobFile));
    }
    FakeClock clock;
    FakeEcho echo(&clock, c.reply);
    std::vector<QString> started;
    const ProgramStarter start = [&](const QString& program, const QString& parameters, bool hidden) {
        started.push_back(program);
        EXPECT_TRUE(parameters.isEmpty());
        EXPECT_FALSE(hidden);
        // The updater reads the job file the moment it starts.
        EXPECT_EQ(readAll(jobFile), buildJobFile(folder.job));
        ProgramRun run;
        if (c.updaterStarts) {
            run.outcome = ProgramRun::Outcome::Ended;
            run.exitStatus = 0;
        } else {
            run.error = QStringLiteral("No such file or directory");
        }
        return run;
    };
    int checks = 0;
    const auto checked = [&](const PingOutcome& ping) {
        ++checks;
        EXPECT_EQ(ping.reachable, c.reply == Reply::Answer);
    };

    const Result<UpdateRun> run = runUpdateSequence(folder.job, folder.program(), echo, clock, start, checked);

    EXPECT_EQ(echo.hosts->size(), c.requests);
    EXPECT_EQ(checks, c.checked ? 1 : 0);
    const bool jobWritten = c.fault == UpdateFault::None || c.fault == UpdateFault::UpdaterNotStarted;
    EXPECT_EQ(QFileInfo(jobFile).isFile(), jobWritten);
    EXPECT_EQ(started.size(), jobWritten ? 1u : 0u);
    if (c.fault == UpdateFault::None) {
        ASSERT_TRUE(run.ok()) << run.error().message.toStdString();
        EXPECT_EQ(run.value().jobFile, jobFile);
        EXPECT_EQ(run.value().updater, updaterPath(folder.program()));
        EXPECT_TRUE(run.value().run.succeeded());
        return;
    }
    ASSERT_FALSE(run.ok());
    const Failure& f = run.error();
    EXPECT_EQ(f.kindAs<UpdateFault>(), c.fault);
    EXPECT_EQ(f.textIndex, c.textIndex);
    switch (c.fault) {
    case UpdateFault::FirmwareMissing:
        EXPECT_EQ(f.file, firmwarePath(folder.job.masterFolder));
        EXPECT_TRUE(f.message.contains(f.file)) << f.message.toStdString();
        break;
    case UpdateFault::AddressUnusable:
        EXPECT_EQ(f.message, c.reply == Reply::CannotResolve ? QStringLiteral("not an address") : QString());
        break;
    case UpdateFault::EchoRefused:
        EXPECT_EQ(f.message, QStringLiteral("raw sockets are not permitted"));
        break;
    case UpdateFault::JobNotWritten:
        EXPECT_TRUE(f.message.contains(QStringLiteral("Ethernet_Update.xml"))) << f.message.toStdString();
        break;
    case UpdateFault::UpdaterNotStarted:
        EXPECT_EQ(f.file, updaterPath(folder.program()));
        EXPECT_EQ(f.message, QStringLiteral("No such file or directory"));
        break;
    case UpdateFault::DeviceNotFound:
    case UpdateFault::None:
        break;
    }
}

using F = UpdateFault;
INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateSequenceTest,
    ::testing::Values(
        SequenceCase{"firmware and configuration", 0, true, Reply::Answer, false, true, F::None, -1, 2, true},
        SequenceCase{"firmware only", 1, true, Reply::Answer, false, true, F::None, -1, 2, true},
        SequenceCase{"configuration needs no firmware", 2, false, Reply::Answer, false, true, F::None, -1, 2, true},
        SequenceCase{"missing firmware, with configuration", 0, false, Reply::Answer, false, true, F::FirmwareMissing,
                     TextId::FirmwareMissing, 0, false},
        SequenceCase{"missing firmware alone", 1, false, Reply::Answer, false, true, F::FirmwareMissing,
                     TextId::FirmwareMissing, 0, false},
        SequenceCase{"silent device", 2, false, Reply::Silence, false, true, F::DeviceNotFound, TextId::DeviceNotFound,
                     13, true},
        SequenceCase{"no outcome reported", 2, false, Reply::NoOutcome, false, true, F::AddressUnusable,
                     TextId::CheckIpAddress, 13, true},
        SequenceCase{"not an address", 0, true, Reply::CannotResolve, false, true, F::AddressUnusable,
                     TextId::CheckIpAddress, 1, true},
        SequenceCase{"request refused by the system", 0, true, Reply::Refused, false, true, F::EchoRefused,
                     TextId::CheckIpAddress, 1, true},
        SequenceCase{"job file cannot be written", 2, false, Reply::Answer, true, true, F::JobNotWritten, -1, 2, true},
        SequenceCase{"updater does not start", 2, false, Reply::Answer, false, false, F::UpdaterNotStarted, -1, 2,
                     true}));

// What the window and tessel-cli tell the user, from the failures the sequence really returns. %F
// stands for the firmware file, %U for the updater.
struct FaultTextCase
{
    const char* what;
    Reply reply;
    bool firmware;
    bool updaterStarts;
    bool warning;
    const char* box;
    const char* line;
};

TEST(UpdateFaultText, TheWindowAndTheCommandTellEachFaultAlike)
{
    const FaultTextCase cases[] = {
        {"missing firmware", Reply::Answer, false, true, false,
         "Error!!! The firmware file %F does not exist. Nothing was started.",
         "Error!!! The firmware file %F does not exist. Nothing was started."},
        {"silent device", Reply::Silence, true, true, true, "Device Not Found!", "Device Not Found!"},
        {"no outcome", Reply::NoOutcome, true, true, false, "Error!!! Check the Ip Address",
         "Error!!! Check the Ip Address"},
        // The box keeps to the text that tells what to mend; the line adds why the address was not taken.
        {"not an address", Reply::CannotResolve, true, true, false, "Error!!! Check the Ip Address",
         "Error!!! Check the Ip Address: not an address"},
        {"refused by the system", Reply::Refused, true, true, false,
         "Error!!! Check the Ip Address\nraw sockets are not permitted",
         "Error!!! Check the Ip Address: raw sockets are not permitted"},
        {"updater does not start", Reply::Answer, true, false, false,
         "The updater %U could not be started: No such file or directory",
         "The updater %U could not be started: No such file or directory"},
    };
    const LanguageTable english;
    for (const FaultTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        folder.job.option = FirmwareAndConfiguration;
        if (c.firmware)
            folder.putFirmware();
        FakeClock clock;
        FakeEcho echo(&clock, c.reply);
        const ProgramStarter start = [&](const QString&, const QString&, bool) {
            ProgramRun run;
            if (c.updaterStarts)
                run.outcome = ProgramRun::Outcome::Ended;
            else
                run.error = QStringLiteral("No such file or directory");
            return run;
        };
        const Result<UpdateRun> run = runUpdateSequence(folder.job, folder.program(), echo, clock, start);
        ASSERT_FALSE(run.ok());
        const auto expected = [&](const char* text) {
            return QString::fromUtf8(text)
                .replace(QStringLiteral("%F"), firmwarePath(folder.job.masterFolder))
                .replace(QStringLiteral("%U"), updaterPath(folder.program()));
        };
        const UpdateFaultText text = updateFaultText(run.error(), english);
        EXPECT_EQ(text.warning, c.warning);
        EXPECT_EQ(text.box, expected(c.box));
        EXPECT_EQ(text.line, expected(c.line));
    }
}

// A job file that cannot be written is told in the writer's own words, which name the file.
TEST(UpdateFaultText, AJobFileNotWrittenIsToldInTheWritersWords)
{
    Folder folder;
    folder.job.option = ConfigurationOnly;
    ASSERT_TRUE(QDir().mkpath(jobFilePath(folder.program())));
    FakeClock clock;
    FakeEcho echo(&clock, Reply::Answer);
    const ProgramStarter start = [](const QString&, const QString&, bool) { return ProgramRun{}; };
    const Result<UpdateRun> run = runUpdateSequence(folder.job, folder.program(), echo, clock, start);
    ASSERT_FALSE(run.ok());
    const UpdateFaultText text = updateFaultText(run.error(), LanguageTable());
    EXPECT_FALSE(text.warning);
    EXPECT_EQ(text.box, run.error().message);
    EXPECT_EQ(text.line, run.error().message);
    EXPECT_TRUE(text.box.contains(QStringLiteral("Ethernet_Update.xml"))) << text.box.toStdString();
}

// The texts follow the language the user chose, the updater's included.
TEST(UpdateFaultText, ComesFromTheLanguageTable)
{
    LanguageTable table;
    table.applyLines(QStringLiteral("STR936 = Gerät nicht gefunden!\nSTR1440 = Start von %1 misslungen: %2\n"));
    Failure silent;
    silent.kind = static_cast<int>(UpdateFault::DeviceNotFound);
    silent.textIndex = TextId::DeviceNotFound;
    EXPECT_EQ(updateFaultText(silent, table).box, QStringLiteral("Gerät nicht gefunden!"));
    Failure updater = failure(QStringLiteral("Permission denied"));
    updater.kind = static_cast<int>(UpdateFault::UpdaterNotStarted);
    updater.file = QStringLiteral("Ethernet_Update.exe");
    EXPECT_EQ(updateFaultText(updater, table).line,
              QStringLiteral("Start von Ethernet_Update.exe misslungen: Permission denied"));
}

// The real program start: the updater finds the job file beside it and is run from its own folder.
TEST(UpdateSequence, TheUpdaterFindsTheJobBesideIt)
{
    Folder folder;
    folder.putFirmware();
    folder.job.option = FirmwareAndConfiguration;
    const QString updater = updaterPath(folder.program());
    const QString error = testing::installStandIn(updater, "copy Ethernet_Update.xml seen.xml\nexit 0");
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    FakeClock clock;
    FakeEcho echo(&clock, Reply::Answer);
    SteadyClock wait;
    const ProgramStarter start = [&wait](const QString& program, const QString& parameters, bool hidden) {
        return Start_Program(program, parameters, hidden, wait, 20000);
    };
    const Result<UpdateRun> run = runUpdateSequence(folder.job, folder.program(), echo, clock, start);
    ASSERT_TRUE(run.ok()) << run.error().message.toStdString();
    EXPECT_TRUE(run.value().run.succeeded());
    EXPECT_EQ(readAll(QDir(folder.program()).filePath(QStringLiteral("seen.xml"))), buildJobFile(folder.job));
}

} // namespace
} // namespace tessel
