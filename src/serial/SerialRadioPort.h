#pragma once

#include "radio/RadioPort.h"

#include <QStringList>

#include <memory>

namespace tessel {

// A USB gateway on a serial line: 57600 baud, 8 data bits, no parity, one stop bit, no flow control,
// as the sticks speak. The line itself is Qt SerialPort where the build has it, else the system's own
// serial API (a Windows build whose Qt lacks the module).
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

private:
    struct Line;
    // What the line reports: an error (Qt SerialPort), or a finished read (the Windows line).
    void onLineEvent();

    std::unique_ptr<Line> m_line;
};

} // namespace tessel
