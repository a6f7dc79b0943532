#include "EnOceanTestSupport.h"

#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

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
        QList<bool> shown;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dialog.E_DevEnOcean_Secure_Key, dialog.E_DevEnOcean_Secure_RollCode,
                 dialog.CB_DevEnOcean_Secure_RollCodeAlg, dialog.CB_DevEnOcean_Secure_RollCodeTx,
                 dialog.CB_DevEnOcean_Secure_CMACAlg, dialog.CB_DevEnOcean_Secure_DataEnc,
                 dialog.CB_DevEnOcean_Secure_PTM})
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
        QCOMPARE(d.width(), 380);
        QCOMPARE(d.height(), 185);
        QCOMPARE(d.P_Title->height(), 69);
        QCOMPARE(d.E_DevEnOcean_ID->geometry(), QRect(160, 72, 201, 21));
        QCOMPARE(d.CB_DevEnOcean_SecType->geometry(), QRect(160, 112, 201, 22));
        QCOMPARE(d.E_DevEnOcean_Secure_Key->geometry(), QRect(160, 144, 201, 21));
        QCOMPARE(d.CB_DevEnOcean_Secure_PTM->geometry(), QRect(160, 336, 201, 22));
        QCOMPARE(d.L_DevEnOcean_ID->x(), 16);
        QCOMPARE(d.E_DevEnOcean_Secure_Key->maxLength(), 16);
        QCOMPARE(d.E_DevEnOcean_Secure_RollCode->maxLength(), 16);
        QCOMPARE(items(d.CB_DevEnOcean_SecType),
                 QStringList({"Unsecure", "Secure Pre Shared Key", "Secure with Manual Setting"}));
        QCOMPARE(items(d.CB_DevEnOcean_Secure_RollCodeAlg), QStringList({"No RLC algorithm", "16-bit", "24-bit"}));
        QCOMPARE(items(d.CB_DevEnOcean_Secure_RollCodeTx), QStringList({"No", "Yes"}));
        QCOMPARE(items(d.CB_DevEnOcean_Secure_CMACAlg),
                 QStringList({"No MAC", "AES128 - 3 bytes", "AES128 - 4 bytes"}));
        QCOMPARE(items(d.CB_DevEnOcean_Secure_DataEnc),
                 QStringList({"No data encryption", "VAES - AES128", "AES - CBC - AES128"}));
        QCOMPARE(items(d.CB_DevEnOcean_Secure_PTM), QStringList({"No PTM", "PTM"}));
        for (QComboBox* box : d.findChildren<QComboBox*>()) {
            QVERIFY(!box->isEditable());
            QCOMPARE(box->currentIndex(), 0);
        }
        QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Device"));
        QCOMPARE(d.L_DevEnOcean_ID->text(), QStringLiteral("Device ID"));
        QCOMPARE(d.E_DevEnOcean_ID->toolTip(), QStringLiteral("Insert the ID of EnOcean Device"));
        QCOMPARE(d.L_DevEnOcean_Secure_DataEnc->text(), QStringLiteral("Data Encripted"));
        QCOMPARE(d.CB_DevEnOcean_Secure_PTM->toolTip(), QStringLiteral("Select the PTM"));
        QCOMPARE(d.Btn_OK->toolTip(), QStringLiteral("Confirm and save the EnOcean Device"));
        QCOMPARE(d.Btn_Cancel->toolTip(), QStringLiteral("Exit without save the EnOcean Device"));
    }

    void securityTypeChoosesRowsAndHeight()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClicks(d.E_DevEnOcean_Secure_Key, QStringLiteral("secret"));

        const QList<bool> none(7, false);
        const QList<bool> keyOnly{true, false, false, false, false, false, false};
        const QList<bool> all(7, true);
        d.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QCOMPARE(d.height(), 216);
        QCOMPARE(f.secureRowsShown(), keyOnly);
        QVERIFY(!d.L_DevEnOcean_Secure_Key->isHidden());
        QVERIFY(d.L_DevEnOcean_Secure_RollCode->isHidden());
        QCOMPARE(d.P_Button->geometry().bottom() + 1, 216);
        d.CB_DevEnOcean_SecType->setCurrentIndex(2);
        QCOMPARE(d.height(), 409);
        QCOMPARE(f.secureRowsShown(), all);
        d.CB_DevEnOcean_SecType->setCurrentIndex(0);
        QCOMPARE(d.height(), 185);
        QCOMPARE(f.secureRowsShown(), none);
        QCOMPARE(d.E_DevEnOcean_Secure_Key->text(), QStringLiteral("secret"));
        d.CB_DevEnOcean_SecType->setCurrentIndex(1);
        QCOMPARE(d.E_DevEnOcean_Secure_Key->text(), QStringLiteral("secret"));
        // No level chosen: rows and height stay as they were.
        d.CB_DevEnOcean_SecType->setCurrentIndex(-1);
        QCOMPARE(d.height(), 216);
        QCOMPARE(f.secureRowsShown(), keyOnly);
    }

    void deviceIdCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("upper bound itself") << "4294967296" << true;
        QTest::newRow("one above") << "4294967297" << false;
        QTest::newRow("minus one") << "-1" << false;
        QTest::newRow("hexadecimal") << "0x0180A5F2" << true;
        QTest::newRow("hexadecimal bound") << "0x100000000" << true;
        QTest::newRow("hexadecimal above") << "0x100000001" << false;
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
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.E_DevEnOcean_ID->setText(id);
        QTest::mouseClick(d.Btn_OK, Qt::LeftButton);
        QCOMPARE(d.isVisible(), !accepted);
        QCOMPARE(d.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(prompts.texts(),
                 accepted ? QStringList()
                          : QStringList{QStringLiteral("Error!! Device ID must be between 0 and 4294967296")});
        QCOMPARE(d.E_DevEnOcean_ID->text(), id);
    }

    void deviceValuesTravelBothWays()
    {
        DeviceDialog f;
        TFEnOcean_Device& d = f.dialog;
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
        QCOMPARE(d.E_DevEnOcean_ID->text(), QString());
        QCOMPARE(d.height(), 185);
        d.CB_DevEnOcean_SecType->setCurrentIndex(2);
        QCOMPARE(d.E_DevEnOcean_Secure_Key->text(), QStringLiteral("KEY"));
        QCOMPARE(d.E_DevEnOcean_Secure_RollCode->text(), QStringLiteral("00FF"));
        QCOMPARE(d.CB_DevEnOcean_Secure_DataEnc->currentIndex(), 2);
        // Hidden inputs are stored all the same.
        d.CB_DevEnOcean_SecType->setCurrentIndex(0);
        TDevice_EnOcean added;
        d.storeDevice(added);
        QCOMPARE(added.Secure_Type, 0);
        QCOMPARE(added.Key, QStringLiteral("KEY"));
        QCOMPARE(added.PTM, 1);
        d.hide();

        // A level outside the list: no level chosen, rows as last shown, and the stored value kept.
        d.CB_DevEnOcean_SecType->setCurrentIndex(1);
        TDevice_EnOcean odd;
        odd.Id = QStringLiteral("77");
        odd.Secure_Type = 7;
        odd.RollCodeAlg = -1;
        d.Mode = 1;
        d.loadDevice(odd);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Modify EnOcean Device"));
        QCOMPARE(d.CB_DevEnOcean_SecType->currentIndex(), -1);
        QCOMPARE(d.CB_DevEnOcean_Secure_RollCodeAlg->currentIndex(), -1);
        QCOMPARE(d.height(), 216);
        d.storeDevice(odd);
        QCOMPARE(odd.Secure_Type, 7);
        QCOMPARE(odd.RollCodeAlg, -1);
    }

    void variableDialogLaysOutItsInputs()
    {
        VariableDialog f;
        TFEnOcean_Variable& d = *f.dialog;
        QCOMPARE(d.size(), QSize(460, 390));
        QCOMPARE(d.P_Title->height(), 69);
        QCOMPARE(d.P_Button->height(), 40);
        QCOMPARE(d.CB_EEP_Rorg->geometry().topLeft(), QPoint(134, 99));
        QCOMPARE(d.CB_EEP_Rorg->width(), 307);
        QCOMPARE(d.CB_Var_BitStart->y(), 319);
        QCOMPARE(d.E_Var_Position->geometry(), QRect(134, 291, 307, 21));
        QCOMPARE(d.L_EEP->pos(), QPoint(16, 70));
        QCOMPARE(d.L_Variable->pos(), QPoint(16, 206));
        QCOMPARE(items(d.CB_EEP_Rorg),
                 QStringList({"0xF6 : RPS Telegram", "0xA5 : 4BS Telegram", "0xD2 : VLD Telegram"}));
        QCOMPARE(d.CB_EEP_Rorg->currentIndex(), -1);
        QCOMPARE(items(d.CB_Var_BitStart), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(d.E_Var_Position->text(), QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Variable"));
        QCOMPARE(d.L_EEP_RORG->text(), QStringLiteral("Rorg"));
        QCOMPARE(d.CB_EEP_Rorg->toolTip(), QStringLiteral("Select the Radio ORG"));
        QCOMPARE(d.L_Var_BitStart->text(), QStringLiteral("Bit Start"));
        QCOMPARE(d.CB_Var_Case->toolTip(), QStringLiteral(" "));
        QCOMPARE(d.Btn_Cancel->toolTip(), QStringLiteral("Exit without save the EnOcean Variable"));
    }

    void choosingALevelRefillsTheLevelsBelow()
    {
        VariableDialog f;
        TFEnOcean_Variable& d = *f.dialog;
        d.CB_EEP_Rorg->setCurrentIndex(1);
        QCOMPARE(items(d.CB_EEP_Func),
                 QStringList({"0x02 : Temperature Sensors", "0x04 : Temperature and Humidity Sensor",
                              "0x07 : Occupancy Sensor"}));
        QCOMPARE(d.CB_EEP_Func->currentIndex(), -1);
        d.CB_EEP_Func->setCurrentIndex(1);
        QCOMPARE(items(d.CB_EEP_Type), QStringList{QStringLiteral("0x01 : Range 0C to +40C and 0% to 100%")});
        QCOMPARE(d.CB_EEP_Type->currentIndex(), -1);
        d.CB_EEP_Type->setCurrentIndex(0);
        QCOMPARE(items(d.CB_Var_Case), QStringList{QStringLiteral("1 -> Values")});
        d.CB_Var_Case->setCurrentIndex(0);
        QCOMPARE(items(d.CB_Var_Variable), QStringList({"HUM : 8, 8", "TMP : 16, 8"}));
        QCOMPARE(d.CB_Var_Variable->currentIndex(), -1);
        d.CB_Var_Variable->setCurrentIndex(1);
        d.E_Var_Position->setText(QStringLiteral("5"));
        d.CB_Var_BitStart->setCurrentIndex(4);

        // Another field keeps the position and start bit.
        d.CB_Var_Variable->setCurrentIndex(0);
        QCOMPARE(d.E_Var_Position->text(), QStringLiteral("5"));
        QCOMPARE(d.CB_Var_BitStart->currentIndex(), 4);

        // Another RORG empties everything below it.
        d.CB_EEP_Rorg->setCurrentIndex(0);
        QCOMPARE(items(d.CB_EEP_Func), QStringList{QStringLiteral("0x02 : Rocker Switch, 2 Rocker")});
        QCOMPARE(d.CB_EEP_Func->currentIndex(), -1);
        for (QComboBox* box : {d.CB_EEP_Type, d.CB_Var_Case, d.CB_Var_Variable})
            QCOMPARE(box->count(), 0);
        QCOMPARE(d.E_Var_Position->text(), QString());
        QCOMPARE(d.CB_Var_BitStart->currentText(), QStringLiteral("0"));

        // Each level down does the same for its own dependants.
        d.CB_EEP_Func->setCurrentIndex(0);
        d.CB_EEP_Type->setCurrentIndex(0);
        d.CB_Var_Case->setCurrentIndex(1);
        QCOMPARE(items(d.CB_Var_Variable), QStringList{QStringLiteral("Energy bow : 3, 1")});
        d.E_Var_Position->setText(QStringLiteral("9"));
        d.CB_Var_BitStart->setCurrentIndex(2);
        d.CB_Var_Case->setCurrentIndex(0);
        QCOMPARE(items(d.CB_Var_Variable), QStringList({"Energy bow : 3, 1", "Rocker : 0, 3"}));
        QCOMPARE(d.E_Var_Position->text(), QString());
        QCOMPARE(d.CB_Var_BitStart->currentIndex(), 0);
    }
};

QTEST_MAIN(EnOceanDialogsTest)
#include "EnOceanDialogs_test.moc"
