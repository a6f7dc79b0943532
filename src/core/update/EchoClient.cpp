#include "update/EchoClient.h"

namespace tessel {

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

std::optional<std::uint32_t> parseDottedIPv4(QStringView text)
{
    std::uint32_t address = 0;
    int parts = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        if (i >= n || !isAsciiDigit(text[i]))
            return std::nullopt;
        std::uint32_t value = 0;
        while (i < n && isAsciiDigit(text[i])) {
            value = value * 10 + static_cast<std::uint32_t>(text[i].unicode() - u'0');
            if (value > 255)
                return std::nullopt;
            ++i;
        }
        address = (address << 8) | value;
        ++parts;
        if (parts == 4)
            return i == n ? std::optional<std::uint32_t>(address) : std::nullopt;
        if (i >= n || text[i] != u'.')
            return std::nullopt;
        ++i;
    }
}

} // namespace tessel
