// tessel-cli map: the map of a configuration folder as CSV (read back by Python's csv module, as a
// spreadsheet would), JSON and PDF (pages counted by poppler), its warnings on stderr and --strict.
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

CliRun run(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

const QString catalog = QStringLiteral(TESSEL_FIXTURES "/map/eep.xml");
const QString plant = QStringLiteral(TESSEL_FIXTURES "/map/plant");
const QString clean = QStringLiteral(TESSEL_FIXTURES "/map/clean");

CliRun map(const QStringList& options, const QString& folder = plant)
{
    return run(QStringLiteral(TESSEL_CLI), QStringList{QStringLiteral("map"), QStringLiteral("--catalog"), catalog} +
                                               options + QStringList{folder});
}

QStringList lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(CliMap, WarningsGoToStderrOnePerLineAndStrictFails)
{
    const CliRun r = map({});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList warnings = lines(r.err);
    const QStringList expected = {
        QStringLiteral("warning: Devices 1 (0x01A2B3C4) and 2 (27440068) have the same ID 0x01A2B3C4."),
        QStringLiteral("warning: 0x01A2B3C4 F6-02-01 \"Rocker 1st action\" (Position -1, Bit Start 0) has a Position "
                       "below 0."),
        QStringLiteral("warning: The image leaves out 0x01A2B3C4 F6-02-01 \"Rocker 1st action\" (Position 8, Bit "
                       "Start 0): the catalog has no such profile or case."),
        QStringLiteral("warning: 0x01A2B3C4 A5-02-05 \"Temperature\" (Position 3, Bit Start 0) and 0x01A2B3C4 "
                       "A5-04-01 \"Humidity\" (Position 3, Bit Start 4) share bits."),
    };
    EXPECT_EQ(warnings, expected);

    const CliRun strict = map({QStringLiteral("--strict")});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_EQ(strict.out, r.out); // the map is still printed

    const CliRun quiet = map({QStringLiteral("--strict")}, clean);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
}

TEST(CliMap, CsvReadsAsATableInPythonsCsvModule)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("map.csv"));
    const CliRun r = map({QStringLiteral("--out"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // What a spreadsheet sees: the byte-order mark taken as the encoding, every row as wide as the
    // header, and fields with commas and quotes whole.
    const QByteArray script = "import csv, json, sys\n"
                              "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                              "    rows = list(csv.reader(f))\n"
                              "print(json.dumps(rows))\n";
    const CliRun py = run(python, {QStringLiteral("-c"), QString::fromUtf8(script), out});
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(py.out).array();
    ASSERT_EQ(rows.size(), 5);
    const QJsonArray header = rows.at(0).toArray();
    for (const QJsonValue& row : rows)
        EXPECT_EQ(row.toArray().size(), header.size());
    const auto column = [&header](const char* title) {
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (header.at(i).toString() == QLatin1String(title))
                return i;
        }
        ADD_FAILURE() << "no column " << title;
        return qsizetype(0);
    };
    const QJsonArray temperature = rows.at(1).toArray();
    EXPECT_EQ(temperature.at(column("ID")).toString(), QStringLiteral("0x01A2B3C4"));
    EXPECT_EQ(temperature.at(column("ID (decimal)")).toString(), QStringLiteral("27440068"));
    EXPECT_EQ(temperature.at(column("Data")).toString(), QStringLiteral("Temperature"));
    EXPECT_EQ(temperature.at(column("Unit")).toString(), QStringLiteral("°C"));
    EXPECT_EQ(temperature.at(column("Formula")).toString(), QStringLiteral("value = 0 + (raw - 255) * -40 / 255"));
    const QJsonArray rocker = rows.at(3).toArray();
    EXPECT_EQ(rocker.at(column("Position")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(rocker.at(column("First bit")).toString(), QStringLiteral("-8"));
    EXPECT_EQ(rocker.at(column("Enum")).toString(), QStringLiteral("0 = A on; 1 = A off; 2..7 = other, \"quoted\""));
    EXPECT_EQ(rows.at(4).toArray().at(column("Missing in catalog")).toString(),
              QStringLiteral("case not in the catalog"));
}

TEST(CliMap, JsonCarriesRowsAndWarnings)
{
    const CliRun r = map({QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(root[QStringLiteral("rows")].toArray().size(), 4);
    QStringList kinds;
    for (const QJsonValue& w : root[QStringLiteral("warnings")].toArray())
        kinds.append(w.toObject()[QStringLiteral("kind")].toString());
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("same_id"), QStringLiteral("negative_position"),
                                  QStringLiteral("left_out"), QStringLiteral("overlap")}));
}

TEST(CliMap, PdfHasTheTableAndTheLayout)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "pdfinfo and pdftotext are not installed (poppler-utils)";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("map.pdf"));
    const CliRun r = map({QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const CliRun info = run(pdfinfo, {out});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QString facts = QString::fromUtf8(info.out).simplified();
    EXPECT_TRUE(facts.contains(QStringLiteral("Pages: 2"))) << info.out.toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.out.toStdString(); // landscape
    // Page 1: header and table; page 2: the layout with a line per Position.
    const CliRun first = run(pdftotext, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-layout"), out, QStringLiteral("-")});
    const QString table = QString::fromUtf8(first.out);
    EXPECT_TRUE(table.contains(QStringLiteral("Variable map")));
    EXPECT_TRUE(table.contains(QStringLiteral("Configuration: plant")));
    EXPECT_TRUE(table.contains(QStringLiteral("Modbus TCP Slave 10.0.0.7, port 1502")));
    EXPECT_TRUE(table.contains(QStringLiteral("share bits")));
    EXPECT_TRUE(table.contains(QStringLiteral("Temperature")));
    EXPECT_TRUE(table.contains(QStringLiteral("Page 1 of 2")));
    const CliRun second = run(pdftotext, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                          QStringLiteral("2"), out, QStringLiteral("-")});
    const QString layout = QString::fromUtf8(second.out);
    EXPECT_TRUE(layout.contains(QStringLiteral("Layout")));
    EXPECT_TRUE(layout.contains(QStringLiteral("Humidity")));
    EXPECT_TRUE(layout.contains(QStringLiteral("Page 2 of 2")));
}

TEST(CliMap, RefusalsAndFailures)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("cut"));
    QFile::copy(QStringLiteral(TESSEL_FIXTURES "/enocean/cut_short.xml"),
                dir.filePath(QStringLiteral("cut/EnOcean.xml")));
    QFile::copy(QStringLiteral(TESSEL_FIXTURES "/map/plant/EnOcean.xml"), dir.filePath(QStringLiteral("EnOcean.xml")));
    // A file in place of the output's folder: nothing can be written there.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct
    {
        const char* name;
        QStringList args;
        QString folder;
        int exitCode;
        const char* error;
    } cases[] = {
        {"unknown format", {QStringLiteral("--format"), QStringLiteral("xls")}, plant, 2, "unknown format 'xls'"},
        {"pdf to stdout", {QStringLiteral("--format"), QStringLiteral("pdf")}, plant, 2, "--format pdf needs --out"},
        {"no folder", {}, dir.filePath(QStringLiteral("absent")), 1, "error: configuration folder"},
        {"cut short", {}, dir.filePath(QStringLiteral("cut")), 1, "error: "},
        {"unwritable csv",
         {QStringLiteral("--out"), dir.filePath(QStringLiteral("blocker/map.csv"))},
         plant,
         1,
         "cannot be written"},
        {"unwritable pdf",
         {QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--out"),
          dir.filePath(QStringLiteral("blocker/map.pdf"))},
         plant,
         1,
         "cannot be written"},
    };
    for (const auto& c : cases) {
        const CliRun r = map(c.args, c.folder);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.err.contains(c.error)) << c.name << ": " << r.err.toStdString();
    }
    const CliRun noCatalog = run(QStringLiteral(TESSEL_CLI), {QStringLiteral("map"), QStringLiteral("--catalog"),
                                                              dir.filePath(QStringLiteral("none.xml")), plant});
    EXPECT_EQ(noCatalog.exitCode, 1);
    EXPECT_TRUE(noCatalog.err.startsWith("error: catalog")) << noCatalog.err.toStdString();
}
