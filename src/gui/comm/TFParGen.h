#pragma once

#include "comm/UParGen.h"
#include "gui/widgets/DialogBase.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWheelEvent;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class CategoryPanel;

// Step 2: the gateway's Modbus TCP slave address, mask, default gateway and port of the active
// configuration, read from its ParGen.xml each time the window is shown and written back on OK.
class TFParGen : public DialogBase
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 460;
    static constexpr int ClientHeight = 700;

    TFParGen(AppValues& values, QWidget* parent);

    // The values as the controls hold them, and the other way round.
    ParGenValues controlValues() const;
    void setControlValues(const ParGenValues& values);

    // Shows the message of the first invalid value and gives false; true when all are valid.
    bool Controllo_Dati();

    QScrollArea* CPG;
    CategoryPanel* CP_Modbus_TCP_Slave;
    QLabel* L_ModbusTCPSlave_IP;
    QLineEdit* E_ModbusTCPSlave_IP1;
    QLineEdit* E_ModbusTCPSlave_IP2;
    QLineEdit* E_ModbusTCPSlave_IP3;
    QLineEdit* E_ModbusTCPSlave_IP4;
    QLabel* L_ModbusTCPSlave_SM;
    QLineEdit* E_ModbusTCPSlave_SM1;
    QLineEdit* E_ModbusTCPSlave_SM2;
    QLineEdit* E_ModbusTCPSlave_SM3;
    QLineEdit* E_ModbusTCPSlave_SM4;
    QCheckBox* CB_ModbusTCPSlave_En_GAT;
    QLineEdit* E_ModbusTCPSlave_GAT1;
    QLineEdit* E_ModbusTCPSlave_GAT2;
    QLineEdit* E_ModbusTCPSlave_GAT3;
    QLineEdit* E_ModbusTCPSlave_GAT4;
    QLabel* L_ModbusTCPSlave_Port;
    QLineEdit* E_ModbusTCPSlave_Port;
    // Under the port: what the gateway would take but hardly as meant, one sentence a line; shown
    // only when there is something to say.
    QLabel* L_ModbusTCPSlave_Notes;

    // True once the user changed a value since the window was last shown.
    bool Is_Change = false;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildModbusPanel();
    void FormShow();
    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void RePosition_Object_Modbus_TCP_Slave();
    void loadParameters();
    void Btn_OKClick();
    void Btn_CancelClick();
    void On_Change();
    void On_Click();
    void showNotes();
    bool KeyPress(QLineEdit* box, QKeyEvent* event);
    // Scrolls the panel group when the pointer is over it; false leaves the event alone.
    bool FormMouseWheel(QWheelEvent* event);

    AppValues& m_values;
    // The twelve byte boxes in the order a "." moves through them.
    std::array<QLineEdit*, ParGenValues::ByteCount> m_byteBoxes{};
    int m_wheelDelta = 0;
};

} // namespace tessel::gui
