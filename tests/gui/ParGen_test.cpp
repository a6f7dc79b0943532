#include "app/AppValues.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/comm/CategoryPanel.h"
#include "gui/comm/TFParGen.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace tessel;
using namespace tessel::gui;

namespace {

const QByteArray SavedFile = R"(<Par_Gen>
  <Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>
  <Modbus_TCP_Slave_IP2>1</Modbus_TCP_Slave_IP2>
  <Modbus_TCP_Slave_IP3>2</Modbus_TCP_Slave_IP3>
  <Modbus_TCP_Slave_IP4>3</Modbus_TCP_Slave_IP4>
  <Modbus_TCP_Slave_SM1>255</Modbus_TCP_Slave_SM1>
  <Modbus_TCP_Slave_SM2>255</Modbus_TCP_Slave_SM2>
  <Modbus_TCP_Slave_SM3>0</Modbus_TCP_Slave_SM3>
  <Modbus_TCP_Slave_SM4>0</Modbus_TCP_Slave_SM4>
  <Modbus_TCP_Slave_GAT1>10</Modbus_TCP_Slave_GAT1>
  <Modbus_TCP_Slave_GAT2>1</Modbus_TCP_Slave_GAT2>
  <Modbus_TCP_Slave_GAT3>0</Modbus_TCP_Slave_GAT3>
  <Modbus_TCP_Slave_GAT4>254</Modbus_TCP_Slave_GAT4>
  <Modbus_TCP_Slave_EN_GAT>1</Modbus_TCP_Slave_EN_GAT>
  <Modbus_TCP_Slave_Port>1502</Modbus_TCP_Slave_Port>
</Par_Gen>
<!--SW_VERSION = 1.000-->
)";

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray defaultsFile()
{
    return readFile(QStringLiteral(TESSEL_FIXTURES "/pargen/defaults.xml"));
}

// Types into whichever box has the focus, as a user would: the focus may move between keys.
void typeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c.toLatin1());
    }
}

