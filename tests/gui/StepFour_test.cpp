#include "catalog/UEnOcean_Catalog.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tessel;
using namespace tessel::gui;

namespace {

const QString ImageFixtures = QStringLiteral(TESSEL_FIXTURES "/image");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

enum class CatalogKind { Full, WithoutD2, Missing, NotWellFormed };

// A program folder whose remembered configuration is the plant of the image fixtures (one device
// with two D2-01-00 variables), with the catalog of the given kind.
struct Plant
{
    explicit Plant(CatalogKind kind)
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("PROJECTS/Plant"));
        root.mkpath(QStringLiteral("CAT_EnOcean"));
        for (const char* name : {"ParGen.xml", "EnOcean.xml"})
            QFile::copy(ImageFixtures + QStringLiteral("/plant/") + QLatin1String(name),
                        root.filePath(QStringLiteral("PROJECTS/Plant/") + QLatin1String(name)));
        writeFile(root.filePath(QStringLiteral("Tessel.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        QByteArray catalog = readFile(ImageFixtures + QStringLiteral("/eep.xml"));
        if (kind == CatalogKind::WithoutD2) {
            QString text = QString::fromUtf8(catalog);
            text.remove(QRegularExpression(QStringLiteral("<rorg>\\s*<number>0xD2</number>.*?</rorg>"),
                                           QRegularExpression::DotMatchesEverythingOption));
            catalog = text.toUtf8();
        } else if (kind == CatalogKind::NotWellFormed) {
            catalog.replace("<title>", "<title a=\"1\" a=\"2\">");
        }
        if (kind != CatalogKind::Missing)
            writeFile(catalogPath(), catalog);
    }

    QString catalogPath() const { return dir.filePath(QStringLiteral("CAT_EnOcean/eep.xml")); }
    QString bank(int n) const { return dir.filePath(QStringLiteral("PROJECTS/Plant/bin/bank%1.bin").arg(n)); }

    QTemporaryDir dir;
};

// Presses step 4 and closes the update window should it open; gives whether it opened.
bool pressStepFour(TFDivezaRavaDudo& w)
{
    bool opened = false;
    QDialog* boot = w.FBoot;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, boot, [&] {
        if (boot->isVisible()) {
            opened = true;
            boot->reject();
        }
    });
    watch.start(10);
    QTest::mouseClick(static_cast<QPushButton*>(w.Btn_CreateBin), Qt::LeftButton);
    return opened;
}

const QString LeftOutLines = QStringLiteral("0x000001A2, D2-01-00, 1, \"Output value\", 3\n"
                                            "0x000001A2, D2-01-00, 3, \"Error level\", 4");

} // namespace

class StepFourTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCompileThatLeavesNothingOutAsksNothing()
    {
        Plant plant(CatalogKind::Full);
        TFDivezaRavaDudo w(plant.dir.path());
        w.createWindows();
        RecordingPrompter prompts;
        w.reportCatalogProblem();
        QVERIFY(pressStepFour(w));
        QVERIFY2(prompts.entries().empty(), qPrintable(prompts.texts().join(QStringLiteral(" | "))));
        QCOMPARE(readFile(plant.bank(2)).size(), 164);
    }

    void leftOutVariablesAreListedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<int>("catalog");
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("catalog without the profile, cancelled") << int(CatalogKind::WithoutD2) << false;
        QTest::newRow("catalog without the profile, continued") << int(CatalogKind::WithoutD2) << true;
        QTest::newRow("no catalog, cancelled") << int(CatalogKind::Missing) << false;
        QTest::newRow("no catalog, continued") << int(CatalogKind::Missing) << true;
    }

    void leftOutVariablesAreListedBeforeAnythingIsWritten()
    {
        QFETCH(int, catalog);
        QFETCH(bool, answerYes);
        Plant plant(static_cast<CatalogKind>(catalog));
        TFDivezaRavaDudo w(plant.dir.path());
        w.createWindows();
        RecordingPrompter prompts;
        prompts.queue(answerYes ? Answer::Yes : Answer::No);

        const bool opened = pressStepFour(w);
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries()[0].kind, QStringLiteral("yesno"));
        QCOMPARE(prompts.entries()[0].text,
                 w.values().lang[41].arg(QStringLiteral("\n\n") + LeftOutLines + QStringLiteral("\n\n")));
        QCOMPARE(opened, answerYes);
        QCOMPARE(QFile::exists(plant.bank(1)), answerYes);
        QCOMPARE(QFile::exists(plant.bank(2)), answerYes);
        if (answerYes) // the images of today: one device, no variable placed
            QCOMPARE(readFile(plant.bank(2)).size(), 8 + 72 + 12);
    }

    // Before the engineer starts, step 4 counts the saved map's warnings and offers the map.
    void mapWarningsAreCountedBeforeTheUpdate_data()
    {
        QTest::addColumn<int>("catalog");
        QTest::addColumn<QByteArray>("extraDevice"); // added to the plant's EnOcean.xml
        QTest::addColumn<QString>("says");           // empty: no line
        QTest::addColumn<QString>("details");
        QTest::newRow("a sound plant") << int(CatalogKind::Full) << QByteArray() << QString() << QString();
        QTest::newRow("left out without the profile")
            << int(CatalogKind::WithoutD2) << QByteArray() << "Variable map: 2 warnings"
            << "Same place: 0, shared bits: 0, repeated IDs: 0, left out: 2, below Position 0: 0.";
        // 418 is 0x1A2; its variable runs from Position 3 Bit Start 4 into the next byte.
        QTest::newRow("repeated ID and shared bits")
            << int(CatalogKind::Full)
            << QByteArray("<Device Id=\"418\" Secure_Type=\"0\" Key=\"\" RollCode=\"\" RollCodeAlg=\"0\" "
                          "RollCodeTx=\"0\" CMACAlg=\"0\" DataCript=\"0\" PTM=\"0\"><UnidirectionalList>"
                          "<RorgFuncType RorgNum=\"210\" FuncNum=\"1\" TypeNum=\"0\"><VariablesList>"
                          "<Variable CaseInd=\"0\" Data=\"Output value\" BitOffs=\"17\" BitSize=\"7\" "
                          "Position=\"3\" BitStart=\"4\"/></VariablesList></RorgFuncType></UnidirectionalList>"
                          "<SmartACKList/><Remote/></Device>")
            << "Variable map: 2 warnings"
            << "Same place: 0, shared bits: 1, repeated IDs: 1, left out: 0, below Position 0: 0.";
    }

    void mapWarningsAreCountedBeforeTheUpdate()
    {
        QFETCH(int, catalog);
        QFETCH(QByteArray, extraDevice);
        QFETCH(QString, says);
        QFETCH(QString, details);
        Plant plant(static_cast<CatalogKind>(catalog));
        const QString enOcean = plant.dir.filePath(QStringLiteral("PROJECTS/Plant/EnOcean.xml"));
        if (!extraDevice.isEmpty()) {
            QByteArray file = readFile(enOcean);
            file.replace("</DevicesList>", extraDevice + "</DevicesList>");
            QFile::remove(enOcean);
            writeFile(enOcean, file);
        }
        TFDivezaRavaDudo w(plant.dir.path());
        w.createWindows();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        RecordingPrompter prompts;
        auto* line = w.findChild<QLabel*>(QStringLiteral("L_Step_4_MapWarnings"));
        auto* open = w.findChild<QPushButton*>(QStringLiteral("Btn_Step_4_Map"));
        QVERIFY(line && open);
        QCOMPARE(line->isVisible(), !says.isEmpty());
        QCOMPARE(open->isVisible(), !says.isEmpty());
        if (says.isEmpty())
            return;
        QCOMPARE(line->text(), says);
        QVERIFY2(line->toolTip().startsWith(details), qPrintable(line->toolTip()));
        // Between the step's button and the maker's address, on the step's row.
        QVERIFY(line->x() > w.Btn_CreateBin->geometry().right());
        QVERIFY(open->geometry().right() < w.L_Korvan->x());
        QCOMPARE(open->y(), w.Btn_CreateBin->y());

        // The button opens the map on the saved devices.
        int rows = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &w, [&] {
            auto* map = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!map || map->objectName() != QStringLiteral("FVariableMap"))
                return;
            if (auto* table = map->findChild<QTableView*>(QStringLiteral("ASG_Map")))
                rows = table->model()->rowCount();
            map->reject();
        });
        watch.start(10);
        QTest::mouseClick(open, Qt::LeftButton);
        watch.stop();
        QCOMPARE(rows, extraDevice.isEmpty() ? 2 : 3);
        QVERIFY(prompts.entries().empty());
    }

    void anUnreadableCatalogIsReportedOnceWithItsFileAndLine_data()
    {
        QTest::addColumn<int>("catalog");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << int(CatalogKind::Missing) << QStringLiteral("file does not exist");
        QTest::newRow("not well-formed") << int(CatalogKind::NotWellFormed)
                                         << QStringLiteral("duplicate attribute (line 6)");
    }

    void anUnreadableCatalogIsReportedOnceWithItsFileAndLine()
    {
        QFETCH(int, catalog);
        QFETCH(QString, reason);
        Plant plant(static_cast<CatalogKind>(catalog));
        RecordingPrompter prompts;
        TFDivezaRavaDudo w(plant.dir.path());
        w.createWindows();
        QVERIFY(prompts.entries().empty());
        w.reportCatalogProblem();
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries()[0].kind, QStringLiteral("error"));
        QCOMPARE(prompts.entries()[0].text,
                 QStringLiteral("Error! The EnOcean profile catalog %1 cannot be read: %2. No EnOcean profiles are "
                                "available.")
                     .arg(QDir::toNativeSeparators(plant.catalogPath()), reason));
        QVERIFY(w.values().catalog->List_Rorg.empty());
    }
};

QTEST_MAIN(StepFourTest)
#include "StepFour_test.moc"
