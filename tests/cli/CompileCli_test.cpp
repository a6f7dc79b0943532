#include "QtPrinters.h"

#include "catalog/UEnOcean_Catalog.h"
#include "image/USaveBincc.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessel {
namespace {

using tessel::testing::CliRun;
using tessel::testing::runCli;

const QString FixtureDir = QStringLiteral(TESSEL_FIXTURES "/image");
const QString Catalog = FixtureDir + QStringLiteral("/eep.xml");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

std::uint32_t u32At(const QByteArray& b, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(offset + i));
    return v;
}

class CliCompile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"ParGen.xml", "EnOcean.xml"})
            ASSERT_TRUE(QFile::copy(FixtureDir + QStringLiteral("/plant/") + QLatin1String(name), conf(name)));
    }
    QString conf(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QString bank(const QString& folder, int n) const
    {
        return QDir(folder).filePath(QStringLiteral("bank%1.bin").arg(n));
    }

    QTemporaryDir m_dir;
};

TEST_F(CliCompile, WritesTheImagesThatStepFourWrites)
{
    const CliRun r = runCli({QStringLiteral("compile"), QStringLiteral("--catalog"), Catalog, m_dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());

    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(Catalog));
    ImageCompiler expected(catalog);
    ASSERT_TRUE(expected.Compile_Bin(conf("ParGen.xml"), conf("EnOcean.xml")).ok());
    const QString bin = conf("bin");
    const QByteArray bank1 = readAll(bank(bin, 1));
    const QByteArray bank2 = readAll(bank(bin, 2));
    EXPECT_EQ(bank1, expected.bank1());
    EXPECT_EQ(bank2, expected.bank2());
    // 192.168.2.100 with gateway 192.168.2.1 on port 502, and one device whose two variables share a case.
    ASSERT_EQ(bank1.size(), 2048);
    EXPECT_EQ(u32At(bank1, 0x7FC), 3087u);
    ASSERT_EQ(bank2.size(), 164);
    EXPECT_EQ(u32At(bank2, 8), 0x1A2u);
    EXPECT_EQ(u32At(bank2, 0x5C + 12), 2u);
    EXPECT_TRUE(r.out.contains("bank2.bin"));
}

