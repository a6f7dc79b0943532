// The Learn devices and Monitor windows on a pseudo-terminal that the test feeds as the USB gateway
// would: the stick's version, senders with their learned profiles and the signal threshold, Add into
// the access window's model, the live decoded telegrams with pause, clear and a saved capture, and
// ports that fail, cannot be opened or carry noise.
#include "EnOceanTestSupport.h"

#include "app/USettings.h"
#include "enocean/DeviceKey.h"
#include "enocean/EnOceanFile.h"
#include "gui/radio/RadioPortBar.h"
#include "gui/radio/TFRadioLearn.h"
#include "gui/radio/TFRadioMonitor.h"
#include "gui/widgets/Prompt.h"
#include "radio/Esp3.h"
#include "radio/RadioText.h"
#include "support/PseudoTerminal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

using namespace enocean_test;

namespace {

// The pseudo-terminal cases use these; a system without pseudo-terminals builds the rest alone.
[[maybe_unused]] QByteArray frame(std::uint8_t type, const char* data, const char* optional = "01ffffffff3c00")
{
    return esp3Encode(type, QByteArray::fromHex(data), QByteArray::fromHex(optional)).value();
}

[[maybe_unused]] QByteArray versionAnswer()
{
    QByteArray version = QByteArray::fromHex("00 020b0100 02060300 0180abcd 45078201");
    version.append(QByteArray("GATEWAYCTRL\0\0\0\0\0", 16));
    return esp3Encode(0x02, version).value() + esp3Encode(0x02, QByteArray::fromHex("00ff800000")).value();
}

template <typename T> T* child(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

[[maybe_unused]] QString status(const QWidget& window)
{
    return child<QLabel>(window, "L_Status")->text();
}

struct Values
{
    // The program folder, where the radio windows remember their port in Tessel.xml.
    QTemporaryDir folder;
    AppValues values;
    Values()
    {
        values.initFolders(folder.path());
        values.catalog = std::make_unique<TCatalog_EnOcean>();
        values.catalog->Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_DATA_DIR "/CAT_EnOcean/eep.xml"));
    }
};

} // namespace

