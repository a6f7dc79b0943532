#include "EnOceanTestSupport.h"

#include "enocean/DeviceKey.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace enocean_test;

namespace {

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

struct DeviceDialog
{
    AppValues values;
    TFEnOcean_Device dialog{values, nullptr};

    QList<bool> secureRowsShown() const
    {
        const DeviceControls ui{dialog};
        QList<bool> shown;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.E_DevEnOcean_Secure_Key, ui.E_DevEnOcean_Secure_RollCode, ui.CB_DevEnOcean_Secure_RollCodeAlg,
                 ui.CB_DevEnOcean_Secure_RollCodeTx, ui.CB_DevEnOcean_Secure_CMACAlg, ui.CB_DevEnOcean_Secure_DataEnc,
                 ui.CB_DevEnOcean_Secure_PTM})
            shown.append(!w->isHidden());
        return shown;
    }
};

struct VariableDialog
{
    AppValues values;
    TEnOcean_Model model;
    std::unique_ptr<TFEnOcean_Variable> dialog;

    VariableDialog()
    {
        values.catalog = std::make_unique<TCatalog_EnOcean>();
        values.catalog->Read_Cat_EnOcean_XML(QStringLiteral(TESSEL_FIXTURES "/access/eep.xml"));
        dialog = std::make_unique<TFEnOcean_Variable>(values, model, nullptr);
    }
};

} // namespace

class EnOceanDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceDialogLaysOutItsRowsAndTexts()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        QCOMPARE(d.width(), 380);
        QCOMPARE(d.height(), 185);
        QCOMPARE(dui.P_Title->height(), 69);
        QCOMPARE(dui.E_DevEnOcean_ID->geometry(), QRect(160, 72, 201, 21));
        QCOMPARE(dui.CB_DevEnOcean_SecType->geometry(), QRect(160, 112, 201, 22));
        QCOMPARE(dui.E_DevEnOcean_Secure_Key->geometry(), QRect(160, 144, 201, 21));
        QCOMPARE(dui.CB_DevEnOcean_Secure_PTM->geometry(), QRect(160, 336, 201, 22));
        QCOMPARE(dui.L_DevEnOcean_ID->x(), 16);
        // Room for a key pasted as 32 hexadecimal digits with blanks; text stays at 16 characters.
        QCOMPARE(dui.E_DevEnOcean_Secure_Key->maxLength(), 64);
        QCOMPARE(dui.E_DevEnOcean_Secure_RollCode->maxLength(), 16);
        QCOMPARE(items(dui.CB_DevEnOcean_SecType),
                 QStringList({"Unsecure", "Secure Pre Shared Key", "Secure with Manual Setting"}));
        QCOMPARE(items(dui.CB_DevEnOcean_Secure_RollCodeAlg), QStringList({"No RLC algorithm", "16-bit", "24-bit"}));
        QCOMPARE(items(dui.CB_DevEnOcean_Secure_RollCodeTx), QStringList({"No", "Yes"}));
        QCOMPARE(items(dui.CB_DevEnOcean_Secure_CMACAlg),
                 QStringList({"No MAC", "AES128 - 3 bytes", "AES128 - 4 bytes"}));
        QCOMPARE(items(dui.CB_DevEnOcean_Secure_DataEnc),
                 QStringList({"No data encryption", "VAES - AES128", "AES - CBC - AES128"}));
        QCOMPARE(items(dui.CB_DevEnOcean_Secure_PTM), QStringList({"No PTM", "PTM"}));
        for (QComboBox* box : d.findChildren<QComboBox*>()) {
            QVERIFY(!box->isEditable());
            QCOMPARE(box->currentIndex(), 0);
        }
        QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Device"));
        QCOMPARE(dui.L_DevEnOcean_ID->text(), QStringLiteral("Device ID"));
        QCOMPARE(dui.E_DevEnOcean_ID->toolTip(), QStringLiteral("Insert the ID of EnOcean Device"));
        QCOMPARE(dui.L_DevEnOcean_Secure_DataEnc->text(), QStringLiteral("Data Encripted"));
        QCOMPARE(dui.CB_DevEnOcean_Secure_PTM->toolTip(), QStringLiteral("Select the PTM"));
        QCOMPARE(dui.Btn_OK->toolTip(), QStringLiteral("Confirm and save the EnOcean Device"));
        QCOMPARE(dui.Btn_Cancel->toolTip(), QStringLiteral("Exit without save the EnOcean Device"));
    }

    void securityTypeChoosesRowsAndHeight()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClicks(dui.E_DevEnOcean_Secure_Key, QStringLiteral("secret"));

        const QList<bool> none(7, false);
        const QList<bool> keyOnly{true, false, false, false, false, false, false};
        const QList<bool> all(7, true);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QCOMPARE(d.height(), 216);
        QCOMPARE(f.secureRowsShown(), keyOnly);
        QVERIFY(!dui.L_DevEnOcean_Secure_Key->isHidden());
        QVERIFY(dui.L_DevEnOcean_Secure_RollCode->isHidden());
        QCOMPARE(dui.P_Button->geometry().bottom() + 1, 216);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(2);
        QCOMPARE(d.height(), 409);
        QCOMPARE(f.secureRowsShown(), all);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(0);
        QCOMPARE(d.height(), 185);
        QCOMPARE(f.secureRowsShown(), none);
        QCOMPARE(dui.E_DevEnOcean_Secure_Key->text(), QStringLiteral("secret"));
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QCOMPARE(dui.E_DevEnOcean_Secure_Key->text(), QStringLiteral("secret"));
        // No level chosen: rows and height stay as they were.
        dui.CB_DevEnOcean_SecType->setCurrentIndex(-1);
        QCOMPARE(d.height(), 216);
        QCOMPARE(f.secureRowsShown(), keyOnly);
    }

    void deviceIdCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("highest 32-bit ID") << "4294967295" << true;
        // The image has 32 bits for an ID: the text's own bound would pass what the compile refuses.
        QTest::newRow("the text's bound") << "4294967296" << false;
        QTest::newRow("minus one") << "-1" << false;
        QTest::newRow("hexadecimal") << "0x0180A5F2" << true;
        QTest::newRow("hexadecimal highest") << "0xFFFFFFFF" << true;
        QTest::newRow("hexadecimal past 32 bits") << "0x100000000" << false;
        QTest::newRow("dollar") << "$FFFFFFFF" << true;
        QTest::newRow("leading blanks") << "  12" << true;
        QTest::newRow("trailing blank") << "12 " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << false;
    }

    void deviceIdCheck()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        dui.E_DevEnOcean_ID->setText(id);
        QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        QCOMPARE(d.isVisible(), !accepted);
        QCOMPARE(d.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(prompts.texts(),
                 accepted ? QStringList()
                          : QStringList{QStringLiteral("Error!! Device ID must be between 0 and 4294967296")});
        QCOMPARE(dui.E_DevEnOcean_ID->text(), id);
    }

    // The line under the ID box, opened from the access window so that the other devices are its.
    void idBoxSaysHowItReadsAndWhatClashes_data()
    {
        QTest::addColumn<int>("modified"); // the device modified, -1 to add one
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("says"); // every sentence, one a line; empty when the line is hidden
        QTest::addColumn<bool>("warning");
        QTest::newRow("empty box, no line") << -1 << ""
                                            << "" << false;
        QTest::newRow("a label's hexadecimal typed without 0x")
            << -1 << "01234567"
            << "Read as decimal 1234567 = 0x0012D687\nLabels print IDs in hexadecimal: write 0x before one." << true;
        QTest::newRow("hexadecimal, in decimal too") << -1 << "0x0012d687"
                                                     << "Read as 0x0012D687 = decimal 1234567" << false;
        QTest::newRow("letters without 0x") << -1 << "0180A5F2"
                                            << "Hexadecimal letters: write 0x before a hexadecimal ID." << true;
        QTest::newRow("no number") << -1 << "12 "
                                   << "No device ID: 0 to 4294967295, or hexadecimal after 0x." << true;
        QTest::newRow("adding an ID the plant has in the other form")
            << -1 << "25208306"
            << "Read as decimal 25208306 = 0x0180A5F2\nAnother device has this ID: 0x0180A5F2." << true;
        QTest::newRow("modifying keeps the device's own ID") << 0 << "25208306"
                                                             << "Read as decimal 25208306 = 0x0180A5F2" << false;
        QTest::newRow("modifying to another device's ID")
            << 0 << "0x4D2"
            << "Read as 0x000004D2 = decimal 1234\nAnother device has this ID: 1234." << true;
    }

    void idBoxSaysHowItReadsAndWhatClashes()
    {
        QFETCH(int, modified);
        QFETCH(QString, typed);
        QFETCH(QString, says);
        QFETCH(bool, warning);
        AccessFixture f(fixture("plant.xml"));
        QVERIFY(f.open());
        const AccessControls ui{f.w()};
        TFEnOcean_Device& d = *f.deviceDialog;
        const DeviceControls dui{d};
        auto ran = whenModal(&d, [&] {
            dui.E_DevEnOcean_ID->selectAll();
            QTest::keyClick(dui.E_DevEnOcean_ID, Qt::Key_Delete);
            QTest::keyClicks(dui.E_DevEnOcean_ID, typed);
            QCOMPARE(dui.L_DevEnOcean_IdReading->isVisible(), !says.isEmpty());
            QCOMPARE(dui.L_DevEnOcean_IdReading->toolTip(), says);
            if (says.isEmpty())
                return;
            // The first sentence stands on the line itself, the rest as far as it fits.
            QVERIFY(dui.L_DevEnOcean_IdReading->text().startsWith(says.section(u'\n', 0, 0).left(20)));
            const QColor colour = dui.L_DevEnOcean_IdReading->palette().color(QPalette::WindowText);
            QCOMPARE(colour == QColor(192, 64, 0), warning);
            // In the gap between the ID and the level rows: the design's rows and height stay.
            QVERIFY(dui.L_DevEnOcean_IdReading->geometry().top() > dui.E_DevEnOcean_ID->geometry().bottom());
            QVERIFY(dui.L_DevEnOcean_IdReading->geometry().bottom() < dui.CB_DevEnOcean_SecType->geometry().top());
            QCOMPARE(dui.CB_DevEnOcean_SecType->geometry().top(), 112);
            QCOMPARE(d.height(), modified < 0 ? 185 : 409);
        });
        if (modified >= 0) {
            clickDevice(f.w(), modified);
            QTest::mouseClick(ui.Btn_Modify_Device, Qt::LeftButton);
        } else {
            QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
        }
        QVERIFY(*ran);
    }

    void rollingCodeCheck_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("rollCode");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("manual, decimal") << 2 << "123" << true;
        QTest::newRow("manual, hexadecimal") << 2 << "0x00FF" << true;
        QTest::newRow("manual, empty") << 2 << "" << false;
        QTest::newRow("manual, letters") << 2 << "00FF" << false;
        QTest::newRow("manual, trailing blank") << 2 << "12 " << false;
        QTest::newRow("pre-shared key, letters") << 1 << "00FF" << true;
        QTest::newRow("unsecure, empty") << 0 << "" << true;
    }

    void rollingCodeCheck()
    {
        QFETCH(int, level);
        QFETCH(QString, rollCode);
        QFETCH(bool, accepted);
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        dui.E_DevEnOcean_ID->setText(QStringLiteral("12"));
        dui.CB_DevEnOcean_SecType->setCurrentIndex(level);
        dui.E_DevEnOcean_Secure_RollCode->setText(rollCode);
        QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        QCOMPARE(d.isVisible(), !accepted);
        QCOMPARE(prompts.texts(), accepted ? QStringList()
                                           : QStringList{QStringLiteral("Error!! The Rolling Code must be a whole "
                                                                        "number: decimal digits, or hexadecimal "
                                                                        "digits after 0x")});
        if (!accepted)
            QCOMPARE(QApplication::focusWidget(), dui.E_DevEnOcean_Secure_RollCode);
        QCOMPARE(dui.E_DevEnOcean_Secure_RollCode->text(), rollCode);
    }

    // Enter confirms through OK, which is the default button also while another input has the focus;
    // a refused input is told once, and the dialog stays.
    void enterConfirmsTheDeviceDialog()
    {
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        QVERIFY(dui.Btn_OK->isDefault());
        QVERIFY(!dui.Btn_Cancel->isDefault());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Being the default button draws no frame of its own: OK keeps the flat look of the others.
        const QImage asDefault = dui.Btn_OK->grab().toImage();
        dui.Btn_OK->setDefault(false);
        const QImage plain = dui.Btn_OK->grab().toImage();
        dui.Btn_OK->setDefault(true);
        QCOMPARE(asDefault, plain);
        QTest::keyClicks(dui.E_DevEnOcean_ID, QStringLiteral("x"));
        QTest::keyClick(dui.E_DevEnOcean_ID, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error!! Device ID must be between 0 and 4294967296")});
        dui.E_DevEnOcean_ID->setText(QStringLiteral("12"));
        dui.CB_DevEnOcean_SecType->setFocus();
        QTest::keyClick(dui.CB_DevEnOcean_SecType, Qt::Key_Enter);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(prompts.texts().size(), 1);
    }

    void keyBoxCountsAndWarnsOfHexadecimalKeys()
    {
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLineEdit* key = dui.E_DevEnOcean_Secure_Key;
        QLabel* count = dui.L_DevEnOcean_Secure_KeyCount;
        QLabel* hint = dui.L_DevEnOcean_Secure_KeyHint;
        // Unsecure: no key row, so no count and no hint.
        QVERIFY(count->isHidden());
        QVERIFY(hint->isHidden());

        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QVERIFY(!count->isHidden());
        QCOMPARE(count->text(), QStringLiteral("0/16"));
        QTest::keyClicks(key, QStringLiteral("My key"));
        QCOMPARE(count->text(), QStringLiteral("6/16"));
        QVERIFY(hint->isHidden());
        QCOMPARE(key->toolTip(), QStringLiteral("Insert the Security Key"));
        // Beside the box and inside the dialog, clear of the label.
        QCOMPARE(count->geometry().right() < key->x(), true);
        QVERIFY(count->x() > dui.L_DevEnOcean_Secure_Key->geometry().right());
        QVERIFY(d.rect().contains(hint->geometry()));
        QVERIFY(hint->x() > key->geometry().right());

        // Half a key from a device label: 16 characters as the box takes them, and it says so.
        key->clear();
        QTest::keyClicks(key, QStringLiteral("0011223344556677"));
        QCOMPARE(key->text(), QStringLiteral("0011223344556677"));
        QCOMPARE(count->text(), QStringLiteral("16/16"));
        QVERIFY(!hint->isHidden());
        const QString warning = QStringLiteral("Warning! This looks like half a hexadecimal key. 16 characters are "
                                               "taken as 16 bytes, one per character; a key of 32 hexadecimal digits "
                                               "is taken as the bytes it spells: type or paste it whole.");
        QVERIFY(key->toolTip().contains(warning));
        QVERIFY(hint->toolTip().contains(warning));
        QVERIFY(count->palette().color(QPalette::WindowText) != QColor(128, 128, 128));

        // Only a warning: OK takes the key as it stands.
        dui.E_DevEnOcean_ID->setText(QStringLiteral("5"));
        QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(prompts.entries().empty());
        TDevice_EnOcean stored;
        d.storeDevice(stored);
        QCOMPARE(stored.Key, QStringLiteral("0011223344556677"));

        // One character less, or one that is no hexadecimal digit, is an ordinary key again; a key
        // loaded for a modify counts and warns alike.
        TDevice_EnOcean loaded;
        loaded.Secure_Type = 1;
        loaded.Key = QStringLiteral("0123456789ABCDEx");
        d.loadDevice(loaded);
        QCOMPARE(count->text(), QStringLiteral("16/16"));
        QVERIFY(hint->isHidden());
        loaded.Key = QStringLiteral("0x0123456789ABCD");
        d.loadDevice(loaded);
        QVERIFY(!hint->isHidden());
        dui.CB_DevEnOcean_SecType->setCurrentIndex(0);
        QVERIFY(hint->isHidden());
        QVERIFY(count->isHidden());
    }

    // A key the configuration already holds is not shown to whoever watches the screen until the
    // engineer asks for it; a key being typed for a new device is seen as it is typed.
    void aStoredKeyStaysMaskedUntilAskedFor()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        QLineEdit* key = dui.E_DevEnOcean_Secure_Key;
        TDevice_EnOcean stored;
        stored.Secure_Type = 1;
        stored.Key = QStringLiteral("Plant-key-2026!!");
        for (const bool asBytes : {false, true}) {
            if (asBytes)
                setDeviceKey(stored, *keyFromHex(u"869FAB7D296C9E48CE1BF34D0637358A"));
            d.loadDevice(stored);
            d.show();
            QCOMPARE(key->echoMode(), QLineEdit::Password);
            QTest::mouseClick(dui.Btn_DevEnOcean_Secure_KeyShow, Qt::LeftButton);
            QCOMPARE(key->echoMode(), QLineEdit::Normal);
            QTest::mouseClick(dui.Btn_DevEnOcean_Secure_KeyShow, Qt::LeftButton);
            QCOMPARE(key->echoMode(), QLineEdit::Password);
            d.hide();
        }

        // Masked or not, the key is the same on OK.
        d.loadDevice(stored);
        d.show();
        TDevice_EnOcean again;
        d.storeDevice(again);
        QCOMPARE(again.KeyBytesStored, stored.KeyBytesStored);

        // Emptied for a new key, the box shows what is typed; so does the box of a new device.
        key->clear();
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(key, QStringLiteral("new"));
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        d.hide();
        d.loadDevice(stored);
        d.prepareAdd();
        d.show();
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
    }

    // Labels print a key as 32 hexadecimal digits, often in pairs: pasted or typed whole it is the
    // 16 bytes it spells, and comes back as they are; any other text still stops at 16 characters.
    void keyBoxTakesALabelsKey()
    {
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QLineEdit* key = dui.E_DevEnOcean_Secure_Key;
        const QString label = QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A");

        QGuiApplication::clipboard()->setText(label);
        key->setFocus();
        QTest::keyClick(key, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(key->text(), label);
        QCOMPARE(dui.L_DevEnOcean_Secure_KeyCount->text(), QStringLiteral("32/32"));
        QVERIFY(dui.L_DevEnOcean_Secure_KeyHint->isHidden());
        dui.E_DevEnOcean_ID->setText(QStringLiteral("5"));
        QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(prompts.entries().empty());
        TDevice_EnOcean stored;
        stored.Key = QStringLiteral("old");
        d.storeDevice(stored);
        QVERIFY(stored.KeyBytesStored.has_value());
        QCOMPARE(keyHex(*stored.KeyBytesStored), label);
        QCOMPARE(stored.Key, QString());

        // Back into the dialog, for a modify, as the label prints it; and out again the same.
        key->clear();
        d.loadDevice(stored);
        QCOMPARE(key->text(), label);
        TDevice_EnOcean again;
        d.storeDevice(again);
        QCOMPARE(again.KeyBytesStored, stored.KeyBytesStored);

        // Typed by hand without blanks, lower case alike; a key whose bytes a typed text holds
        // becomes that text, as the design's file has it.
        key->clear();
        QTest::keyClicks(key, QStringLiteral("4142434445464748494a4b4c4d4e4f50"));
        d.storeDevice(again);
        QCOMPARE(again.Key, QStringLiteral("ABCDEFGHIJKLMNOP"));
        QVERIFY(!again.KeyBytesStored.has_value());

        // Text that spells no key of 32 digits keeps to 16 characters, pasted or typed.
        key->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("a key much longer than sixteen"));
        QTest::keyClick(key, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(key->text(), QStringLiteral("a key much longe"));
        QTest::keyClicks(key, QStringLiteral("r"));
        QCOMPARE(key->text(), QStringLiteral("a key much longe"));
        key->setCursorPosition(2);
        QTest::keyClicks(key, QStringLiteral("X"));
        QCOMPARE(key->text(), QStringLiteral("a key much longe"));
        key->clear();
        QTest::keyClicks(key, QStringLiteral("00 11 22 33 44 55 66 77 z"));
        QCOMPARE(key->text(), QStringLiteral("00 11 22 33 44 55 66 77 "));
        QCOMPARE(dui.L_DevEnOcean_Secure_KeyCount->text(), QStringLiteral("16/32"));
        // Groups as labels print them may be typed on; a group that breaks the pattern may not.
        key->clear();
        QTest::keyClicks(key, QStringLiteral("0011 2233 4455 6677 8899 AABB CCDD EEFF"));
        QCOMPARE(key->text(), QStringLiteral("0011 2233 4455 6677 8899 AABB CCDD EEFF"));
        QCOMPARE(dui.L_DevEnOcean_Secure_KeyCount->text(), QStringLiteral("32/32"));
        key->clear();
        QTest::keyClicks(key, QStringLiteral("0011 2233 4455 66778"));
        QCOMPARE(key->text(), QStringLiteral("0011 2233 4455 6677"));
    }

    // The bytes the gateway will receive, for comparing with the label: masked until asked for,
    // and masked again at the next opening. Asked for, their line opens under the key.
    void keyBytesAreShownOnlyWhenAskedFor()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        TDevice_EnOcean device;
        device.Id = QStringLiteral("1");
        device.Secure_Type = 2;
        device.RollCode = QStringLiteral("1");
        device.KeyBytesStored =
            KeyBytes{0x86, 0x9F, 0xAB, 0x7D, 0x29, 0x6C, 0x9E, 0x48, 0xCE, 0x1B, 0xF3, 0x4D, 0x06, 0x37, 0x35, 0x8A};
        d.Mode = EditMode::Modify;
        d.loadDevice(device);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QToolButton* toggle = dui.Btn_DevEnOcean_Secure_KeyShow;
        QLabel* bytes = dui.L_DevEnOcean_Secure_KeyBytes;
        QVERIFY(!toggle->isHidden());
        QVERIFY(toggle->x() > dui.L_DevEnOcean_Secure_Key->geometry().right());
        QVERIFY(toggle->geometry().right() < dui.L_DevEnOcean_Secure_KeyCount->x());
        QVERIFY(bytes->isHidden());
        QCOMPARE(bytes->text(), QString());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show the key's bytes"));
        QCOMPARE(d.height(), 409);
        QCOMPARE(dui.CB_DevEnOcean_Secure_PTM->y(), 336);

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!bytes->isHidden());
        QCOMPARE(bytes->text(), QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Hide the key's bytes"));
        QCOMPARE(d.height(), 429);
        QCOMPARE(dui.CB_DevEnOcean_Secure_PTM->y(), 356);
        QCOMPARE(dui.L_DevEnOcean_Secure_RollCode->y(), 199);
        QVERIFY(bytes->geometry().top() > dui.E_DevEnOcean_Secure_Key->geometry().bottom());
        QVERIFY(bytes->geometry().bottom() < dui.E_DevEnOcean_Secure_RollCode->geometry().top());
        QVERIFY(d.rect().contains(bytes->geometry()));
        QVERIFY(bytes->fontMetrics().horizontalAdvance(bytes->text()) <= bytes->width());

        // What the box holds now, a typed key included: its characters and the zero bytes after them.
        dui.E_DevEnOcean_Secure_Key->setText(QStringLiteral("secret"));
        QCOMPARE(bytes->text(), QStringLiteral("73 65 63 72 65 74 00 00 00 00 00 00 00 00 00 00"));
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QCOMPARE(d.height(), 236);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(0);
        QVERIFY(bytes->isHidden());
        QVERIFY(toggle->isHidden());
        QCOMPARE(d.height(), 185);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(bytes->isHidden());
        QCOMPARE(bytes->text(), QString());
        QCOMPARE(d.height(), 216);

        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!bytes->isHidden());
        d.hide();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!toggle->isChecked());
        QVERIFY(bytes->isHidden());
        QCOMPARE(bytes->text(), QString());
        QCOMPARE(d.height(), 216);
    }

    void securityWarnings_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rollCode");
        QTest::addColumn<QList<int>>("choices"); // RollCodeAlg, RollCodeTx, CMACAlg, DataEnc
        QTest::addColumn<QStringList>("warnings");
        const QString key16 = QStringLiteral("0123456789ABCDEFghij").left(16);
        const QString labelKey = QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A");
        const QString shortKey =
            QStringLiteral("Warning! The key has 6 of 16 characters; the rest goes as zero bytes.");
        const QString neither =
            QStringLiteral("Warning! The key is neither 16 characters nor 32 hexadecimal digits; the "
                           "gateway gets its first 16 characters.");
        const QString macNoRlc =
            QStringLiteral("Warning! A CMAC without a Rolling Code Algorithm does not stop a replayed telegram.");
        const QString untracked = QStringLiteral("Warning! The Rolling Code is neither transmitted nor checked by a "
                                                 "CMAC: the gateway cannot follow it.");
        const QString sentNoAlg =
            QStringLiteral("Warning! The Rolling Code is transmitted, but no Rolling Code Algorithm is chosen.");
        const QString encNoMac =
            QStringLiteral("Warning! Data encryption without a CMAC: nothing proves where a telegram comes from.");
        const QString notNumber = QStringLiteral("Warning! The Rolling Code is no whole number.");
        const QString wide16 = QStringLiteral("Warning! The Rolling Code does not fit 16 bits (0 to 65535).");
        QTest::newRow("unsecure") << 0 << "k"
                                  << "x" << QList<int>{0, 1, 1, 1} << QStringList();
        QTest::newRow("pre-shared, short key") << 1 << "secret"
                                               << "x" << QList<int>{0, 1, 1, 1} << QStringList{shortKey};
        QTest::newRow("pre-shared, label key") << 1 << labelKey << "" << QList<int>{0, 0, 0, 0} << QStringList();
        QTest::newRow("pre-shared, half a label key")
            << 1 << labelKey.left(23) << "" << QList<int>{0, 0, 0, 0} << QStringList{neither};
        QTest::newRow("manual, consistent") << 2 << key16 << "65535" << QList<int>{1, 1, 2, 1} << QStringList();
        QTest::newRow("manual, CMAC without rolling code")
            << 2 << key16 << "1" << QList<int>{0, 0, 1, 0} << QStringList{macNoRlc};
        QTest::newRow("manual, rolling code untracked")
            << 2 << key16 << "1" << QList<int>{2, 0, 0, 0} << QStringList{untracked};
        QTest::newRow("manual, rolling code sent without algorithm")
            << 2 << key16 << "1" << QList<int>{0, 1, 0, 0} << QStringList{sentNoAlg};
        QTest::newRow("manual, encryption without CMAC")
            << 2 << key16 << "1" << QList<int>{1, 1, 0, 2} << QStringList{encNoMac};
        QTest::newRow("manual, rolling code of letters")
            << 2 << key16 << "00FF" << QList<int>{1, 1, 1, 0} << QStringList{notNumber};
        QTest::newRow("manual, rolling code past 16 bits")
            << 2 << key16 << "0x10000" << QList<int>{1, 1, 1, 0} << QStringList{wide16};
        QTest::newRow("manual, several") << 2 << "secret"
                                         << "1" << QList<int>{0, 1, 1, 1} << QStringList{shortKey, sentNoAlg, macNoRlc};
    }

    // One line beside OK with the first warning and how many more, all of them in its tooltip; OK
    // still takes the settings, only the dialog's own checks refuse.
    void securityWarnings()
    {
        QFETCH(int, level);
        QFETCH(QString, key);
        QFETCH(QString, rollCode);
        QFETCH(QList<int>, choices);
        QFETCH(QStringList, warnings);
        DeviceDialog f;
        RecordingPrompter prompts;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        dui.E_DevEnOcean_ID->setText(QStringLiteral("1"));
        dui.CB_DevEnOcean_SecType->setCurrentIndex(level);
        dui.E_DevEnOcean_Secure_Key->setText(key);
        dui.E_DevEnOcean_Secure_RollCode->setText(rollCode);
        dui.CB_DevEnOcean_Secure_RollCodeAlg->setCurrentIndex(choices[0]);
        dui.CB_DevEnOcean_Secure_RollCodeTx->setCurrentIndex(choices[1]);
        dui.CB_DevEnOcean_Secure_CMACAlg->setCurrentIndex(choices[2]);
        dui.CB_DevEnOcean_Secure_DataEnc->setCurrentIndex(choices[3]);

        QLabel* line = dui.L_DevEnOcean_Secure_Warning;
        QCOMPARE(line->isHidden(), warnings.isEmpty());
        QCOMPARE(line->toolTip(), warnings.join(u'\n'));
        if (!warnings.isEmpty()) {
            // The first warning without its leading word, cut at a word when the room ends, and
            // how many more there are.
            const QString more = warnings.size() > 1 ? QStringLiteral(" (+%1)").arg(warnings.size() - 1) : QString();
            const QString first = warnings.first().mid(QStringLiteral("Warning! ").size());
            QString shown = line->text();
            QVERIFY2(shown.endsWith(more), qPrintable(shown));
            shown.chop(more.size());
            if (shown.endsWith(QChar(0x2026)))
                shown.chop(1);
            QVERIFY2(shown.size() >= 10 && first.startsWith(shown), qPrintable(shown));
            QVERIFY(line->fontMetrics()
                        .boundingRect(QRect(0, 0, line->width(), 1000), Qt::TextWordWrap, line->text())
                        .height() <= line->height());
            // Left of the buttons and inside the dialog, with the heights the design gives.
            const QRect onDialog(line->mapTo(&d, QPoint(0, 0)), line->size());
            QVERIFY(d.rect().contains(onDialog));
            QVERIFY(onDialog.right() < dui.Btn_OK->mapTo(&d, QPoint(0, 0)).x());
            QVERIFY(onDialog.right() < dui.Btn_Cancel->mapTo(&d, QPoint(0, 0)).x());
        }
        QCOMPARE(d.height(), level == 0 ? 185 : level == 1 ? 216 : 409);

        QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        const bool refused =
            level == 2 && warnings.contains(QStringLiteral("Warning! The Rolling Code is no whole number."));
        QCOMPARE(d.isVisible(), refused);
        QCOMPARE(prompts.entries().size(), size_t(refused ? 1 : 0));
    }

    void deviceValuesTravelBothWays()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        const DeviceControls dui{d};
        TDevice_EnOcean secured;
        secured.Id = QStringLiteral("0x10");
        secured.Secure_Type = 2;
        secured.Key = QStringLiteral("KEY");
        secured.RollCode = QStringLiteral("00FF");
        secured.RollCodeAlg = 2;
        secured.RollCodeTx = 1;
        secured.CMACAlg = 1;
        secured.DataCript = 2;
        secured.PTM = 1;
        d.loadDevice(secured);
        TDevice_EnOcean copy;
        d.storeDevice(copy);
        QCOMPARE(copy.Id, secured.Id);
        QCOMPARE(
            (std::array{copy.Secure_Type, copy.RollCodeAlg, copy.RollCodeTx, copy.CMACAlg, copy.DataCript, copy.PTM}),
            (std::array{2, 2, 1, 1, 2, 1}));
        QCOMPARE(copy.Key, secured.Key);
        QCOMPARE(copy.RollCode, secured.RollCode);

        // Adding after that: ID empty and unsecure, the secured inputs still hold the last device's.
        d.prepareAdd();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(dui.E_DevEnOcean_ID->text(), QString());
        QCOMPARE(d.height(), 185);
        dui.CB_DevEnOcean_SecType->setCurrentIndex(2);
        QCOMPARE(dui.E_DevEnOcean_Secure_Key->text(), QStringLiteral("KEY"));
        QCOMPARE(dui.E_DevEnOcean_Secure_RollCode->text(), QStringLiteral("00FF"));
        QCOMPARE(dui.CB_DevEnOcean_Secure_DataEnc->currentIndex(), 2);
        // Hidden inputs are stored all the same.
        dui.CB_DevEnOcean_SecType->setCurrentIndex(0);
        TDevice_EnOcean added;
        d.storeDevice(added);
        QCOMPARE(added.Secure_Type, 0);
        QCOMPARE(added.Key, QStringLiteral("KEY"));
        QCOMPARE(added.PTM, 1);
        d.hide();

        // A level outside the list: no level chosen, rows as last shown, and the stored value kept.
        dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
        TDevice_EnOcean odd;
        odd.Id = QStringLiteral("77");
        odd.Secure_Type = 7;
        odd.RollCodeAlg = -1;
        d.Mode = EditMode::Modify;
        d.loadDevice(odd);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Modify EnOcean Device"));
        QCOMPARE(dui.CB_DevEnOcean_SecType->currentIndex(), -1);
        QCOMPARE(dui.CB_DevEnOcean_Secure_RollCodeAlg->currentIndex(), -1);
        QCOMPARE(d.height(), 216);
        d.storeDevice(odd);
        QCOMPARE(odd.Secure_Type, 7);
        QCOMPARE(odd.RollCodeAlg, -1);
    }

    void variableDialogLaysOutItsInputs()
    {
        VariableDialog f;
        TFEnOcean_Variable& d = *f.dialog;
        const VariableControls dui{d};
        QCOMPARE(d.size(), QSize(460, 390));
        QCOMPARE(dui.P_Title->height(), 69);
        QCOMPARE(dui.P_Button->height(), 40);
        QCOMPARE(dui.CB_EEP_Rorg->geometry().topLeft(), QPoint(134, 99));
        QCOMPARE(dui.CB_EEP_Rorg->width(), 307);
        QCOMPARE(dui.CB_Var_BitStart->y(), 319);
        QCOMPARE(dui.E_Var_Position->geometry(), QRect(134, 291, 307, 21));
        QCOMPARE(dui.L_EEP->pos(), QPoint(16, 70));
        QCOMPARE(dui.L_Variable->pos(), QPoint(16, 206));
        QCOMPARE(items(dui.CB_EEP_Rorg),
                 QStringList({"0xF6 : RPS Telegram", "0xA5 : 4BS Telegram", "0xD2 : VLD Telegram"}));
        QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), -1);
        QCOMPARE(items(dui.CB_Var_BitStart), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(dui.E_Var_Position->text(), QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Variable"));
        QCOMPARE(dui.L_EEP_RORG->text(), QStringLiteral("Rorg"));
        QCOMPARE(dui.CB_EEP_Rorg->toolTip(), QStringLiteral("Select the Radio ORG"));
        QCOMPARE(dui.L_Var_BitStart->text(), QStringLiteral("Bit Start"));
        QCOMPARE(dui.CB_Var_Case->toolTip(), QStringLiteral(" "));
        QCOMPARE(dui.Btn_Cancel->toolTip(), QStringLiteral("Exit without save the EnOcean Variable"));
    }

    // Enter in any input of the variable dialog confirms like OK, through the same check.
    void enterConfirmsTheVariableDialog()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        QVERIFY(dui.Btn_OK->isDefault());
        clickDevice(w, 0);
        const std::size_t entries = f.devices()[0]->UnidirectionalList.size();
        auto ran = whenModal(&d, [&] {
            // Incomplete: refused once, the dialog stays.
            dui.CB_EEP_Rorg->setCurrentIndex(1);
            QTest::keyClick(dui.CB_EEP_Rorg, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(prompts.texts().size(), 1);
            dui.CB_EEP_Func->setCurrentIndex(1);
            dui.CB_EEP_Type->setCurrentIndex(0);
            dui.CB_Var_Case->setCurrentIndex(0);
            dui.CB_Var_Variable->setCurrentIndex(0);
            dui.E_Var_Position->setFocus();
            QTest::keyClicks(dui.E_Var_Position, QStringLiteral("7"));
            QTest::keyClick(dui.E_Var_Position, Qt::Key_Return);
            QVERIFY(!d.isVisible());
        });
        QTest::mouseClick(AccessControls{w}.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(prompts.texts().size(), 1);
        QCOMPARE(f.devices()[0]->UnidirectionalList.size(), entries + 1);
        const TVarEnOcean& added = *f.devices()[0]->UnidirectionalList.back()->VariableList.front();
        QCOMPARE(added.Data, QStringLiteral("HUM"));
        QCOMPARE(added.Position, 7);
    }

    // The Alliance's catalog lists D2-01-12 without messages and refers to D2-01-00 for them: the
    // dialog says so under the TYPE and its link chooses the TYPE that carries them.
    void variableDialogOffersTheTypeCarryingTheMessages()
    {
        const QString published = QStringLiteral(TESSEL_SHARED_EEP "/eep-viewer-2020.xml");
        if (!QFileInfo::exists(published))
            QSKIP("the public catalogs are not beside the clone");
        AppValues values;
        values.catalog = std::make_unique<TCatalog_EnOcean>();
        QVERIFY(values.catalog->Read_Cat_EnOcean_XML(published));
        TEnOcean_Model model;
        TFEnOcean_Variable d(values, model, nullptr);
        const VariableControls dui{d};
        auto* hint = d.findChild<QLabel*>(QStringLiteral("L_TypeHint"));
        QVERIFY(hint);
        dui.CB_EEP_Rorg->setCurrentIndex(values.catalog->Get_RorgNum_Index(0xD2));
        dui.CB_EEP_Func->setCurrentIndex(values.catalog->Get_FuncNum_Index(0xD2, 0x01));
        QVERIFY(hint->isHidden());
        dui.CB_EEP_Type->setCurrentIndex(values.catalog->Get_TypeNum_Index(0xD2, 0x01, 0x12));
        QCOMPARE(dui.CB_Var_Case->count(), 0);
        QVERIFY(!hint->isHidden());
        QVERIFY(hint->text().startsWith(
            QStringLiteral("No messages in the catalog for D2-01-12; D2-01-00 carries those of its FUNC.")));
        QVERIFY(hint->text().contains(QStringLiteral(">Use D2-01-00</a>")));
        // It sits in the gap above the variable group, inside the dialog.
        QVERIFY(hint->geometry().bottom() < d.findChild<QLabel*>(QStringLiteral("L_Variable"))->geometry().top());
        QVERIFY(hint->geometry().top() > dui.CB_EEP_Type->geometry().bottom());

        Q_EMIT hint->linkActivated(QStringLiteral("type"));
        QCOMPARE(dui.CB_EEP_Type->currentIndex(), values.catalog->Get_TypeNum_Index(0xD2, 0x01, 0x00));
        QCOMPARE(dui.CB_Var_Case->count(), 16);
        QVERIFY(hint->isHidden());
        // The engineer may still choose another TYPE; one without messages and no carrier just says so.
        dui.CB_EEP_Type->setCurrentIndex(values.catalog->Get_TypeNum_Index(0xD2, 0x01, 0x12));
        QVERIFY(!hint->isHidden());
    }

    // Beside OK the dialog says where the place meets the plant's other variables (the map's own
    // check) and when the Position is no number; the plant has TMP at Position 10, Rocker and
    // Energy bow in Position 1, HUM at 20, and bits used up to Position 31 Bit Start 1.
    void variableDialogSaysWhereThePlaceClashes_data()
    {
        QTest::addColumn<bool>("modifyTmp"); // else a HUM added to the first device
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("bitStart");
        QTest::addColumn<QStringList>("says"); // each sentence's start and the variable it names
        QTest::newRow("nothing typed") << false << "" << 0 << QStringList();
        QTest::newRow("a free byte") << false << "21" << 0 << QStringList();
        QTest::newRow("same place as HUM")
            << false << "20" << 0 << QStringList{"Starts at the same place as|\"HUM\" (Position 20, Bit Start 0)"};
        QTest::newRow("half a byte into TMP")
            << false << "9" << 4 << QStringList{"Shares bits with|\"TMP\" (Position 10, Bit Start 0)"};
        QTest::newRow("two at once") << false << "1" << 0
                                     << QStringList{"Shares bits with|\"Energy bow\" (Position 1, Bit Start 3)",
                                                    "Starts at the same place as|\"Rocker\" (Position 1, Bit Start 0)"};
        QTest::newRow("no whole number") << false << "1.5" << 0
                                         << QStringList{"The Position is no whole number: 0 is stored.|"};
        QTest::newRow("a variable is not in its own way") << true << "10" << 0 << QStringList();
        QTest::newRow("modified onto two others")
            << true << "1" << 2
            << QStringList{"Shares bits with|\"Energy bow\" (Position 1, Bit Start 3)",
                           "Shares bits with|\"Rocker\" (Position 1, Bit Start 0)"};
    }

    void variableDialogSaysWhereThePlaceClashes()
    {
        QFETCH(bool, modifyTmp);
        QFETCH(QString, position);
        QFETCH(int, bitStart);
        QFETCH(QStringList, says);
        AccessFixture f(fixture("plant.xml"));
        QVERIFY(f.open());
        const AccessControls ui{f.w()};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(f.w(), 0);
        auto ran = whenModal(&d, [&] {
            if (!modifyTmp) {
                dui.CB_EEP_Rorg->setCurrentIndex(1);
                dui.CB_EEP_Func->setCurrentIndex(1);
                dui.CB_EEP_Type->setCurrentIndex(0);
                // One case: chosen at once.
                QCOMPARE(dui.CB_Var_Case->currentIndex(), 0);
                dui.CB_Var_Variable->setCurrentIndex(0);
                QCOMPARE(dui.CB_Var_Variable->currentText(), QStringLiteral("HUM : 8, 8"));
            }
            QVERIFY(!dui.L_Var_PlaceNote->isVisible());
            dui.E_Var_Position->clear();
            QTest::keyClicks(dui.E_Var_Position, position);
            dui.CB_Var_BitStart->setCurrentIndex(bitStart);
            QCOMPARE(dui.L_Var_PlaceNote->isVisible(), !says.isEmpty());
            const QStringList lines = dui.L_Var_PlaceNote->toolTip().split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), says.size());
            for (qsizetype i = 0; i < says.size(); ++i) {
                QVERIFY2(lines[i].startsWith(says[i].section(u'|', 0, 0)), qPrintable(lines[i]));
                QVERIFY2(lines[i].contains(says[i].section(u'|', 1)), qPrintable(lines[i]));
            }
            if (says.size() > 1)
                QVERIFY(dui.L_Var_PlaceNote->text().endsWith(QStringLiteral(" (+%1)").arg(says.size() - 1)));
            // Only a sentence: OK still stores the variable as the engineer placed it.
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        if (modifyTmp) {
            clickTree(f.w(), treeNode(f.w(), 0, 0));
            QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        } else {
            QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        }
        QVERIFY(*ran);
        QVERIFY(!d.isVisible());
    }

    // The button in the Position box's end proposes the first Position past every used bit.
    void nextFreePositionIsProposed_data()
    {
        QTest::addColumn<int>("bitStart");
        QTest::addColumn<QString>("proposed");
        // X, 8 bits at Position 30 Bit Start 1, ends the plant's bits at Position 31 Bit Start 1.
        QTest::newRow("Bit Start 0") << 0 << "32";
        QTest::newRow("Bit Start 1") << 1 << "31";
        QTest::newRow("Bit Start 7") << 7 << "31";
    }

    void nextFreePositionIsProposed()
    {
        QFETCH(int, bitStart);
        QFETCH(QString, proposed);
        AccessFixture f(fixture("plant.xml"));
        QVERIFY(f.open());
        const AccessControls ui{f.w()};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(f.w(), 0);
        auto ran = whenModal(&d, [&] {
            dui.CB_EEP_Rorg->setCurrentIndex(1);
            dui.CB_EEP_Func->setCurrentIndex(1);
            dui.CB_EEP_Type->setCurrentIndex(0);
            dui.CB_Var_Variable->setCurrentIndex(0);
            dui.CB_Var_BitStart->setCurrentIndex(bitStart);
            auto* next = dui.E_Var_Position->findChild<QToolButton*>();
            QVERIFY(next);
            QCOMPARE(next->toolTip(), QStringLiteral("Next free Position"));
            // Within the box: the design's geometry stays.
            QCOMPARE(dui.E_Var_Position->geometry(), QRect(134, 291, 307, 21));
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(dui.E_Var_Position->text(), proposed);
            QVERIFY(!dui.L_Var_PlaceNote->isVisible());
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
    }

    void choosingALevelRefillsTheLevelsBelow()
    {
        VariableDialog f;
        TFEnOcean_Variable& d = *f.dialog;
        const VariableControls dui{d};
        dui.CB_EEP_Rorg->setCurrentIndex(1);
        QCOMPARE(items(dui.CB_EEP_Func),
                 QStringList({"0x02 : Temperature Sensors", "0x04 : Temperature and Humidity Sensor",
                              "0x07 : Occupancy Sensor"}));
        QCOMPARE(dui.CB_EEP_Func->currentIndex(), -1);
        dui.CB_EEP_Func->setCurrentIndex(1);
        QCOMPARE(items(dui.CB_EEP_Type), QStringList{QStringLiteral("0x01 : Range 0C to +40C and 0% to 100%")});
        QCOMPARE(dui.CB_EEP_Type->currentIndex(), -1);
        dui.CB_EEP_Type->setCurrentIndex(0);
        QCOMPARE(items(dui.CB_Var_Case), QStringList{QStringLiteral("1 -> Values")});
        dui.CB_Var_Case->setCurrentIndex(0);
        QCOMPARE(items(dui.CB_Var_Variable), QStringList({"HUM : 8, 8", "TMP : 16, 8"}));
        QCOMPARE(dui.CB_Var_Variable->currentIndex(), -1);
        dui.CB_Var_Variable->setCurrentIndex(1);
        dui.E_Var_Position->setText(QStringLiteral("5"));
        dui.CB_Var_BitStart->setCurrentIndex(4);

        // Another field keeps the position and start bit.
        dui.CB_Var_Variable->setCurrentIndex(0);
        QCOMPARE(dui.E_Var_Position->text(), QStringLiteral("5"));
        QCOMPARE(dui.CB_Var_BitStart->currentIndex(), 4);

        // Another RORG empties everything below it.
        dui.CB_EEP_Rorg->setCurrentIndex(0);
        QCOMPARE(items(dui.CB_EEP_Func), QStringList{QStringLiteral("0x02 : Rocker Switch, 2 Rocker")});
        QCOMPARE(dui.CB_EEP_Func->currentIndex(), -1);
        for (QComboBox* box : {dui.CB_EEP_Type, dui.CB_Var_Case, dui.CB_Var_Variable})
            QCOMPARE(box->count(), 0);
        QCOMPARE(dui.E_Var_Position->text(), QString());
        QCOMPARE(dui.CB_Var_BitStart->currentText(), QStringLiteral("0"));

        // Each level down does the same for its own dependants.
        dui.CB_EEP_Func->setCurrentIndex(0);
        dui.CB_EEP_Type->setCurrentIndex(0);
        dui.CB_Var_Case->setCurrentIndex(1);
        QCOMPARE(items(dui.CB_Var_Variable), QStringList{QStringLiteral("Energy bow : 3, 1")});
        dui.E_Var_Position->setText(QStringLiteral("9"));
        dui.CB_Var_BitStart->setCurrentIndex(2);
        dui.CB_Var_Case->setCurrentIndex(0);
        QCOMPARE(items(dui.CB_Var_Variable), QStringList({"Energy bow : 3, 1", "Rocker : 0, 3"}));
        QCOMPARE(dui.E_Var_Position->text(), QString());
        QCOMPARE(dui.CB_Var_BitStart->currentIndex(), 0);
    }
};

QTEST_MAIN(EnOceanDialogsTest)
#include "EnOceanDialogs_test.moc"