TEST_F(CliCompile, WritesIntoTheFolderGivenWithOut)
{
    QTemporaryDir outDir;
    const QString out = outDir.filePath(QStringLiteral("images/today"));
    const CliRun r = runCli(
        {QStringLiteral("compile"), QStringLiteral("--catalog"), Catalog, QStringLiteral("--out"), out, m_dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(bank(out, 1)).size(), 2048);
    EXPECT_EQ(readAll(bank(out, 2)).size(), 164);
    EXPECT_FALSE(QFileInfo::exists(conf("bin")));
}

TEST_F(CliCompile, UsesTheProgramFoldersCatalogByDefault)
{
    const CliRun r = runCli({QStringLiteral("compile"), m_dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readAll(bank(conf("bin"), 1)).size(), 2048);
    EXPECT_GE(readAll(bank(conf("bin"), 2)).size(), 8 + 72 + 12);
}

TEST_F(CliCompile, ARefusalIsOneErrorLineAndLeavesThePreviousImages)
{
    const QString bin = conf("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    writeBytes(bank(bin, 1), "old one");
    writeBytes(bank(bin, 2), "old two");
    QByteArray xml = readAll(conf("EnOcean.xml"));
    xml.replace("Id=\"0x1A2\"", "Id=\"4294967296\"");
    writeBytes(conf("EnOcean.xml"), xml);

    const CliRun r = runCli({QStringLiteral("compile"), QStringLiteral("--catalog"), Catalog, m_dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("line 3")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(readAll(bank(bin, 1)), "old one");
    EXPECT_EQ(readAll(bank(bin, 2)), "old two");
}

TEST_F(CliCompile, ExitCodes)
{
    const auto run = [](const QStringList& args) { return runCli(QStringList{QStringLiteral("compile")} + args); };
    const QString missing = m_dir.filePath(QStringLiteral("missing"));
    const std::vector<std::pair<QStringList, int>> cases = {
        {{}, 2},
        {{m_dir.path(), m_dir.path()}, 2},
        {{QStringLiteral("--bogus"), m_dir.path()}, 2},
        {{QStringLiteral("--catalog")}, 2},
        {{QStringLiteral("--catalog"), Catalog, missing}, 1},
        {{QStringLiteral("--catalog"), missing, m_dir.path()}, 1},
    };
    for (const auto& [args, code] : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, code) << r.err.toStdString();
        if (code == 1) {
            EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(conf("bin")));
}

// The fixture catalog without its D2 profile, which both variables of the plant use.
QByteArray catalogWithoutD2()
{
    QString text = QString::fromUtf8(readAll(Catalog));
    text.remove(QRegularExpression(QStringLiteral("<rorg>\\s*<number>0xD2</number>.*?</rorg>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    return text.toUtf8();
}

TEST_F(CliCompile, WarnsOfEachVariableTheCatalogCannotPlace)
{
    const QString lacking = conf("lacking.xml");
    writeBytes(lacking, catalogWithoutD2());
    const CliRun r = runCli({QStringLiteral("compile"), QStringLiteral("--catalog"), lacking, m_dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "warning: the images leave out device 0x000001A2, profile D2-01-00, case 1, data field \"Output "
                     "value\", position 3: the catalog has no such profile or case\n"
                     "warning: the images leave out device 0x000001A2, profile D2-01-00, case 3, data field \"Error "
                     "level\", position 4: the catalog has no such profile or case\n");
    // The images are those of a compile without the two variables, as before.
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(lacking));
    ImageCompiler expected(catalog);
    ASSERT_TRUE(expected.Compile_Bin(conf("ParGen.xml"), conf("EnOcean.xml")).ok());
    EXPECT_EQ(expected.leftOut().size(), 2u);
    EXPECT_EQ(readAll(bank(conf("bin"), 1)), expected.bank1());
    EXPECT_EQ(readAll(bank(conf("bin"), 2)), expected.bank2());
}

TEST_F(CliCompile, StrictWritesNothingWhenAVariableIsLeftOut)
{
    const QString lacking = conf("lacking.xml");
    writeBytes(lacking, catalogWithoutD2());
    const QString bin = conf("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    writeBytes(bank(bin, 1), "old one");
    writeBytes(bank(bin, 2), "old two");

    const CliRun r = runCli(
        {QStringLiteral("compile"), QStringLiteral("--strict"), QStringLiteral("--catalog"), lacking, m_dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << r.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("warning: ") && lines[1].startsWith("warning: "));
    EXPECT_TRUE(lines[2].startsWith("error: 2 variable(s) would be left out")) << lines[2].toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(readAll(bank(bin, 1)), "old one");
    EXPECT_EQ(readAll(bank(bin, 2)), "old two");

    // Strict with a catalog that places everything is an ordinary compile.
    const CliRun full = runCli(
        {QStringLiteral("compile"), QStringLiteral("--strict"), QStringLiteral("--catalog"), Catalog, m_dir.path()});
    EXPECT_EQ(full.exitCode, 0) << full.err.toStdString();
    EXPECT_TRUE(full.err.isEmpty());
    EXPECT_EQ(readAll(bank(bin, 2)).size(), 164);
}

TEST_F(CliCompile, ACatalogThatIsNotWellFormedIsRefusedWithItsLine)
{
    // Without a catalog every variable would be dropped: the command refuses instead of warning.
    const QString broken = conf("broken.xml");
    writeBytes(broken, readAll(Catalog) + "<eep/>\n");
    const CliRun r = runCli({QStringLiteral("compile"), QStringLiteral("--catalog"), broken, m_dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("error: catalog ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(": junk after document element (line 78)\n")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(conf("bin")));
}

} // namespace
} // namespace tessel