class RadioWindowsTest : public QObject
{
    Q_OBJECT

#if defined(TESSEL_HAS_PTY)
    // Starts listening on the pty through the window's own controls and waits for the two questions
    // the window asks the stick; the line carries bytes unchanged only from then on.
    bool startOn(QWidget& window, test::PseudoTerminal& pty)
    {
        auto* port = child<QComboBox>(window, "CB_Port");
        port->setCurrentText(pty.slave());
        QTest::mouseClick(child<FlatButton>(window, "Btn_Start"), Qt::LeftButton);
        QByteArray asked;
        const QDeadlineTimer deadline(10000);
        while (asked.size() < 16 && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            asked += pty.read(16 - asked.size(), 10);
        }
        return asked == esp3CommandFrame(Esp3Command::ReadVersion) + esp3CommandFrame(Esp3Command::ReadIdBase);
    }
#endif

private Q_SLOTS:
    // The port box proposes a USB gateway by its converter's identity, the last port used among several
    // or when none is listed, and otherwise leaves the system's first port; what the user typed stays.
    void portBoxProposesTheGatewayElseTheLastPort()
    {
        const auto usb = [](const char* name, std::uint16_t vendor, std::uint16_t product) {
            return SerialPortListing{QString::fromLatin1(name), vendor, product};
        };
        const auto plain = [](const char* name) {
            return SerialPortListing{QString::fromLatin1(name), std::nullopt, std::nullopt};
        };
        struct Case
        {
            const char* name;
            std::vector<SerialPortListing> ports;
            const char* lastUsed;
            const char* proposed;
        };
        const Case cases[] = {
            {"an FTDI stick after a plain port", {plain("ttyS0"), usb("ttyUSB0", 0x0403, 0x6001)}, "", "ttyUSB0"},
            {"a stick outranks the last port", {plain("ttyS0"), usb("ttyUSB3", 0x0403, 0x6015)}, "ttyS0", "ttyUSB3"},
            {"the last port among two sticks",
             {usb("ttyUSB0", 0x0403, 0x6001), usb("ttyUSB1", 0x0403, 0x6001)},
             "ttyUSB1",
             "ttyUSB1"},
            {"a stick that is gone: the first one listed",
             {usb("ttyUSB0", 0x0403, 0x6001), usb("ttyUSB1", 0x0403, 0x6015)},
             "ttyUSB7",
             "ttyUSB0"},
            {"other USB devices: the last port, even unlisted",
             {plain("ttyS0"), usb("ttyACM0", 0x2341, 0x0043), usb("ttyUSB2", 0x0403, 0x6010)},
             "/dev/pts/7",
             "/dev/pts/7"},
            {"nothing known: the first listed", {plain("ttyS0"), plain("ttyS1")}, "", "ttyS0"},
        };
        for (const Case& c : cases) {
            Values v;
            v.values.lastPort = QString::fromLatin1(c.lastUsed);
            TEnOcean_Model model;
            TFRadioLearn window(v.values, model, nullptr);
            window.portBar().setPortLister([&c] { return c.ports; });
            window.portBar().refreshPorts();
            auto* box = child<QComboBox>(window, "CB_Port");
            QVERIFY2(box->currentText() == QString::fromLatin1(c.proposed),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name), box->currentText())));
            QCOMPARE(box->count(), static_cast<int>(c.ports.size()));
        }

        Values v;
        TEnOcean_Model model;
        TFRadioLearn window(v.values, model, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = child<QComboBox>(window, "CB_Port");
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("COM9"));
        window.portBar().setPortLister([&] { return std::vector{usb("ttyUSB0", 0x0403, 0x6001)}; });
        window.portBar().refreshPorts();
        QCOMPARE(box->currentText(), QStringLiteral("COM9"));
    }

