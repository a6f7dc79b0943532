// The serial line through the Windows API, for builds whose Qt has no SerialPort module: overlapped
// reads whose completion event wakes the event loop, so nothing blocks the windows.
#include "serial/SerialRadioPort.h"

#include "common/SystemError.h"

#include <QSettings>
#include <QWinEventNotifier>

#include <windows.h>

#include <algorithm>
#include <array>

namespace tessel {

struct SerialRadioPort::Line
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE readEvent = nullptr;
    HANDLE drainEvent = nullptr;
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
        OVERLAPPED draining{};
        draining.hEvent = event;
        ::ResetEvent(event);
        const DWORD wanted = std::min<DWORD>(status.cbInQue, static_cast<DWORD>(buffer.size()));
        DWORD count = 0;
        // The bytes are there, so the read ends at once.
        if (!(::ReadFile(handle, buffer.data(), wanted, nullptr, &draining) || ::GetLastError() == ERROR_IO_PENDING) ||
            !::GetOverlappedResult(handle, &draining, &count, TRUE)) {
            error = lastError();
            return false;
        }
        bytes.append(buffer.data(), static_cast<qsizetype>(count));
        if (count < wanted)
            return true;
    }
}

} // namespace

SerialRadioPort::SerialRadioPort(QObject* parent) : RadioPort(parent), m_line(std::make_unique<Line>())
{
    m_line->readEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_line->drainEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_line->notifier = new QWinEventNotifier(m_line->readEvent, this);
    m_line->notifier->setEnabled(false);
    connect(m_line->notifier, &QWinEventNotifier::activated, this, &SerialRadioPort::onLineEvent);
}

SerialRadioPort::~SerialRadioPort()
{
    close();
    if (m_line->readEvent)
        ::CloseHandle(m_line->readEvent);
    if (m_line->drainEvent)
        ::CloseHandle(m_line->drainEvent);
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
    OVERLAPPED writing{};
    writing.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!writing.hEvent)
        return failure(lastError());
    DWORD written = 0;
    bool ok = ::WriteFile(m_line->handle, bytes.constData(), static_cast<DWORD>(bytes.size()), nullptr, &writing) ||
              ::GetLastError() == ERROR_IO_PENDING;
    // The commands are a few bytes long: waiting for them keeps the order of writes simple.
    ok = ok && ::GetOverlappedResult(m_line->handle, &writing, &written, TRUE);
    const QString reason = ok ? QString() : lastError();
    ::CloseHandle(writing.hEvent);
    if (!ok)
        return failure(reason);
    if (written != static_cast<DWORD>(bytes.size()))
        return failure(QStringLiteral("the port took %1 of %2 bytes").arg(written).arg(bytes.size()));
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
        const bool drained = drainLine(m_line->handle, m_line->drainEvent, m_line->buffer, bytes, reason);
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

} // namespace tessel
