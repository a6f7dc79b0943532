#include "common/AtomicFile.h"
#include "common/Xml.h"
#include "update/UBoot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessel {
namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Expected job files keep @ADDRESS@, @MASTER@ and @CONF@ in place of what changes per run.
QByteArray expectedJob(const char* fixture, const BootJob& job)
{
    QString text = QString::fromUtf8(readAll(QStringLiteral(TESSEL_FIXTURES "/update/") + QLatin1String(fixture)));
    text.replace(QStringLiteral("@ADDRESS@"), job.ipAddress);
    const QRegularExpression path(QStringLiteral("(@MASTER@|@CONF@)([^<]*)"));
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : path.globalMatch(text)) {
        out += text.mid(last, m.capturedStart() - last);
        const QString folder = m.captured(1) == QStringLiteral("@MASTER@") ? job.masterFolder : job.configurationFolder;
        out += QDir::toNativeSeparators(folder + m.captured(2));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out.toUtf8();
}

BootJob sampleJob(int option, bool readBack)
{
    BootJob job;
    job.ipAddress = QStringLiteral("192.168.2.205");
    job.option = option;
    job.readBack = readBack;
    job.masterFolder = QStringLiteral("/opt/tessel/MASTER");
    job.configurationFolder = QStringLiteral("/opt/tessel/PROJECTS/Plant");
    return job;
}

struct JobCase
{
    int option;
    bool readBack;
    const char* fixture;
};

void PrintTo(const JobCase& c, std::ostream* os)
{
    *os << "option " << c.option << (c.readBack ? " with" : " without") << " read-back";
}

class JobFileTest : public ::testing::TestWithParam<JobCase>
{
};

// Whole files: element names, order, texts, empty elements and which operation ends the job.
TEST_P(JobFileTest, MatchesTheUpdatersFormat)
{
    const JobCase& c = GetParam();
    const BootJob job = sampleJob(c.option, c.readBack);
    QByteArray expected = expectedJob(c.fixture, job);
    // Each fixture is written for one read-back state; the other differs only in Ope_Read_Back.
    const bool fixtureReadBack = expected.contains("<Ope_Read_Back>1</Ope_Read_Back>");
    if (fixtureReadBack != c.readBack)
        expected.replace(fixtureReadBack ? "<Ope_Read_Back>1<" : "<Ope_Read_Back>0<",
                         fixtureReadBack ? "<Ope_Read_Back>0<" : "<Ope_Read_Back>1<");
    EXPECT_EQ(buildJobFile(job).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(AllOptions, JobFileTest,
                         ::testing::Values(JobCase{0, true, "job_option0_readback.xml"},
                                           JobCase{0, false, "job_option0_readback.xml"},
                                           JobCase{1, false, "job_option1_no_readback.xml"},
                                           JobCase{1, true, "job_option1_no_readback.xml"},
                                           JobCase{2, false, "job_option2_no_readback.xml"},
                                           JobCase{2, true, "job_option2_no_readback.xml"}));

TEST(JobFile, KeepsTheAddressAsTyped)
{
    BootJob job = sampleJob(2, true);
    job.ipAddress = QStringLiteral("010.1.1.7");
    pugi::xml_document doc;
    ASSERT_TRUE(xml::loadBuffer(doc, buildJobFile(job)).ok());
    EXPECT_EQ(xml::childText(doc.child("Ethernet_Update"), "IP_Address_Dev").value_or(QString()),
              QStringLiteral("010.1.1.7"));
}

TEST(JobFile, NamesAbsolutePathsEvenForRelativeFolders)
{
    BootJob job = sampleJob(0, true);
    job.masterFolder = QStringLiteral("MASTER");
    job.configurationFolder = QStringLiteral("PROJECTS/Plant");
    pugi::xml_document doc;
    ASSERT_TRUE(xml::loadBuffer(doc, buildJobFile(job)).ok());
    for (pugi::xml_node op : doc.child("Ethernet_Update").child("Operations").children("Operation")) {
        const QString file = xml::childText(op, "Ope_FileName").value_or(QString());
        EXPECT_TRUE(QDir::isAbsolutePath(file)) << file.toStdString();
    }
}

TEST(JobFile, RefusesAnUnknownOption)
{
    for (int option : {-1, 3})
        EXPECT_THROW(buildJobFile(sampleJob(option, true)), std::invalid_argument) << option;
}

TEST(JobFile, ReplacesThePreviousFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = jobFilePath(dir.path());
    EXPECT_EQ(path, QDir::toNativeSeparators(dir.filePath(QStringLiteral("Ethernet_Update.xml"))));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
    }
    const BootJob job = sampleJob(1, false);
    ASSERT_TRUE(writeJobFile(path, job).ok());
    EXPECT_EQ(readAll(path), buildJobFile(job));
}

TEST(JobFile, AWriteFailureIsAnErrorNamingTheFileAndKeepsNothingHalfWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A regular file where the program folder should be: the job file cannot be created under it.
    const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString path = jobFilePath(notAFolder);
    const Result<void> written = writeJobFile(path, sampleJob(0, true));
    ASSERT_FALSE(written.ok()) << "no error for an unwritable job file";
    EXPECT_TRUE(written.error().message.contains(QStringLiteral("Ethernet_Update.xml")))
        << written.error().message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace tessel
