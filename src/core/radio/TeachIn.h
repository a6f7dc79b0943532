#pragma once

#include "enocean/TEnOcean_Model.h"
#include "radio/Telegram.h"

#include <optional>

namespace tessel {

// How a telegram lets a sender be learned.
enum class TeachInKind {
    None,   // a data telegram: the sender is seen, its profile is not told
    FourBs, // 4BS teach-in (LRN bit clear); the profile only when the LRN-type bit says it is included
    OneBs,  // 1BS teach-in
    Ute,    // universal teach-in query, profile included
    Rps,    // RPS has no teach-in: any telegram gives the ID, the engineer picks the profile
    Secure  // secure teach-in: the ID is learned, the security settings stay for the engineer
};

struct TeachIn
{
    TeachInKind kind = TeachInKind::None;
    std::optional<ProfileNumbers> profile;
    std::optional<int> manufacturer; // 11-bit manufacturer ID, where the telegram carries it
    // UTE: 0 teach-in, 1 teach-out, 2 either; bidirectional devices expect an answer we never give.
    int uteRequest = 0;
    bool uteBidirectional = false;

    // Whether the telegram is a teach-in and not data: its bits mean nothing as fields.
    bool isTeachIn() const { return kind != TeachInKind::None && kind != TeachInKind::Rps; }
};

TeachIn recognizeTeachIn(const RadioTelegram& telegram);

// "4BS teach-in", "UTE teach-in", ...; empty for None.
QString teachInKindText(TeachInKind kind);
// "A5-02-05"
QString profileText(const ProfileNumbers& profile);

} // namespace tessel
