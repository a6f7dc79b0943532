// tessel-cli import: one line per row, nothing written on a dry run or when a row is bad (unless
// --skip-bad), EnOcean.xml replaced with the previous one kept as .bak, and the exit codes; the
// device list of tessel-cli map --devices / --with-keys read back by the import.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode;
    QString out;
    QString err;
};

const QString Catalog = QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml");

CliRun cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

CliRun import(const QString& csv, const QString& folder, const QStringList& options = {})
{
    return cli(QStringList{QStringLiteral("import"), QStringLiteral("--catalog"), Catalog} + options +
               QStringList{csv, folder});
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class CliImport : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString config() const { return path("config"); }
    QString enOcean() const { return QDir(config()).filePath(QStringLiteral("EnOcean.xml")); }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(config())); }

    QTemporaryDir m_dir;
};

const QByteArray FirstList = "ID;EEP;Data;Position\n"
                             "0180ABCD;A5-02-05;Temperature;0\n"
                             "0180ABCD;A5-04-01;HUM;1\n";

} // namespace

TEST_F(CliImport, PrintsEveryRowAndWritesKeepingThePreviousFile)
{
    write(path("first.csv"), FirstList);
    const CliRun dry = import(path("first.csv"), config(), {QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out.toStdString(),
              "Line 2: new device 0x0180ABCD A5-02-05 \"Temperature\" (Position 0, Bit Start 0)\n"
              "Line 3: new profile of device 0x0180ABCD A5-04-01 \"Humidity\" (Position 1, Bit Start 0)\n"
              "1 new devices, 1 new profiles, 0 new variables, 0 identical, 0 conflicts, 0 refused\n");
    EXPECT_FALSE(QFile::exists(enOcean()));

    const CliRun first = import(path("first.csv"), config());
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(dry.out));
    const QByteArray written = readAll(enOcean());
    EXPECT_TRUE(written.contains("Data=\"Humidity\""));
    EXPECT_FALSE(QFile::exists(enOcean() + QStringLiteral(".bak")));

    // A second list goes on top, and the file it replaced is kept.
    write(path("second.csv"), "ID,EEP,Data,Position,Security\r\n0x0180ABCD,A5-02-05,TMP,0,\r\n05000001,F6-02-01,"
                              "Rocker 2nd action,,2\r\n");
    const CliRun second = import(path("second.csv"), config());
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("Line 2: identical to what is there, skipped")));
    EXPECT_TRUE(second.out.contains(QStringLiteral("Line 3: new device 0x05000001 F6-02-01 \"Rocker 2nd action\" "
                                                   "(Position 2, Bit Start 0)")));
    EXPECT_EQ(readAll(enOcean() + QStringLiteral(".bak")), written);
    EXPECT_TRUE(readAll(enOcean()).contains("Secure_Type=\"2\""));

    // Everything there already: nothing to write.
    const QByteArray now = readAll(enOcean());
    const CliRun again = import(path("second.csv"), config());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(readAll(enOcean()), now);
    EXPECT_EQ(readAll(enOcean() + QStringLiteral(".bak")), written);
}

