#include "enocean/DeviceKey.h"

#include "common/IntConv.h"
#include "enocean/TDevice_EnOcean.h"

#include <algorithm>

namespace tessel {
namespace {

bool keySeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u':' || c == u'-';
}

bool xmlCharacter(std::uint8_t b)
{
    return b == 0x09 || b == 0x0A || b == 0x0D || b >= 0x20;
}

} // namespace

KeyBytes keyBytesOfText(QStringView text)
{
    KeyBytes key{};
    for (std::size_t i = 0; i < key.size() && i < static_cast<std::size_t>(text.size()); ++i)
        key[i] = static_cast<std::uint8_t>(text[static_cast<qsizetype>(i)].unicode() & 0xFF);
    return key;
}

std::optional<KeyBytes> keyFromHex(QStringView text)
{
    KeyBytes key{};
    std::size_t digits = 0;
    for (const QChar c : text) {
        if (keySeparator(c))
            continue;
        const int d = hexDigit(c);
        if (d < 0 || digits >= 2 * key.size())
            return std::nullopt;
        key[digits / 2] = static_cast<std::uint8_t>(key[digits / 2] << 4 | d);
        ++digits;
    }
    if (digits != 2 * key.size())
        return std::nullopt;
    return key;
}

QString keyHex(const KeyBytes& key, QChar separator)
{
    QString text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i > 0 && !separator.isNull())
            text += separator;
        text += QString::number(key[i], 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return text;
}

std::optional<QString> keyAsText(const KeyBytes& key)
{
    std::size_t length = key.size();
    while (length > 0 && key[length - 1] == 0)
        --length;
    QString text;
    for (std::size_t i = 0; i < length; ++i) {
        if (!xmlCharacter(key[i]))
            return std::nullopt;
        text += QChar(key[i]);
    }
    return text;
}

std::optional<QString> keyAsTypedText(const KeyBytes& key)
{
    std::optional<QString> text = keyAsText(key);
    if (text &&
        std::any_of(text->cbegin(), text->cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() > 0x7E; }))
        return std::nullopt;
    return text;
}

KeyBytes deviceKey(const TDevice_EnOcean& device)
{
    return device.KeyBytesStored ? *device.KeyBytesStored : keyBytesOfText(device.Key);
}

void setDeviceKey(TDevice_EnOcean& device, const KeyBytes& key)
{
    if (std::optional<QString> text = keyAsTypedText(key)) {
        device.Key = *text;
        device.KeyBytesStored.reset();
    } else {
        device.Key.clear();
        device.KeyBytesStored = key;
    }
}

KeyInputForm keyInputForm(QStringView input)
{
    if (input.size() <= static_cast<qsizetype>(KeyBytes().size()))
        return KeyInputForm::Text;
    return keyFromHex(input) ? KeyInputForm::Hexadecimal : KeyInputForm::TooLongText;
}

KeyBytes keyOfInput(QStringView input)
{
    if (keyInputForm(input) == KeyInputForm::Hexadecimal)
        return *keyFromHex(input);
    return keyBytesOfText(input);
}

// Whether the text is a key of 32 hexadecimal digits, or the start of one as a label prints it:
// digits alone, or in groups of at most 8 with one separator between groups, each group as long as
// the first (the one being typed shorter). A 16-character key followed by more text is no such
// start, so typing on past the box's 16 characters is cut as it always was.
bool mayBecomeHexKey(QStringView text)
{
    if (keyFromHex(text))
        return true;
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    if (text.isEmpty() || hexDigit(text.front()) < 0)
        return false;
    qsizetype group = 0;
    qsizetype firstGroup = -1;
    int digits = 0;
    bool afterSeparator = false;
    for (const QChar c : text) {
        if (hexDigit(c) >= 0) {
            ++group;
            ++digits;
            afterSeparator = false;
            if (firstGroup >= 0 && group > firstGroup)
                return false;
            continue;
        }
        if (!keySeparator(c) || afterSeparator)
            return false;
        if (firstGroup < 0)
            firstGroup = group;
        else if (group != firstGroup)
            return false;
        if (firstGroup > 8)
            return false;
        group = 0;
        afterSeparator = true;
    }
    return digits <= 2 * static_cast<int>(KeyBytes().size());
}

int keyHexDigitCount(QStringView text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](QChar c) { return hexDigit(c) >= 0; }));
}

} // namespace tessel
