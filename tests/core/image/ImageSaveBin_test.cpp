#include "ImageTestSupport.h"
#include "support/Results.h"

#include "common/AtomicFile.h"
#include "image/USaveBincc.h"

#include <QDir>
#include <QTemporaryDir>

namespace tessel {
namespace {

using namespace imagetest;

class SaveBinTest : public ::testing::Test
{
protected:
    QString conf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString bin() const { return conf("bin"); }
    QString bank(int n) const { return QDir(bin()).filePath(QStringLiteral("bank%1.bin").arg(n)); }

    void writeOldPair()
    {
        ASSERT_TRUE(QDir().mkpath(bin()));
        writeText(bank(1), QStringLiteral("old one"));
        writeText(bank(2), QStringLiteral("old two"));
    }

    // Nothing but the named entries is left in the bin folder (no temporary files).
    void expectBinHolds(const QStringList& names) const
    {
        QStringList entries = QDir(bin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.sort();
        EXPECT_EQ(entries, names);
    }

    QString compile() const
    {
        return tessel::testing::messageOf(
            compileConfiguration(conf("ParGen.xml"), conf("EnOcean.xml"), catalogCaseLookup(fixtureCatalog()), bin()));
    }

    QTemporaryDir m_dir;
};

TEST_F(SaveBinTest, WritesBothImagesIntoABinFolderItCreates)
{
    writeText(conf("EnOcean.xml"),
              enOceanXml(device(QStringLiteral("418"), unsecured(), profile(0xD2, 1, 0, variable(0, 17, 7, 3, 0)))));
    ASSERT_EQ(compile(), QString());

    ImageCompiler expected(catalogCaseLookup(fixtureCatalog()));
    ASSERT_TRUE(expected.Compile_Bin(conf("ParGen.xml"), conf("EnOcean.xml")).ok());
    EXPECT_EQ(readAll(bank(1)), expected.bank1());
    EXPECT_EQ(readAll(bank(2)), expected.bank2());
    EXPECT_EQ(readAll(bank(2)).size(), 8 + 72 + 12 + 40 + 16);
    expectBinHolds({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")});

    // The next compile replaces both.
    writeText(conf("EnOcean.xml"), enOceanXml({}));
    ASSERT_EQ(compile(), QString());
    EXPECT_EQ(readAll(bank(2)), QByteArray::fromHex("0000000008000800"));
}

TEST_F(SaveBinTest, ARefusedCompileLeavesThePreviousImages)
{
    writeOldPair();
    writeText(conf("EnOcean.xml"), enOceanXml(device(QStringLiteral("99999999999"), unsecured(), {})));
    const QString error = compile();
    EXPECT_TRUE(error.contains(QStringLiteral("\"Id\""))) << error.toStdString();
    EXPECT_EQ(readAll(bank(1)), "old one");
    EXPECT_EQ(readAll(bank(2)), "old two");
    expectBinHolds({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")});
}

TEST_F(SaveBinTest, WhenEitherFileCannotBeWrittenNeitherIsReplaced)
{
    for (int blocked : {1, 2}) {
        SCOPED_TRACE(blocked);
        QDir(bin()).removeRecursively();
        writeOldPair();
        const int other = 3 - blocked;
        ASSERT_TRUE(QFile::remove(bank(blocked)));
        ASSERT_TRUE(QDir().mkdir(bank(blocked)));

        const QString error = compile();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(bank(blocked)))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("previous files were kept"))) << error.toStdString();
        EXPECT_EQ(readAll(bank(other)), other == 1 ? "old one" : "old two");
        expectBinHolds({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")});
    }
}

TEST_F(SaveBinTest, WhenTheSecondFileCannotTakeItsPlaceTheFirstIsPutBack)
{
    for (const bool firstExisted : {true, false}) {
        SCOPED_TRACE(firstExisted);
        QDir(bin()).removeRecursively();
        writeOldPair();
        if (!firstExisted) {
            ASSERT_TRUE(QFile::remove(bank(1)));
        }
        // The last step fails: bank2.bin turns into a folder just before it is replaced.
        const auto block = [&] {
            ASSERT_EQ(readAll(bank(1)), "new one");
            ASSERT_TRUE(QFile::remove(bank(2)));
            ASSERT_TRUE(QDir().mkdir(bank(2)));
        };
        const Result<void> written = writeFilePair(bank(1), "new one", bank(2), "new two", block);
        const QString message = tessel::testing::messageOf(written);
        EXPECT_FALSE(written.ok()) << "the pair was reported written";
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(bank(2)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("previous files were kept"))) << message.toStdString();
        EXPECT_EQ(QFileInfo::exists(bank(1)), firstExisted);
        if (firstExisted) {
            EXPECT_EQ(readAll(bank(1)), "old one");
        }
        QStringList left{QStringLiteral("bank2.bin")};
        if (firstExisted)
            left.prepend(QStringLiteral("bank1.bin"));
        expectBinHolds(left);
    }
}

TEST_F(SaveBinTest, ABinPathThatIsAFileIsReported)
{
    writeText(bin(), QStringLiteral("not a folder"));
    const QString error = compile();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(bin()))) << error.toStdString();
    EXPECT_EQ(readAll(bin()), "not a folder");
}

TEST(ImageCompilerSave, NothingCompiledIsNothingToSave)
{
    QTemporaryDir dir;
    const ImageCompiler compiler(CaseLookup{});
    EXPECT_FALSE(compiler.Save_Bin(dir.filePath(QStringLiteral("bin"))).ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bin"))));
}

} // namespace
} // namespace tessel
