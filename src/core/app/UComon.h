#pragma once

#include <QString>

#include <array>

namespace tessel {

struct SplitIp
{
    std::array<QString, 4> parts; // meaningful only when valid
    bool valid = false;
};

// Splits a dotted address into its four number texts (as written) and tells whether each is 0 to 255.
SplitIp Split_IP_Address(const QString& address);

} // namespace tessel
