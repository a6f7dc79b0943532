#include "radio/RadioSession.h"

#include "common/Log.h"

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
    if (Result<void> opened = m_port.open(portName); !opened.ok()) {
        qCInfo(lcSerial, "port %s could not be opened: %s", qUtf8Printable(portName),
               qUtf8Printable(opened.error().message));
        return opened;
    }
    m_portName = portName;
    qCInfo(lcSerial, "port %s opened", qUtf8Printable(portName));
    for (const Esp3Command command : {Esp3Command::ReadVersion, Esp3Command::ReadIdBase}) {
        // A stick that cannot be written to still sends what it hears; only the version stays unknown.
        if (const Result<void> written = m_port.write(esp3CommandFrame(command)); written.ok())
            m_asked.push_back(command);
        else
            qCInfo(lcSerial, "command 0x%02X not sent: %s", static_cast<unsigned>(command),
                   qUtf8Printable(written.error().message));
    }
    return {};
}

void RadioSession::stop()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    qCInfo(lcSerial, "port %s closed", qUtf8Printable(m_portName));
}

void RadioSession::onReceived(const QByteArray& bytes)
{
    const Esp3Counts before = m_reader.counts();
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
    const Esp3Counts& after = m_reader.counts();
    if (after.droppedBytes != before.droppedBytes) {
        // Wrong checksums point to a wrong speed or a disturbed line, bytes outside any frame to
        // another program on the port.
        qCInfo(lcRadio, "%llu bytes dropped (wrong checksums: %llu header, %llu data; the rest outside any frame)",
               static_cast<unsigned long long>(after.droppedBytes - before.droppedBytes),
               static_cast<unsigned long long>(after.headerCrcErrors - before.headerCrcErrors),
               static_cast<unsigned long long>(after.dataCrcErrors - before.dataCrcErrors));
        Q_EMIT noise(after);
    }
}

void RadioSession::onResponse(const Esp3Frame& frame)
{
    if (m_asked.empty()) {
        qCInfo(lcRadio, "a response to no command, ignored");
        return;
    }
    const Esp3Command asked = m_asked.front();
    m_asked.pop_front();
    if (asked == Esp3Command::ReadVersion) {
        m_version = parseVersionResponse(frame);
        if (m_version)
            qCInfo(lcRadio, "stick %s", qUtf8Printable(m_version->text()));
    } else {
        m_baseId = parseIdBaseResponse(frame);
        if (m_baseId)
            qCInfo(lcRadio, "stick base ID %08X", static_cast<unsigned>(*m_baseId));
    }
    if ((asked == Esp3Command::ReadVersion && !m_version) || (asked == Esp3Command::ReadIdBase && !m_baseId))
        qCInfo(lcRadio, "command 0x%02X answered with %s", static_cast<unsigned>(asked),
               frame.data.isEmpty() ? "no return code"
                                    : qUtf8Printable(esp3ReturnText(static_cast<std::uint8_t>(frame.data.at(0)))));
    Q_EMIT stickAnswered();
}

void RadioSession::onLost(const QString& reason)
{
    qCInfo(lcSerial, "port %s lost: %s", qUtf8Printable(m_portName), qUtf8Printable(reason));
    m_asked.clear();
    Q_EMIT failed(reason);
}

} // namespace tessel
