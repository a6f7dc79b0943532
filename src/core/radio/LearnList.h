#pragma once

#include "enocean/TEnOcean_Model.h"
#include "radio/SecureSettings.h"
#include "radio/TeachIn.h"

#include <QDateTime>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tessel {

class TCatalog_EnOcean;

// One sender heard while learning.
struct LearnedSender
{
    std::uint32_t id = 0;
    int rorg = 0;
    TeachInKind teachIn = TeachInKind::None; // the last teach-in it sent, None when it sent none
    std::optional<ProfileNumbers> profile;   // what its teach-in named; kept over later data telegrams
    std::optional<int> manufacturer;
    std::optional<int> dBm; // of the last telegram
    int count = 0;
    QDateTime last;
};

// Every sender once, in the order first heard.
class LearnList
{
public:
    // Records the telegram and gives the sender's position.
    int add(const RadioTelegram& telegram, const QDateTime& time);
    void clear() { m_senders.clear(); }
    const std::vector<LearnedSender>& senders() const { return m_senders; }

    // Whether the sender passes the signal threshold: a neighbour's device is weaker than the ones in
    // the room. A telegram without a strength (typed by hand, or a stick that does not tell) passes.
    static bool passes(const LearnedSender& sender, std::optional<int> thresholdDbm);

private:
    std::vector<LearnedSender> m_senders;
};

// What adding learned senders did.
struct LearnAddOutcome
{
    std::vector<int> added;      // positions in DevList of the new devices
    QStringList alreadyPresent;  // IDs the configuration holds already; not added again
    QStringList withoutEntry;    // IDs added without a profile entry: the catalog lacks the learned profile
    QStringList withoutProfile;  // IDs added without a profile entry: nothing was learned, the engineer picks
    QStringList secure;          // IDs of secure teach-ins without their settings; set them in the device dialog
    QStringList secureLearned;   // IDs added with the security settings their teach-in taught
    QStringList withoutMessages; // IDs added with a TYPE that the catalog lists without messages
};

// For a learned profile whose TYPE the catalog lists without messages, the profile of the same FUNC
// that carries them (D2-01-00 for a D2-01-12 in the Alliance's catalogs); nullopt otherwise.
std::optional<ProfileNumbers> profileCarryingMessages(const TCatalog_EnOcean& catalog, const ProfileNumbers& learned);

// Adds the senders as devices, each with its learned profile as an entry without variables: secured
// with the settings its secure teach-in taught when `security` holds them for its ID, else unsecure.
// Nothing is saved: the model changes in memory like every other edit of the access window.
LearnAddOutcome addLearnedDevices(TEnOcean_Model& model, const TCatalog_EnOcean& catalog,
                                  const std::vector<LearnedSender>& senders,
                                  const std::map<std::uint32_t, SecureSettings>& security = {});

// The first device of the list with this ID, however it was typed; nullptr when none has it.
const TDevice_EnOcean* deviceWithId(const TDeviceList& devices, std::uint32_t id);
// Whether some device of the list has this ID, however it was typed.
bool hasDeviceId(const TDeviceList& devices, std::uint32_t id);

} // namespace tessel
