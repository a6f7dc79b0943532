#include "enocean/UEnOcean_Device_Check.h"

#include "common/IntConv.h"
#include "enocean/TDevice_EnOcean.h"
#include "lang/TextId.h"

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

} // namespace tessel
