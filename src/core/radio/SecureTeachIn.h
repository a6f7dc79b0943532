#pragma once

#include "radio/SecureTelegram.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace tessel {

// One telegram of a secure teach-in (RORG 0x35) as it came: its teach-in info byte, and what
// follows. The first telegram also carries the SLF; rolling code and key follow, cut over the
// telegrams, enciphered as a whole when the pre-shared-key flag is set.
struct SecureTeachInPart
{
    std::uint32_t senderId = 0;
    int index = 0; // IDX: 0 for the first telegram
    int count = 0; // CNT, which the first telegram announces: 1 or 2 (0 read as 1)
    bool presharedKey = false;
    bool ptm = false; // TYPE: the sender is a PTM switch module
    int info = 0;     // INFO: a PTM's rocker (0 A, 1 B); else 0 unidirectional, 1 bidirectional
    std::optional<std::uint8_t> slf;
    QByteArray rest; // rolling code and key bytes of this telegram, as sent

    bool operator==(const SecureTeachInPart&) const = default;
};

// The part a telegram is; nullopt for another telegram type or an empty payload.
std::optional<SecureTeachInPart> secureTeachInPart(const RadioTelegram& telegram);

// The settings the parts teach, in index order: one part when the first announces one, two when it
// announces two. presharedKey deciphers a teach-in whose flag is set (VAES under that key with a
// rolling code of zero over rolling code and key together). The result is TeachInLearned with
// `learned` set, or one of the teach-in failures with detail; nothing is learned from a failure.
SecureResult combineSecureTeachIn(const std::vector<SecureTeachInPart>& parts,
                                  const std::optional<KeyBytes>& presharedKey);

} // namespace tessel
