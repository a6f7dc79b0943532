#include "gui/radio/RadioPortBar.h"

#include "gui/widgets/Look.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"
#include "serial/SerialRadioPort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessel::gui {

RadioPortBar::RadioPortBar(const LanguageTable& lang, QWidget* parent)
    : QWidget(parent), m_lang(lang), m_port(std::make_unique<SerialRadioPort>()),
      m_session(std::make_unique<RadioSession>(*m_port))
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

    connect(Btn_Start, &QPushButton::clicked, this, [this] { (void)start(); });
    connect(Btn_Stop, &QPushButton::clicked, this, &RadioPortBar::stop);
    connect(m_session.get(), &RadioSession::stickAnswered, this, [this] {
        if (m_session->version())
            L_Stick->setText(m_lang[TextId::RadioStick].arg(m_session->version()->text()));
    });
    connect(m_session.get(), &RadioSession::noise, this,
            [this](const Esp3Counts& counts) { showStatus(m_lang[TextId::BytesDropped].arg(counts.droppedBytes)); });
    connect(m_session.get(), &RadioSession::failed, this, [this](const QString& reason) {
        showStatus(m_lang[TextId::PortFailed].arg(CB_Port->currentText(), reason));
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
    L_Port->setText(m_lang[TextId::RadioPort]);
    Btn_Start->setText(m_lang[TextId::RadioStart]);
    Btn_Stop->setText(m_lang[TextId::RadioStop]);
}

void RadioPortBar::refreshPorts()
{
    const QString typed = CB_Port->currentText();
    CB_Port->clear();
    CB_Port->addItems(SerialRadioPort::availablePorts());
    if (!typed.isEmpty())
        CB_Port->setCurrentText(typed);
}

bool RadioPortBar::start()
{
    const QString name = CB_Port->currentText().trimmed();
    if (name.isEmpty()) {
        showStatus(m_lang[TextId::ChoosePort]);
        return false;
    }
    L_Stick->clear();
    const Result<void> started = m_session->start(name);
    showStatus(started.ok() ? m_lang[TextId::RadioListening].arg(name)
                            : m_lang[TextId::PortOpenFailed].arg(name, started.error().message));
    updateButtons();
    return started.ok();
}

void RadioPortBar::stop()
{
    if (!m_session->running())
        return;
    m_session->stop();
    showStatus(m_lang[TextId::RadioStopped]);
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
