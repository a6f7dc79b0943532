// The serial line through the Windows API, for builds whose Qt has no SerialPort module: overlapped
// reads whose completion event wakes the event loop, so nothing blocks the windows.
#include "serial/SerialRadioPort.h"

#include "common/SystemError.h"

#include <QRegularExpression>
#include <QSettings>
#include <QWinEventNotifier>

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace tessel {

struct SerialRadioPort::Line
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE readEvent = nullptr;
    HANDLE waitEvent = nullptr; // for the transfers that are waited for (waitedTransfer)
    OVERLAPPED reading{};
    std::array<char, 4096> buffer{};
    QWinEventNotifier* notifier = nullptr;

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
};

namespace {

QString lastError()
{
    return systemErrorText(::GetLastError());
}

// Starts the next read of one byte; false with the system's reason in error when the line refuses
// it. A read waits for its first byte and the rest that has come is taken after it (drainLine):
// Wine ends a read only when its buffer is full, whatever "return on any byte" timeouts say, and a
// one-byte read ends on the first byte there as on Windows.
bool startRead(HANDLE handle, OVERLAPPED& reading, HANDLE event, std::array<char, 4096>& buffer, QString& error)
{
    reading = OVERLAPPED{};
    reading.hEvent = event;
    ::ResetEvent(event);
    if (::ReadFile(handle, buffer.data(), 1, nullptr, &reading) || ::GetLastError() == ERROR_IO_PENDING)
        return true;
    error = lastError();
    return false;
}

// One read or write (start, given the OVERLAPPED) run to its end: the line is open for overlapped
// I/O, so even the transfers that are waited for go through one. The count moved, or the system's
// reason.
template <class Start> std::optional<DWORD> waitedTransfer(HANDLE handle, HANDLE event, Start start, QString& error)
{
    OVERLAPPED transfer{};
    transfer.hEvent = event;
    ::ResetEvent(event);
    DWORD count = 0;
    if (!(start(&transfer) || ::GetLastError() == ERROR_IO_PENDING) ||
        !::GetOverlappedResult(handle, &transfer, &count, TRUE)) {
        error = lastError();
        return std::nullopt;
    }
    return count;
}

// What the line already holds, read at once; false with the reason when the line fails.
bool drainLine(HANDLE handle, HANDLE event, std::array<char, 4096>& buffer, QByteArray& bytes, QString& error)
{
    for (;;) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(handle, &errors, &status)) {
            error = lastError();
            return false;
        }
        if (status.cbInQue == 0)
            return true;
        const DWORD wanted = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(buffer.size()));
        // The bytes are there, so the read ends at once.
        const std::optional<DWORD> count = waitedTransfer(
            handle, event, [&](OVERLAPPED* o) { return ::ReadFile(handle, buffer.data(), wanted, nullptr, o); }, error);
        if (!count)
            return false;
        bytes.append(buffer.data(), static_cast<qsizetype>(*count));
        if (*count < wanted)
            return true;
    }
}

} // namespace

SerialRadioPort::SerialRadioPort(QObject* parent) : RadioPort(parent), m_line(std::make_unique<Line>())
{
    m_line->readEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_line->waitEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_line->notifier = new QWinEventNotifier(m_line->readEvent, this);
    m_line->notifier->setEnabled(false);
    connect(m_line->notifier, &QWinEventNotifier::activated, this, &SerialRadioPort::onLineEvent);
}

SerialRadioPort::~SerialRadioPort()
{
    close();
    if (m_line->readEvent)
        ::CloseHandle(m_line->readEvent);
    if (m_line->waitEvent)
        ::CloseHandle(m_line->waitEvent);
}

Result<void> SerialRadioPort::open(const QString& name)
{
    close();
    // The device namespace also reaches COM10 and above, which a plain "COM10" does not.
    const std::wstring path = (QStringLiteral("\\\\.\\") + name).toStdWString();
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(lastError());
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(handle, &dcb)) {
        const QString reason = lastError();
        ::CloseHandle(handle);
        return failure(reason);
    }
    dcb.BaudRate = 57600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    // A read returns as soon as any byte has come, and waits otherwise.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = MAXDWORD - 1;
    if (!::SetCommState(handle, &dcb) || !::SetCommTimeouts(handle, &timeouts)) {
        const QString reason = lastError();
        ::CloseHandle(handle);
        return failure(reason);
    }
    m_line->handle = handle;
    QString reason;
    if (!startRead(handle, m_line->reading, m_line->readEvent, m_line->buffer, reason)) {
        close();
        return failure(reason);
    }
    m_line->notifier->setEnabled(true);
    return {};
}

