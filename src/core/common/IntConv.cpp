#include "common/IntConv.h"

#include <limits>

namespace tessel {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<std::uint64_t> parseHexDigits(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(d);
    }
    return value;
}

namespace {

// Parses into an unsigned 64-bit magnitude and lets the caller apply its width. Returns
// nullopt for any syntax error or a value beyond the width's limits.
template <typename Int> std::optional<Int> parse(QStringView text)
{
    using UInt = std::make_unsigned_t<Int>;
    constexpr int hexDigitsMax = sizeof(Int) * 2;

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    if (hex) {
        UInt value = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > hexDigitsMax)
                return std::nullopt;
            value = static_cast<UInt>((value << 4) | static_cast<UInt>(d));
        }
        // The digits are a bit pattern; a sign in front negates it in two's complement.
        if (negative)
            value = static_cast<UInt>(UInt(0) - value);
        return static_cast<Int>(value);
    }

    // Decimal: accumulate the magnitude and check it against the signed range.
    const UInt limit = negative ? static_cast<UInt>(std::numeric_limits<Int>::max()) + 1u
                                : static_cast<UInt>(std::numeric_limits<Int>::max());
    UInt value = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        const UInt d = u - u'0';
        if (value > (limit - d) / 10u)
            return std::nullopt;
        value = value * 10u + d;
    }
    if (negative)
        return static_cast<Int>(UInt(0) - value);
    return static_cast<Int>(value);
}

} // namespace

std::optional<std::int32_t> parseInt32(QStringView text)
{
    return parse<std::int32_t>(text);
}

std::optional<std::int64_t> parseInt64(QStringView text)
{
    return parse<std::int64_t>(text);
}

} // namespace tessel
