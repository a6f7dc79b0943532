#pragma once

#include "common/Result.h"
#include "enocean/DeviceKey.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tessel {

struct TDevice_EnOcean;

// A device's security as the gateway holds it, in the device dialog's terms (the positions of its
// choices). The rolling code is the start value of a configuration, or the current one of a
// teach-in.
struct SecureSettings
{
    KeyBytes key{};
    std::uint32_t rollCode = 0;
    int rollCodeAlg = 0; // 0 no rolling code, 1 16-bit, 2 24-bit
    int rollCodeTx = 0;  // 1: sent in each telegram; 0: the receiver counts along
    int cmacAlg = 0;     // 0 no MAC, 1 AES-128 CMAC cut to 3 bytes, 2 cut to 4 bytes
    int dataCript = 0;   // 0 none, 1 VAES, 2 AES-CBC
    int ptm = 0;         // 1: the sender is a PTM switch module

    int rollCodeBytes() const; // 0, 2 or 3
    int macBytes() const;      // 0, 3 or 4
    // The largest rolling code plus one: where the counter wraps (1 without a rolling code).
    std::uint64_t rollCodeRange() const;

    bool operator==(const SecureSettings&) const = default;
};

// The security level format byte (SLF) of the radio standard: rolling code in bits 7-6 (1 16-bit,
// 2 24-bit), whether it is sent in bit 5, the MAC in bits 4-3 (1 3 bytes, 2 4 bytes), the encryption
// in bits 2-0 (3 VAES, 4 AES-CBC). These are the values the image stores.
std::uint8_t securityLevelFormat(const SecureSettings& settings);

// The settings an SLF byte stands for (key, rolling code and PTM left as they are in `base`); a
// failure saying which part the gateway's settings cannot hold: a 32-bit rolling code, a reserved
// MAC, an encryption other than none, VAES and AES-CBC.
Result<SecureSettings> settingsFromSlf(std::uint8_t slf, SecureSettings base = {});

// The settings a device is configured with: its key (deviceKey), its RollCode text read by the
// integer conversion, and the five choices. A failure for a RollCode that is no number, or that the
// rolling code's length cannot hold, and for choices outside the dialog's lists.
Result<SecureSettings> configuredSettings(const TDevice_EnOcean& device);

// Puts learned settings into a device as the device dialog holds them: Secure_Type 2, the key (as
// the Key text when a text holds it exactly, else as the stored bytes), RollCode in decimal, and the
// five choices.
void applyLearnedSettings(const SecureSettings& settings, TDevice_EnOcean& device);

// Which of the settings differ from the device's configured ones, named as the device dialog names
// them ("Key", "RollCodeAlg: 16-bit here, 24-bit configured"); the key's bytes are never in the text.
QStringList settingsDifferences(const SecureSettings& learned, const SecureSettings& configured);

// "16-bit rolling code, not sent; 3-byte MAC; VAES"; with the PTM flag, "; PTM".
QString settingsText(const SecureSettings& settings);
QString rollCodeAlgText(int rollCodeAlg);
QString cmacAlgText(int cmacAlg);
QString dataCriptText(int dataCript);

} // namespace tessel
