#pragma once

#include "radio/RadioSession.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;

namespace tessel {
class LanguageTable;
}

namespace tessel::gui {

class FlatButton;

// The port row both radio windows share: the port (listed by the system, or typed), Start and Stop,
// the stick's version, and one status line for what the port and the line report. The session runs in
// the event loop, so nothing here blocks the window.
class RadioPortBar : public QWidget
{
    Q_OBJECT
public:
    RadioPortBar(const LanguageTable& lang, QWidget* parent);
    ~RadioPortBar() override;

    RadioSession& session() { return *m_session; }
    void setLang();
    // Fills the port list again, keeping what the user typed.
    void refreshPorts();
    bool start();
    void stop();
    // Messages of the window that owns the bar go to the same line.
    void showStatus(const QString& text);
    QString status() const;

private:
    void updateButtons();

    const LanguageTable& m_lang;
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
