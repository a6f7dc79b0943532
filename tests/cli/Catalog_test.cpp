#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TESSEL_CLI), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

CliRun catalog(const QString& file, bool json = false)
{
    QStringList args{QStringLiteral("catalog"), QStringLiteral("--catalog"), file};
    if (json)
        args << QStringLiteral("--json");
    return runCli(args);
}

const QString lookups = QStringLiteral(TESSEL_FIXTURES "/catalog/lookups.xml");

TEST(CliCatalog, SummaryCountsTheTree)
{
    const CliRun r = catalog(lookups);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("file: %1\nresult: true\nrorg: 5\nfunc: 5\ntype: 7\ncase: "
                                                       "10\ndatafield: 7\n")
                                            .arg(QDir::toNativeSeparators(lookups)));
}

TEST(CliCatalog, JsonHoldsTheWholeTree)
{
    const CliRun r = catalog(lookups, true);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(root.value(QStringLiteral("result")), QJsonValue(true));
    const QJsonArray rorgs = root.value(QStringLiteral("rorgs")).toArray();
    ASSERT_EQ(rorgs.size(), 5);
    EXPECT_EQ(rorgs.at(4).toObject().value(QStringLiteral("display")).toString(), QStringLiteral("0x1000 : T"));

    const QJsonObject rps = rorgs.at(0).toObject();
    EXPECT_EQ(rps.value(QStringLiteral("number")), QJsonValue(246));
    EXPECT_EQ(rps.value(QStringLiteral("title")).toString(), QStringLiteral("T"));
    const QJsonObject func = rps.value(QStringLiteral("funcs")).toArray().at(1).toObject();
    EXPECT_EQ(func.value(QStringLiteral("display")).toString(), QStringLiteral("0x02 : Rocker switch"));
    const QJsonObject type = func.value(QStringLiteral("types")).toArray().at(0).toObject();
    EXPECT_EQ(type.value(QStringLiteral("number")), QJsonValue(1));
    const QJsonObject status = type.value(QStringLiteral("cases")).toArray().at(1).toObject();
    EXPECT_EQ(status,
              (QJsonObject{{QStringLiteral("title"), QStringLiteral("Status")},
                           {QStringLiteral("display"), QStringLiteral("2 -> Status")},
                           {QStringLiteral("case_id_size"), 0},
                           {QStringLiteral("case_id_offset"), 0},
                           {QStringLiteral("case_id"), 0x20},
                           {QStringLiteral("datafields"),
                            QJsonArray{QJsonObject{{QStringLiteral("data"), QStringLiteral("Energy bow")},
                                                   {QStringLiteral("shortcut"), QString()},
                                                   {QStringLiteral("description"), QString()},
                                                   {QStringLiteral("info"), QString()},
                                                   {QStringLiteral("bitoffs"), 3},
                                                   {QStringLiteral("bitsize"), 1},
                                                   {QStringLiteral("display"), QStringLiteral("Energy bow : 3, 1")},
                                                   {QStringLiteral("unit"), QString()},
                                                   {QStringLiteral("range"), QJsonValue::Null},
                                                   {QStringLiteral("scale"), QJsonValue::Null},
                                                   {QStringLiteral("enum"), QJsonArray()}}}}}));
}

// The meaning of the raw bits: bounds with their text and, when they read as one, their number.
TEST(CliCatalog, JsonCarriesUnitRangeScaleAndNamedValues)
{
    const CliRun r = catalog(QStringLiteral(TESSEL_FIXTURES "/map/eep.xml"), true);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    const auto firstField = [&root](int rorg, int func) {
        return root[QStringLiteral("rorgs")][rorg][QStringLiteral("funcs")][func][QStringLiteral("types")][0]
                   [QStringLiteral("cases")][0][QStringLiteral("datafields")][0]
                       .toObject();
    };
    const QJsonObject temperature = firstField(1, 0);
    EXPECT_EQ(temperature[QStringLiteral("unit")].toString(), QStringLiteral("°C"));
    EXPECT_EQ(temperature[QStringLiteral("range")].toObject(),
              (QJsonObject{{QStringLiteral("min"), QJsonObject{{QStringLiteral("text"), QStringLiteral("255")},
                                                               {QStringLiteral("number"), 255}}},
                           {QStringLiteral("max"), QJsonObject{{QStringLiteral("text"), QStringLiteral("0")},
                                                               {QStringLiteral("number"), 0}}}}));
    EXPECT_EQ(temperature[QStringLiteral("scale")][QStringLiteral("max")][QStringLiteral("text")].toString(),
              QStringLiteral("+40"));
    const QJsonArray items = firstField(0, 0)[QStringLiteral("enum")].toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].toObject(),
              (QJsonObject{{QStringLiteral("min"),
                            QJsonObject{{QStringLiteral("text"), QStringLiteral("2")}, {QStringLiteral("number"), 2}}},
                           {QStringLiteral("max"),
                            QJsonObject{{QStringLiteral("text"), QStringLiteral("7")}, {QStringLiteral("number"), 7}}},
                           {QStringLiteral("description"), QStringLiteral("other, \"quoted\"")}}));
}

TEST(CliCatalog, UnreadableFilesFailButAFalseResultDoesNot)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    const QString lastRorgFails = dir.filePath(QStringLiteral("last.xml"));
    for (const auto& [path, content] :
         {std::pair{broken, QByteArray("<profile><rorg>")},
          std::pair{
              lastRorgFails,
              QByteArray("<profile><rorg><number>1</number></rorg><rorg><title><b/></title></rorg></profile>")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "summary");
        for (const QString& path : {dir.filePath(QStringLiteral("missing.xml")), broken}) {
            const CliRun r = catalog(path, json);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
        const CliRun r = catalog(lastRorgFails, json);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (json)
            EXPECT_EQ(QJsonDocument::fromJson(r.out).object().value(QStringLiteral("rorgs")).toArray().size(), 1);
        else
            EXPECT_TRUE(r.out.contains("result: false\nrorg: 1\n")) << r.out.toStdString();
    }
}

TEST(CliCatalog, DefaultIsTheProgramFoldersCatalog)
{
    const CliRun r = runCli({QStringLiteral("catalog")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("CAT_EnOcean")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("result: true\nrorg: 4\n")) << r.out.toStdString();
}

TEST(CliCatalog, BadUsage)
{
    EXPECT_EQ(runCli({QStringLiteral("catalog"), QStringLiteral("--bogus")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("catalog"), QStringLiteral("extra")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("catalog"), QStringLiteral("--catalog")}).exitCode, 2);
}

} // namespace
