#include "app/AppValues.h"
#include "common/Xml.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/update/BlockingRun.h"
#include "gui/update/TFBoot.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "support/StandIn.h"
#include "support/UpdateFakes.h"
#include "update/IcmpEchoClient.h"
#include "update/StartProgram.h"
#include "update/UBoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <vector>

using namespace tessel;
using namespace tessel::gui;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The stand-in program at path, doing actions (see tests/support/StandIn.cpp).
void installProgram(const QString& path, const QByteArray& actions)
{
    const QString error = tessel::testing::installStandIn(path, actions);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

using tessel::testing::FakeClock;
using tessel::testing::FakeEcho;
using tessel::testing::Reply;

struct StartCall
{
    QString program;
    QString parameters;
    bool hidden;
};

// A program folder with an active configuration and the update window over it. The window never
// reaches a real device: the echo client is a fake unless a test puts the real one on loopback.
struct Bench
{
    Bench()
    {
        values.initFolders(dir.path());
        QDir(values.projectsFolder).mkpath(QStringLiteral("Plant/bin"));
        values.setActiveConfiguration(QStringLiteral("Plant"));
        values.Set_Files();
        // The firmware that the default option transfers; the updater never runs for real.
        QDir().mkpath(values.masterFolder);
        QFile firmware(firmwarePath(values.masterFolder));
        if (firmware.open(QIODevice::WriteOnly))
            firmware.write("firmware");
        window = std::make_unique<TFBoot>(values, nullptr);
        window->startProgram = [this](const QString& program, const QString& parameters, bool hidden) {
            starts.push_back({program, parameters, hidden});
            ProgramRun run;
            run.outcome = ProgramRun::Outcome::Ended;
            run.exitStatus = 0;
            return run;
        };
    }

    // Installs a fake echo client on a fake clock; returns the list of hosts it was asked for.
    std::shared_ptr<std::vector<QString>> fakeEcho(Reply reply, std::function<void()> during = {})
    {
        auto clock = std::make_unique<FakeClock>();
        auto echo = std::make_unique<FakeEcho>(clock.get(), reply, std::move(during));
        auto hosts = echo->hosts;
        window->setClock(std::move(clock));
        window->setEchoClient(std::move(echo));
        return hosts;
    }

    void setBoxes(const QString& a, const QString& b, const QString& c, const QString& d)
    {
        window->E_IP1->setText(a);
        window->E_IP2->setText(b);
        window->E_IP3->setText(c);
        window->E_IP4->setText(d);
    }

    QString jobPath() const { return jobFilePath(values.programFolder); }

    QTemporaryDir dir;
    AppValues values;
    std::unique_ptr<TFBoot> window;
    std::vector<StartCall> starts;
};

bool permitsIcmp()
{
    IcmpEchoClient client;
    try {
        return client.echo(QStringLiteral("127.0.0.1")).value_or(0) > 0;
    } catch (const EchoError&) {
        return false;
    }
}

} // namespace

class TFBootTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laidOutWithItsTexts()
    {
        Bench b;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->show();
        TFBoot& w = *b.window;
        QCOMPARE(w.size(), QSize(449, 230));
        QCOMPARE(w.P_Title->geometry(), QRect(0, 0, 449, 69));
        QCOMPARE(w.P_IP_Address->geometry(), QRect(0, 69, 449, 49));
        QCOMPARE(w.P_Options->geometry(), QRect(0, 118, 449, 72));
        QCOMPARE(w.P_Button->geometry(), QRect(0, 190, 449, 40));
        QCOMPARE(w.windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
        QCOMPARE(w.P_Title->L_SW_Code->text(), QStringLiteral("VUV4710"));
        QCOMPARE(w.P_Title->L_SW_Desc->text(), QStringLiteral("Update Device Using the Ethernet Port"));
        QCOMPARE(w.L_IP_Address->text(), QStringLiteral("Insert the IP Address of Device"));
        QCOMPARE(w.L_Update_Option->text(), QStringLiteral("Select Update Options"));
        QCOMPARE(w.CB_Update_Options->count(), 3);
        QCOMPARE(w.CB_Update_Options->itemText(0), QStringLiteral("Firmware + Configuration"));
        QCOMPARE(w.CB_Update_Options->itemText(1), QStringLiteral("Firmware"));
        QCOMPARE(w.CB_Update_Options->itemText(2), QStringLiteral("Configuration"));
        QVERIFY(!w.CB_Update_Options->isEditable());
        QCOMPARE(w.CB_Update_Option_Read_Back->text(), QStringLiteral("Read Back"));
        QCOMPARE(w.Btn_Cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(w.Btn_Update->text(), QStringLiteral("Execute Update Firmware"));
        QCOMPARE(w.E_IP3->toolTip(), QStringLiteral("Insert third byte of IP Address"));
        QCOMPARE(w.Btn_Update->toolTip(), QStringLiteral("Start the update of Device"));
        QCOMPARE(w.E_IP1->width(), 41);
        QCOMPARE(w.Btn_Update->objectName(), QStringLiteral("Btn_Update"));
    }

    void showsTheStoredAddressOnlyWhenItSplits()
    {
        Bench b;
        // Displaying the default address is harmless: nothing here presses the update button.
        b.window->show();
        QCOMPARE(b.window->typedAddress(), QStringLiteral("192.168.2.205"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b.window->E_IP1));
        b.window->hide();

        Bench fresh;
        fresh.values.ipAddress = QStringLiteral("300.1.1.1");
        fresh.window->show();
        QCOMPARE(fresh.window->typedAddress(), QStringLiteral("0.0.0.0"));
        fresh.window->hide();
        fresh.setBoxes(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9"));
        fresh.values.ipAddress = QStringLiteral("gateway");
        fresh.window->show();
        QCOMPARE(fresh.window->typedAddress(), QStringLiteral("10.0.0.9"));
    }

    void theDotKeyMovesToTheNextBox()
    {
        Bench b;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->show();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        TFBoot& w = *b.window;
        w.E_IP1->clear();
        w.E_IP1->setFocus();
        QTest::keyClicks(w.E_IP1, QStringLiteral("10"));
        QTest::keyClick(w.E_IP1, '.');
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP2));
        QCOMPARE(w.E_IP1->text(), QStringLiteral("10"));
        w.E_IP2->selectAll();
        QTest::keyClick(w.E_IP2, '.');
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP3));
        QCOMPARE(w.E_IP2->text(), QStringLiteral("0"));
        QTest::keyClick(w.E_IP3, '.');
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP4));
        w.E_IP4->end(false);
        QTest::keyClick(w.E_IP4, '.');
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP4));
        QCOMPARE(w.E_IP4->text(), QStringLiteral("1"));
        // Nothing else is filtered: the boxes take any character.
        QTest::keyClicks(w.E_IP4, QStringLiteral("x"));
        QCOMPARE(w.E_IP4->text(), QStringLiteral("1x"));
    }

    void typingOverTheShownAddressReplacesItBoxByBox()
    {
        Bench b;
        RecordingPrompter prompts;
        // The default address is only shown: nothing here presses the update button.
        QCOMPARE(b.values.ipAddress, QStringLiteral("192.168.2.205"));
        b.window->show();
        QVERIFY(QTest::qWaitForWindowActive(b.window.get()));
        TFBoot& w = *b.window;
        QCOMPARE(w.typedAddress(), QStringLiteral("192.168.2.205"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP1));
        // Without a target each key goes where the focus is, as typed keys do: "." moves it on.
        QTest::keyClicks(nullptr, QStringLiteral("127.0.0.1"));
        QCOMPARE(w.E_IP1->text(), QStringLiteral("127"));
        QCOMPARE(w.E_IP2->text(), QStringLiteral("0"));
        QCOMPARE(w.E_IP3->text(), QStringLiteral("0"));
        QCOMPARE(w.E_IP4->text(), QStringLiteral("1"));
        // Tab selects as the "." does; a click places the cursor and selects nothing.
        QTest::keyClick(w.E_IP4, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP3));
        QCOMPARE(w.E_IP3->selectedText(), QStringLiteral("0"));
        QTest::mouseClick(w.E_IP2, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.E_IP2));
        QVERIFY(!w.E_IP2->hasSelectedText());
        QVERIFY(prompts.entries().empty());
        QVERIFY(!QFile::exists(b.jobPath()));
    }

    void aMissingFirmwareIsNamedAndNothingStarts_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("Firmware + Configuration") << 0;
        QTest::newRow("Firmware") << 1;
    }

    void aMissingFirmwareIsNamedAndNothingStarts()
    {
        QFETCH(int, option);
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        const QString firmware = firmwarePath(b.values.masterFolder);
        QVERIFY(QFile::remove(firmware));
        b.window->show();
        const auto hosts = b.fakeEcho(Reply::Answer);
        b.window->CB_Update_Options->setCurrentIndex(option);
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), std::size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QCOMPARE(prompts.entries().front().text,
                 QStringLiteral("Error!!! The firmware file %1 does not exist. Nothing was started.").arg(firmware));
        QVERIFY(hosts->empty());
        QVERIFY(!QFile::exists(b.jobPath()));
        QVERIFY(b.starts.empty());
        QCOMPARE(b.values.updateOption, 0);
        QVERIFY(b.window->isVisible());
        QVERIFY(!b.window->isChecking());
        QVERIFY(b.window->Btn_Update->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void aSuccessfulCheckStoresTheValuesWritesTheJobAndRunsTheUpdater()
    {
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->show();
        TFBoot& w = *b.window;
        const auto hosts = b.fakeEcho(Reply::Answer);
        b.setBoxes(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("01"));
        w.CB_Update_Options->setCurrentIndex(2);
        w.CB_Update_Option_Read_Back->setChecked(false);
        QTest::mouseClick(w.Btn_Update, Qt::LeftButton);

        QCOMPARE(prompts.entries().size(), std::size_t(0));
        QCOMPARE(hosts->size(), std::size_t(2));
        QCOMPARE(hosts->front(), QStringLiteral("127.0.0.01"));
        QCOMPARE(w.ping_res, PingResult::Answered);
        // Stored as typed.
        QCOMPARE(b.values.ipAddress, QStringLiteral("127.0.0.01"));
        QCOMPARE(b.values.updateOption, 2);
        QCOMPARE(b.values.readBack, false);

        BootJob expected;
        expected.ipAddress = QStringLiteral("127.0.0.01");
        expected.option = 2;
        expected.readBack = false;
        expected.masterFolder = b.values.masterFolder;
        expected.configurationFolder = b.values.folderConf;
        QCOMPARE(readFile(b.jobPath()), buildJobFile(expected));

        QCOMPARE(b.starts.size(), std::size_t(1));
        QCOMPARE(b.starts[0].program, updaterPath(b.values.programFolder));
        QCOMPARE(b.starts[0].parameters, QString());
        QCOMPARE(b.starts[0].hidden, false);
        QVERIFY(w.isVisible());

        // The next opening shows what was remembered.
        w.hide();
        w.show();
        QCOMPARE(w.CB_Update_Options->currentIndex(), 2);
        QVERIFY(!w.CB_Update_Option_Read_Back->isChecked());
        QCOMPARE(w.typedAddress(), QStringLiteral("127.0.0.01"));
    }

    void aRefusedCheckChangesNothing_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pingRes");
        QTest::newRow("silent") << int(Reply::Silence) << "warning"
                                << "Device Not Found!" << 2;
        QTest::newRow("no outcome") << int(Reply::NoOutcome) << "error"
                                    << "Error!!! Check the Ip Address" << 0;
        QTest::newRow("not an address") << int(Reply::CannotResolve) << "error"
                                        << "Error!!! Check the Ip Address" << 0;
        QTest::newRow("refused by the system") << int(Reply::Refused) << "error"
                                               << "Error!!! Check the Ip Address\nraw sockets are not permitted" << 0;
    }

    void aRefusedCheckChangesNothing()
    {
        QFETCH(int, reply);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, pingRes);
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->show();
        TFBoot& w = *b.window;
        b.fakeEcho(static_cast<Reply>(reply));
        b.setBoxes(QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"));
        w.CB_Update_Options->setCurrentIndex(1);
        w.CB_Update_Option_Read_Back->setChecked(false);
        QTest::mouseClick(w.Btn_Update, Qt::LeftButton);

        QCOMPARE(prompts.entries().size(), std::size_t(1));
        QCOMPARE(prompts.entries().front().kind, kind);
        QCOMPARE(prompts.entries().front().text, text);
        QCOMPARE(static_cast<int>(w.ping_res), pingRes);
        QCOMPARE(b.values.ipAddress, QStringLiteral("127.0.0.1"));
        QCOMPARE(b.values.updateOption, 0);
        QCOMPARE(b.values.readBack, true);
        QVERIFY(!QFile::exists(b.jobPath()));
        QVERIFY(b.starts.empty());
        QVERIFY(w.isVisible());
        QCOMPARE(w.typedAddress(), QStringLiteral("127.0.0.2"));
    }

    void theWindowShowsItIsCheckingAndCannotBeLeftMeanwhile()
    {
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->show();
        TFBoot& w = *b.window;
        std::vector<bool> checking, updateEnabled, visibleAfterCancel;
        b.fakeEcho(Reply::Answer, [&] {
            checking.push_back(w.isChecking());
            updateEnabled.push_back(w.Btn_Update->isEnabled());
            w.reject();
            w.close();
            visibleAfterCancel.push_back(w.isVisible());
        });
        QTest::mouseClick(w.Btn_Update, Qt::LeftButton);
        QCOMPARE(checking, std::vector<bool>({true, true}));
        QCOMPARE(updateEnabled, std::vector<bool>({false, false}));
        QCOMPARE(visibleAfterCancel, std::vector<bool>({true, true}));
        QVERIFY(!w.isChecking());
        QVERIFY(w.Btn_Update->isEnabled());
        QCOMPARE(b.starts.size(), std::size_t(1));
        QVERIFY(!QApplication::overrideCursor());
    }

    void aJobFileThatCannotBeWrittenStopsBeforeTheUpdater()
    {
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        QVERIFY(QDir().mkpath(b.jobPath())); // a folder where the file should go
        b.window->show();
        b.fakeEcho(Reply::Answer);
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), std::size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QVERIFY2(prompts.entries().front().text.contains(QStringLiteral("Ethernet_Update.xml")),
                 qPrintable(prompts.entries().front().text));
        QVERIFY(b.starts.empty());
        QVERIFY(b.window->isVisible());
    }

    void aMissingUpdaterIsReportedByName()
    {
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        b.window->startProgram = [](const QString& program, const QString& parameters, bool hidden) {
            return runProgramBlockingInput(program, parameters, hidden, 5000);
        };
        b.window->show();
        b.fakeEcho(Reply::Answer);
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), std::size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QVERIFY2(prompts.entries().front().text.contains(updaterPath(b.values.programFolder)),
                 qPrintable(prompts.entries().front().text));
        QVERIFY(QFile::exists(b.jobPath()));
    }

    void theUserCannotActWhileTheUpdaterRuns()
    {
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        const QString updater = updaterPath(b.values.programFolder);
        installProgram(updater, "append runs.log run\nsleep 300");
        b.window->startProgram = [](const QString& program, const QString& parameters, bool hidden) {
            return runProgramBlockingInput(program, parameters, hidden, 5000);
        };
        b.window->show();
        b.fakeEcho(Reply::Answer);
        int attempts = 0;
        // A click on the update button and a close while the updater runs must both come to nothing.
        QTimer::singleShot(100, b.window.get(), [&] {
            ++attempts;
            QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
            QTest::keyClick(b.window.get(), Qt::Key_Escape);
        });
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QCOMPARE(attempts, 1);
        const QString log = QDir(b.values.programFolder).filePath(QStringLiteral("runs.log"));
        QCOMPARE(readFile(log), QByteArray("run\n"));
        QVERIFY(b.window->isVisible());
        QVERIFY(prompts.entries().empty());
        QVERIFY(!QApplication::overrideCursor());
        // Afterwards the window takes input again.
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QCOMPARE(readFile(log), QByteArray("run\nrun\n"));
    }

    void endToEndOnLoopbackWithTheRealEchoClient()
    {
        if (!permitsIcmp())
            QSKIP("this system permits no ICMP socket here");
        Bench b;
        RecordingPrompter prompts;
        b.values.ipAddress = QStringLiteral("127.0.0.1");
        installProgram(updaterPath(b.values.programFolder), "copy Ethernet_Update.xml seen.xml");
        b.window->startProgram = [](const QString& program, const QString& parameters, bool hidden) {
            return runProgramBlockingInput(program, parameters, hidden, 5000);
        };
        b.window->show();
        QCOMPARE(b.window->typedAddress(), QStringLiteral("127.0.0.1"));
        QTest::mouseClick(b.window->Btn_Update, Qt::LeftButton);
        QVERIFY2(prompts.entries().empty(), qPrintable(prompts.texts().join(QStringLiteral(" | "))));
        const QByteArray seen = readFile(QDir(b.values.programFolder).filePath(QStringLiteral("seen.xml")));
        QVERIFY(seen.contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
        QCOMPARE(seen, readFile(b.jobPath()));
    }

    void theMainWindowMakesTheUpdateWindowAndRunsPrograms()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        auto* boot = qobject_cast<TFBoot*>(main.FBoot);
        QVERIFY(boot);
        QVERIFY(!boot->isVisible());
        boot->setMode(TFBoot::NetworkMode);
        QCOMPARE(boot->Form_Type, 1);
        const QString program = dir.filePath(QStringLiteral("quick.exe"));
        installProgram(program, "exit 4");
        const ProgramRun run = main.Start_Program(program, QString(), false);
        QCOMPARE(run.outcome, ProgramRun::Outcome::Ended);
        QCOMPARE(run.exitStatus, 4);
        QCOMPARE(main.Start_Program(dir.filePath(QStringLiteral("missing")), QString(), false).outcome,
                 ProgramRun::Outcome::NotStarted);
    }
};

QTEST_MAIN(TFBootTest)
#include "TFBoot_test.moc"
