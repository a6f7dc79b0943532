#include "serial/SerialRadioPort.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace tessel {

SerialRadioPort::SerialRadioPort(QObject* parent) : RadioPort(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] { Q_EMIT received(m_port->readAll()); });
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialRadioPort::onError);
}

SerialRadioPort::~SerialRadioPort()
{
    close();
}

Result<void> SerialRadioPort::open(const QString& name)
{
    close();
    m_port->setPortName(name);
    m_port->setBaudRate(QSerialPort::Baud57600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const QString reason = m_port->errorString();
        m_port->clearError();
        return failure(reason);
    }
    return {};
}

void SerialRadioPort::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialRadioPort::isOpen() const
{
    return m_port->isOpen();
}

Result<void> SerialRadioPort::write(const QByteArray& bytes)
{
    if (!m_port->isOpen())
        return failure(QStringLiteral("the port is not open"));
    if (m_port->write(bytes) != bytes.size())
        return failure(m_port->errorString());
    return {};
}

void SerialRadioPort::onError()
{
    const QSerialPort::SerialPortError error = m_port->error();
    if (error == QSerialPort::NoError || !m_port->isOpen())
        return;
    // A timeout or a refused write leaves the line usable; losing the device (unplugged, or the other
    // end of a pseudo-terminal gone) does not.
    if (error != QSerialPort::ResourceError && error != QSerialPort::PermissionError &&
        error != QSerialPort::DeviceNotFoundError && error != QSerialPort::ReadError)
        return;
    const QString reason = m_port->errorString();
    m_port->close();
    m_port->clearError();
    Q_EMIT lost(reason);
}

QStringList SerialRadioPort::availablePorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

} // namespace tessel