// A click on the box itself: the check box's wide frame is not all clickable.
void clickCheckBox(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

QStringList boxTexts(const TFParGen& w)
{
    QStringList texts;
    for (QLineEdit* e : {w.E_ModbusTCPSlave_IP1, w.E_ModbusTCPSlave_IP2, w.E_ModbusTCPSlave_IP3, w.E_ModbusTCPSlave_IP4,
                         w.E_ModbusTCPSlave_SM1, w.E_ModbusTCPSlave_SM2, w.E_ModbusTCPSlave_SM3, w.E_ModbusTCPSlave_SM4,
                         w.E_ModbusTCPSlave_GAT1, w.E_ModbusTCPSlave_GAT2, w.E_ModbusTCPSlave_GAT3,
                         w.E_ModbusTCPSlave_GAT4, w.E_ModbusTCPSlave_Port})
        texts.append(e->text());
    return texts;
}

const QStringList DefaultTexts = QStringLiteral("192 168 0 5 255 255 255 0 192 168 0 1 502").split(u' ');
const QStringList SavedTexts = QStringLiteral("10 1 2 3 255 255 0 0 10 1 0 254 1502").split(u' ');

// One configuration folder and the window over it, shown and active.
struct Fixture
{
    QTemporaryDir dir;
    AppValues values;
    TFParGen window{values, nullptr};

    Fixture() { values.parGenPath = dir.filePath(QStringLiteral("ParGen.xml")); }
    QString path() const { return values.parGenPath; }

    bool open()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class ParGenWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutFileShowsDefaultsInTheFixedFrame()
    {
        Fixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        QCOMPARE(boxTexts(w), DefaultTexts);
        QVERIFY(!w.CB_ModbusTCPSlave_En_GAT->isChecked());
        QVERIFY(!w.Is_Change);
        QVERIFY(prompts.entries().empty());

        QCOMPARE(w.windowTitle(), QStringLiteral("Set Communication"));
        QCOMPARE(w.P_Title->L_SW_Code->text(), QStringLiteral("VUV4710"));
        QCOMPARE(w.P_Title->L_SW_Desc->text(), QStringLiteral("Set Communication Setting"));
        QCOMPARE(w.CP_Modbus_TCP_Slave->caption(), QStringLiteral("1. Modbus TCP Slave"));
        QCOMPARE(w.CP_Modbus_TCP_Slave->height(), 150);
        QCOMPARE(w.CP_Modbus_TCP_Slave->y(), 0);
        QCOMPARE(w.size(), QSize(460, 700));
        QCOMPARE(w.E_ModbusTCPSlave_IP4->geometry(), QRect(374, 9, 55, 21));
        QCOMPARE(w.E_ModbusTCPSlave_Port->geometry(), QRect(191, 93, 238, 21));
        QCOMPARE(w.Btn_OK->text(), QStringLiteral("OK"));
        QCOMPARE(w.Btn_OK->toolTip(), QStringLiteral("Confirm and Save the current configuration"));
        QCOMPARE(w.Btn_Cancel->toolTip(), QStringLiteral("Exit and Discard the current configuration"));
        QCOMPARE(w.E_ModbusTCPSlave_SM3->toolTip(), QStringLiteral("Insert Third byte of SubNet Mask"));
        QCOMPARE(w.E_ModbusTCPSlave_GAT4->toolTip(), QStringLiteral("Insert Fourth byte of Default Gateway"));
        QCOMPARE(w.CB_ModbusTCPSlave_En_GAT->text(), QStringLiteral("Gateway"));
        QCOMPARE(
            w.E_ModbusTCPSlave_Port->toolTip(),
            QStringLiteral("Insert the communication port to use for Modbus, from 0 to 65535 but different from 5000"));
        QVERIFY(w.E_ModbusTCPSlave_GAT1->isEnabled());

        // Cancel on an untouched window closes it without a question and writes nothing.
        QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(prompts.entries().empty());
        QVERIFY(!QFile::exists(f.path()));
    }

    void dottedAddressRunsThroughTheBytes()
    {
        Fixture f;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_IP1);
        w.E_ModbusTCPSlave_IP1->clear();
        typeText(QStringLiteral("192.168.1.10"));
        QCOMPARE(w.E_ModbusTCPSlave_IP1->text(), QStringLiteral("192"));
        QCOMPARE(w.E_ModbusTCPSlave_IP2->text(), QStringLiteral("168"));
        QCOMPARE(w.E_ModbusTCPSlave_IP3->text(), QStringLiteral("1"));
        QCOMPARE(w.E_ModbusTCPSlave_IP4->text(), QStringLiteral("10"));
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_IP4);

        // The chain crosses rows, runs into the gateway while it is disabled, and ends there.
        typeText(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_SM1);
        QCOMPARE(w.E_ModbusTCPSlave_IP4->text(), QStringLiteral("10"));
        w.E_ModbusTCPSlave_SM4->setFocus(Qt::MouseFocusReason);
        typeText(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_GAT1);
        QCOMPARE(w.E_ModbusTCPSlave_SM4->text(), QStringLiteral("0"));
        w.E_ModbusTCPSlave_GAT4->setFocus(Qt::MouseFocusReason);
        w.E_ModbusTCPSlave_GAT4->end(false);
        typeText(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_GAT4);
        QCOMPARE(w.E_ModbusTCPSlave_GAT4->text(), QStringLiteral("1"));
        // The port box takes a full stop as text.
        w.E_ModbusTCPSlave_Port->setFocus(Qt::MouseFocusReason);
        w.E_ModbusTCPSlave_Port->end(false);
        typeText(QStringLiteral("."));
        QCOMPARE(QApplication::focusWidget(), w.E_ModbusTCPSlave_Port);
        QCOMPARE(w.E_ModbusTCPSlave_Port->text(), QStringLiteral("502."));
    }

    void tabRunsInTheFixedOrderSelectingTheText()
    {
        Fixture f;
        QVERIFY(f.open());
        QStringList visited;
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            visited.append(now->objectName());
            if (auto* edit = qobject_cast<QLineEdit*>(now))
                QCOMPARE(edit->selectedText(), edit->text());
        }
        QCOMPARE(visited,
                 (QStringList{QStringLiteral("E_ModbusTCPSlave_IP2"), QStringLiteral("E_ModbusTCPSlave_IP3"),
                              QStringLiteral("E_ModbusTCPSlave_IP4"), QStringLiteral("E_ModbusTCPSlave_SM1"),
                              QStringLiteral("E_ModbusTCPSlave_SM2"), QStringLiteral("E_ModbusTCPSlave_SM3"),
                              QStringLiteral("E_ModbusTCPSlave_SM4"), QStringLiteral("CB_ModbusTCPSlave_En_GAT"),
                              QStringLiteral("E_ModbusTCPSlave_GAT1"), QStringLiteral("E_ModbusTCPSlave_GAT2"),
                              QStringLiteral("E_ModbusTCPSlave_GAT3"), QStringLiteral("E_ModbusTCPSlave_GAT4"),
                              QStringLiteral("E_ModbusTCPSlave_Port")}));
    }

    void cancelAsksOnlyAfterAChange()
    {
        Fixture f;
        writeFile(f.path(), SavedFile);
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        QCOMPARE(boxTexts(w), SavedTexts);
        QVERIFY(w.CB_ModbusTCPSlave_En_GAT->isChecked());
        QVERIFY(!w.Is_Change);

        typeText(QStringLiteral("7"));
        QVERIFY(w.Is_Change);
        QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton); // unanswered: No
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("yesno"));
        QCOMPARE(prompts.entries().front().text,
                 QStringLiteral("Data have been changed. Do you want to exit without saving?"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.E_ModbusTCPSlave_IP1->text(), QStringLiteral("7"));

        // Escape goes the same way as Cancel.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(prompts.entries().size(), size_t(2));
        QVERIFY(w.isVisible());
        // Enter has no meaning of its own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(readFile(f.path()), SavedFile);

        prompts.queue(Answer::Yes);
        QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(readFile(f.path()), SavedFile);

        // Shown again: the file's values, not the discarded edit; a click on the switch counts as a change.
        prompts.clear();
        QVERIFY(f.open());
        QCOMPARE(boxTexts(w), SavedTexts);
        QVERIFY(!w.Is_Change);
        clickCheckBox(w.CB_ModbusTCPSlave_En_GAT);
        QVERIFY(w.Is_Change);
        prompts.queue(Answer::Yes);
        QTest::mouseClick(w.Btn_Cancel, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), size_t(1));
        QVERIFY(!w.isVisible());
        QCOMPARE(readFile(f.path()), SavedFile);

        // The title bar closes at once, without the question and without saving.
        prompts.clear();
        QVERIFY(f.open());
        typeText(QStringLiteral("9"));
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.entries().empty());
        QCOMPARE(readFile(f.path()), SavedFile);
    }

    void okReportsTheFirstInvalidValueThenSaves()
    {
        Fixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        w.E_ModbusTCPSlave_SM2->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("256"));
        w.E_ModbusTCPSlave_Port->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("5000"));
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Error Modbus TCP Slave!! SUBNET Mask 2 must be between 0 and 255")});
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.E_ModbusTCPSlave_SM2->text(), QStringLiteral("256"));
        QVERIFY(!QFile::exists(f.path()));

        prompts.clear();
        w.E_ModbusTCPSlave_SM2->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("255"));
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral(
                     "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 5000")});
        QVERIFY(w.isVisible());

        // Letters in a disabled gateway are kept as typed; enabling it makes them count.
        prompts.clear();
        w.E_ModbusTCPSlave_Port->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("1502"));
        w.E_ModbusTCPSlave_GAT2->setFocus(Qt::TabFocusReason);
        typeText(QStringLiteral("ab"));
        clickCheckBox(w.CB_ModbusTCPSlave_En_GAT);
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Error Modbus TCP Slave!! GATEWAY IP 2 must be between 0 and 255")});
        clickCheckBox(w.CB_ModbusTCPSlave_En_GAT);
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), size_t(1));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QByteArray written = readFile(f.path());
        QVERIFY(written.contains("<Modbus_TCP_Slave_GAT2>ab</Modbus_TCP_Slave_GAT2>"));
        QVERIFY(written.contains("<Modbus_TCP_Slave_EN_GAT>0</Modbus_TCP_Slave_EN_GAT>"));
        QVERIFY(written.contains("<Modbus_TCP_Slave_Port>1502</Modbus_TCP_Slave_Port>"));
        QVERIFY(written.endsWith("</Par_Gen>\n<!--SW_VERSION = 1.000-->\n"));
    }

    // Under the port the window says what the gateway would take but hardly as meant.
    void notesUnderThePort_data()
    {
        QTest::addColumn<QStringList>("typed"); // "box=text", in order; "EN" clicks the gateway switch
        QTest::addColumn<QStringList>("says");
        QTest::newRow("the defaults") << QStringList() << QStringList();
        QTest::newRow("network address") << QStringList{"IP4=0"}
                                         << QStringList{"The address is the network address of its subnet "
                                                        "192.168.0.0/24."};
        QTest::newRow("broadcast address") << QStringList{"IP4=255"}
                                           << QStringList{"The address is the broadcast address of its subnet "
                                                          "192.168.0.0/24."};
        QTest::newRow("all zero") << QStringList{"IP1=0", "IP2=0", "IP3=0", "IP4=0"}
                                  << QStringList{"The address 0.0.0.0 is no device address."};
        QTest::newRow("holes in the mask")
            << QStringList{"SM3=0", "SM4=255"}
            << QStringList{"The mask 255.255.0.255 has its ones not in one run from the left."};
        QTest::newRow("gateway outside, once enabled")
            << QStringList{"GAT3=7", "EN"}
            << QStringList{"The gateway 192.168.7.1 lies outside the subnet 192.168.0.0/24."};
        QTest::newRow("a disabled gateway is not judged") << QStringList{"GAT3=7"} << QStringList();
        QTest::newRow("port 0") << QStringList{"Port=0"} << QStringList{"Port 0 is no port a client can connect to."};
        QTest::newRow("two at once") << QStringList{"IP4=255", "Port=0"}
                                     << QStringList{"The address is the broadcast address of its subnet "
                                                    "192.168.0.0/24.",
                                                    "Port 0 is no port a client can connect to."};
    }

    void notesUnderThePort()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, says);
        Fixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        const auto* notes = w.findChild<QLabel*>(QStringLiteral("L_ModbusTCPSlave_Notes"));
        QVERIFY(notes);
        QVERIFY(notes->isHidden());
        for (const QString& step : typed) {
            if (step == u"EN") {
                clickCheckBox(w.CB_ModbusTCPSlave_En_GAT);
                continue;
            }
            auto* box = w.findChild<QLineEdit*>(QStringLiteral("E_ModbusTCPSlave_") + step.section(u'=', 0, 0));
            QVERIFY(box);
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, step.section(u'=', 1));
            QCOMPARE(box->text(), step.section(u'=', 1));
        }
        QCOMPARE(notes->isVisible(), !says.isEmpty());
        QCOMPARE(notes->text().split(u'\n', Qt::SkipEmptyParts), says);
        if (says.isEmpty()) {
            QCOMPARE(w.CP_Modbus_TCP_Slave->height(), 150);
        } else {
            // The panel grows to hold every line.
            QVERIFY(notes->y() > w.E_ModbusTCPSlave_Port->geometry().bottom());
            QVERIFY(notes->height() >= says.size() * notes->fontMetrics().lineSpacing());
            QVERIFY(notes->mapTo(w.CP_Modbus_TCP_Slave, QPoint(0, notes->height())).y() <=
                    w.CP_Modbus_TCP_Slave->height());
        }
        // Only said: OK saves the values all the same.
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
        QVERIFY(QFile::exists(f.path()));
    }

    // After a range error the box at fault has the focus, its text selected to be typed over.
    void rangeErrorFocusesTheBoxAtFault_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("address") << "IP3"
                                 << "300";
        QTest::newRow("mask") << "SM4"
                              << "x";
        QTest::newRow("gateway") << "GAT1"
                                 << "-1";
        QTest::newRow("port") << "Port"
                              << "5000";
    }

    void rangeErrorFocusesTheBoxAtFault()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        Fixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        clickCheckBox(w.CB_ModbusTCPSlave_En_GAT);
        auto* atFault = w.findChild<QLineEdit*>(QStringLiteral("E_ModbusTCPSlave_") + box);
        QVERIFY(atFault);
        atFault->setText(text);
        w.E_ModbusTCPSlave_IP1->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(w.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget(), atFault);
        QCOMPARE(atFault->selectedText(), text);
    }

    void okOnTheDefaultsWritesTheWholeFile()
    {
        Fixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QTest::mouseClick(f.window.Btn_OK, Qt::LeftButton);
        QVERIFY(prompts.entries().empty());
        QVERIFY(!f.window.isVisible());
        QCOMPARE(readFile(f.path()), defaultsFile());
    }

    void damagedFileIsReportedAndReplacedOnOk()
    {
        Fixture f;
        writeFile(f.path(), "<Par_Gen>\n<Modbus_TCP_Slave_IP1>10</Modbus_TCP_Slave_IP1>\n<Modbus_TCP_Slave_IP2>");
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QCOMPARE(prompts.entries().size(), size_t(1));
        const QString message = prompts.entries().front().text;
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        QVERIFY2(message.contains(QDir::toNativeSeparators(f.path())), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("line 3")), qPrintable(message));
        QVERIFY2(!message.contains(u'%'), qPrintable(message));
        QCOMPARE(boxTexts(f.window), DefaultTexts);
        QVERIFY(!f.window.Is_Change);

        QTest::mouseClick(f.window.Btn_OK, Qt::LeftButton);
        QVERIFY(!f.window.isVisible());
        QCOMPARE(readFile(f.path()), defaultsFile());
    }

    void unwritableFolderKeepsTheWindowAndTheTexts()
    {
        RecordingPrompter prompts;
        {
            // The configuration folder is a regular file: nothing can be created under it, not even by root.
            Fixture f;
            const QString blocker = f.dir.filePath(QStringLiteral("Plant"));
            writeFile(blocker, "not a folder");
            f.values.parGenPath = blocker + QStringLiteral("/ParGen.xml");
            QVERIFY(f.open());
            typeText(QStringLiteral("10"));
            QTest::mouseClick(f.window.Btn_OK, Qt::LeftButton);
            QCOMPARE(prompts.entries().size(), size_t(1));
            QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
            QVERIFY(prompts.entries().front().text.contains(QDir::toNativeSeparators(f.values.parGenPath)));
            QVERIFY(f.window.isVisible());
            QCOMPARE(f.window.E_ModbusTCPSlave_IP1->text(), QStringLiteral("10"));
            QVERIFY(f.window.Is_Change);
            QCOMPARE(readFile(blocker), QByteArray("not a folder"));
        }
    }

    void writeFailureIsToldInTheTablesLanguage()
    {
        RecordingPrompter prompts;
        Fixture f;
        f.values.lang.applyLines(QStringLiteral("STR1401 = Nicht geschrieben: %1 (%2)\n"));
        const QString blocker = f.dir.filePath(QStringLiteral("Plant"));
        writeFile(blocker, "not a folder");
        f.values.parGenPath = blocker + QStringLiteral("/ParGen.xml");
        QVERIFY(f.open());
        QTest::mouseClick(f.window.Btn_OK, Qt::LeftButton);
        QCOMPARE(prompts.entries().size(), size_t(1));
        const QString text = prompts.entries().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Nicht geschrieben: %1 (").arg(QDir::toNativeSeparators(f.path()))) &&
                     text.endsWith(u')') && !text.endsWith(QStringLiteral("()")),
                 qPrintable(text));
    }

    // The disk refuses the new content half way: the previous file must survive whole and the
    // failure must be reported.
    void writeCutShortKeepsTheOldFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs a file size limit");
