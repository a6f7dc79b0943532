#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"
#include "support/StandIn.h"
#include "update/IcmpEchoClient.h"
#include "update/StartProgram.h"
#include "update/UBoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessel {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

bool loopbackAnswers()
{
    IcmpEchoClient client;
    try {
        return client.echo(QStringLiteral("127.0.0.1")).value_or(0) > 0;
    } catch (const EchoError&) {
        return false;
    }
}

struct CliResult
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// The CLI takes its program folder from where it lies, so each test runs its own copy in a
// program folder of its own, with the catalog beside it and a stand-in updater that records the
// job file it finds.
class CliUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid());
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSEL_CLI), cli()));
        QDir(program()).mkpath(QStringLiteral("CAT_EnOcean"));
        QDir(program()).mkpath(QStringLiteral("MASTER"));
        // The firmware that options 0 and 1 transfer; the updater is a stand-in, so any bytes do.
        writeFile(firmware(), "firmware");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml"),
                                QDir(program()).filePath(QStringLiteral("CAT_EnOcean/eep.xml"))));
        QDir(m_work.path()).mkpath(QStringLiteral("Plant"));
    }

    QString program() const { return m_program.path(); }
    // Under the built program's own name, which on Windows ends in ".exe".
    QString cli() const { return QDir(program()).filePath(QFileInfo(QStringLiteral(TESSEL_CLI)).fileName()); }
    QString configFolder() const { return QDir(m_work.path()).filePath(QStringLiteral("Plant")); }
    QString inProgram(const char* name) const { return QDir(program()).filePath(QLatin1String(name)); }
    QString firmware() const { return firmwarePath(QDir(program()).filePath(QStringLiteral("MASTER"))); }

    // The stand-in as the updater, doing actions (see tests/support/StandIn.cpp).
    void installUpdater(const QByteArray& actions)
    {
        const QString error = testing::installStandIn(updaterPath(program()), actions);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // Runs from the work folder, so a relative CONFIG_DIR is relative to it.
    CliResult run(const QStringList& args, const QString& wrapper = {})
    {
        return runWhole(QStringList{QStringLiteral("update")} + args, wrapper);
    }

    // The same with the whole command line given, and variables added to the environment.
    CliResult runWhole(const QStringList& all, const QString& wrapper = {},
                       const std::vector<std::pair<QString, QString>>& variables = {})
    {
        QProcess p;
        p.setWorkingDirectory(m_work.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
#ifdef _WIN32
        // The copy has no libraries beside it; the system looks for them along PATH, so the built
        // program's folder (where they lie) goes first.
        environment.insert(QStringLiteral("PATH"),
                           QDir::toNativeSeparators(QFileInfo(QStringLiteral(TESSEL_CLI)).absolutePath()) +
                               QLatin1Char(';') + environment.value(QStringLiteral("PATH")));
#endif
        for (const auto& [name, value] : variables)
            environment.insert(name, value);
        p.setProcessEnvironment(environment);
        if (wrapper.isEmpty()) {
            p.start(cli(), all);
        } else {
            QStringList quoted;
            for (const QString& a : all)
                quoted << QStringLiteral("'%1'").arg(a);
            p.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), wrapper + QStringLiteral(" '%1' ").arg(cli()) + quoted.join(u' ')});
        }
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    BootJob expectedJob(int option, bool readBack) const
    {
        BootJob job;
        job.ipAddress = QStringLiteral("127.0.0.1");
        job.option = option;
        job.readBack = readBack;
        job.masterFolder = QDir(program()).filePath(QStringLiteral("MASTER"));
        job.configurationFolder = configFolder();
        return job;
    }

    QTemporaryDir m_program;
    QTemporaryDir m_work;
};

struct OptionCase
{
    int option;
    bool readBack;
};

class CliUpdateOptions : public CliUpdate, public ::testing::WithParamInterface<OptionCase>
{
};

