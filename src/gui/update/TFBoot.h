#pragma once

#include "gui/widgets/DialogBase.h"
#include "update/EchoClient.h"
#include "update/SendPing.h"
#include "update/StartProgram.h"
#include "update/UpdateSequence.h"
#include "update/WaitClock.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class FlatButton;

// Step 4's second half: checks that the device answers, writes the job file and runs the updater.
class TFBoot : public DialogBase
{
    Q_OBJECT
public:
    // The network mode, the window's only one; step 4 sets it before showing the window.
    static constexpr int NetworkMode = 1;

    TFBoot(AppValues& values, QWidget* parent);
    ~TFBoot() override;

    // Sets Form_Type; step 4 calls setMode(NetworkMode) and then exec().
    void setMode(int mode) { Form_Type = mode; }

    // Runs the update sequence (firmware check, Send_Ping, job file, updater) on the boxes, the
    // option list and the read-back box, and shows where it stopped.
    void Btn_UpdateClick();

    // The address as the four boxes hold it.
    QString typedAddress() const;
    // True while the reachability check runs.
    bool isChecking() const { return m_checking; }

    // Seams: the echo client and the clock of the check, and the program start (the main window
    // hands in its Start_Program).
    void setEchoClient(std::unique_ptr<EchoClient> client);
    void setClock(std::unique_ptr<WaitClock> clock);
    ProgramStarter startProgram;

    int Form_Type = 0;
    // Outcome of the last echo request.
    PingResult ping_res = PingResult::NoneReported;

    QFrame* P_IP_Address;
    QLabel* L_IP_Address;
    QLineEdit* E_IP1;
    QLineEdit* E_IP2;
    QLineEdit* E_IP3;
    QLineEdit* E_IP4;
    QFrame* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    // Btn_Cancel and Btn_Update in P_Button.
    FlatButton* Btn_Update;

public Q_SLOTS:
    void reject() override;

protected:
    void applyControlTexts() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void layoutPanels();
    void setChecking(bool checking);
    void showFailure(const Failure& failure);
    BootJob typedJob() const;

    AppValues& m_values;
    std::unique_ptr<EchoClient> m_echoClient;
    std::unique_ptr<WaitClock> m_clock;
    bool m_checking = false;
};

} // namespace tessel::gui
