#pragma once

#include "radio/Esp3.h"
#include "radio/RadioPort.h"
#include "radio/Telegram.h"

#include <QDateTime>
#include <QObject>

#include <deque>
#include <optional>

namespace tessel {

// Listening to a gateway: opens the port, asks the stick for its version and base ID, and turns the
// bytes into frames and telegrams. Nothing here waits: every answer comes as a signal.
class RadioSession : public QObject
{
    Q_OBJECT
public:
    explicit RadioSession(RadioPort& port, QObject* parent = nullptr);
    ~RadioSession() override;

    Result<void> start(const QString& portName);
    void stop();
    bool running() const { return m_port.isOpen(); }

    const Esp3Counts& counts() const { return m_reader.counts(); }
    const std::optional<StickVersion>& version() const { return m_version; }
    const std::optional<std::uint32_t>& baseId() const { return m_baseId; }

Q_SIGNALS:
    // Every good frame, radio or not, as it came (the monitor saves these).
    void frameReceived(const tessel::Esp3Frame& frame, const QDateTime& time);
    void telegramReceived(const tessel::RadioTelegram& telegram, const QDateTime& time);
    // The stick answered a command; version() and baseId() hold what it said.
    void stickAnswered();
    // Bytes were dropped: noise, a wrong speed, or another program on the line.
    void noise(const tessel::Esp3Counts& counts);
    // The port failed or went away; the session has stopped.
    void failed(const QString& reason);

private:
    void onReceived(const QByteArray& bytes);
    void onLost(const QString& reason);
    void onResponse(const Esp3Frame& frame);

    RadioPort& m_port;
    QString m_portName; // the port last opened, for the log
    Esp3Reader m_reader;
    std::deque<Esp3Command> m_asked; // responses carry no command code, they come in order
    std::optional<StickVersion> m_version;
    std::optional<std::uint32_t> m_baseId;
};

} // namespace tessel