TEST_P(CliUpdateOptions, CompilesChecksWritesTheJobAndRunsTheUpdater)
{
    if (!loopbackAnswers())
        GTEST_SKIP() << "this system permits no ICMP socket here";
    const OptionCase& c = GetParam();
    installUpdater("copy Ethernet_Update.xml seen.xml\nrecord where.txt");
    QStringList args{QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                     QString::number(c.option)};
    if (!c.readBack)
        args << QStringLiteral("--no-read-back");
    args << QStringLiteral("Plant"); // relative: the job file must still name absolute paths
    const CliResult r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

    EXPECT_EQ(readAll(inProgram("seen.xml")), buildJobFile(expectedJob(c.option, c.readBack)));
    EXPECT_EQ(testing::recordedFolder(readAll(inProgram("where.txt"))), QDir(program()).canonicalPath());
    EXPECT_FALSE(QFile::exists(inProgram("Tessel.xml")));

    // The images are step 4's.
    QTemporaryDir expected;
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml")));
    const QDir config(configFolder());
    const Result<void> compiled =
        compileConfiguration(config.filePath(QStringLiteral("ParGen.xml")),
                             config.filePath(QStringLiteral("EnOcean.xml")), catalog, expected.path());
    ASSERT_TRUE(compiled.ok()) << compiled.error().message.toStdString();
    for (const char* bank : {"bank1.bin", "bank2.bin"})
        EXPECT_EQ(readAll(config.filePath(QStringLiteral("bin/") + QLatin1String(bank))),
                  readAll(QDir(expected.path()).filePath(QLatin1String(bank))))
            << bank;
}

INSTANTIATE_TEST_SUITE_P(AllOptions, CliUpdateOptions,
                         ::testing::Values(OptionCase{0, true}, OptionCase{1, false}, OptionCase{2, false}));

TEST_F(CliUpdate, AFailingOrMissingUpdaterIsAnError)
{
    if (!loopbackAnswers())
        GTEST_SKIP() << "this system permits no ICMP socket here";
    const QStringList args{QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                           QStringLiteral("2"), configFolder()};
    CliResult r = run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(updaterPath(program()).toUtf8())) << r.err.toStdString();

    installUpdater("exit 3");
    r = run(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("status 3")) << r.err.toStdString();
}

TEST_F(CliUpdate, AnAddressThatIsNotFourNumbersStopsBeforeTheJob)
{
    installUpdater("write ran.txt");
    for (const char* address : {"localhost", "127.0.0", "256.0.0.1"}) {
        const CliResult r = run({QStringLiteral("--address"), QLatin1String(address), QStringLiteral("--option"),
                                 QStringLiteral("0"), configFolder()});
        EXPECT_EQ(r.exitCode, 1) << address;
        EXPECT_TRUE(r.err.startsWith("error: Error!!! Check the Ip Address")) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(jobFilePath(program())));
    EXPECT_FALSE(QFile::exists(inProgram("ran.txt")));
}

// The firmware is checked before the device is asked, so no address, reachable or not, gets that far.
TEST_F(CliUpdate, AMissingFirmwareStopsWithAnErrorNamingTheFile)
{
    installUpdater("write ran.txt");
    ASSERT_TRUE(QFile::remove(firmware()));
    for (const char* option : {"0", "1"}) {
        const CliResult r = run({QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                                 QLatin1String(option), configFolder()});
        EXPECT_EQ(r.exitCode, 1) << option;
        EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(firmware().toUtf8())) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(jobFilePath(program())));
    EXPECT_FALSE(QFile::exists(inProgram("ran.txt")));
}

