#pragma once

#include "serial/SerialRadioPort.h"

#include <QString>

#include <vector>

namespace tessel {

// Whether a USB identity is one of the serial converters the common EnOcean USB gateways are built
// on. Other devices use the same converters, so a match is a proposal, never a certainty.
bool isUsbGatewayIdentity(std::uint16_t vendorId, std::uint16_t productId);

// The port the radio windows propose: a listed USB gateway (the last port used among several), else
// the last port used, listed or not (a pseudo-terminal or a port behind a driver is typed), else none.
QString proposedPort(const std::vector<SerialPortListing>& ports, const QString& lastUsed);

} // namespace tessel
