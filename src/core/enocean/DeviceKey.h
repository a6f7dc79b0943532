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

// Whether the text is such a key, or the start of one as a label prints it: digits alone, or in
// groups of at most 8 with one separator between groups, each group as long as the first (the one
// being typed shorter). A 16-character key followed by more text is no such start.
bool mayBecomeHexKey(QStringView text);

// The hexadecimal digits in the text, counted as a key box shows its progress towards 32.
int keyHexDigitCount(QStringView text);

// "00 11 22 ... FF" (separator ' ') or "001122...FF" (separator null).
QString keyHex(const KeyBytes& key, QChar separator = QLatin1Char(' '));

// The `Key` text that stands for exactly these bytes, when one exists that an XML 1.0 file can carry
// (no byte that XML forbids before the last non-zero byte); nullopt otherwise.
std::optional<QString> keyAsText(const KeyBytes& key);

// The same, but only a text a person could have typed into the key box: printable ASCII characters
// up to the last non-zero byte. A key of other bytes is kept as bytes, so that the box shows it in
// hexadecimal instead of as invisible or look-alike characters.
std::optional<QString> keyAsTypedText(const KeyBytes& key);

// The key the device is configured with: its stored bytes when it has them, else its `Key` text.
KeyBytes deviceKey(const TDevice_EnOcean& device);

// Gives the device this key: as its `Key` text when a typed text holds it exactly (the file then
// stays readable by anything that knows only `Key`), else as stored bytes with the text emptied.
void setDeviceKey(TDevice_EnOcean& device, const KeyBytes& key);

// What the key box holds. A text of at most 16 characters is a key typed one byte per character,
// as it always was; a longer one is a key pasted as 32 hexadecimal digits, or, when it spells none,
// a text of which the gateway receives the first 16 characters.
enum class KeyInputForm {
    Text,        // 16 characters or fewer
    Hexadecimal, // longer, and 32 hexadecimal digits with blanks, colons or dashes between them
    TooLongText, // longer, and no hexadecimal key
};

KeyInputForm keyInputForm(QStringView input);

// The 16 bytes the key box's text stands for, by its form.
KeyBytes keyOfInput(QStringView input);

} // namespace tessel
