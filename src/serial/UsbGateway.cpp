#include "serial/UsbGateway.h"

#include <algorithm>
#include <utility>

namespace tessel {

bool isUsbGatewayIdentity(std::uint16_t vendorId, std::uint16_t productId)
{
    // FTDI's FT232R and FT-X converters, on which the usual EnOcean sticks are built.
    static constexpr std::pair<std::uint16_t, std::uint16_t> identities[] = {{0x0403, 0x6001}, {0x0403, 0x6015}};
    return std::any_of(std::begin(identities), std::end(identities),
                       [&](const auto& id) { return id.first == vendorId && id.second == productId; });
}

QString proposedPort(const std::vector<SerialPortListing>& ports, const QString& lastUsed)
{
    std::vector<QString> gateways;
    for (const SerialPortListing& port : ports) {
        if (port.vendorId && port.productId && isUsbGatewayIdentity(*port.vendorId, *port.productId))
            gateways.push_back(port.name);
    }
    if (gateways.empty())
        return lastUsed;
    if (std::find(gateways.begin(), gateways.end(), lastUsed) != gateways.end())
        return lastUsed;
    return gateways.front();
}

} // namespace tessel
