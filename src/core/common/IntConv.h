#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace tessel {

// The one integer text conversion that every reader and check of the program uses:
// leading spaces, an optional sign, then decimal digits, or hexadecimal digits after
// "0x", "0X", "x", "X" or "$". Anything else (a tab, a trailing blank, an empty text)
// is rejected. Decimal values must fit the signed range; hexadecimal digits are an
// unsigned bit pattern of the type's width (leading zeros do not count).
// The value of one hexadecimal digit (either case), -1 for any other character.
int hexDigit(QChar c);
// One to sixteen hexadecimal digits and nothing else (no prefix, sign or blank), as the number they
// spell: IDs and keys as labels and device lists print them. nullopt for any other text.
std::optional<std::uint64_t> parseHexDigits(QStringView digits);

std::optional<std::int32_t> parseInt32(QStringView text);
std::optional<std::int64_t> parseInt64(QStringView text);

inline std::int32_t strToIntDef(QStringView text, std::int32_t def)
{
    return parseInt32(text).value_or(def);
}

inline std::int64_t strToInt64Def(QStringView text, std::int64_t def)
{
    return parseInt64(text).value_or(def);
}

} // namespace tessel
