#include "serial/SerialRadioPort.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace tessel {

struct SerialRadioPort::Line
{
    QSerialPort port;
};

SerialRadioPort::SerialRadioPort(QObject* parent) : RadioPort(parent), m_line(std::make_unique<Line>())
{
    QSerialPort* port = &m_line->port;
    connect(port, &QSerialPort::readyRead, this, [this, port] { Q_EMIT received(port->readAll()); });
    connect(port, &QSerialPort::errorOccurred, this, &SerialRadioPort::onLineEvent);
}

SerialRadioPort::~SerialRadioPort()
{
    close();
}

Result<void> SerialRadioPort::open(const QString& name)
{
    close();
    m_line->port.setPortName(name);
    m_line->port.setBaudRate(QSerialPort::Baud57600);
    m_line->port.setDataBits(QSerialPort::Data8);
    m_line->port.setParity(QSerialPort::NoParity);
    m_line->port.setStopBits(QSerialPort::OneStop);
    m_line->port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_line->port.open(QIODevice::ReadWrite)) {
        const QString reason = m_line->port.errorString();
        m_line->port.clearError();
        return failure(reason);
    }
    return {};
}

void SerialRadioPort::close()
{
    if (m_line->port.isOpen())
        m_line->port.close();
    m_line->port.clearError();
}

bool SerialRadioPort::isOpen() const
{
    return m_line->port.isOpen();
}

Result<void> SerialRadioPort::write(const QByteArray& bytes)
{
    if (!m_line->port.isOpen())
        return failure(QStringLiteral("the port is not open"));
    if (m_line->port.write(bytes) != bytes.size())
        return failure(m_line->port.errorString());
    return {};
}

void SerialRadioPort::onLineEvent()
{
    const QSerialPort::SerialPortError error = m_line->port.error();
    if (error == QSerialPort::NoError || !m_line->port.isOpen())
        return;
    // A timeout or a refused write leaves the line usable; losing the device (unplugged, or the other
    // end of a pseudo-terminal gone) does not.
    if (error != QSerialPort::ResourceError && error != QSerialPort::PermissionError &&
        error != QSerialPort::DeviceNotFoundError && error != QSerialPort::ReadError)
        return;
    const QString reason = m_line->port.errorString();
    m_line->port.close();
    m_line->port.clearError();
    Q_EMIT lost(reason);
}

QStringList SerialRadioPort::availablePorts()
{
    QStringList names;
    for (const SerialPortListing& port : listedPorts())
        names.append(port.name);
    return names;
}

std::vector<SerialPortListing> SerialRadioPort::listedPorts()
{
    std::vector<SerialPortListing> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortListing port{info.portName(), std::nullopt, std::nullopt};
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports.push_back(port);
    }
    return ports;
}

} // namespace tessel
