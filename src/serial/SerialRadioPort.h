#pragma once

#include "radio/RadioPort.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessel {

// A USB gateway on a serial line: 57600 baud, 8 data bits, no parity, one stop bit, no flow control,
// as the sticks speak. The line itself is Qt SerialPort where the build has it, else the system's own
// serial API (a Windows build whose Qt lacks the module).
// A serial port as the system lists it, with the USB identity of the device behind it where known.
struct SerialPortListing
{
    QString name;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
};

class SerialRadioPort : public RadioPort
{
    Q_OBJECT
public:
    explicit SerialRadioPort(QObject* parent = nullptr);
    ~SerialRadioPort() override;

    Result<void> open(const QString& name) override;
    void close() override;
    bool isOpen() const override;
    Result<void> write(const QByteArray& bytes) override;

    // The serial ports the system lists, by the names open() takes.
    static QStringList availablePorts();
    static std::vector<SerialPortListing> listedPorts();

private:
    struct Line;
    // What the line reports: an error (Qt SerialPort), or a finished read (the Windows line).
    void onLineEvent();

    std::unique_ptr<Line> m_line;
};

} // namespace tessel
