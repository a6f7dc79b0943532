#pragma once

#include "enocean/DeviceKey.h"
#include "radio/SecureTeachIn.h"
#include "radio/SecureTelegram.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tessel {

struct TDevice_EnOcean;

// What one listening run (a monitor session, a capture being decoded) knows about security between
// telegrams: the last rolling code accepted per sender, the first half of a teach-in waiting for its
// second, and the settings that teach-ins taught. A device configured "Secure with Manual Setting"
// is checked with its configuration, as the gateway would; one with a pre-shared key, and a sender
// the configuration does not know, with what its teach-in taught in this run.
class SecureSession
{
public:
    // The pre-shared key the engineer gave, for teach-ins of senders that the configuration does not
    // declare "Secure Pre Shared Key" (those use their own Key).
    void setPresharedKey(std::optional<KeyBytes> key) { m_presharedKey = key; }

    // The security of one telegram; device is the configured one with the sender's ID, null when none.
    // nullopt when security has nothing to say: a plain telegram of an unsecure or unknown device.
    std::optional<SecureResult> process(const RadioTelegram& telegram, const TDevice_EnOcean* device);

    // Where each sender stands, in the order first heard.
    struct Summary
    {
        std::uint32_t id = 0;
        int secured = 0; // telegrams the gateway takes only verified (secured ones, and plain ones of a
                         // device configured secure)
        int verified = 0;
        int failuresSinceVerified = 0;                // failures after the last verified telegram (all, before any)
        std::optional<std::uint32_t> lastRollingCode; // of the last verified telegram
        std::optional<SecureResult::Outcome> lastFailure;
        bool teachInPending = false; // a first part waits for its second
        std::optional<SecureSettings> learned;
    };
    std::vector<Summary> summaries() const;
    const Summary* summary(std::uint32_t id) const;

    void clear();

private:
    struct Sender
    {
        Summary summary;
        std::optional<SecureTeachInPart> pending;
        std::optional<std::uint32_t> lastConfigured; // last accepted with the configured settings
        std::optional<std::uint32_t> lastLearned;    // ... with the settings of its teach-in
    };
    std::optional<KeyBytes> m_presharedKey;
    std::map<std::uint32_t, Sender> m_senders;
    std::vector<std::uint32_t> m_order;

    Sender& sender(std::uint32_t id);
    SecureResult teachIn(const RadioTelegram& telegram, const TDevice_EnOcean* device, Sender& s);
    SecureResult secured(const RadioTelegram& telegram, const TDevice_EnOcean* device, Sender& s);
};

} // namespace tessel
