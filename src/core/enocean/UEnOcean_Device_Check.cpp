#include "enocean/UEnOcean_Device_Check.h"

#include "common/IntConv.h"
#include "enocean/DeviceKey.h"
#include "enocean/TDevice_EnOcean.h"
#include "lang/TextId.h"

#include <algorithm>

namespace tessel {

int DeviceDialogResult::textIndex() const
{
    switch (check) {
    case DeviceDialogCheck::Ok:
        return -1;
    case DeviceDialogCheck::IdRange:
        return TextId::DeviceIdOutOfRange;
    case DeviceDialogCheck::RollingCode:
        return TextId::RollingCodeNotNumber;
    }
    return -1;
}

DeviceDialogResult checkDeviceDialog(const QString& id, int secureType, const QString& rollCode)
{
    DeviceDialogResult result;
    if (!deviceIdNumber(id)) {
        result.check = DeviceDialogCheck::IdRange;
        return result;
    }
    // The compiler keeps any 64-bit number's low 32 bits as the rolling code, so only a text that is
    // no number at all stops it.
    if (secureType == device_check::SecureManual && !parseInt64(rollCode))
        result.check = DeviceDialogCheck::RollingCode;
    return result;
}

std::vector<SecurityWarningText> securityWarnings(const DeviceSecurityInput& input)
{
    std::vector<SecurityWarningText> warnings;
    const auto warn = [&warnings](SecurityWarning warning, int text, QStringList arguments = {}) {
        warnings.push_back({warning, text, std::move(arguments)});
    };
    if (input.secureType != 1 && input.secureType != device_check::SecureManual)
        return warnings;

    switch (keyInputForm(input.key)) {
    case KeyInputForm::Text:
        if (input.key.size() < device_check::SecretLength)
            warn(SecurityWarning::KeyShort, TextId::KeyShortWarning, {QString::number(input.key.size())});
        break;
    case KeyInputForm::TooLongText:
        warn(SecurityWarning::KeyNeitherTextNorHex, TextId::KeyNeitherWarning);
        break;
    case KeyInputForm::Hexadecimal:
        break;
    }
    if (input.secureType != device_check::SecureManual)
        return warnings;

    const bool rlc = input.rollCodeAlg > 0;
    const bool mac = input.cmacAlg > 0;
    const bool sent = input.rollCodeTx > 0;
    if (const std::optional<std::int64_t> code = parseInt64(input.rollCode); !code) {
        warn(SecurityWarning::RollingCodeNotNumber, TextId::RollingCodeNumberWarning);
    } else if (input.rollCodeAlg == 1 || input.rollCodeAlg == 2) {
        const int bits = input.rollCodeAlg == 1 ? 16 : 24;
        const std::int64_t highest = (std::int64_t{1} << bits) - 1;
        if (*code < 0 || *code > highest)
            warn(SecurityWarning::RollingCodeTooWide, TextId::RollingCodeWidthWarning,
                 {QString::number(bits), QString::number(highest)});
    }
    if (sent && !rlc)
        warn(SecurityWarning::RollingCodeSentWithoutAlgorithm, TextId::RollingCodeSentWarning);
    if (rlc && !sent && !mac)
        warn(SecurityWarning::RollingCodeUntracked, TextId::RollingCodeUntrackedWarning);
    if (mac && !rlc)
        warn(SecurityWarning::MacWithoutRollingCode, TextId::MacWithoutRollingCodeWarning);
    if (input.dataCript > 0 && !mac)
        warn(SecurityWarning::EncryptionWithoutMac, TextId::EncryptionWithoutMacWarning);
    return warnings;
}

bool looksLikeHexKey(QStringView key)
{
    if (key.size() != device_check::SecretLength)
        return false;
    QStringView digits = key;
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

namespace {

// Whether the one integer conversion reads the text as hexadecimal: after leading blanks and a
// sign, one of its prefixes.
bool hexPrefixed(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        text = text.mid(1);
    return text.startsWith(u"0x", Qt::CaseInsensitive) || text.startsWith(u'x', Qt::CaseInsensitive) ||
           text.startsWith(u'$');
}

bool hasHexLetter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

QString hexId(std::uint32_t id)
{
    return QStringLiteral("0x") + QString::number(id, 16).rightJustified(8, u'0').toUpper();
}

} // namespace

std::vector<DeviceIdNoteText> deviceIdNotes(QStringView idText, const QStringList& otherIds)
{
    std::vector<DeviceIdNoteText> notes;
    if (idText.isEmpty())
        return notes;
    const std::optional<std::uint32_t> id = deviceIdNumber(idText);
    const bool hex = hexPrefixed(idText);
    if (!id) {
        if (!hex && hasHexLetter(idText))
            notes.push_back({DeviceIdNote::HexLettersWithoutOx, TextId::DeviceIdHexWithoutOx, {}, true});
        else
            notes.push_back({DeviceIdNote::NotAnId, TextId::DeviceIdNotAnId, {}, true});
        return notes;
    }
    const QString decimal = QString::number(*id);
    if (hex) {
        notes.push_back({DeviceIdNote::ReadHexadecimal, TextId::DeviceIdReadHex, {hexId(*id), decimal}, false});
    } else {
        notes.push_back({DeviceIdNote::ReadDecimal, TextId::DeviceIdReadDecimal, {decimal, hexId(*id)}, false});
        const QStringView digits = idText.trimmed();
        if (digits.size() > 1 && digits.front() == u'0')
            notes.push_back({DeviceIdNote::DecimalWithLeadingZero, TextId::DeviceIdLeadingZero, {}, true});
    }
    for (const QString& other : otherIds) {
        if (deviceIdNumber(other) == id) {
            notes.push_back({DeviceIdNote::SameIdAsAnother, TextId::DeviceIdRepeated, {other}, true});
            break;
        }
    }
    return notes;
}

} // namespace tessel