void SerialRadioPort::close()
{
    if (!m_line->isOpen())
        return;
    m_line->notifier->setEnabled(false);
    // The pending read must end before its buffer and event may be reused.
    ::CancelIoEx(m_line->handle, &m_line->reading);
    DWORD ignored = 0;
    ::GetOverlappedResult(m_line->handle, &m_line->reading, &ignored, TRUE);
    ::CloseHandle(m_line->handle);
    m_line->handle = INVALID_HANDLE_VALUE;
}

bool SerialRadioPort::isOpen() const
{
    return m_line->isOpen();
}

Result<void> SerialRadioPort::write(const QByteArray& bytes)
{
    if (!m_line->isOpen())
        return failure(QStringLiteral("the port is not open"));
    // The commands are a few bytes long: waiting for them keeps the order of writes simple.
    QString reason;
    const std::optional<DWORD> written = waitedTransfer(
        m_line->handle, m_line->waitEvent,
        [&](OVERLAPPED* o) {
            return ::WriteFile(m_line->handle, bytes.constData(), static_cast<DWORD>(bytes.size()), nullptr, o);
        },
        reason);
    if (!written)
        return failure(reason);
    if (*written != static_cast<DWORD>(bytes.size()))
        return failure(QStringLiteral("the port took %1 of %2 bytes").arg(*written).arg(bytes.size()));
    return {};
}

// The read event fired: hand over what came and start the next read; a failed read means the device
// went away (unplugged), which closes the port.
void SerialRadioPort::onLineEvent()
{
    if (!m_line->isOpen())
        return;
    DWORD count = 0;
    QString reason;
    if (::GetOverlappedResult(m_line->handle, &m_line->reading, &count, FALSE)) {
        QByteArray bytes(m_line->buffer.data(), static_cast<qsizetype>(count));
        const bool drained = drainLine(m_line->handle, m_line->waitEvent, m_line->buffer, bytes, reason);
        if (!bytes.isEmpty())
            Q_EMIT received(bytes);
        if (drained && m_line->isOpen() &&
            startRead(m_line->handle, m_line->reading, m_line->readEvent, m_line->buffer, reason))
            return;
    } else {
        if (::GetLastError() == ERROR_IO_INCOMPLETE)
            return;
        reason = lastError();
    }
    if (!m_line->isOpen())
        return;
    close();
    Q_EMIT lost(reason);
}

QStringList SerialRadioPort::availablePorts()
{
    // The system keeps the names of the serial ports present now in this registry key.
    const QSettings map(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"), QSettings::NativeFormat);
    QStringList names;
    for (const QString& key : map.allKeys())
        names.append(map.value(key).toString());
    names.sort();
    return names;
}

namespace {

// The USB identity of each port name the system has ever given a USB serial device. The plug-and-play
// tree keeps them per device: under USB as "VID_0403&PID_6001\<serial>", under FTDI's own bus driver
// as "VID_0403+PID_6001+<serial>\0000", each with "Device Parameters\PortName".
std::map<QString, std::pair<std::uint16_t, std::uint16_t>> usbPortIdentities()
{
    static const QRegularExpression ids(QStringLiteral("^VID_([0-9A-Fa-f]{4})[&+]PID_([0-9A-Fa-f]{4})"));
    std::map<QString, std::pair<std::uint16_t, std::uint16_t>> identities;
    for (const char* bus : {"USB", "FTDIBUS"}) {
        QSettings devices(QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\") + QLatin1String(bus),
                          QSettings::NativeFormat);
        for (const QString& device : devices.childGroups()) {
            const QRegularExpressionMatch match = ids.match(device);
            if (!match.hasMatch())
                continue;
            const auto vendor = static_cast<std::uint16_t>(match.captured(1).toUShort(nullptr, 16));
            const auto product = static_cast<std::uint16_t>(match.captured(2).toUShort(nullptr, 16));
            devices.beginGroup(device);
            for (const QString& instance : devices.childGroups()) {
                const QString port = devices.value(instance + QStringLiteral("/Device Parameters/PortName")).toString();
                if (!port.isEmpty())
                    identities.insert_or_assign(port, std::pair{vendor, product});
            }
            devices.endGroup();
        }
    }
    return identities;
}

} // namespace

std::vector<SerialPortListing> SerialRadioPort::listedPorts()
{
    const auto identities = usbPortIdentities();
    std::vector<SerialPortListing> ports;
    for (const QString& name : availablePorts()) {
        SerialPortListing port{name, std::nullopt, std::nullopt};
        if (const auto it = identities.find(name); it != identities.end()) {
            port.vendorId = it->second.first;
            port.productId = it->second.second;
        }
        ports.push_back(port);
    }
    return ports;
}

} // namespace tessel
