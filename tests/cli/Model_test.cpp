#include "QtPrinters.h"
#include "support/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tessel::testing::CliRun;
using tessel::testing::runCli;

QString fixture(const char* name)
{
    return QStringLiteral(TESSEL_FIXTURES "/enocean/") + QString::fromLatin1(name);
}

// A configuration folder whose EnOcean.xml is a copy of the fixture (none for nullptr).
class ConfigFolder
{
public:
    explicit ConfigFolder(const char* enOceanFixture)
    {
        if (enOceanFixture)
            QFile::copy(fixture(enOceanFixture), m_dir.filePath(QStringLiteral("EnOcean.xml")));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

CliRun model(const QString& folder)
{
    return runCli({QStringLiteral("model"), QStringLiteral("--json"), folder});
}

TEST(CliModel, PrintsEveryDeviceWithTextsAsStringsAndNumbersAsIntegers)
{
    const ConfigFolder folder("full_model.xml");
    const CliRun r = model(folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QFile expected(fixture("full_model.json"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QJsonDocument want = QJsonDocument::fromJson(expected.readAll());
    ASSERT_TRUE(want.isObject());
    const QJsonDocument got = QJsonDocument::fromJson(r.out);
    EXPECT_EQ(got, want) << r.out.toStdString();
}

TEST(CliModel, AMissingFileIsAnEmptyModel)
{
    const ConfigFolder folder(nullptr);
    const CliRun r = model(folder.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out), QJsonDocument(QJsonObject{{QStringLiteral("devices"), QJsonArray()}}));
}

TEST(CliModel, AFileCutShortPrintsWhatWasReadAndFails)
{
    const ConfigFolder folder("cut_short.xml");
    const CliRun r = model(folder.path());
    EXPECT_EQ(r.exitCode, 1);
    const QJsonArray devices = QJsonDocument::fromJson(r.out).object().value(QStringLiteral("devices")).toArray();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.at(0).toObject().value(QStringLiteral("Id")), QJsonValue(QStringLiteral("0x10")));
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("error: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("line 8"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("PTM"))) << err.toStdString();
}

TEST(CliModel, UsageAndMissingFolder)
{
    EXPECT_EQ(runCli({QStringLiteral("model"), QStringLiteral("--json")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("model"), fixture("")}).exitCode, 2);
    const CliRun missing = model(QStringLiteral("/nonexistent/config"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("error: "));
    EXPECT_TRUE(missing.out.isEmpty());
}

} // namespace
