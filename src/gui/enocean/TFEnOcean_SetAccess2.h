#pragma once

#include "enocean/TEnOcean_Model.h"
#include "gui/widgets/DialogBase.h"

#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabBar;
class QTableWidget;
class QTreeWidget;

namespace tessel {
struct AppValues;
class TCatalog_EnOcean;
} // namespace tessel

namespace tessel::gui {

class FlatButton;
class TFDeviceImport;
class TFEnOcean_Device;
class TFEnOcean_Variable;
class TFRadioLearn;
class TFRadioMonitor;
class TFVariableMap;

// Step 3: the EnOcean devices of the active configuration with their profiles and variables. The
// model is rebuilt from EnOcean.xml at every opening and written back only by OK.
class TFEnOcean_SetAccess2 : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1150;
    static constexpr int ClientHeight = 410;
    static constexpr int DevicePanelWidth = 273;
    static constexpr int TreePanelWidth = 369;
    static constexpr int TabStripHeight = 30;
    static constexpr int VariableButtonsHeight = 50;
    static constexpr int ToolButtonSize = 36;
    static constexpr int GridRows = 9;
    static constexpr int LabelColumnWidth = 80;
    static constexpr int ValueColumnWidth = 300;

    TFEnOcean_SetAccess2(AppValues& values, QWidget* parent);
    // The dialogs, the map and the radio windows over this one borrow m_model: they go first.
    ~TFEnOcean_SetAccess2() override;

    // The device and variable dialogs are made after this window; they are known from then on.
    void setDialogs(TFEnOcean_Device* device, TFEnOcean_Variable* variable);
    TFEnOcean_Device* deviceDialog() const { return FEnOcean_Device; }
    TFEnOcean_Variable* variableDialog() const { return FEnOcean_Variable; }

    TEnOcean_Model& model() { return m_model; }
    const TEnOcean_Model& model() const { return m_model; }
    TDeviceList& devList() { return m_model.DevList; }

    void Init_Table();
    void Show_EnOcean_Device_List();
    void Show_EnOcean_TreeView_Uni_SAck(int Ind_Device);
    void Find_Selected_EEP_Var();
    void Show_EnOcean_ASG_EEP_Var();

    void Add_EnOcean_Device();
    void Remove_EnOcean_Device();
    void Modify_EnOcean_Device();
    void Add_Uni_EnOcean_Variable();
    void Remove_Uni_EnOcean_Variable();
    void Modify_Uni_EnOcean_Variable();

    // Position of the device selected in the list box, -1 when none.
    int selectedDevice() const;

    // The text of a profile entry's node in the tree: "EEP - RORG : 0xA5 FUNC : 0x02 TYPE : 0x05".
    static QString entryNodeText(const TRorFunTyp& entry);

    int Ind_EEP = -1;
    int Ind_Var = -1;

    // The USB gateway's windows over the devices as they stand in this window, saved or not.
    void showLearnDevices();
    void showRadioMonitor();
    TFRadioLearn* learnWindow() const { return FRadioLearn; }
    TFRadioMonitor* monitorWindow() const { return FRadioMonitor; }

    // Shows the variable map of the devices as they stand in the window, saved or not.
    void showVariableMap();
    TFVariableMap* variableMapWindow() const { return FVariableMap; }

    // Asks for a file: the suggested one and the dialog's filter; an empty answer cancels.
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)>;
    // Tests answer the file questions of the import and the export themselves.
    void setImportChooser(PathChooser chooser) { m_importChooser = std::move(chooser); }
    void setExportChooser(PathChooser chooser) { m_exportChooser = std::move(chooser); }

    // Reads the device list at path and shows every row's outcome; when the engineer accepts, the rows
    // that are fine go into the window's devices, to be saved by OK like any other change.
    void importDevices(const QString& path);
    TFDeviceImport* importWindow() const { return FDeviceImport; }
    // Writes the devices as a list, with their keys and security settings when the box is ticked;
    // true when the file was written.
    bool exportDevices(const QString& path);

    // Escape, Cancel and the close box all end here: with unsaved changes the user is asked first.
    void reject() override;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* buildDevicePart();
    QWidget* buildProfilePart();
    void FormShow();
    void Btn_DeviceClick(QPushButton* sender);
    void PopUpEnOceanDevice1Click(QAction* sender);
    void LB_ID_Devices_ListClick();
    void LB_ID_Devices_ListDblClick();
    void TW_UniSmart_EEPClick();
    void Btn_VariableClick(QPushButton* sender);
    void Btn_OKClick();
    // Rebuilds the tree of the device after a change; the tree then has no selection, and the grid
    // follows it so that it never shows a profile or variable that is gone.
    void refreshDevice(int Ind_Device);
    TDevice_EnOcean* deviceAt(int index);
    TRorFunTyp* selectedEntry();
    const TCatalog_EnOcean& catalog() const;
    // Tells the user why the model refused an edit, when there is a text for it.
    void showRefusal(const ModelEdit& edit);
    // The ID texts of every device but the one at index (-1: of every device).
    QStringList deviceIdsExcept(int index) const;

    AppValues& m_values;
    TEnOcean_Model m_model;

    // Tests find these by their object names.
    QFrame* PEnOcean_ID = nullptr;
    QLabel* L_ID_Devices_List = nullptr;
    QListWidget* LB_ID_Devices_List = nullptr;
    FlatButton* Btn_Add_Device = nullptr;
    FlatButton* Btn_Remove_Device = nullptr;
    FlatButton* Btn_Modify_Device = nullptr;
    QMenu* PM_Device_EnOcean = nullptr;
    QAction* AddEnOceanDevice1 = nullptr;
    QAction* RemoveEnOceanDevice1 = nullptr;
    QAction* ModifyEnOceanDevice1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QTabBar* CT_Uni_Smart_Remote = nullptr;
    QTreeWidget* TW_UniSmart_EEP = nullptr;
    QSplitter* Splitter2 = nullptr;
    QTableWidget* ASG_EEP_Var = nullptr;
    FlatButton* Btn_Add_Variable = nullptr;
    FlatButton* Btn_Remove_Variable = nullptr;
    FlatButton* Btn_Modify_Variable = nullptr;
    FlatButton* Btn_Learn_Devices = nullptr;
    FlatButton* Btn_Radio_Monitor = nullptr;
    FlatButton* Btn_Variable_Map = nullptr;
    FlatButton* Btn_Import_Devices = nullptr;
    FlatButton* Btn_Export_Devices = nullptr;
    QCheckBox* CB_Export_Keys = nullptr;
    TFEnOcean_Device* FEnOcean_Device = nullptr;
    TFEnOcean_Variable* FEnOcean_Variable = nullptr;
    TFRadioLearn* FRadioLearn = nullptr; // made on first use
    TFRadioMonitor* FRadioMonitor = nullptr;
    TFVariableMap* FVariableMap = nullptr;   // made on first use
    TFDeviceImport* FDeviceImport = nullptr; // made on first use
    PathChooser m_importChooser;
    PathChooser m_exportChooser;
};

} // namespace tessel::gui
