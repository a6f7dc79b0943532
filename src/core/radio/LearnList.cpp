#include "radio/LearnList.h"

#include "catalog/UEnOcean_Catalog.h"
#include "radio/TelegramDecoder.h"

#include <algorithm>

namespace tessel {

int LearnList::add(const RadioTelegram& telegram, const QDateTime& time)
{
    auto it = std::find_if(m_senders.begin(), m_senders.end(),
                           [&](const LearnedSender& s) { return s.id == telegram.senderId; });
    if (it == m_senders.end()) {
        LearnedSender fresh;
        fresh.id = telegram.senderId;
        it = m_senders.insert(m_senders.end(), fresh);
    }
    LearnedSender& s = *it;
    const TeachIn teachIn = recognizeTeachIn(telegram);
    // A teach-in tells the telegram type the device uses for data; the teach-in's own RORG (UTE,
    // secure) does not.
    if (teachIn.profile)
        s.rorg = teachIn.profile->rorgNum;
    else if (!s.profile)
        s.rorg = telegram.rorg;
    if (teachIn.kind != TeachInKind::None) {
        s.teachIn = teachIn.kind;
        if (teachIn.profile)
            s.profile = teachIn.profile;
        if (teachIn.manufacturer)
            s.manufacturer = teachIn.manufacturer;
    }
    s.dBm = telegram.dBm;
    ++s.count;
    s.last = time;
    return static_cast<int>(it - m_senders.begin());
}

bool LearnList::passes(const LearnedSender& sender, std::optional<int> thresholdDbm)
{
    return !thresholdDbm || !sender.dBm || *sender.dBm >= *thresholdDbm;
}

const TDevice_EnOcean* deviceWithId(const TDeviceList& devices, std::uint32_t id)
{
    const auto it =
        std::find_if(devices.begin(), devices.end(), [id](const auto& d) { return deviceIdNumber(d->Id) == id; });
    return it == devices.end() ? nullptr : it->get();
}

bool hasDeviceId(const TDeviceList& devices, std::uint32_t id)
{
    return deviceWithId(devices, id) != nullptr;
}

std::optional<ProfileNumbers> profileCarryingMessages(const TCatalog_EnOcean& catalog, const ProfileNumbers& learned)
{
    const TType* carrier = catalog.typeCarryingMessages(learned.rorgNum, learned.funcNum, learned.typeNum);
    if (!carrier)
        return std::nullopt;
    return ProfileNumbers{learned.rorgNum, learned.funcNum, carrier->Number};
}

LearnAddOutcome addLearnedDevices(TEnOcean_Model& model, const TCatalog_EnOcean& catalog,
                                  const std::vector<LearnedSender>& senders,
                                  const std::map<std::uint32_t, SecureSettings>& security)
{
    LearnAddOutcome outcome;
    for (const LearnedSender& s : senders) {
        const QString id = deviceIdText(s.id);
        // Checked against the list as it grows, so a sender chosen twice is added once.
        if (hasDeviceId(model.DevList, s.id)) {
            outcome.alreadyPresent.append(id);
            continue;
        }
        TDevice_EnOcean device;
        device.Id = id;
        if (const auto learned = security.find(s.id); learned != security.end()) {
            applyLearnedSettings(learned->second, device);
            outcome.secureLearned.append(id);
        } else if (s.teachIn == TeachInKind::Secure) {
            outcome.secure.append(id);
        }
        if (!s.profile) {
            outcome.withoutProfile.append(id);
        } else if (const TType* type = catalog.findType(s.profile->rorgNum, s.profile->funcNum, s.profile->typeNum);
                   !type) {
            outcome.withoutEntry.append(id);
        } else {
            if (type->List_Case.empty())
                outcome.withoutMessages.append(id);
            auto entry = std::make_unique<TRorFunTyp>();
            entry->RorgNum = s.profile->rorgNum;
            entry->FuncNum = s.profile->funcNum;
            entry->TypeNum = s.profile->typeNum;
            device.UnidirectionalList.push_back(std::move(entry));
        }
        outcome.added.push_back(model.addDevice(std::move(device)));
    }
    return outcome;
}

} // namespace tessel
