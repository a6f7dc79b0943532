#include "radio/RadioSession.h"

namespace tessel {

RadioSession::RadioSession(RadioPort& port, QObject* parent) : QObject(parent), m_port(port)
{
    connect(&m_port, &RadioPort::received, this, &RadioSession::onReceived);
    connect(&m_port, &RadioPort::lost, this, &RadioSession::onLost);
}

RadioSession::~RadioSession()
{
    stop();
}

Result<void> RadioSession::start(const QString& portName)
{
    stop();
    m_reader.reset();
    m_asked.clear();
    m_version.reset();
    m_baseId.reset();
    if (Result<void> opened = m_port.open(portName); !opened.ok())
        return opened;
    for (const Esp3Command command : {Esp3Command::ReadVersion, Esp3Command::ReadIdBase}) {
        // A stick that cannot be written to still sends what it hears; only the version stays unknown.
        if (m_port.write(esp3CommandFrame(command)).ok())
            m_asked.push_back(command);
    }
    return {};
}

void RadioSession::stop()
{
    if (m_port.isOpen())
        m_port.close();
}

void RadioSession::onReceived(const QByteArray& bytes)
{
    const std::uint64_t droppedBefore = m_reader.counts().droppedBytes;
    const std::vector<Esp3Frame> frames = m_reader.feed(bytes);
    const QDateTime now = QDateTime::currentDateTime();
    for (const Esp3Frame& frame : frames) {
        Q_EMIT frameReceived(frame, now);
        if (frame.type == static_cast<std::uint8_t>(Esp3Type::Response)) {
            onResponse(frame);
        } else if (const std::optional<RadioTelegram> telegram = radioTelegram(frame)) {
            Q_EMIT telegramReceived(*telegram, now);
        }
    }
    if (m_reader.counts().droppedBytes != droppedBefore)
        Q_EMIT noise(m_reader.counts());
}

void RadioSession::onResponse(const Esp3Frame& frame)
{
    if (m_asked.empty())
        return;
    const Esp3Command asked = m_asked.front();
    m_asked.pop_front();
    if (asked == Esp3Command::ReadVersion)
        m_version = parseVersionResponse(frame);
    else
        m_baseId = parseIdBaseResponse(frame);
    Q_EMIT stickAnswered();
}

void RadioSession::onLost(const QString& reason)
{
    m_asked.clear();
    Q_EMIT failed(reason);
}

} // namespace tessel
