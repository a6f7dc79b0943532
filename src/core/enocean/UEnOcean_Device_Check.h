#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tessel {

namespace device_check {
// The security level whose seven inputs all go into the image, the rolling code read as a number.
inline constexpr int SecureManual = 2;
// The key and the rolling code take this many characters; each key character is one byte.
inline constexpr int SecretLength = 16;
} // namespace device_check

enum class DeviceDialogCheck {
    Ok,
    IdRange,    // the ID is no number or no 32-bit device ID
    RollingCode // secured with manual setting, and the rolling code is empty or no number
};

struct DeviceDialogResult
{
    DeviceDialogCheck check = DeviceDialogCheck::Ok;

    bool ok() const { return check == DeviceDialogCheck::Ok; }
    // The language text of the refusal, -1 when the inputs passed.
    int textIndex() const;
};

// The device dialog's OK check. It reads the ID and the rolling code exactly as the image compiler
// does, so that what passes here never stops the compile later. secureType is the chosen level's
// position (-1 when none is chosen); only "Secure with Manual Setting" needs the rolling code.
DeviceDialogResult checkDeviceDialog(const QString& id, int secureType, const QString& rollCode);

// Whether a key text is most likely the start of a key written as hexadecimal digits (as device
// labels print it), cut by the box: it fills the box and is, after an optional 0x, hex digits only.
// Such a text is still a valid key, one byte per character, just rarely the one meant.
bool looksLikeHexKey(QStringView key);

} // namespace tessel
