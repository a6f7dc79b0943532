#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tessel {

// Reads a device address as the user means it: four decimal numbers from 0 to 255 joined by
// dots, leading zeros allowed and read as decimal ("010" is ten). Anything else, host names
// included, gives nullopt: the device is addressed by number only and no name is ever looked up.
// The result is the address in host byte order (first number in the top byte).
std::optional<std::uint32_t> parseDottedIPv4(QStringView text);

// Why an echo request could not be made at all.
class EchoError : public std::runtime_error
{
public:
    enum class Kind {
        CannotResolve, // the text is not a dotted numeric address
        Failure,       // the system refused the request (no permission, no socket, send error)
    };

    EchoError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {
    }
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// One ICMP echo request at a time.
class EchoClient
{
public:
    virtual ~EchoClient() = default;
    // Sends one echo request to host and waits for the answer up to the receive timeout. Returns
    // the number of bytes of the reply, 0 when no reply came in time, or nullopt when the client
    // reports no outcome at all. Throws EchoError when the request cannot be made.
    virtual std::optional<int> echo(const QString& host) = 0;
};

} // namespace tessel