#if defined(TESSEL_HAS_PTY)
    void learnListsSendersAndAddsThemToTheModel()
    {
        Values v;
        TEnOcean_Model model;
        TDevice_EnOcean known;
        known.Id = QStringLiteral("0x01825A3C");
        (void)model.addDevice(std::move(known));
        TFRadioLearn window(v.values, model, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));
        QVERIFY(!child<FlatButton>(window, "Btn_Start")->isEnabled());
        QVERIFY(child<FlatButton>(window, "Btn_Stop")->isEnabled());

        QVERIFY(pty.write(versionAnswer()));
        QTRY_COMPARE(child<QLabel>(window, "L_Stick")->text(),
                     QStringLiteral("Stick: GATEWAYCTRL 2.11.1.0 (API 2.6.3.0, chip 0x0180ABCD)"));

        // A 4BS teach-in (-60 dBm), a neighbour's rocker (-90 dBm), a configured sensor, and a UTE
        // teach-in for a profile the catalog lacks.
        QVERIFY(pty.write(frame(0x01, "a5082fff80 0504a1b2 00", "01ffffffff3c00") +
                          frame(0x01, "f630 fefbf71c 30", "01ffffffff5a00") +
                          frame(0x01, "a500005508 01825a3c 00", "01ffffffff3700")));
        QVERIFY(pty.write(frame(0x01, "d4a0ff46007f7fd2 01a2b3c4 00", "01ffffffff4000")));
        auto* list = child<QTreeWidget>(window, "LV_Senders");
        QTRY_COMPARE(list->topLevelItemCount(), 4);
        const auto row = [list](int i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells.append(list->topLevelItem(i)->text(c));
            cells.removeAt(5); // the time of day
            return cells;
        };
        QCOMPARE(row(0),
                 QStringList({"0x0504A1B2", "A5", "A5-02-05 Temperature Sensor Range 0°C to +40°C, manufacturer 0x7FF",
                              "-60", "1", ""}));
        QCOMPARE(row(1), QStringList({"0xFEFBF71C", "F6", "choose", "-90", "1", ""}));
        QCOMPARE(row(2), QStringList({"0x01825A3C", "A5", "choose", "-55", "1", "configured"}));
        QCOMPARE(row(3), QStringList({"0x01A2B3C4", "D2", "D2-7F-7F, manufacturer 0x046", "-64", "1", ""}));

        // The threshold keeps the neighbour out.
        child<QCheckBox>(window, "CK_Threshold")->setChecked(true);
        child<QSpinBox>(window, "SE_Threshold")->setValue(-80);
        QCOMPARE(list->topLevelItemCount(), 3);

        list->selectAll();
        QTest::mouseClick(child<FlatButton>(window, "Btn_Add"), Qt::LeftButton);
        QCOMPARE(model.DevList.size(), std::size_t{3});
        QCOMPARE(model.DevList[1]->Id, QStringLiteral("0x0504A1B2"));
        QCOMPARE(model.DevList[1]->UnidirectionalList.size(), std::size_t{1});
        QCOMPARE(model.DevList[2]->Id, QStringLiteral("0x01A2B3C4"));
        QVERIFY(model.DevList[2]->UnidirectionalList.empty());
        QCOMPARE(status(window), QStringLiteral("2 devices added; OK in the EnOcean access window saves them.\n"
                                                "Already in the configuration, not added again: 0x01825A3C\n"
                                                "Profile not in the catalog, added without a profile: 0x01A2B3C4"));
        // Added ones are marked as configured now, and a second Add adds nothing.
        QCOMPARE(list->topLevelItem(0)->text(6), QStringLiteral("configured"));
        list->selectAll();
        QTest::mouseClick(child<FlatButton>(window, "Btn_Add"), Qt::LeftButton);
        QCOMPARE(model.DevList.size(), std::size_t{3});

        // Closing the window closes the port.
        QTest::mouseClick(child<FlatButton>(window, "Btn_Close"), Qt::LeftButton);
        QVERIFY(!window.portBar().session().running());
    }

    // A D2-01-12 actuator teaches in; the Alliance's catalog files its messages under D2-01-00. The
    // window says so in the list and asks at Add: Yes takes D2-01-00, No keeps D2-01-12 and says so.
    void learnOffersTheTypeCarryingTheMessages()
    {
        const QString published = QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");
        if (!QFileInfo::exists(published))
            QSKIP("the public catalogs are not beside the clone");
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            // A program folder of its own: the port that opens is remembered in its Tessel.xml.
            QTemporaryDir folder;
            AppValues values;
            values.initFolders(folder.path());
            values.catalog = std::make_unique<TCatalog_EnOcean>();
            QVERIFY(values.catalog->Read_Cat_EnOcean_XML(published));
            TEnOcean_Model model;
            RecordingPrompter prompts;
            prompts.queue(answer);
            TFRadioLearn window(values, model, nullptr);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            test::PseudoTerminal pty;
            QVERIFY(pty.ok());
            QVERIFY(startOn(window, pty));
            // The teach-in query of a two-channel actuator, as a home-automation server's test frames have it.
            QVERIFY(pty.write(frame(0x01, "d4a0024600 1201d2 01d20112 00", "00ffffffff2d00")));
            auto* list = child<QTreeWidget>(window, "LV_Senders");
            QTRY_COMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(2),
                     QStringLiteral("D2-01-12 Type 0x12 (description: see table), manufacturer 0x046 - No messages in "
                                    "the catalog for D2-01-12; D2-01-00 carries those of its FUNC."));
            list->selectAll();
            QTest::mouseClick(child<FlatButton>(window, "Btn_Add"), Qt::LeftButton);
            QCOMPARE(prompts.entries().size(), std::size_t{1});
            QCOMPARE(prompts.entries()[0].kind, QStringLiteral("yesno"));
            QVERIFY(prompts.entries()[0].text.startsWith(
                QStringLiteral("0x01D20112: No messages in the catalog for D2-01-12; D2-01-00 carries those of its "
                               "FUNC.\nAdd these devices with the TYPE that carries the messages?")));
            QCOMPARE(model.DevList.size(), std::size_t{1});
            QCOMPARE(model.DevList[0]->UnidirectionalList.size(), std::size_t{1});
            const TRorFunTyp& entry = *model.DevList[0]->UnidirectionalList[0];
            QCOMPARE(entry.FuncNum, 0x01);
            QCOMPARE(entry.TypeNum, answer == Answer::Yes ? 0x00 : 0x12);
            QCOMPARE(status(window).contains(QStringLiteral("Added with a TYPE that has no messages in the catalog")),
                     answer == Answer::No);
            QTest::mouseClick(child<FlatButton>(window, "Btn_Close"), Qt::LeftButton);
        }
    }

    // A PTM 215 switch's secure teach-in pair, as a published capture has it: the list shows the
    // settings with the key masked until Show keys, and Add, once confirmed, declares the switch
    // "Secure with Manual Setting" with all nine settings.
    void learnTakesTheSettingsOfASecureTeachIn()
    {
        Values v;
        TEnOcean_Model model;
        RecordingPrompter prompts;
        prompts.queue(Answer::Yes);
        TFRadioLearn window(v.values, model, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));
        QVERIFY(pty.write(frame(0x01, "35244bc0ff456e4f6365 019eb63b 00") +
                          frame(0x01, "3540616e20476d62482e313300 019eb63b 00")));
        auto* list = child<QTreeWidget>(window, "LV_Senders");
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        QTRY_VERIFY(list->topLevelItem(0)->text(2).startsWith(QStringLiteral("Secure teach-in: RollCode 49407, ")));
        const QString masked = list->topLevelItem(0)->text(2);
        QVERIFY(masked.endsWith(QStringLiteral("key ** ** ... **")));
        QVERIFY(!masked.contains(QStringLiteral("45 6E")));
        child<QCheckBox>(window, "CK_ShowKeys")->setChecked(true);
        QVERIFY(list->topLevelItem(0)->text(2).endsWith(
            QStringLiteral("key 45 6E 4F 63 65 61 6E 20 47 6D 62 48 2E 31 33 00")));
        child<QCheckBox>(window, "CK_ShowKeys")->setChecked(false);

        list->selectAll();
        QTest::mouseClick(child<FlatButton>(window, "Btn_Add"), Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), std::size_t{1});
        QVERIFY(prompts.entries()[0].text.contains(QStringLiteral("Add these devices secured")));
        QVERIFY(!prompts.entries()[0].text.contains(QStringLiteral("45 6E")));
        QCOMPARE(model.DevList.size(), std::size_t{1});
        const TDevice_EnOcean& d = *model.DevList[0];
        QCOMPARE(d.Secure_Type, 2);
        QCOMPARE(deviceKey(d), (KeyBytes{0x45, 0x6E, 0x4F, 0x63, 0x65, 0x61, 0x6E, 0x20, 0x47, 0x6D, 0x62, 0x48, 0x2E,
                                         0x31, 0x33, 0x00}));
        QCOMPARE(d.RollCode, QStringLiteral("49407"));
        QCOMPARE(d.RollCodeAlg, 1);
        QCOMPARE(d.RollCodeTx, 0);
        QCOMPARE(d.CMACAlg, 1);
        QCOMPARE(d.DataCript, 1);
        QCOMPARE(d.PTM, 1);
        QVERIFY(status(window).contains(QStringLiteral("Secured with the settings of their teach-in: 0x019EB63B")));
        QTest::mouseClick(child<FlatButton>(window, "Btn_Close"), Qt::LeftButton);
    }

    // The secured telegrams of the capture: the switch verifies once its teach-in was heard, a replay
    // does not; a sensor with the wrong MAC length fails. The line under the list says where each stands,
    // and the teach-in's key bytes stay masked in the data column.
    void monitorVerifiesSecuredTelegrams()
    {
        Values v;
        TDeviceList devices;
        QVERIFY(readEnOceanDocument(readFile(QStringLiteral(TESSEL_FIXTURES "/radio/secure/EnOcean.xml")), devices,
                                    QString())
                    .complete());
        TFRadioMonitor window(v.values, devices, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));
        auto* tree = child<QTreeWidget>(window, "TW_Telegrams");
        QVERIFY(pty.write(frame(0x01, "35244bc0ff456e4f6365 019eb63b 00") +
                          frame(0x01, "3540616e20476d62482e313300 019eb63b 00") +
                          frame(0x01, "30d0b518fb 019eb63b 00") + frame(0x01, "307baec828 019eb63b 00") +
                          frame(0x01, "307baec828 019eb63b 00") + frame(0x01, "313eeac4a2dfeaf20e 01a2b3c5 00")));
        QTRY_COMPARE(tree->topLevelItemCount(), 6);
        QCOMPARE(tree->topLevelItem(0)->text(4), QStringLiteral("24 4B ** ** ** ** ** ** **"));
        QCOMPARE(tree->topLevelItem(1)->text(4), QStringLiteral("40 ** ** ** ** ** ** ** ** ** ** **"));
        const auto lines = [tree](int i) {
            QStringList texts;
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                texts.append(tree->topLevelItem(i)->child(c)->text(0));
            return texts.join(QLatin1Char('\n'));
        };
        QVERIFY(lines(2).contains(QStringLiteral("verified, rolling code 49407")));
        QVERIFY(lines(2).contains(QStringLiteral("Rocker 1st action")));
        QVERIFY(!lines(4).contains(QStringLiteral("verified,")));
        QVERIFY(!lines(5).contains(QStringLiteral("verified,")));
        const QString summary = child<QLabel>(window, "L_Security")->text();
        QVERIFY(!child<QLabel>(window, "L_Security")->isHidden());
        QVERIFY(summary.contains(QStringLiteral("0x019EB63B: last verified ")));
        QVERIFY(summary.contains(QStringLiteral("with rolling code 49408; failures since: 1")));
        QVERIFY(summary.contains(QStringLiteral("0x01A2B3C5: nothing verified yet; failures: 1")));
        QVERIFY(!summary.contains(QStringLiteral("45 6E")));
        QTest::mouseClick(child<FlatButton>(window, "Btn_Close"), Qt::LeftButton);
    }

    void portFailuresAreReportedInTheWindow()
    {
        Values v;
        TEnOcean_Model model;
        TFRadioLearn window(v.values, model, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A port that cannot be opened.
        QTemporaryDir dir;
        child<QComboBox>(window, "CB_Port")->setCurrentText(dir.filePath(QStringLiteral("ttyNone")));
        QTest::mouseClick(child<FlatButton>(window, "Btn_Start"), Qt::LeftButton);
        QVERIFY(status(window).startsWith(QStringLiteral("Error!! The port ") +
                                          dir.filePath(QStringLiteral("ttyNone")) +
                                          QStringLiteral(" cannot be opened: ")));
        QVERIFY(child<FlatButton>(window, "Btn_Start")->isEnabled());

        // A port that fails to open is not remembered.
        QCOMPARE(v.values.lastPort, QString());

        // Noise on the line, then the gateway goes away.
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));
        QVERIFY(pty.write(versionAnswer()));
        QTRY_VERIFY(!child<QLabel>(window, "L_Stick")->text().isEmpty());
        QVERIFY(pty.write(QByteArray::fromHex("00112233")));
        QTRY_COMPARE(
            status(window),
            QStringLiteral("4 bytes dropped from the line so far: wrong speed, or another program on the port?"));
        pty.closeMaster();
        QTRY_VERIFY(
            status(window).startsWith(QStringLiteral("Error!! The port ") + pty.slave() + QStringLiteral(" failed: ")));
        QVERIFY(!window.portBar().session().running());
        QVERIFY(child<FlatButton>(window, "Btn_Start")->isEnabled());
        // No version is shown for a stick that is gone.
        QCOMPARE(child<QLabel>(window, "L_Stick")->text(), QString());
    }

    // The port that opened is remembered in the program's settings, and the next window proposes it.
    void theLastPortIsRememberedAndProposed()
    {
        Values v;
        TEnOcean_Model model;
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        {
            TFRadioLearn window(v.values, model, nullptr);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(startOn(window, pty));
            QTest::mouseClick(child<FlatButton>(window, "Btn_Close"), Qt::LeftButton);
        }
        QCOMPARE(v.values.lastPort, pty.slave());
        AppValues reread;
        reread.initFolders(v.folder.path());
        Read_Setting(reread);
        QCOMPARE(reread.lastPort, pty.slave());

        TFRadioMonitor monitor(reread, TDeviceList{}, nullptr);
        QCOMPARE(child<QComboBox>(monitor, "CB_Port")->currentText(), pty.slave());
    }

    void monitorDecodesPausesClearsAndSaves()
    {
        Values v;
        TDeviceList devices;
        QVERIFY(readEnOceanDocument(readFile(QStringLiteral(TESSEL_FIXTURES "/radio/config/EnOcean.xml")), devices,
                                    QString())
                    .complete());
        QCOMPARE(devices.size(), std::size_t{2});
        TFRadioMonitor window(v.values, devices, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));

        auto* tree = child<QTreeWidget>(window, "TW_Telegrams");
        QVERIFY(pty.write(versionAnswer() + frame(0x01, "a500005508 01825a3c 00", "01ffffffff3e00") +
                          frame(0x04, "02", "")));
        QTRY_COMPARE(tree->topLevelItemCount(), 1);
        QTRY_COMPARE(window.capturedFrames(), qsizetype{2}); // the event is kept, the stick's answers are not
        const QTreeWidgetItem* item = tree->topLevelItem(0);
        QCOMPARE(item->text(1), QStringLiteral("0x01825A3C"));
        QCOMPARE(item->text(2), QStringLiteral("A5"));
        QCOMPARE(item->text(3), QStringLiteral("-62"));
        QCOMPARE(item->text(4), QStringLiteral("00 00 55 08"));
        QCOMPARE(item->childCount(), 3);
        QCOMPARE(item->child(2)->text(0),
                 QStringLiteral("Temperature = 26.7 °C [raw 85] [exposed: Position 4, Bit Start 0]"));
        QVERIFY(item->child(2)->font(0).bold());
        QVERIFY(!item->child(1)->font(0).bold());

        // Paused: neither shown nor kept.
        QTest::mouseClick(child<FlatButton>(window, "Btn_Pause"), Qt::LeftButton);
        QVERIFY(pty.write(frame(0x01, "f630 fefbf71c 30")));
        QTest::qWait(200);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTest::mouseClick(child<FlatButton>(window, "Btn_Pause"), Qt::LeftButton);
        QVERIFY(pty.write(frame(0x01, "f630 fefbf71c 30")));
        QTRY_COMPARE(tree->topLevelItemCount(), 2);

        // The saved capture reads back as the frames that came.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("capture.esp3"));
        window.setPathChooser([&path](QWidget*, const QString&) { return path; });
        QTest::mouseClick(child<FlatButton>(window, "Btn_Save"), Qt::LeftButton);
        QCOMPARE(status(window), QStringLiteral("Capture saved to %1.").arg(QDir::toNativeSeparators(path)));
        const Capture saved = readCapture(readFile(path));
        QCOMPARE(saved.frames.size(), std::size_t{3});
        QVERIFY(saved.problems.isEmpty());
        QCOMPARE(radioTelegram(saved.frames[2])->senderId, 0xFEFBF71Cu);

        const QString nowhere = dir.filePath(QStringLiteral("missing/capture.esp3"));
        QVERIFY(!window.saveCapture(nowhere));
        QVERIFY(status(window).startsWith(
            QStringLiteral("Error!! The capture could not be written to %1: ").arg(QDir::toNativeSeparators(nowhere))));

        QTest::mouseClick(child<FlatButton>(window, "Btn_Clear"), Qt::LeftButton);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(window.capturedFrames(), qsizetype{0});
        window.reject();
        QVERIFY(!window.portBar().session().running());
    }

    // A label scanned into the key box gives its key to the secure teach-ins and chooses its sender
    // once the sender is heard; the key box keeps showing dots.
    void learnTakesALabelsKeyAndChoosesItsSender()
    {
        Values v;
        TEnOcean_Model model;
        RecordingPrompter prompts;
        TFRadioLearn window(v.values, model, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        test::PseudoTerminal pty;
        QVERIFY(pty.ok());
        QVERIFY(startOn(window, pty));
        QVERIFY(pty.write(frame(0x01, "f630 fefbf71c 30", "01ffffffff5a00")));
        auto* list = child<QTreeWidget>(window, "LV_Senders");
        QTRY_COMPARE(list->topLevelItemCount(), 1);

        auto* key = child<QLineEdit>(window, "E_PresharedKey");
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        key->setFocus();
        QTest::keyClicks(key, QStringLiteral("30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215"));
        QTest::keyClick(key, Qt::Key_Return);
        QVERIFY(prompts.entries().empty());
        QCOMPARE(key->text(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        QVERIFY(list->selectedItems().isEmpty());

        QVERIFY(pty.write(frame(0x01, "f630 01700100 30", "01ffffffff4000")));
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().first()->text(0), QStringLiteral("0x01700100"));
        // Chosen once: the engineer's unchoosing holds when the sender is heard again.
        list->clearSelection();
        QVERIFY(pty.write(frame(0x01, "f600 01700100 20", "01ffffffff4000")));
        QTRY_COMPARE(list->topLevelItem(1)->text(4), QStringLiteral("2"));
        QVERIFY(list->selectedItems().isEmpty());

        // A code of no EnOcean device says so and fills nothing in.
        key->selectAll();
        QTest::keyClicks(key, QStringLiteral("30SE2150017B3C9+30PS3221-A215"));
        QTest::keyClick(key, Qt::Key_Return);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().contains(QStringLiteral("Bluetooth")));
        window.reject();
    }
#endif

    void accessWindowOpensBothWindows()
    {
        AccessFixture f;
        QVERIFY(f.open());
        for (const char* name : {"Btn_Learn_Devices", "Btn_Radio_Monitor"}) {
            auto* button = control<FlatButton>(f.w(), name);
            bool opened = false;
            QTimer::singleShot(50, [&f, &opened, name] {
                QDialog* shown = qstrcmp(name, "Btn_Learn_Devices") == 0 ? static_cast<QDialog*>(f.w().learnWindow())
                                                                         : static_cast<QDialog*>(f.w().monitorWindow());
                opened = shown && shown->isVisible() && QApplication::activeModalWidget() == shown;
                if (shown)
                    shown->reject();
            });
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(opened);
        }
        QCOMPARE(control<FlatButton>(f.w(), "Btn_Learn_Devices")->text(), QStringLiteral("Learn devices"));
        QCOMPARE(control<FlatButton>(f.w(), "Btn_Radio_Monitor")->text(), QStringLiteral("Monitor"));
    }
};

QTEST_MAIN(RadioWindowsTest)
#include "RadioWindows_test.moc"
