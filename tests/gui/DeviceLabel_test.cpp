#include "EnOceanTestSupport.h"

#include "enocean/DeviceKey.h"
#include "enocean/TDevice_EnOcean.h"
#include "gui/widgets/Prompt.h"
#include "picture/LabelPicture.h"

#include <QClipboard>
#include <QMimeData>

using namespace enocean_test;

namespace {

// The code printed on a pushbutton module's label, as its data sheet gives it.
const QString PushbuttonLabel =
    QStringLiteral("30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215+2PDA03+S01432902018866");
const QString LabelKey = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString PushbuttonFields =
    QStringLiteral("Label: Order code S3271-A215, Revision DA03, Serial number 01432902018866");

QString picture(const char* name)
{
    return QStringLiteral(TESSEL_FIXTURES "/label/") + QString::fromLatin1(name);
}

struct LabelDialog
{
    AppValues values;
    TFEnOcean_Device dialog{values, nullptr};
    DeviceControls ui{dialog};

    bool open()
    {
        dialog.prepareAdd();
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog);
    }

    QToolButton* readLabel() const
    {
        return dialog.findChild<QToolButton*>(QStringLiteral("Btn_DevEnOcean_ReadLabel"));
    }

    // What the dialog shows of the label: ID, level, whether the key box shows dots, its key.
    void expectPushbutton(int level = 1) const
    {
        QCOMPARE(ui.E_DevEnOcean_ID->text(), QStringLiteral("0x01700100"));
        QCOMPARE(ui.CB_DevEnOcean_SecType->currentIndex(), level);
        QVERIFY(!ui.E_DevEnOcean_Secure_Key->isHidden());
        QCOMPARE(ui.E_DevEnOcean_Secure_Key->echoMode(), QLineEdit::Password);
        QCOMPARE(ui.E_DevEnOcean_Secure_Key->text(), LabelKey);
        QVERIFY(ui.L_DevEnOcean_Secure_KeyBytes->isHidden());
        QCOMPARE(ui.L_DevEnOcean_IdReading->toolTip(),
                 QStringLiteral("Read as 0x01700100 = decimal 24117504\n") + PushbuttonFields);
    }
};

} // namespace

class DeviceLabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A scanner types the code and an Enter: the dialog fills in, and stays open for a look.
    void scannerTypesTheCodeIntoTheIdBox()
    {
        LabelDialog f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QTest::keyClicks(f.ui.E_DevEnOcean_ID, PushbuttonLabel);
        QCOMPARE(f.ui.L_DevEnOcean_IdReading->toolTip(),
                 QStringLiteral("A label's code: Enter fills in its ID and key."));
        QCOMPARE(f.ui.CB_DevEnOcean_SecType->currentIndex(), 0);
        QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_Return);
        QVERIFY(f.dialog.isVisible());
        QVERIFY(prompts.entries().empty());
        f.expectPushbutton();

        // The key is shown only when asked for, as the key's bytes are.
        QTest::mouseClick(f.ui.Btn_DevEnOcean_Secure_KeyShow, Qt::LeftButton);
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->echoMode(), QLineEdit::Normal);
        QCOMPARE(f.ui.L_DevEnOcean_Secure_KeyBytes->text(),
                 QStringLiteral("01 23 45 67 89 AB CD EF 01 23 45 67 89 AB CD EF"));
        QTest::mouseClick(f.ui.Btn_DevEnOcean_Secure_KeyShow, Qt::LeftButton);
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->echoMode(), QLineEdit::Password);

        QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_Return);
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        TDevice_EnOcean device;
        f.dialog.storeDevice(device);
        QCOMPARE(device.Id, QStringLiteral("0x01700100"));
        QCOMPARE(device.Secure_Type, 1);
        QVERIFY(device.KeyBytesStored.has_value());
        QCOMPARE(keyHex(*device.KeyBytesStored, QChar()), LabelKey);

        // The next Add starts plain: the box shows keys typed by hand, and no label's fields.
        QVERIFY(f.open());
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(f.ui.E_DevEnOcean_ID, QStringLiteral("0x01700100"));
        QCOMPARE(f.ui.L_DevEnOcean_IdReading->toolTip(), QStringLiteral("Read as 0x01700100 = decimal 24117504"));
    }

    void pasteFillsInAtOnceAndKeepsTheManualSetting()
    {
        LabelDialog f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        f.ui.CB_DevEnOcean_SecType->setCurrentIndex(2);
        QGuiApplication::clipboard()->setText(PushbuttonLabel + QStringLiteral("\r\n"));
        f.ui.E_DevEnOcean_ID->setFocus();
        QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(prompts.entries().empty());
        f.expectPushbutton(2);

        // A label without a key leaves the security as the engineer set it, without the key of the
        // label before, which is another device's.
        f.ui.E_DevEnOcean_ID->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("30S000001910EB8+1P000C00000002+10Z00+11ZFFFFFFFE"));
        QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.ui.E_DevEnOcean_ID->text(), QStringLiteral("0x01910EB8"));
        QCOMPARE(f.ui.CB_DevEnOcean_SecType->currentIndex(), 2);
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->text(), QString());
        QVERIFY(f.ui.L_DevEnOcean_IdReading->toolTip().endsWith(
            QStringLiteral("Label: Product ID 000C00000002, 10Z 00, 11Z FFFFFFFE")));

        // Without the manual setting, the level the label's key set goes with it.
        f.ui.CB_DevEnOcean_SecType->setCurrentIndex(0);
        for (const QString& code : {PushbuttonLabel, QStringLiteral("30S000001910EB8+1P000C00000002")}) {
            f.ui.E_DevEnOcean_ID->selectAll();
            QGuiApplication::clipboard()->setText(code);
            QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.ui.E_DevEnOcean_ID->text(), QStringLiteral("0x01910EB8"));
        QCOMPARE(f.ui.CB_DevEnOcean_SecType->currentIndex(), 0);
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->text(), QString());
    }

    // A code that names no EnOcean device says why and fills nothing in.
    void aCodeOfNoDeviceChangesNothing()
    {
        LabelDialog f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QTest::keyClicks(f.ui.E_DevEnOcean_ID,
                         QStringLiteral("30SE2150017B3C9+Z0123456789ABCDEF0123456789ABCDEF+30PS3221-A215"));
        QCOMPARE(f.ui.L_DevEnOcean_IdReading->palette().color(QPalette::WindowText), QColor(192, 64, 0));
        QTest::keyClick(f.ui.E_DevEnOcean_ID, Qt::Key_Return);
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("The label's ID E2150017B3C9 has 48 bits: it is the "
                                            "address of a Bluetooth device, not an EnOcean radio ID.")});
        QCOMPARE(f.ui.CB_DevEnOcean_SecType->currentIndex(), 0);
        QCOMPARE(f.ui.E_DevEnOcean_Secure_Key->echoMode(), QLineEdit::Normal);
        QVERIFY(f.ui.E_DevEnOcean_ID->text().startsWith(QStringLiteral("30SE215")));
    }

    void pictureFromAFileOrDropped()
    {
        if (!codeTextsInImage(QImage()))
            QSKIP("this build reads no pictures of labels");
        LabelDialog f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QToolButton* button = f.readLabel();
        QVERIFY(button != nullptr);
        QVERIFY(button->geometry().right() < f.ui.E_DevEnOcean_ID->x());
        QVERIFY(button->geometry().left() > f.ui.L_DevEnOcean_ID->geometry().right());
        QString asked;
        QString chosen = picture("two-labels.png");
        f.dialog.setPictureChooser([&](QWidget*, const QString& title, const QString& filter) {
            asked = title + u'|' + filter;
            return chosen;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("Picture of the label|Picture of the label (*.png *.jpg *.jpeg)"));
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY(prompts.texts().first().contains(QStringLiteral("holds 2 codes")));
        QCOMPARE(f.ui.E_DevEnOcean_ID->text(), QString());

        chosen = picture("pushbutton-turned.jpg");
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(prompts.texts().size(), 1);
        f.expectPushbutton();

        // Dropped on the ID box, where a text would be inserted: the picture's label, not its path.
        QVERIFY(f.open());
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(picture("pushbutton.png"))});
        mime.setText(picture("pushbutton.png"));
        const QPoint at = f.ui.E_DevEnOcean_ID->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.ui.E_DevEnOcean_ID, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.ui.E_DevEnOcean_ID, &drop);
        QCOMPARE(prompts.texts().size(), 1);
        f.expectPushbutton();
    }

    // Through the access window: Add, scan, look, OK, and the device is in the list with its key.
    void addsTheScannedDevice()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        const qsizetype before = f.devices().size();
        TFEnOcean_Device& d = *f.deviceDialog;
        const DeviceControls dui{d};
        auto ran = whenModal(&d, [&] {
            QTest::keyClicks(dui.E_DevEnOcean_ID, PushbuttonLabel);
            QTest::keyClick(dui.E_DevEnOcean_ID, Qt::Key_Return);
            QVERIFY(d.isVisible());
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(AccessControls{f.w()}.Btn_Add_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QVERIFY(prompts.entries().empty());
        QCOMPARE(f.devices().size(), before + 1);
        const TDevice_EnOcean& added = *f.devices().back();
        QCOMPARE(added.Id, QStringLiteral("0x01700100"));
        QCOMPARE(added.Secure_Type, 1);
        QCOMPARE(keyHex(deviceKey(added), QChar()), LabelKey);
    }
};

QTEST_MAIN(DeviceLabelTest)
#include "DeviceLabel_test.moc"
