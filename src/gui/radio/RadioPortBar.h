#pragma once

#include "radio/RadioSession.h"
#include "serial/SerialRadioPort.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;

namespace tessel {
struct AppValues;
}

namespace tessel::gui {

class FlatButton;

// The port row both radio windows share: the port (listed by the system, or typed), Start and Stop,
// the stick's version, and one status line for what the port and the line report. The session runs in
// the event loop, so nothing here blocks the window. The port box proposes a USB gateway the system
// lists, else the port last listened on, which the program's settings remember.
class RadioPortBar : public QWidget
{
    Q_OBJECT
public:
    using PortLister = std::function<std::vector<SerialPortListing>()>;

    RadioPortBar(AppValues& values, QWidget* parent);
    ~RadioPortBar() override;

    // Tests list ports of their own making.
    void setPortLister(PortLister lister) { m_lister = std::move(lister); }
    RadioSession& session() { return *m_session; }
    void setLang();
    // Fills the port list again, keeping what the user chose or typed, else proposing a port.
    void refreshPorts();
    bool start();
    void stop();
    // Messages of the window that owns the bar go to the same line.
    void showStatus(const QString& text);
    QString status() const;

private:
    void updateButtons();

    AppValues& m_values;
    PortLister m_lister;
    bool m_userChose = false;
    std::unique_ptr<RadioPort> m_port;
    std::unique_ptr<RadioSession> m_session;

    QLabel* L_Port = nullptr;
    QComboBox* CB_Port = nullptr;
    FlatButton* Btn_Start = nullptr;
    FlatButton* Btn_Stop = nullptr;
    QLabel* L_Stick = nullptr;
    QLabel* L_Status = nullptr;
};

} // namespace tessel::gui
