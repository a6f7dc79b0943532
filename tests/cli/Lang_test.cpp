#include "QtPrinters.h"
#include "support/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tessel::testing::CliRun;
using tessel::testing::runCli;

TEST(CliLang, PrintsTheBuiltInTable)
{
    const CliRun r = runCli({QStringLiteral("lang"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray texts = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(texts.size(), 2100);
    EXPECT_EQ(texts.at(18).toString(), QStringLiteral("Error! Project not Valid"));
    EXPECT_EQ(texts.at(9).toString(), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(texts.at(2099).toString(), QStringLiteral(" "));
}

TEST(CliLang, LaysAFileOverTheBuiltInTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deutsch.lng"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBFSTR18 = Fehler! Projekt ung\xC3\xBCltig\r\nSTR19 = \xC2\xB6 x \xC2\xB6\r\n");
    f.close();
    const CliRun r = runCli({QStringLiteral("lang"), QStringLiteral("--json"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray texts = QJsonDocument::fromJson(r.out).array();
    EXPECT_EQ(texts.at(18).toString(), QStringLiteral("Fehler! Projekt ung\u00fcltig"));
    EXPECT_EQ(texts.at(19).toString(), QStringLiteral(" x "));
    EXPECT_EQ(texts.at(0).toString(), QStringLiteral("Begin"));
}

TEST(CliLang, ExitCodes)
{
    const CliRun missing =
        runCli({QStringLiteral("lang"), QStringLiteral("--json"), QStringLiteral("/nonexistent/x.lng")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("error: "));
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_EQ(runCli({QStringLiteral("lang"), QStringLiteral("--bogus")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("lang")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("nosuchcommand")}).exitCode, 2);
    EXPECT_EQ(runCli({}).exitCode, 2);
}

} // namespace
