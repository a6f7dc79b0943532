#include "gui/radio/RadioPortBar.h"

#include "app/AppValues.h"
#include "app/USettings.h"
#include "gui/widgets/Look.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "serial/UsbGateway.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tessel::gui {

RadioPortBar::RadioPortBar(AppValues& values, QWidget* parent)
    : QWidget(parent), m_values(values), m_lister(&SerialRadioPort::listedPorts),
      m_port(std::make_unique<SerialRadioPort>()), m_session(std::make_unique<RadioSession>(*m_port))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    L_Port = new QLabel(this);
    L_Port->setObjectName(QStringLiteral("L_Port"));
    CB_Port = new QComboBox(this);
    CB_Port->setObjectName(QStringLiteral("CB_Port"));
    // A port the system does not list (a pseudo-terminal, a port behind a driver) can still be typed.
    CB_Port->setEditable(true);
    CB_Port->setMinimumWidth(180);
    Btn_Start = new FlatButton(QStringLiteral("Btn_Start"), this);
    Btn_Stop = new FlatButton(QStringLiteral("Btn_Stop"), this);
    L_Stick = new QLabel(this);
    L_Stick->setObjectName(QStringLiteral("L_Stick"));
    row->addWidget(L_Port);
    row->addWidget(CB_Port);
    row->addWidget(Btn_Start);
    row->addWidget(Btn_Stop);
    row->addWidget(L_Stick, 1);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setWordWrap(true);
    column->addWidget(L_Status);

    // Only the user's own choice outranks the proposal when the list is filled again.
    connect(CB_Port, &QComboBox::textActivated, this, [this] { m_userChose = true; });
    connect(CB_Port->lineEdit(), &QLineEdit::textEdited, this, [this] { m_userChose = true; });
    connect(Btn_Start, &QPushButton::clicked, this, [this] { (void)start(); });
    connect(Btn_Stop, &QPushButton::clicked, this, &RadioPortBar::stop);
    connect(m_session.get(), &RadioSession::stickAnswered, this, [this] {
        if (m_session->version())
            L_Stick->setText(m_values.lang[TextId::RadioStick].arg(m_session->version()->text()));
    });
    connect(m_session.get(), &RadioSession::noise, this, [this](const Esp3Counts& counts) {
        showStatus(m_values.lang[TextId::BytesDropped].arg(counts.droppedBytes));
    });
    connect(m_session.get(), &RadioSession::failed, this, [this](const QString& reason) {
        // The version belonged to the stick on the line that is gone; a stale one would say it is there.
        L_Stick->clear();
        showStatus(m_values.lang[TextId::PortFailed].arg(CB_Port->currentText(), reason));
        updateButtons();
    });
    refreshPorts();
    setLang();
    updateButtons();
}

RadioPortBar::~RadioPortBar()
{
    m_session->stop();
}

void RadioPortBar::setLang()
{
    const LanguageTable& lang = m_values.lang;
    L_Port->setText(lang[TextId::RadioPort]);
    Btn_Start->setText(lang[TextId::RadioStart]);
    Btn_Stop->setText(lang[TextId::RadioStop]);
}

void RadioPortBar::refreshPorts()
{
    const QString typed = CB_Port->currentText();
    const std::vector<SerialPortListing> ports = m_lister();
    CB_Port->clear();
    for (const SerialPortListing& port : ports)
        CB_Port->addItem(port.name);
    const QString proposal = m_userChose ? typed : proposedPort(ports, m_values.lastPort);
    if (!proposal.isEmpty())
        CB_Port->setCurrentText(proposal);
}

bool RadioPortBar::start()
{
    const LanguageTable& lang = m_values.lang;
    const QString name = CB_Port->currentText().trimmed();
    if (name.isEmpty()) {
        showStatus(lang[TextId::ChoosePort]);
        return false;
    }
    L_Stick->clear();
    const Result<void> started = m_session->start(name);
    showStatus(started.ok() ? lang[TextId::RadioListening].arg(name)
                            : lang[TextId::PortOpenFailed].arg(name, started.error().message));
    updateButtons();
    if (started.ok() && name != m_values.lastPort) {
        m_values.lastPort = name;
        if (const Result<void> saved = saveLastPort(m_values); !saved.ok())
            showStatus(status() + QLatin1Char('\n') +
                       lang[TextId::SettingsWriteFailed].arg(m_values.settingsPath(), saved.error().message));
    }
    return started.ok();
}

void RadioPortBar::stop()
{
    if (!m_session->running())
        return;
    m_session->stop();
    showStatus(m_values.lang[TextId::RadioStopped]);
    updateButtons();
}

void RadioPortBar::showStatus(const QString& text)
{
    L_Status->setText(text);
}

QString RadioPortBar::status() const
{
    return L_Status->text();
}

void RadioPortBar::updateButtons()
{
    const bool running = m_session->running();
    Btn_Start->setEnabled(!running);
    Btn_Stop->setEnabled(running);
    CB_Port->setEnabled(!running);
}

} // namespace tessel::gui
