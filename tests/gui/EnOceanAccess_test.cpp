#include "EnOceanTestSupport.h"

#include "enocean/DeviceKey.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>

using namespace enocean_test;

namespace {

const QString Rorg_A5 = QStringLiteral("0xA5 : 4BS Telegram");
const QString Func_A5_02 = QStringLiteral("0x02 : Temperature Sensors");
const QString Type_A5_02_05 = QStringLiteral("0x05 : Temperature Sensor Range 0C to +40C");

QStringList deviceIds(TFEnOcean_SetAccess2& w)
{
    const AccessControls ui{w};
    QStringList ids;
    for (int i = 0; i < ui.LB_ID_Devices_List->count(); ++i)
        ids.append(ui.LB_ID_Devices_List->item(i)->text());
    return ids;
}

// Chooses in the variable dialog as a user picking items would.
void choose(TFEnOcean_Variable& d, CatalogPositions p)
{
    const VariableControls dui{d};
    dui.CB_EEP_Rorg->setCurrentIndex(p.rorg);
    dui.CB_EEP_Func->setCurrentIndex(p.func);
    dui.CB_EEP_Type->setCurrentIndex(p.type);
    if (p.caseIndex >= 0)
        dui.CB_Var_Case->setCurrentIndex(p.caseIndex);
    if (p.dataField >= 0)
        dui.CB_Var_Variable->setCurrentIndex(p.dataField);
}

void setPosition(TFEnOcean_Variable& d, const QString& text)
{
    const VariableControls dui{d};
    dui.E_Var_Position->clear();
    QTest::keyClicks(dui.E_Var_Position, text);
}

const TVarEnOcean& var(AccessFixture& f, int device, int entry, int variable)
{
    return *f.devices()[device]->UnidirectionalList[entry]->VariableList[variable];
}

} // namespace

class EnOceanAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithoutFileAndOkWritesAnEmptyDevicesList()
    {
        AccessFixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        QCOMPARE(ui.LB_ID_Devices_List->count(), 0);
        QCOMPARE(ui.TW_UniSmart_EEP->topLevelItemCount(), 0);
        QCOMPARE(gridValues(w), QStringList(7, QString()));

        QCOMPARE(w.windowTitle(), QStringLiteral("EnOcean Set Access"));
        QCOMPARE(ui.P_Title->L_SW_Code->text(), QStringLiteral("VUV4710"));
        QCOMPARE(ui.P_Title->L_SW_Desc->text(), QStringLiteral("EnOcean Set Access"));
        QCOMPARE(ui.P_Title->height(), 69);
        QCOMPARE(ui.P_Button->height(), 40);
        QCOMPARE(w.size(), QSize(1150, 410));
        QCOMPARE(ui.PEnOcean_ID->width(), 273);
        QCOMPARE(ui.TW_UniSmart_EEP->width(), 369);
        const QWidget* properties = w.findChild<QWidget*>(QStringLiteral("ASG_EEP_Var"));
        QVERIFY(properties->mapTo(&w, QPoint(properties->width(), 0)).x() <= w.width() - 8); // its frame in full
        QCOMPARE(ui.CT_Uni_Smart_Remote->count(), 1);
        QCOMPARE(ui.CT_Uni_Smart_Remote->tabText(0), QStringLiteral("Unidirectional"));
        QCOMPARE(ui.CT_Uni_Smart_Remote->height(), 30);
        QCOMPARE(ui.L_ID_Devices_List->text(), QStringLiteral("ID Devices List"));
        QCOMPARE(ui.Btn_OK->toolTip(), QStringLiteral("Confirm and save the EnOcean Network"));
        QCOMPARE(ui.Btn_Cancel->toolTip(), QStringLiteral("Exit without save the EnOcean Network"));
        QCOMPARE(ui.Btn_Modify_Device->toolTip(), QStringLiteral("Modify Enocean Device"));
        QCOMPARE(ui.Btn_Remove_Variable->toolTip(), QStringLiteral("Remove EnOcean Variable"));
        for (FlatButton* b : {ui.Btn_Add_Device, ui.Btn_Remove_Device, ui.Btn_Modify_Device, ui.Btn_Add_Variable,
                              ui.Btn_Remove_Variable, ui.Btn_Modify_Variable})
            QCOMPARE(b->size(), QSize(36, 36));
        QCOMPARE(ui.AddEnOceanDevice1->text(), QStringLiteral("Add EnOcean Device"));
        QCOMPARE(ui.RemoveEnOceanDevice1->text(), QStringLiteral("Remove EnOcean Device"));
        QCOMPARE(ui.ModifyEnOceanDevice1->text(), QStringLiteral("Modify EnOcean Device"));

        // The grid: labels, merged header rows and their colours, column widths.
        QTableWidget* grid = ui.ASG_EEP_Var;
        QCOMPARE(grid->rowCount(), 9);
        QCOMPARE(grid->columnCount(), 2);
        QStringList labels;
        for (int row = 0; row < 9; ++row)
            labels.append(grid->item(row, 0)->text());
        QCOMPARE(labels,
                 QStringList({"EEP", "RORG", "FUNC", "TYPE", "Variable", "Case", "Variable", "Position", "Bit Start"}));
        for (int row = 0; row < 9; ++row) {
            const bool header = row == 0 || row == 4;
            QCOMPARE(grid->columnSpan(row, 0), header ? 2 : 1);
            QCOMPARE(grid->item(row, 0)->background().color(), header ? QColor(166, 202, 240) : QColor(192, 220, 192));
        }
        QCOMPARE(grid->columnWidth(0), 80);
        QCOMPARE(grid->columnWidth(1), 300);
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);
        QVERIFY(grid->horizontalHeader()->isHidden() && grid->verticalHeader()->isHidden());

        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const QByteArray written = readFile(f.path());
        QVERIFY(written.contains("<DevicesList />") || written.contains("<DevicesList/>"));
        QVERIFY(written.contains("SW_VERSION = 1.000"));
        QVERIFY(prompts.entries().empty());
    }

    void addsModifiesAndRemovesDevices()
    {
        AccessFixture f;
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Device& d = *f.deviceDialog;
        const DeviceControls dui{d};

        // Add: refused ID first, then a valid one with a pre-shared key.
        auto ran = whenModal(&d, [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Device"));
            QCOMPARE(dui.E_DevEnOcean_ID->text(), QString());
            QCOMPARE(dui.CB_DevEnOcean_SecType->currentIndex(), 0);
            // The dialog's own focus child: whether the window system has activated it yet is timing.
            QCOMPARE(d.focusWidget(), dui.E_DevEnOcean_ID);
            QTest::keyClicks(dui.E_DevEnOcean_ID, QStringLiteral("4294967297"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(prompts.texts(),
                     QStringList{QStringLiteral("Error!! Device ID must be between 0 and 4294967296")});
            dui.E_DevEnOcean_ID->clear();
            QTest::keyClicks(dui.E_DevEnOcean_ID, QStringLiteral("0x10"));
            dui.CB_DevEnOcean_SecType->setCurrentIndex(1);
            QTest::keyClicks(dui.E_DevEnOcean_Secure_Key, QStringLiteral("0123456789ABCDEF-too-long"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(deviceIds(w), QStringList{QStringLiteral("0x10")});
        QCOMPARE(f.devices()[0]->Secure_Type, 1);
        QCOMPARE(f.devices()[0]->Key, QStringLiteral("0123456789ABCDEF"));

        // A double click on the empty area with nothing selected adds, through the same dialog.
        QCOMPARE(w.selectedDevice(), -1);
        ran = whenModal(&d, [&] {
            QVERIFY(d.Mode == EditMode::Add);
            QTest::keyClicks(dui.E_DevEnOcean_ID, QStringLiteral("4294967295"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseDClick(ui.LB_ID_Devices_List->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(20, ui.LB_ID_Devices_List->viewport()->height() - 5));
        QVERIFY(*ran);
        QCOMPARE(deviceIds(w), QStringList({"0x10", "4294967295"}));

        // Modify through a double click on the device: the dialog shows it, OK writes it back in place.
        clickDevice(w, 0);
        QCOMPARE(w.selectedDevice(), 0);
        ran = whenModal(&d, [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Modify EnOcean Device"));
            QCOMPARE(dui.P_Title->L_SW_Desc->text(), QStringLiteral("Modify EnOcean Device"));
            QCOMPARE(dui.E_DevEnOcean_ID->text(), QStringLiteral("0x10"));
            QCOMPARE(dui.CB_DevEnOcean_SecType->currentIndex(), 1);
            QCOMPARE(d.height(), 216);
            dui.E_DevEnOcean_ID->setText(QStringLiteral("0x11"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseDClick(ui.LB_ID_Devices_List->viewport(), Qt::LeftButton, Qt::NoModifier,
                           ui.LB_ID_Devices_List->visualItemRect(ui.LB_ID_Devices_List->item(0)).center());
        QVERIFY(*ran);
        QCOMPARE(deviceIds(w), QStringList({"0x11", "4294967295"}));
        QCOMPARE(w.selectedDevice(), -1);

        // Cancel in the dialog keeps the device as it was.
        clickDevice(w, 1);
        ran = whenModal(&d, [&] {
            dui.E_DevEnOcean_ID->setText(QStringLiteral("5"));
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(deviceIds(w), QStringList({"0x11", "4294967295"}));

        // Remove, answered Cancel, No and then Yes; the context menu's item runs the same flow.
        prompts.clear();
        clickDevice(w, 0);
        prompts.queue(Answer::Cancel);
        QTest::mouseClick(ui.Btn_Remove_Device, Qt::LeftButton);
        prompts.queue(Answer::No);
        ui.RemoveEnOceanDevice1->trigger();
        QCOMPARE(deviceIds(w), QStringList({"0x11", "4294967295"}));
        prompts.queue(Answer::Yes);
        ui.RemoveEnOceanDevice1->trigger();
        QCOMPARE(deviceIds(w), QStringList{QStringLiteral("4294967295")});
        QCOMPARE(prompts.entries().size(), size_t(3));
        for (const auto& e : prompts.entries()) {
            QCOMPARE(e.kind, QStringLiteral("yesnocancel"));
            QCOMPARE(e.text, QStringLiteral("Are you sure to cancel the Device EnOcean?"));
        }

        // Remove and modify without a selected device do nothing and ask nothing.
        prompts.clear();
        QTest::mouseClick(ui.Btn_Remove_Device, Qt::LeftButton);
        ui.ModifyEnOceanDevice1->trigger();
        QVERIFY(prompts.entries().empty());
        QCOMPARE(deviceIds(w), QStringList{QStringLiteral("4294967295")});
    }

    void removingTheShownDeviceClearsTreeAndGrid()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        clickDevice(w, 0);
        clickTree(w, treeNode(w, 0, 0));
        QCOMPARE(gridValues(w)[4], QStringLiteral("TMP"));
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Device, Qt::LeftButton);
        QCOMPARE(deviceIds(w), QStringList({"1234", "77"}));
        QCOMPARE(w.selectedDevice(), -1);
        QCOMPARE(ui.TW_UniSmart_EEP->topLevelItemCount(), 0);
        QCOMPARE(gridValues(w), QStringList(7, QString()));
    }

    void cancelDiscardsAndTheNextOpeningRereadsTheFile()
    {
        const QByteArray file = fixture("plant.xml");
        AccessFixture f(file);
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        QCOMPARE(deviceIds(w), QStringList({"0x0180A5F2", "1234", "77"}));
        auto ran = whenModal(f.deviceDialog, [&] {
            QTest::keyClicks(DeviceControls{*f.deviceDialog}.E_DevEnOcean_ID, QStringLiteral("99"));
            QTest::mouseClick(DeviceControls{*f.deviceDialog}.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
        QVERIFY(*ran);
        clickDevice(w, 0);
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Device, Qt::LeftButton);
        QCOMPARE(deviceIds(w), QStringList({"1234", "77", "99"}));

        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Cancel, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(readFile(f.path()), file);

        QVERIFY(f.open());
        QCOMPARE(deviceIds(w), QStringList({"0x0180A5F2", "1234", "77"}));
        QCOMPARE(w.selectedDevice(), -1);
        QCOMPARE(ui.TW_UniSmart_EEP->topLevelItemCount(), 0);
    }

    // Escape, Cancel and the close box leave alike: at once when the devices are as read, after a
    // question when they differ; No stays with the changes, Yes drops them and writes nothing.
    void leavingWithChangesAsksFirst_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Escape") << 0;
        QTest::newRow("Cancel") << 1;
        QTest::newRow("close box") << 2;
    }

    void leavingWithChangesAsksFirst()
    {
        QFETCH(int, way);
        const QByteArray file = fixture("plant.xml");
        AccessFixture f(file);
        RecordingPrompter prompts;
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        const auto leave = [&] {
            switch (way) {
            case 0:
                QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
                break;
            case 1:
                QTest::mouseClick(ui.Btn_Cancel, Qt::LeftButton);
                break;
            default:
                w.close();
                break;
            }
        };
        const auto addDevice = [&](const QString& id) {
            auto ran = whenModal(f.deviceDialog, [&] {
                QTest::keyClicks(DeviceControls{*f.deviceDialog}.E_DevEnOcean_ID, id);
                QTest::mouseClick(DeviceControls{*f.deviceDialog}.Btn_OK, Qt::LeftButton);
            });
            QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
            QVERIFY(*ran);
        };

        QVERIFY(f.open());
        leave();
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.entries().empty());

        // Added and removed again, or a modify that keeps every value: the devices are as read.
        QVERIFY(f.open());
        addDevice(QStringLiteral("99"));
        clickDevice(w, 3);
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Device, Qt::LeftButton);
        clickDevice(w, 0);
        auto ran = whenModal(f.deviceDialog,
                             [&] { QTest::mouseClick(DeviceControls{*f.deviceDialog}.Btn_OK, Qt::LeftButton); });
        QTest::mouseClick(ui.Btn_Modify_Device, Qt::LeftButton);
        QVERIFY(*ran);
        prompts.clear();
        leave();
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.entries().empty());

        QVERIFY(f.open());
        addDevice(QStringLiteral("99"));
        prompts.clear();
        leave(); // the recording prompter answers No
        QVERIFY(w.isVisible());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                      "The EnOcean Network has been changed. Do you want to exit without saving?")});
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("yesno"));
        QCOMPARE(deviceIds(w), QStringList({"0x0180A5F2", "1234", "77", "99"}));
        prompts.queue(Answer::Yes);
        leave();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(readFile(f.path()), file);

        // After OK has saved, the saved state is what counts.
        QVERIFY(f.open());
        addDevice(QStringLiteral("98"));
        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        prompts.clear();
        QVERIFY(f.open());
        leave();
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.entries().empty());
    }

    // A file read only in part is the state to compare to: leaving unchanged asks nothing more.
    void aFileReadInPartCountsAsUnchanged()
    {
        AccessFixture f(fixture("cut_short.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        QTRY_COMPARE(prompts.entries().size(), size_t(1));
        QTest::mouseClick(AccessControls{w}.Btn_Cancel, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("warning"));
    }

    void treeAndGridShowTheSelectedProfileAndVariable()
    {
        AccessFixture f(fixture("plant.xml"));
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};

        clickDevice(w, 0);
        QCOMPARE(treeTexts(w), QStringList({"Unidirectional - EEP List", "  EEP - RORG : 0xA5 FUNC : 0x02 TYPE : 0x05",
                                            "    Variable - TMP", "  EEP - RORG : 0xF6 FUNC : 0x02 TYPE : 0x01",
                                            "    Variable - Energy bow", "    Variable - Rocker"}));
        QVERIFY(treeNode(w, 1)->isExpanded());
        QCOMPARE(gridValues(w), QStringList(7, QString()));

        clickTree(w, treeNode(w, 0));
        QCOMPARE(w.Ind_EEP, 0);
        QCOMPARE(w.Ind_Var, -1);
        QCOMPARE(gridValues(w), QStringList({Rorg_A5, Func_A5_02, Type_A5_02_05, "", "", "", ""}));
        clickTree(w, treeNode(w, 1, 1));
        QCOMPARE(w.Ind_EEP, 1);
        QCOMPARE(w.Ind_Var, 1);
        QCOMPARE(gridValues(w), QStringList({"0xF6 : RPS Telegram", "0x02 : Rocker Switch, 2 Rocker",
                                             "0x01 : Light and Blind Control - Application Style 1", "1 -> Command",
                                             "Rocker", "1", "0"}));
        clickTree(w, treeNode(w, -1));
        QCOMPARE(w.Ind_EEP, -1);
        QCOMPARE(gridValues(w), QStringList(7, QString()));

        // Keys move the tree's selection but the grid waits for a click.
        clickTree(w, treeNode(w, 0, 0));
        QCOMPARE(gridValues(w)[4], QStringLiteral("TMP"));
        QTest::keyClick(ui.TW_UniSmart_EEP, Qt::Key_Down);
        QCOMPARE(ui.TW_UniSmart_EEP->selectedItems().value(0), treeNode(w, 1));
        QCOMPARE(gridValues(w)[4], QStringLiteral("TMP"));

        // Smart-acknowledge profiles are never shown: three entries for a device with four.
        clickDevice(w, 1);
        QCOMPARE(treeNode(w, -1)->childCount(), 3);
        QCOMPARE(ui.TW_UniSmart_EEP->topLevelItemCount(), 1);
        // The keyboard moves the device selection, and the tree follows it.
        QTest::keyClick(ui.LB_ID_Devices_List, Qt::Key_Down);
        QCOMPARE(w.selectedDevice(), 2);

        // Profiles the catalog lacks: numbers in the tree, empty catalog rows in the grid.
        QCOMPARE(treeTexts(w), QStringList({"Unidirectional - EEP List", "  EEP - RORG : 0x05 FUNC : 0x10 TYPE : 0xFF",
                                            "    Variable - X", "  EEP - RORG : 0xFF FUNC : 0x01 TYPE : 0x02",
                                            "  EEP - RORG : 0xF6 FUNC : 0x02 TYPE : 0x01", "    Variable - Rocker",
                                            "    Variable - Ghost"}));
        clickTree(w, treeNode(w, 0, 0));
        QCOMPARE(gridValues(w), QStringList({"", "", "", "", "X", "30", "1"}));
        // A case beyond the type's list shows no case name; a field its case lacks shows as stored.
        clickTree(w, treeNode(w, 2, 0));
        QCOMPARE(gridValues(w)[3], QString());
        QCOMPARE(gridValues(w)[4], QStringLiteral("Rocker"));
        clickTree(w, treeNode(w, 2, 1));
        QCOMPARE(gridValues(w)[3], QStringLiteral("1 -> Command"));
        QCOMPARE(gridValues(w)[4], QStringLiteral("Ghost"));
    }

    void variableButtonsNeedADevice()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        for (FlatButton* b : {ui.Btn_Add_Variable, ui.Btn_Remove_Variable, ui.Btn_Modify_Variable})
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList(3, QStringLiteral("Error!! Insert or select one EnOcean Device")));
        for (const auto& e : prompts.entries())
            QCOMPARE(e.kind, QStringLiteral("error"));
        QVERIFY(!f.variableDialog->isVisible());
    }

    void addsVariablesIntoNewAndExistingEntries()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 0);

        // Nothing selected in the tree: a profile the device lacks becomes a new entry.
        auto ran = whenModal(&d, [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add EnOcean Variable"));
            QCOMPARE(dui.P_Title->L_SW_Desc->text(), QStringLiteral("Add EnOcean Variable"));
            choose(d, {2, 0, 0, 0, 0});
            setPosition(d, QStringLiteral("0x10"));
            dui.CB_Var_BitStart->setCurrentIndex(3);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        TDevice_EnOcean& device = *f.devices()[0];
        QCOMPARE(device.UnidirectionalList.size(), size_t(3));
        const TRorFunTyp& created = *device.UnidirectionalList[2];
        QCOMPARE(created.RorgNum, 0xD2);
        QCOMPARE(created.FuncNum, 1);
        QCOMPARE(created.TypeNum, 1);
        QCOMPARE(var(f, 0, 2, 0), (TVarEnOcean{QStringLiteral("Output value"), 17, 7, 16, 3, 0}));
        QCOMPARE(treeNode(w, 2)->text(0), QStringLiteral("EEP - RORG : 0xD2 FUNC : 0x01 TYPE : 0x01"));
        QCOMPARE(treeNode(w, 2, 0)->text(0), QStringLiteral("Variable - Output value"));
        QVERIFY(ui.TW_UniSmart_EEP->selectedItems().isEmpty());

        // An entry selected: the dialog starts on its profile; the variable joins that entry.
        clickTree(w, treeNode(w, 1));
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), 0);
            QCOMPARE(dui.CB_EEP_Func->currentIndex(), 0);
            QCOMPARE(dui.CB_EEP_Type->currentIndex(), 0);
            QCOMPARE(dui.CB_Var_Case->count(), 2);
            QCOMPARE(dui.CB_Var_Case->currentIndex(), -1);
            QCOMPARE(dui.E_Var_Position->text(), QString());
            dui.CB_Var_Case->setCurrentIndex(1);
            dui.CB_Var_Variable->setCurrentIndex(0);
            setPosition(d, QStringLiteral("letters"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(device.UnidirectionalList.size(), size_t(3));
        QCOMPARE(device.UnidirectionalList[1]->VariableList.size(), size_t(3));
        QCOMPARE(var(f, 0, 1, 2), (TVarEnOcean{QStringLiteral("Energy bow"), 3, 1, 0, 0, 1}));

        // A variable selected: the dialog starts on a copy of it, which OK refuses as a duplicate.
        clickTree(w, treeNode(w, 1, 1));
        prompts.clear();
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_Var_Case->currentIndex(), 0);
            QCOMPARE(dui.CB_Var_Variable->currentText(), QStringLiteral("Rocker : 0, 3"));
            QCOMPARE(dui.E_Var_Position->text(), QStringLiteral("1"));
            QCOMPARE(dui.CB_Var_BitStart->currentIndex(), 0);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error!! Variable already inserted in EEP")});
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(device.UnidirectionalList[1]->VariableList.size(), size_t(3));

        // Nothing selected in the tree: the dialog keeps the choices of its previous use.
        clickDevice(w, 0);
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), 0);
            QCOMPARE(dui.CB_Var_Variable->currentText(), QStringLiteral("Rocker : 0, 3"));
            QCOMPARE(dui.E_Var_Position->text(), QStringLiteral("1"));
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
    }

    void aFifthProfileIsRefusedCountingSmartAckEntries()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 1);
        QCOMPARE(treeNode(w, -1)->childCount(), 3);

        auto ran = whenModal(&d, [&] {
            choose(d, {1, 2, 0, 0, 0});
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error!! No more space for EEP")});
            // A profile the device has still takes variables.
            choose(d, {1, 1, 0, 0, 1});
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        const TDevice_EnOcean& device = *f.devices()[1];
        QCOMPARE(device.UnidirectionalList.size(), size_t(3));
        QCOMPARE(device.SmartACKList.size(), size_t(1));
        QCOMPARE(device.UnidirectionalList[1]->VariableList.size(), size_t(2));
        QCOMPARE(var(f, 1, 1, 1).Data, QStringLiteral("TMP"));
    }

    void incompleteChoicesAreRefusedWithoutChange()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 0);
        auto ran = whenModal(&d, [&] {
            dui.CB_EEP_Rorg->setCurrentIndex(1);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            dui.CB_EEP_Func->setCurrentIndex(0);
            dui.CB_EEP_Type->setCurrentIndex(0);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            dui.CB_Var_Case->setCurrentIndex(0);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(prompts.texts(),
                 QStringList({"Error!! Select the Rorg, the Func and the Type of the EEP",
                              "Error!! Select the Case, the Variable and the Bit Start of the Variable",
                              "Error!! Select the Case, the Variable and the Bit Start of the Variable"}));
        QCOMPARE(f.devices()[0]->UnidirectionalList.size(), size_t(2));
        QCOMPARE(f.devices()[0]->UnidirectionalList[0]->VariableList.size(), size_t(1));
    }

    void withoutCatalogTheWindowOpensAndAddingIsRefused()
    {
        AccessFixture f(fixture("plant.xml"), false);
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        QCOMPARE(dui.CB_EEP_Rorg->count(), 0);
        clickDevice(w, 0);
        clickTree(w, treeNode(w, 0, 0));
        QCOMPARE(gridValues(w), QStringList({"", "", "", "", "TMP", "10", "0"}));
        auto ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), -1);
            QCOMPARE(dui.E_Var_Position->text(), QStringLiteral("10"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Error!! Select the Rorg, the Func and the Type of the EEP")});
        QCOMPARE(f.devices()[0]->UnidirectionalList[0]->VariableList.size(), size_t(1));
    }

    void modifiesAVariableInPlace()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 0);

        // The position alone changes: its own case and field are no duplicate.
        clickTree(w, treeNode(w, 1, 1));
        auto ran = whenModal(&d, [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Modify EnOcean Variable"));
            QCOMPARE(dui.P_Title->L_SW_Desc->text(), QStringLiteral("Modify EnOcean Variable"));
            for (QComboBox* box : {dui.CB_EEP_Rorg, dui.CB_EEP_Func, dui.CB_EEP_Type})
                QVERIFY(!box->isEnabled());
            for (QWidget* input : std::initializer_list<QWidget*>{dui.CB_Var_Case, dui.CB_Var_Variable,
                                                                  dui.E_Var_Position, dui.CB_Var_BitStart})
                QVERIFY(input->isEnabled());
            setPosition(d, QStringLiteral("42"));
            dui.CB_Var_BitStart->setCurrentIndex(7);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QVERIFY(prompts.entries().empty());
        QCOMPARE(var(f, 0, 1, 1), (TVarEnOcean{QStringLiteral("Rocker"), 0, 3, 42, 7, 0}));
        QCOMPARE(f.devices()[0]->UnidirectionalList[1]->VariableList.size(), size_t(2));

        // Taking the field of the other variable of the entry is refused.
        clickTree(w, treeNode(w, 1, 1));
        ran = whenModal(&d, [&] {
            dui.CB_Var_Variable->setCurrentIndex(0);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error!! Variable already inserted in EEP")});
            // Under the other case the same field is free; bits come from the catalog.
            dui.CB_Var_Case->setCurrentIndex(1);
            dui.CB_Var_Variable->setCurrentIndex(0);
            setPosition(d, QStringLiteral("3"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(var(f, 0, 1, 1), (TVarEnOcean{QStringLiteral("Energy bow"), 3, 1, 3, 0, 1}));
        QCOMPARE(treeNode(w, 1, 1)->text(0), QStringLiteral("Variable - Energy bow"));

        // Cancel changes nothing; nothing selected does nothing.
        clickTree(w, treeNode(w, 0, 0));
        ran = whenModal(&d, [&] {
            setPosition(d, QStringLiteral("99"));
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(var(f, 0, 0, 0).Position, 10);
        clickDevice(w, 0);
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(!d.isVisible());
    }

    void changesAProfileWithAndWithoutVariables()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 0);
        const TRorFunTyp& entry = *f.devices()[0]->UnidirectionalList[1];

        // No to the question: no dialog, no change.
        clickTree(w, treeNode(w, 1));
        prompts.queue(Answer::No);
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Do You really want to remove the variables for this EEP?")});
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("yesnocancel"));
        QCOMPARE(entry.VariableList.size(), size_t(2));

        // Yes, then Cancel in the dialog: the variables stay.
        clickTree(w, treeNode(w, 1));
        prompts.queue(Answer::Yes);
        auto ran = whenModal(&d, [&] {
            QCOMPARE(d.windowTitle(), QStringLiteral("Modify EnOcean EEP"));
            QCOMPARE(dui.P_Title->L_SW_Desc->text(), QStringLiteral("Modify EnOcean EEP"));
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(entry.VariableList.size(), size_t(2));
        QCOMPARE(entry.RorgNum, 0xF6);

        // Yes and OK: the variables go, the entry takes the new numbers in its place.
        clickTree(w, treeNode(w, 1));
        prompts.queue(Answer::Yes);
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), 0);
            for (QWidget* input : std::initializer_list<QWidget*>{dui.CB_Var_Case, dui.CB_Var_Variable,
                                                                  dui.E_Var_Position, dui.CB_Var_BitStart})
                QVERIFY(!input->isEnabled());
            QCOMPARE(dui.CB_Var_Case->currentIndex(), -1);
            QCOMPARE(dui.E_Var_Position->text(), QString());
            QCOMPARE(dui.CB_Var_BitStart->currentText(), QStringLiteral("0"));
            choose(d, {1, 2, 0, -1, -1});
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(f.devices()[0]->UnidirectionalList.size(), size_t(2));
        QCOMPARE(&entry, f.devices()[0]->UnidirectionalList[1].get());
        QCOMPARE(entry.VariableList.size(), size_t(0));
        QCOMPARE((std::array{entry.RorgNum, entry.FuncNum, entry.TypeNum}), (std::array{0xA5, 0x07, 0x01}));
        QCOMPARE(treeNode(w, 1)->text(0), QStringLiteral("EEP - RORG : 0xA5 FUNC : 0x07 TYPE : 0x01"));
        QCOMPARE(treeNode(w, 1)->childCount(), 0);

        // An entry without variables of a device with four profiles: no question, and a profile
        // the device does not have is accepted, as no entry is added.
        prompts.clear();
        clickDevice(w, 1);
        clickTree(w, treeNode(w, 0));
        ran = whenModal(&d, [&] {
            choose(d, {0, 0, 0, -1, -1});
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QVERIFY(prompts.entries().empty());
        QCOMPARE(f.devices()[1]->UnidirectionalList[0]->RorgNum, 0xF6);
    }

    void storedChoicesTheCatalogLacksLeaveBoxesEmpty()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Variable& d = *f.variableDialog;
        const VariableControls dui{d};
        clickDevice(w, 2);

        // A variable of a profile the catalog lacks cannot be changed, only left.
        clickTree(w, treeNode(w, 0, 0));
        auto ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), -1);
            QCOMPARE(dui.CB_EEP_Func->count(), 0);
            QCOMPARE(dui.CB_Var_Case->count(), 0);
            QCOMPARE(dui.E_Var_Position->text(), QStringLiteral("30"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("Error!! Select the Rorg, the Func and the Type of the EEP")});
        QCOMPARE(var(f, 2, 0, 0), (TVarEnOcean{QStringLiteral("X"), 0, 8, 30, 1, 0}));

        // A case beyond the list: no case chosen; picking one saves.
        prompts.clear();
        clickTree(w, treeNode(w, 2, 0));
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), 0);
            QCOMPARE(dui.CB_Var_Case->currentIndex(), -1);
            QCOMPARE(dui.CB_Var_Variable->count(), 0);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
            dui.CB_Var_Case->setCurrentIndex(0);
            dui.CB_Var_Variable->setCurrentIndex(1);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral(
                                      "Error!! Select the Case, the Variable and the Bit Start of the Variable")});
        QCOMPARE(var(f, 2, 2, 0).CaseIndex, 0);
        QCOMPARE(var(f, 2, 2, 0).Data, QStringLiteral("Rocker"));

        // A field its case lacks: the case is chosen, the field is not.
        clickTree(w, treeNode(w, 2, 1));
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_Var_Case->currentIndex(), 0);
            QCOMPARE(dui.CB_Var_Variable->currentIndex(), -1);
            QCOMPARE(dui.CB_Var_BitStart->currentIndex(), 7);
            QTest::mouseClick(dui.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(var(f, 2, 2, 1).Data, QStringLiteral("Ghost"));

        // The profile itself can be changed to one the catalog has.
        clickTree(w, treeNode(w, 0));
        prompts.queue(Answer::Yes);
        ran = whenModal(&d, [&] {
            QCOMPARE(dui.CB_EEP_Rorg->currentIndex(), -1);
            QVERIFY(dui.CB_EEP_Rorg->isEnabled());
            choose(d, {2, 0, 0, -1, -1});
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Variable, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(f.devices()[2]->UnidirectionalList[0]->RorgNum, 0xD2);
        QCOMPARE(f.devices()[2]->UnidirectionalList[0]->VariableList.size(), size_t(0));
    }

    void removesEntriesAndVariablesAfterTheirQuestions()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        clickDevice(w, 0);
        TDevice_EnOcean& device = *f.devices()[0];

        // An entry with variables: 1223; No and Cancel keep it.
        clickTree(w, treeNode(w, 1));
        prompts.queue(Answer::No);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        clickTree(w, treeNode(w, 1));
        prompts.queue(Answer::Cancel);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QCOMPARE(device.UnidirectionalList.size(), size_t(2));
        QCOMPARE(
            prompts.texts(),
            QStringList(2, QStringLiteral("Do you really want to remove the selected EEP and all its Variables?")));

        // The only variable of an entry: 1225; the entry stays without children.
        prompts.clear();
        clickTree(w, treeNode(w, 0, 0));
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Do You really want to remove the selected variable?")});
        QCOMPARE(device.UnidirectionalList[0]->VariableList.size(), size_t(0));
        QCOMPARE(treeNode(w, 0)->childCount(), 0);
        QCOMPARE(gridValues(w), QStringList(7, QString()));

        // The entry now without variables: 1224.
        prompts.clear();
        clickTree(w, treeNode(w, 0));
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Do you really want to remove the selected EEP?")});
        QCOMPARE(device.UnidirectionalList.size(), size_t(1));
        QCOMPARE(device.UnidirectionalList[0]->RorgNum, 0xF6);

        // An entry with variables, Yes: gone with them.
        prompts.clear();
        clickTree(w, treeNode(w, 0));
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QCOMPARE(device.UnidirectionalList.size(), size_t(0));
        QCOMPARE(treeTexts(w), QStringList{QStringLiteral("Unidirectional - EEP List")});

        // Nothing (or the root) selected: no question.
        prompts.clear();
        clickTree(w, treeNode(w, -1));
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QVERIFY(prompts.entries().empty());
    }

    void okWritesTheEditedModelAndKeepsSmartAckEntries()
    {
        AccessFixture f(fixture("plant.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        clickDevice(w, 0);
        clickTree(w, treeNode(w, 0, 0));
        prompts.queue(Answer::Yes);
        QTest::mouseClick(ui.Btn_Remove_Variable, Qt::LeftButton);
        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));

        TEnOcean_Model reread;
        QVERIFY(reread.Load_Configuration(f.path()).complete());
        QCOMPARE(reread.DevList.size(), size_t(3));
        QCOMPARE(reread.DevList[0]->UnidirectionalList[0]->VariableList.size(), size_t(0));
        QCOMPARE(reread.DevList[1]->SmartACKList.size(), size_t(1));
        QCOMPARE(reread.DevList[1]->SmartACKList[0]->VariableList[0]->Data, QStringLiteral("Température"));
        QCOMPARE(reread.DevList[2]->Secure_Type, 7);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Do You really want to remove the selected variable?")});
    }

    void aFailedSaveIsReportedAndTheWindowStaysOpen()
    {
        AccessFixture f;
        RecordingPrompter prompts;
        f.values.enOceanPath = f.dir.filePath(QStringLiteral("gone/EnOcean.xml"));
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        auto ran = whenModal(f.deviceDialog, [&] {
            QTest::keyClicks(DeviceControls{*f.deviceDialog}.E_DevEnOcean_ID, QStringLiteral("8"));
            QTest::mouseClick(DeviceControls{*f.deviceDialog}.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("error"));
        const QString text = prompts.entries().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Error!! The EnOcean Network could not be saved in ") +
                                 QDir::toNativeSeparators(f.values.enOceanPath) + QStringLiteral(": ")),
                 qPrintable(text));
        QCOMPARE(deviceIds(w), QStringList{QStringLiteral("8")});

        // Once the folder is there, OK saves the same model.
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("gone")));
        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(readFile(f.values.enOceanPath).contains("Id=\"8\""));
    }

    // A KeyHex the reader passed over is told at opening, with where the previous file goes; the
    // device is there with the key of its Key attribute.
    void aKeyHexSetAsideIsToldAtOpening()
    {
        AccessFixture f(QByteArray("<EnOcean><DevicesList>\n<Device Id=\"1\" Secure_Type=\"1\" Key=\"typed\" "
                                   "RollCode=\"\" RollCodeAlg=\"0\" RollCodeTx=\"0\" CMACAlg=\"0\" DataCript=\"0\" "
                                   "PTM=\"0\" KeyHex=\"869FAB7D296C9E48\"/>\n</DevicesList></EnOcean>"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        QTRY_COMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("warning"));
        const QString text = prompts.entries().front().text;
        QCOMPARE(text, QStringLiteral("Warning! EnOcean.xml (line 2, element Device, attribute KeyHex): the value is "
                                      "not 32 hexadecimal digits; the key of the attribute Key is used instead. OK "
                                      "saves the devices as shown; the previous file is kept as ") +
                           QDir::toNativeSeparators(f.path() + QStringLiteral(".bak")) + QStringLiteral("."));
        QVERIFY(!text.contains(QStringLiteral("869FAB7D296C9E48")));
        QCOMPARE(f.devices().size(), size_t(1));
        QCOMPARE(f.devices()[0]->Key, QStringLiteral("typed"));
    }

    // Key bytes that no typed text holds go into the device dialog as the label prints them and
    // come back unchanged, through modify and add alike, and into the file as KeyHex.
    void storedKeyBytesTravelThroughTheDeviceDialog()
    {
        const QString label = QStringLiteral("86 9F AB 7D 29 6C 9E 48 CE 1B F3 4D 06 37 35 8A");
        AccessFixture f(QByteArray("<EnOcean><DevicesList><Device Id=\"1\" Secure_Type=\"2\" Key=\"\" RollCode=\"5\" "
                                   "RollCodeAlg=\"1\" RollCodeTx=\"1\" CMACAlg=\"1\" DataCript=\"0\" PTM=\"0\" "
                                   "KeyHex=\"869FAB7D296C9E48CE1BF34D0637358A\"/></DevicesList></EnOcean>"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        TFEnOcean_Device& d = *f.deviceDialog;
        const DeviceControls dui{d};
        const std::optional<KeyBytes> stored = f.devices()[0]->KeyBytesStored;
        QVERIFY(stored.has_value());

        clickDevice(w, 0);
        auto ran = whenModal(&d, [&] {
            QCOMPARE(dui.E_DevEnOcean_Secure_Key->text(), label);
            dui.E_DevEnOcean_Secure_RollCode->setText(QStringLiteral("6"));
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Modify_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(f.devices()[0]->RollCode, QStringLiteral("6"));
        QCOMPARE(f.devices()[0]->KeyBytesStored, stored);
        QCOMPARE(f.devices()[0]->Key, QString());

        // Add right after: the dialog still holds that key, and the new device gets the same bytes.
        ran = whenModal(&d, [&] {
            dui.E_DevEnOcean_ID->setText(QStringLiteral("2"));
            dui.CB_DevEnOcean_SecType->setCurrentIndex(2);
            QCOMPARE(dui.E_DevEnOcean_Secure_Key->text(), label);
            QTest::mouseClick(dui.Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(ui.Btn_Add_Device, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(f.devices().size(), size_t(2));
        QCOMPARE(f.devices()[1]->KeyBytesStored, stored);

        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(readFile(f.path()).count("KeyHex=\"869FAB7D296C9E48CE1BF34D0637358A\""), 2);
        QVERIFY(prompts.entries().empty());
    }

    void aFileReadInPartIsToldAtOpening()
    {
        AccessFixture f(fixture("cut_short.xml"));
        RecordingPrompter prompts;
        QVERIFY(f.open());
        TFEnOcean_SetAccess2& w = f.w();
        const AccessControls ui{w};
        QTRY_COMPARE(prompts.entries().size(), size_t(1));
        QCOMPARE(prompts.entries().front().kind, QStringLiteral("warning"));
        const QString text = prompts.entries().front().text;
        QVERIFY2(text.startsWith(QStringLiteral("Warning! EnOcean.xml was not read to its end (line ")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("attribute PTM")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("OK saves only the devices shown; the previous file is kept as ") +
                               QDir::toNativeSeparators(f.path() + QStringLiteral(".bak")) + QStringLiteral(".")),
                 qPrintable(text));
        QCOMPARE(deviceIds(w), QStringList{QStringLiteral("1")});

        const QByteArray original = readFile(f.path());
        QTest::mouseClick(ui.Btn_OK, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(readFile(f.path() + QStringLiteral(".bak")), original);
    }

    void stepThreeOpensTheWindowModallyWithAConfiguration()
    {
        QTemporaryDir dir;
        RecordingPrompter prompts;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        auto* access = qobject_cast<TFEnOcean_SetAccess2*>(main.FEnOcean_SetAccess2);
        QVERIFY(access);
        QVERIFY(qobject_cast<TFEnOcean_Device*>(main.FEnOcean_Device));
        QVERIFY(qobject_cast<TFEnOcean_Variable*>(main.FEnOcean_Variable));
        QCOMPARE(access->deviceDialog(), main.FEnOcean_Device);
        QCOMPARE(access->variableDialog(), main.FEnOcean_Variable);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        QTest::mouseClick(main.Btn_EnOcean_Access, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Error! Project not Valid")});
        QVERIFY(!access->isVisible());

        QVERIFY(QDir(main.values().projectsFolder).mkdir(QStringLiteral("Plant")));
        main.values().setActiveConfiguration(QStringLiteral("Plant"));
        main.values().Set_Files();
        writeFile(main.values().enOceanPath, fixture("plant.xml"));
        QStringList shown;
        auto ran = whenModal(access, [&] {
            shown = deviceIds(*access);
            QTest::mouseClick(AccessControls{*access}.Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_EnOcean_Access, Qt::LeftButton);
        QVERIFY(*ran);
        QCOMPARE(shown, QStringList({"0x0180A5F2", "1234", "77"}));
        QVERIFY(!access->isVisible());
    }
};

QTEST_MAIN(EnOceanAccessTest)
#include "EnOceanAccess_test.moc"
