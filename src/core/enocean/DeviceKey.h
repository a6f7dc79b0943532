#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace tessel {

struct TDevice_EnOcean;

// A device's AES-128 key as the gateway receives it. A secret: never logged, never shown unmasked
// unless the engineer asks.
using KeyBytes = std::array<std::uint8_t, 16>;

// The 16 bytes a `Key` text stands for in the image: the low 8 bits of each of its first 16
// characters, then zero bytes.
KeyBytes keyBytesOfText(QStringView text);

// The key as 32 hexadecimal digits, the way device labels print it: with blanks, colons or dashes
// between the digits or none; nullopt for any other text (a key typed as characters).
std::optional<KeyBytes> keyFromHex(QStringView text);

// "00 11 22 ... FF" (separator ' ') or "001122...FF" (separator null).
QString keyHex(const KeyBytes& key, QChar separator = QLatin1Char(' '));

// The `Key` text that stands for exactly these bytes, when one exists that an XML 1.0 file can carry
// (no byte that XML forbids before the last non-zero byte); nullopt otherwise.
std::optional<QString> keyAsText(const KeyBytes& key);

// The key the device is configured with: its stored bytes when it has them, else its `Key` text.
KeyBytes deviceKey(const TDevice_EnOcean& device);

} // namespace tessel