TEST_F(CliImport, ABadRowLeavesTheFileUntouchedUnlessSkipped)
{
    write(path("first.csv"), FirstList);
    ASSERT_EQ(import(path("first.csv"), config()).exitCode, 0);
    const QByteArray before = readAll(enOcean());
    write(path("bad.csv"), "ID,EEP,Data,Position\n"
                           "05000001,A5-02-05,Temperature,4\n"
                           "0180ABCD,A5-02-05,Temperature,9\n"
                           "05000002,A5-99-99\n");
    for (const QStringList& options : {QStringList{}, QStringList{QStringLiteral("--dry-run")}}) {
        const CliRun bad = import(path("bad.csv"), config(), options);
        EXPECT_EQ(bad.exitCode, 1);
        EXPECT_TRUE(bad.out.contains(QStringLiteral("Line 3: conflict: the device 0x0180ABCD has this variable "
                                                    "already")));
        EXPECT_TRUE(bad.out.contains(
            QStringLiteral("Line 4: refused: 0x05000002 A5-99-99: the profile A5-99-99 is not in the catalog")));
        EXPECT_EQ(bad.err.toStdString(),
                  "error: nothing imported: 2 rows in conflict or refused (--skip-bad imports the others)\n");
        EXPECT_EQ(readAll(enOcean()), before);
        EXPECT_FALSE(QFile::exists(enOcean() + QStringLiteral(".bak")));
    }
    const CliRun skipped = import(path("bad.csv"), config(), {QStringLiteral("--skip-bad")});
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
    EXPECT_TRUE(readAll(enOcean()).contains("Id=\"0x05000001\""));
    EXPECT_FALSE(readAll(enOcean()).contains("Id=\"0x05000002\""));
    EXPECT_EQ(readAll(enOcean() + QStringLiteral(".bak")), before);

    // With every row bad, skipping them leaves nothing imported, and says so.
    const QByteArray after = readAll(enOcean());
    write(path("allbad.csv"), "ID,EEP\n05000002,A5-99-99\n0\n");
    const CliRun none = import(path("allbad.csv"), config(), {QStringLiteral("--skip-bad")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("error: nothing imported"))) << none.err.toStdString();
    EXPECT_EQ(readAll(enOcean()), after);
}

TEST_F(CliImport, ExitCodesOfFilesThatAreNoDeviceList)
{
    write(path("noid.csv"), "EEP;Data\nA5-02-05;TMP\n");
    const CliRun noId = import(path("noid.csv"), config());
    EXPECT_EQ(noId.exitCode, 1);
    EXPECT_TRUE(noId.err.endsWith(QStringLiteral("The file has no header row naming the ID column.\n")))
        << noId.err.toStdString();
    const CliRun missing = import(path("missing.csv"), config());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(cli({QStringLiteral("import"), path("noid.csv")}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(enOcean()));
}

TEST_F(CliImport, TheDeviceListOfMapReadsBackWithItsKeysOnlyWhenAskedFor)
{
    write(path("first.csv"), "ID,EEP,Data,Position,Security,Key\n"
                             "0180ABCD,A5-02-05,Temperature,0,1,00112233445566778899AABBCCDDEEFF\n"
                             "05000001\n");
    ASSERT_EQ(import(path("first.csv"), config()).exitCode, 0);

    const auto map = [&](const QStringList& options) {
        return cli(QStringList{QStringLiteral("map"), QStringLiteral("--catalog"), Catalog} + options +
                   QStringList{config()});
    };
    const CliRun plain = map({QStringLiteral("--devices")});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_TRUE(plain.out.contains(QStringLiteral("\r\n0x05000001,")));
    EXPECT_FALSE(plain.out.contains(QStringLiteral("00112233445566778899AABBCCDDEEFF")));
    EXPECT_TRUE(plain.err.isEmpty());

    const CliRun keys = map({QStringLiteral("--with-keys"), QStringLiteral("--out"), path("keys.csv")});
    EXPECT_EQ(keys.exitCode, 0);
    EXPECT_TRUE(readAll(path("keys.csv")).contains("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(keys.err.toStdString(), "warning: This file holds the keys and security settings of the plant's "
                                      "devices: keep it as safe as the plant itself.\n");
    EXPECT_EQ(map({QStringLiteral("--with-keys"), QStringLiteral("--format"), QStringLiteral("json")}).exitCode, 2);

    ASSERT_TRUE(QDir().mkpath(path("copy")));
    const CliRun copy = import(path("keys.csv"), path("copy"));
    EXPECT_EQ(copy.exitCode, 0) << copy.err.toStdString();
    EXPECT_EQ(readAll(QDir(path("copy")).filePath(QStringLiteral("EnOcean.xml"))), readAll(enOcean()));
}
