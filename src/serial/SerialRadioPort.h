#pragma once

#include "radio/RadioPort.h"

#include <QStringList>

class QSerialPort;

namespace tessel {

// A USB gateway through Qt SerialPort: 57600 baud, 8 data bits, no parity, one stop bit, no flow
// control, as the sticks speak.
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
    void onError();

    QSerialPort* m_port;
};

} // namespace tessel