TEST_F(CliUpdate, ACompileRefusalStopsBeforeTheCheck)
{
    installUpdater("write ran.txt");
    writeFile(QDir(configFolder()).filePath(QStringLiteral("ParGen.xml")), "<ParGen><unclosed></ParGen>");
    const CliResult r = run({QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                             QStringLiteral("0"), configFolder()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(jobFilePath(program())));
    EXPECT_FALSE(QFile::exists(inProgram("ran.txt")));
    EXPECT_FALSE(QFile::exists(QDir(configFolder()).filePath(QStringLiteral("bin/bank1.bin"))));
}

TEST_F(CliUpdate, BadUsage)
{
    const QString config = configFolder();
    const QString a = QStringLiteral("--address"), ip = QStringLiteral("127.0.0.1"), o = QStringLiteral("--option");
    for (const QStringList& args :
         {QStringList{o, QStringLiteral("0"), config}, QStringList{a, ip, config},
          QStringList{a, ip, o, QStringLiteral("3"), config}, QStringList{a, ip, o, QStringLiteral("00"), config},
          QStringList{a, ip, o, QStringLiteral("1")}}) {
        EXPECT_EQ(run(args).exitCode, 2) << args.join(u' ').toStdString();
    }
    EXPECT_EQ(run({a, ip, o, QStringLiteral("1"), QStringLiteral("no-such-folder")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(jobFilePath(program())));
}

// A silent device needs a silent host: loopback in a private network namespace with echo replies off.
TEST_F(CliUpdate, ASilentDeviceIsNotFound)
{
#ifdef _WIN32
    GTEST_SKIP() << "a silent loopback needs a Linux network namespace";
#endif
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() ||
        QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "cannot make a private network namespace here";
    installUpdater("write ran.txt");
    const QString wrapper =
        QStringLiteral("exec unshare --net /bin/sh -c 'ip link set lo up 2>/dev/null || /usr/sbin/ip link set lo up; "
                       "echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all; exec \"$0\" \"$@\"'");
    const CliResult r = run({QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                             QStringLiteral("0"), configFolder()},
                            wrapper);
    if (r.err.contains("ICMP") || r.err.contains("permit"))
        GTEST_SKIP() << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QByteArray("error: Device Not Found!\n"));
    EXPECT_FALSE(QFile::exists(inProgram("ran.txt")));
}

// The steps of an update go to stderr when asked for, by --verbose before or after the command or by
// a logging rule, and never otherwise; the error line stays the last line.
TEST_F(CliUpdate, VerboseTellsTheStepsOnStandardError)
{
    installUpdater("write ran.txt");
    ASSERT_TRUE(QFile::remove(firmware()));
    const QStringList args{QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--option"),
                           QStringLiteral("0"), configFolder()};
    const QString update = QStringLiteral("update");
    const QString verbose = QStringLiteral("--verbose");

    const CliResult quiet = run(args);
    EXPECT_EQ(quiet.exitCode, 1);
    ASSERT_TRUE(quiet.err.startsWith("error: ")) << quiet.err.toStdString();
    EXPECT_EQ(quiet.err.count('\n'), 1) << quiet.err.toStdString();

    const QByteArray steps = "tessel.update: update of 127.0.0.1, option 0, read back on\n"
                             "tessel.update: firmware file " +
                             firmware().toUtf8() + " missing: nothing started\n";
    const struct
    {
        const char* how;
        QStringList commandLine;
        std::vector<std::pair<QString, QString>> variables;
    } asked[] = {
        {"--verbose first", QStringList{verbose, update} + args, {}},
        {"--verbose among the command's options", QStringList{update, verbose} + args, {}},
        {"a logging rule",
         QStringList{update} + args,
         {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessel.update=true")}}},
    };
    for (const auto& a : asked) {
        const CliResult r = runWhole(a.commandLine, {}, a.variables);
        EXPECT_EQ(r.exitCode, 1) << a.how;
        EXPECT_EQ(r.err, steps + quiet.err) << a.how;
        EXPECT_TRUE(r.out.isEmpty()) << a.how;
    }
    EXPECT_FALSE(QFile::exists(inProgram("ran.txt")));
}

// An XML file the compile refuses is named in the log with the parser's reason.
TEST_F(CliUpdate, VerboseNamesARefusedXmlFile)
{
    const QString parGen = QDir(configFolder()).filePath(QStringLiteral("ParGen.xml"));
    writeFile(parGen, "<ParGen><unclosed></ParGen>");
    const CliResult r =
        runWhole({QStringLiteral("--verbose"), QStringLiteral("update"), QStringLiteral("--address"),
                  QStringLiteral("127.0.0.1"), QStringLiteral("--option"), QStringLiteral("0"), configFolder()});
    EXPECT_EQ(r.exitCode, 1);
    const QList<QByteArray> lines = r.err.split('\n');
    ASSERT_GE(lines.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(lines.front().startsWith("tessel.xml: " + QDir::toNativeSeparators(parGen).toUtf8() + " refused: "))
        << r.err.toStdString();
    EXPECT_TRUE(lines.front().contains("(line 1)")) << r.err.toStdString();
}

TEST_F(CliUpdate, VerboseTellsEveryStepOfAnUpdateThatRuns)
{
    if (!loopbackAnswers())
        GTEST_SKIP() << "this system permits no ICMP socket here";
    installUpdater("exit 0");
    const CliResult r = runWhole({QStringLiteral("--verbose"), QStringLiteral("update"), QStringLiteral("--address"),
                                  QStringLiteral("127.0.0.1"), QStringLiteral("--option"), QStringLiteral("2"),
                                  QStringLiteral("--no-read-back"), configFolder()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray expected = "tessel.update: update of 127.0.0.1, option 2, read back off\n"
                                "tessel.update: asking whether 127.0.0.1 answers\n"
                                "tessel.update: 127.0.0.1 answered\n"
                                "tessel.update: job file " +
                                jobFilePath(program()).toUtf8() +
                                " written\n"
                                "tessel.update: starting the updater " +
                                updaterPath(program()).toUtf8() +
                                "\n"
                                "tessel.update: the updater ended with status 0\n";
    EXPECT_EQ(r.err, expected);
}

} // namespace
} // namespace tessel
