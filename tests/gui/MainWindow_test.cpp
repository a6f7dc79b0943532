#include "app/UConfigurations.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/app/TFNew_Project.h"
#include "gui/app/TFOpenConf.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tessel;
using namespace tessel::gui;

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs action on the modal dialog once its event loop is up.
void whenShown(QDialog* dialog, std::function<void()> action)
{
    QTimer::singleShot(0, dialog, [dialog, action] {
        QTRY_VERIFY(dialog->isVisible());
        action();
    });
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartInAnEmptyFolder()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE", "CAT_EnOcean"})
            QVERIFY2(QDir(dir.filePath(QString::fromLatin1(sub))).exists(), sub);
        QCOMPARE(w.values().language, QStringLiteral("English"));
        QCOMPARE(w.values().ipAddress, QStringLiteral("192.168.2.205"));
        QVERIFY(!w.values().hasActiveConfiguration());
        QVERIFY(!w.Timer_Update->isActive());
        QCOMPARE(w.Timer_Update->interval(), 60000);
        QCOMPARE(w.L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
        QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Use Step1 to open or create new configuration"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvan - Configurator VUV4710 - EnOcean / Modbus TCP Slave "));
        QCOMPARE(w.L_SW_Code->text(), QStringLiteral("VUV4710"));
        QCOMPARE(w.size(), QSize(694, 396));
        QCOMPARE(w.Btn_CreateBin->geometry(), QRect(80, 244, 170, 36));
        QCOMPARE(w.L_Step_4->pos(), QPoint(16, 260));
        QCOMPARE(w.Shape1->geometry(), QRect(10, 295, 674, 1));
        QCOMPARE(w.Btn_Prm_Gen->text(), QStringLiteral("Set Communication"));
        QVERIFY(w.L_Step_5->isHidden());
    }

    void stepsTwoToFourRefuseWithoutAConfiguration()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Tessel.xml")),
                  "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        w.show();
        QVERIFY(!w.values().hasActiveConfiguration());
        QCOMPARE(w.values().nameConf, QString());
        QCOMPARE(w.L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));

        RecordingPrompter prompts;
        for (QPushButton* step :
             {static_cast<QPushButton*>(w.Btn_Prm_Gen), static_cast<QPushButton*>(w.Btn_EnOcean_Access),
              static_cast<QPushButton*>(w.Btn_CreateBin)})
            QTest::mouseClick(step, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), size_t(3));
        for (const auto& e : prompts.entries()) {
            QCOMPARE(e.kind, QStringLiteral("error"));
            QCOMPARE(e.text, QStringLiteral("Error! Project not Valid"));
        }
        w.close();
        // The forgotten configuration is written as an empty name.
        QVERIFY(readFile(dir.filePath(QStringLiteral("Tessel.xml"))).contains("<projectname></projectname>"));
    }

    void rememberedConfigurationAndLanguageAreRestored()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Plant"));
        QDir(dir.path()).mkpath(QStringLiteral("LANGUAGE"));
        writeFile(dir.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")),
                  "STR11 = \xc2\xb6Offen: \xc2\xb6\nSTR15 = Neu\n");
        writeFile(dir.filePath(QStringLiteral("Tessel.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastlang><language>Deutsch"
                  "</language></lastlang><lastinternet><enable_internet>1</enable_internet><enable_update>1"
                  "</enable_update></lastinternet></Conf_Settings>");
        TFDivezaRavaDudo w(dir.path());
        QVERIFY(w.values().hasActiveConfiguration());
        QCOMPARE(w.L_Name_Conf->text(), QStringLiteral("Offen: "));
        QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant"));
        QCOMPARE(w.Btn_New->text(), QStringLiteral("Neu"));
        QVERIFY(w.Timer_Update->isActive());
        QVERIFY(w.values().parGenPath.endsWith(QStringLiteral("ParGen.xml")));
    }

    void timerRunsTheCheckThenWaitsTwoHours()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        int calls = 0;
        w.versionCheck = [&calls] {
            ++calls;
            return calls == 1;
        };
        w.show();
        w.Timer_UpdateTimer();
        QVERIFY(w.LL_Update->isVisible());
        QVERIFY(w.LL_Update->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
        QCOMPARE(w.Timer_Update->interval(), 7200000);
        QVERIFY(w.Timer_Update->isActive());
        w.Timer_UpdateTimer();
        QVERIFY(!w.LL_Update->isVisible());
        w.close();
    }

    void newConfigurationThroughStepOne()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        w.show();
        RecordingPrompter prompts;
        TFNew_Project* dlg = w.FNew_Project;
        whenShown(dlg, [&] {
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton); // empty name
            QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("../escape"));
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton);
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->E_New_Proj->text(), QStringLiteral("../escape"));
            dlg->E_New_Proj->clear();
            QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("Plant"));
            QTest::keyClick(dlg->E_New_Proj, Qt::Key_Return);
        });
        QTest::mouseClick(w.Btn_New, Qt::LeftButton);
        QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Error! Name Project is not valid"),
                                               QStringLiteral("Error! Name project is not valid")}));
        QVERIFY(QDir(dir.filePath(QStringLiteral("PROJECTS/Plant/bin"))).exists());
        QVERIFY(!QDir(dir.filePath(QStringLiteral("escape"))).exists());
        QCOMPARE(w.values().nameConf, QStringLiteral("Plant"));
        QCOMPARE(w.L_Name_Conf->text(), QStringLiteral("Opened Configuration of the Converter : "));
        QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant"));

        // A second creation with the name in other letters is refused; Cancel changes nothing.
        prompts.clear();
        whenShown(dlg, [&] {
            QVERIFY(dlg->E_New_Proj->text().isEmpty());
            QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("PLANT"));
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton);
            QTest::mouseClick(dlg->Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(w.Btn_New, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Error! Name project is not valid because directory already exists")});
        QCOMPARE(w.values().nameConf, QStringLiteral("Plant"));
        w.close();
        QVERIFY(readFile(dir.filePath(QStringLiteral("Tessel.xml"))).contains("<projectname>Plant</projectname>"));
    }

    void openConfigurationPreselectsIgnoringCase()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/PROJ"));
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/other"));
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        w.values().setActiveConfiguration(QStringLiteral("proj"));
        w.show();
        TFOpenConf* dlg = w.FOpenConf;
        whenShown(dlg, [&] {
            QCOMPARE(dlg->ListBox1->count(), 2);
            QCOMPARE(dlg->ListBox1->currentItem()->text(), QStringLiteral("PROJ"));
            QCOMPARE(dlg->Name_Conf, QStringLiteral("PROJ"));
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QCOMPARE(w.values().nameConf, QStringLiteral("PROJ"));
        QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("PROJ"));

        // The active folder vanished: the first entry is preselected; clicking picks another.
        QDir(dir.filePath(QStringLiteral("PROJECTS/PROJ"))).removeRecursively();
        whenShown(dlg, [&] {
            QCOMPARE(dlg->ListBox1->count(), 1);
            QCOMPARE(dlg->Name_Conf, QStringLiteral("other"));
            QTest::mouseClick(dlg->Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QCOMPARE(w.values().nameConf, QStringLiteral("PROJ")); // Cancel keeps it

        // Confirming an empty list leaves no active configuration.
        QDir(dir.filePath(QStringLiteral("PROJECTS/other"))).removeRecursively();
        whenShown(dlg, [&] {
            QCOMPARE(dlg->ListBox1->count(), 0);
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QVERIFY(!w.values().hasActiveConfiguration());
        QCOMPARE(w.L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
        w.close();
    }

    // Enter confirms through OK once; a double click opens; the list is in name order without case.
    void enterAndDoubleClickConfirmTheConfigurationDialogs()
    {
        QTemporaryDir dir;
        for (const char* name : {"beta", "Alpha", "gamma", "Delta"})
            QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/") + QLatin1String(name));
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        w.show();
        RecordingPrompter prompts;
        TFNew_Project* create = w.FNew_Project;
        whenShown(create, [&] {
            auto* box = create->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
            QTest::keyClicks(box, QStringLiteral("a/b"));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(create->isVisible());
            box->clear();
            QTest::keyClicks(box, QStringLiteral("Epsilon"));
            QTest::keyClick(box, Qt::Key_Enter);
        });
        QTest::mouseClick(w.Btn_New, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error! Name project is not valid")});
        QCOMPARE(w.values().nameConf, QStringLiteral("Epsilon"));

        TFOpenConf* open = w.FOpenConf;
        auto* list = open->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        whenShown(open, [&] {
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            QCOMPARE(shown, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Delta"),
                                         QStringLiteral("Epsilon"), QStringLiteral("gamma")}));
            QListWidgetItem* item = list->item(1);
            const QPoint at = list->visualItemRect(item).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QCOMPARE(w.values().nameConf, QStringLiteral("beta"));

        whenShown(open, [&] {
            list->setCurrentRow(2);
            QTest::keyClick(list, Qt::Key_Return);
        });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QCOMPARE(w.values().nameConf, QStringLiteral("Delta"));
        w.close();
    }

    void aLongConfigurationNameStaysInsideItsFrame()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("Plant ") + QString(120, u'W') + QStringLiteral(" end");
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/") + name);
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        w.values().setActiveConfiguration(name);
        w.Set_Lang();
        w.show();
        auto* label = w.findChild<QLabel*>(QStringLiteral("L_Name_Conf_L2"));
        auto* frame = w.findChild<QFrame*>(QStringLiteral("Shape2"));
        QVERIFY(label->geometry().right() <= frame->geometry().right());
        QVERIFY(label->text().startsWith(QStringLiteral("Plant ")));
        QVERIFY(label->text().endsWith(QStringLiteral(" end")));
        QCOMPARE(label->toolTip(), name);
        w.close();
    }

    void closingWithAnUnwritableSettingsFileSaysSoAndStillEnds()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        w.show();
        QDir(dir.path()).mkdir(QStringLiteral("Tessel.xml")); // a folder where the file should go
        RecordingPrompter prompts;
        QVERIFY(w.close());
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QVERIFY(prompts.entries().front().text.contains(QStringLiteral("Tessel.xml")));
        QVERIFY(!w.isVisible());
    }

    void settingsFileFailureIsToldInTheTablesLanguage()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        w.values().lang.applyLines(QStringLiteral("STR1400 = Einstellungen nicht geschrieben: %1 (%2)\n"));
        QDir(dir.path()).mkdir(QStringLiteral("Tessel.xml"));
        RecordingPrompter prompts;
        QVERIFY(!w.Save_Setting());
        QCOMPARE(prompts.entries().size(), size_t(1));
        const QString text = prompts.entries().front().text;
        const QString settings = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Tessel.xml")));
        QVERIFY2(text.startsWith(QStringLiteral("Einstellungen nicht geschrieben: %1 (").arg(settings)) &&
                     text.endsWith(u')') && !text.endsWith(QStringLiteral("()")),
                 qPrintable(text));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindow_test.moc"
