#include "QtPrinters.h"
#include "support/Results.h"

#include "app/AppValues.h"
#include "app/USettings.h"
#include "catalog/UEnOcean_Catalog.h"
#include "comm/UParGen.h"
#include "common/Xml.h"
#include "enocean/TEnOcean_Model.h"
#include "image/USaveBincc.h"
#include "lang/ULanguage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tessel;

namespace {

struct Mangle
{
    QString name;
    QByteArray bytes;
};

// Deterministic damage of the kinds broken sticks and other tools produce.
std::vector<Mangle> mangles(const QByteArray& original)
{
    std::vector<Mangle> out;
    out.push_back({QStringLiteral("empty"), QByteArray()});
    const qsizetype n = original.size();
    constexpr int Cuts = 24;
    for (int i = 1; i < Cuts; ++i) {
        const qsizetype at = n * i / Cuts;
        out.push_back({QStringLiteral("cut at %1").arg(at), original.left(at)});
    }
    for (int i = 0; i < Cuts && n > 0; ++i) {
        const qsizetype at = (n * i / Cuts + 7 * i) % n;
        QByteArray flipped = original;
        flipped[at] = char(flipped[at] ^ 0xFF);
        out.push_back({QStringLiteral("flip at %1").arg(at), flipped});
        QByteArray bracket = original;
        bracket[at] = (i % 2) ? '<' : '"';
        out.push_back({QStringLiteral("bracket at %1").arg(at), bracket});
    }
    // The fixtures hold one element per line, so lines stand for elements.
    const QList<QByteArray> lines = original.split('\n');
    for (qsizetype l = 0; l < lines.size(); l += std::max<qsizetype>(1, lines.size() / 16)) {
        QList<QByteArray> dropped = lines;
        dropped.removeAt(l);
        out.push_back({QStringLiteral("line %1 dropped").arg(l + 1), dropped.join('\n')});
        QList<QByteArray> doubled = lines;
        doubled.insert(l, lines.at(l));
        out.push_back({QStringLiteral("line %1 doubled").arg(l + 1), doubled.join('\n')});
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(original);
    out.push_back({QStringLiteral("UTF-16 without its mark"),
                   QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)});
    return out;
}

QStringList fixtures(const QStringList& folders, const QStringList& patterns)
{
    QStringList files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    files.sort();
    return files;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One reader: where its file goes inside a program or configuration folder, and what must hold
// after reading any mangle of it (a directory in its place included).
struct Reader
{
    const char* name;
    QString fileName;
    std::function<void(const QString& folder, const QString& what)> readAndCheck;
};

const QString Fixtures = QStringLiteral(TESSEL_FIXTURES);

std::vector<Reader> readers()
{
    return {
        {"settings", QStringLiteral("Tessel.xml"),
         [](const QString& folder, const QString& what) {
             AppValues values;
             values.programFolder = folder;
             Read_Setting(values);
             pugi::xml_document doc;
             if (!xml::loadFile(doc, values.settingsPath()).ok()) {
                 EXPECT_EQ(values.ipAddress, QStringLiteral("192.168.2.205")) << what.toStdString();
                 EXPECT_EQ(values.nameConf, QString()) << what.toStdString();
             }
         }},
        {"ParGen.xml", QStringLiteral("ParGen.xml"),
         [](const QString& folder, const QString& what) {
             const ParGenLoad load = Load_ParGen(QDir(folder).filePath(QStringLiteral("ParGen.xml")));
             if (load.error) {
                 EXPECT_EQ(load.values, ParGenValues()) << what.toStdString();
             }
             (void)Controllo_Dati(load.values);
         }},
        {"EnOcean.xml", QStringLiteral("EnOcean.xml"),
         [](const QString& folder, const QString& what) {
             TEnOcean_Model model;
             const EnOceanLoadReport report =
                 model.Load_Configuration(QDir(folder).filePath(QStringLiteral("EnOcean.xml")));
             EXPECT_EQ(int(model.DevList.size()), report.devicesRead) << what.toStdString();
             if (!report.complete()) {
                 EXPECT_FALSE(report.text().isEmpty()) << what.toStdString();
             }
         }},
        {"catalog", QStringLiteral("eep.xml"),
         [](const QString& folder, const QString& what) {
             TCatalog_EnOcean catalog;
             (void)catalog.Read_Cat_EnOcean_XML(QDir(folder).filePath(QStringLiteral("eep.xml")));
             EXPECT_EQ(catalog.Rorg_SL.size(), qsizetype(catalog.List_Rorg.size())) << what.toStdString();
             for (const auto& rorg : catalog.List_Rorg)
                 (void)catalog.Get_CaseObj(rorg->Number, 0, 0, 0);
         }},
        {"language file", QStringLiteral("Test.lng"),
         [](const QString& folder, const QString& what) {
             LanguageTable table;
             table.Read_Lang_File(QDir(folder).filePath(QStringLiteral("Test.lng")));
             EXPECT_EQ(table.texts().size(), LanguageTable::Size) << what.toStdString();
         }},
    };
}

QStringList fixturesFor(const Reader& r)
{
    const QString name = QString::fromLatin1(r.name);
    if (name == QStringLiteral("language file"))
        return fixtures({QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE")}, {QStringLiteral("*.lng")});
    if (name == QStringLiteral("catalog"))
        return fixtures(
            {Fixtures + QStringLiteral("/catalog"), Fixtures + QStringLiteral("/access"),
             Fixtures + QStringLiteral("/image")},
            {QStringLiteral("eep.xml"), QStringLiteral("lookups.xml"), QStringLiteral("alliance-layout.xml")});
    if (name == QStringLiteral("ParGen.xml"))
        return fixtures({Fixtures + QStringLiteral("/pargen"), Fixtures + QStringLiteral("/image")},
                        {QStringLiteral("*.xml")})
                   .filter(QStringLiteral("ParGen"), Qt::CaseInsensitive) +
               fixtures({Fixtures + QStringLiteral("/pargen")}, {QStringLiteral("*.xml")});
    if (name == QStringLiteral("EnOcean.xml"))
        return fixtures({Fixtures + QStringLiteral("/enocean"), Fixtures + QStringLiteral("/access")},
                        {QStringLiteral("*.xml")})
            .filter(QRegularExpression(QStringLiteral("(model|device|plant|cut_short)")));
    // Settings: every XML fixture is a fair stand-in for a mangled settings file.
    return fixtures({Fixtures + QStringLiteral("/pargen"), Fixtures + QStringLiteral("/update")},
                    {QStringLiteral("*.xml")});
}

TEST(MangledFiles, EveryReaderKeepsItsDocumentedOutcome)
{
    for (const Reader& r : readers()) {
        const QStringList files = fixturesFor(r);
        ASSERT_FALSE(files.isEmpty()) << r.name;
        for (const QString& fixture : files) {
            for (const Mangle& m : mangles(readAll(fixture))) {
                QTemporaryDir dir;
                writeAll(QDir(dir.path()).filePath(r.fileName), m.bytes);
                r.readAndCheck(dir.path(),
                               QStringLiteral("%1: %2, %3")
                                   .arg(QString::fromLatin1(r.name), QFileInfo(fixture).fileName(), m.name));
            }
        }
        // A folder where the file should be.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(r.fileName));
        r.readAndCheck(dir.path(), QStringLiteral("%1: a folder in its place").arg(QString::fromLatin1(r.name)));
    }
}

TEST(MangledFiles, TheCompilerRefusesOrWritesWholeImages)
{
    TCatalog_EnOcean catalog;
    ASSERT_TRUE(catalog.Read_Cat_EnOcean_XML(Fixtures + QStringLiteral("/image/eep.xml")));
    const QString plant = Fixtures + QStringLiteral("/image/plant");
    for (const QString& file : {QStringLiteral("ParGen.xml"), QStringLiteral("EnOcean.xml")}) {
        for (const Mangle& m : mangles(readAll(QDir(plant).filePath(file)))) {
            QTemporaryDir dir;
            for (const QString& other : {QStringLiteral("ParGen.xml"), QStringLiteral("EnOcean.xml")})
                writeAll(dir.filePath(other), other == file ? m.bytes : readAll(QDir(plant).filePath(other)));
            const QString bin = dir.filePath(QStringLiteral("bin"));
            const QString error = tessel::testing::messageOf(compileConfiguration(
                dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("EnOcean.xml")), catalog, bin));
            const QString what = file + QStringLiteral(", ") + m.name;
            if (error.isEmpty()) {
                EXPECT_EQ(QFileInfo(QDir(bin).filePath(QStringLiteral("bank1.bin"))).size(), 2048)
                    << what.toStdString();
                EXPECT_GE(QFileInfo(QDir(bin).filePath(QStringLiteral("bank2.bin"))).size(), 8) << what.toStdString();
            } else {
                EXPECT_FALSE(QFileInfo::exists(QDir(bin).filePath(QStringLiteral("bank1.bin")))) << what.toStdString();
                EXPECT_FALSE(QFileInfo::exists(QDir(bin).filePath(QStringLiteral("bank2.bin")))) << what.toStdString();
            }
        }
    }
}

} // namespace