#else
        RecordingPrompter prompts;
        Fixture f;
        writeFile(f.path(), SavedFile);
        QVERIFY(f.open());
        typeText(QStringLiteral("11"));
        struct sigaction ignore = {};
        struct sigaction previousAction = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previousAction);
        rlimit previous = {};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QTest::mouseClick(f.window.Btn_OK, Qt::LeftButton);
        setrlimit(RLIMIT_FSIZE, &previous);
        sigaction(SIGXFSZ, &previousAction, nullptr);
        QCOMPARE(prompts.entries().size(), size_t(1));
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.window.E_ModbusTCPSlave_IP1->text(), QStringLiteral("11"));
        QCOMPARE(readFile(f.path()), SavedFile);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ParGen.xml")});
#endif
    }

    void widthStaysFixedAndTheWheelScrollsOnlyOverTheGroup()
    {
        Fixture f;
        QVERIFY(f.open());
        TFParGen& w = f.window;
        w.resize(600, 240);
        QCOMPARE(w.width(), 460);
        QCOMPARE(w.height(), 240);
        QTRY_VERIFY(w.CPG->verticalScrollBar()->maximum() > 0);
        QScrollBar* bar = w.CPG->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        // As the window system delivers it: to the widget under the pointer, passed up while ignored.
        const auto wheel = [&w](QWidget* over, int delta) {
            const QPoint inWindow = over->mapTo(&w, QPoint(over->width() / 2, over->height() / 2));
            QWidget* target = w.childAt(inWindow);
            QVERIFY(target);
            const QPointF local = target->mapFrom(&w, inWindow);
            QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::sendEvent(target, &event);
        };
        wheel(w.P_Title->L_SW_Desc, -120);
        QCOMPARE(bar->value(), 0);
        wheel(w.P_Button, -120);
        QCOMPARE(bar->value(), 0);
        wheel(w.E_ModbusTCPSlave_IP1, -120);
        QVERIFY(bar->value() > 0);
        wheel(w.CB_ModbusTCPSlave_En_GAT, 120);
        QCOMPARE(bar->value(), 0);
    }

    void languageChangeKeepsThePanelCaption()
    {
        Fixture f;
        f.values.lang.applyLines(
            QStringLiteral("STR406 = Modbus-TCP-Slave\nSTR407 = IP-Adresse\nSTR403 = Abbrechen\n"));
        f.window.Set_Lang();
        QCOMPARE(f.window.L_ModbusTCPSlave_IP->text(), QStringLiteral("IP-Adresse"));
        QCOMPARE(f.window.Btn_Cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(f.window.CP_Modbus_TCP_Slave->caption(), QStringLiteral("1. Modbus TCP Slave"));
    }

    void panelFoldsToItsCaption()
    {
        Fixture f;
        QVERIFY(f.open());
        CategoryPanel* panel = f.window.CP_Modbus_TCP_Slave;
        QTest::mouseClick(panel->header(), Qt::LeftButton);
        QVERIFY(panel->isCollapsed());
        QCOMPARE(panel->height(), CategoryPanel::HeaderHeight);
        QVERIFY(!f.window.E_ModbusTCPSlave_IP1->isVisible());
        QTest::mouseClick(panel->header(), Qt::LeftButton);
        QVERIFY(!panel->isCollapsed());
        QCOMPARE(panel->height(), 150);
    }

    void stepTwoOpensTheActiveConfigurationsParameters()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Plant"));
        writeFile(dir.filePath(QStringLiteral("Tessel.xml")),
                  "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
        const QString parGen = dir.filePath(QStringLiteral("PROJECTS/Plant/ParGen.xml"));
        writeFile(parGen, SavedFile);
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        auto* dlg = qobject_cast<TFParGen*>(main.FParGen);
        QVERIFY(dlg);
        bool seen = false;
        QTimer::singleShot(0, dlg, [&] {
            QTRY_VERIFY(dlg->isVisible());
            seen = true;
            QVERIFY(dlg->isModal());
            QCOMPARE(boxTexts(*dlg), SavedTexts);
            dlg->E_ModbusTCPSlave_IP4->setText(QStringLiteral("4"));
            QTest::mouseClick(dlg->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Prm_Gen, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(readFile(parGen).contains("<Modbus_TCP_Slave_IP4>4</Modbus_TCP_Slave_IP4>"));
        main.close();
    }
};

QTEST_MAIN(ParGenWindowTest)
#include "ParGen_test.moc"
