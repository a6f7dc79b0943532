#pragma once

#include "radio/SecureSettings.h"
#include "radio/Telegram.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tessel {

namespace rorg {
inline constexpr int Secure = 0x30;             // secured data, the telegram type implied by the device
inline constexpr int SecureEncapsulated = 0x31; // secured data with the telegram type inside
inline constexpr int SecureDecrypted = 0x32;    // what a secured telegram of no known type deciphers to
} // namespace rorg

// The receiver's window: how far ahead of the last accepted rolling code an unsent one is looked for.
inline constexpr int RollCodeWindow = 128;

// What the security of a telegram came to: a secured telegram (RORG 0x30, 0x31) checked, a secure
// teach-in (RORG 0x35) read, or a telegram whose security does not match the configuration.
struct SecureResult
{
    enum class Outcome {
        // A secured telegram.
        Verified,           // the MAC matches with rollingCode; inner holds the deciphered telegram, if it could be
        CmacMismatch,       // no rolling code within the window gives the MAC; detail says what was tried
        Replayed,           // the MAC matches with the last accepted rolling code
        Behind,             // the MAC matches with a rolling code before the last accepted one (or the start)
        BeyondWindow,       // the MAC matches with a rolling code past the window: the gateway drops it
        NotSupported,       // an algorithm Tessel or the gateway does not do; detail names it
        Malformed,          // too short for the settings
        ConfiguredUnsecure, // the device is configured Unsecure and sends secured telegrams
        AwaitingTeachIn,    // a pre-shared-key device whose teach-in this run has not seen
        UnknownSender,      // neither configured nor taught in during this run
        SettingsUnusable,   // the configured settings cannot be read (RollCode not a number ...)
        // A secure teach-in.
        TeachInLearned,   // settings hold the whole teach-in
        TeachInFirstPart, // the first of two telegrams: waiting for the second
        TeachInHalf,      // a part without its other half: nothing applied
        TeachInMismatch,  // a second part that does not fit the first: nothing applied
        TeachInNeedsKey,  // enciphered with a pre-shared key that Tessel was not given
        TeachInNotSupported,
        TeachInMalformed,
        // A plain telegram of a device configured secure.
        UnsecuredFromSecureDevice,
    };
    enum class Source { None, Configuration, TeachIn };

    Outcome outcome = Outcome::Malformed;
    Source source = Source::None; // whose settings a secured telegram was checked with
    std::optional<std::uint32_t> rollingCode;
    // The telegram inside a verified one, to be decoded as any other: an encapsulated telegram as it
    // was, a PTM switch's data as its rocker telegram (RPS), other data under the device's one RORG.
    std::optional<RadioTelegram> inner;
    QString detail; // what was tried, which algorithm, why; never a key
    QString hint;   // other settings that open the telegram, when some do
    // A teach-in: what it taught (key included: the caller decides whether to show it).
    std::optional<SecureSettings> learned;
    bool presharedKey = false; // the teach-in was enciphered with a pre-shared key
    int part = 0;              // a teach-in telegram's index (0 first) and the count the first announces
    int parts = 0;
    int ptmRocker = -1;      // a PTM's teach-in: 0 sent with rocker A, 1 with rocker B
    QStringList differences; // a configured device's teach-in against its configuration

    bool verified() const { return outcome == Outcome::Verified; }
    bool isTeachIn() const;
};

// Checks a secured telegram (RORG 0x30 or 0x31) with the settings: the rolling code as sent, or,
// when it is not sent, looked for from the one after lastAccepted (from the settings' rollCode when
// nothing was accepted yet) through the window. impliedRorg is the type a RORG 0x30 telegram stands
// for when the device's profiles say it (PTM data are always a rocker's).
SecureResult verifySecureTelegram(const RadioTelegram& telegram, const SecureSettings& settings,
                                  std::optional<std::uint32_t> lastAccepted, std::optional<int> impliedRorg = {});

// The rocker telegram (F6-02-01 data and status) of a PTM switch's deciphered four bits, as the
// Alliance's profile D2-03-00 converts them; nullopt for the values 0 to 4, which have none.
std::optional<std::pair<std::uint8_t, std::uint8_t>> ptmRockerTelegram(int value);

// "verified", "cmac-mismatch" ...: the JSON names of the outcomes.
QString secureOutcomeKey(SecureResult::Outcome outcome);

} // namespace tessel
