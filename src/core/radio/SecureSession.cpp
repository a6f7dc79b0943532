#include "radio/SecureSession.h"

#include "enocean/TDevice_EnOcean.h"

#include <set>

namespace tessel {
namespace {

// The telegram type a device's secured telegrams without one (RORG 0x30) stand for: the one type of
// all its profiles, when they agree.
std::optional<int> impliedRorg(const TDevice_EnOcean* device)
{
    if (!device)
        return std::nullopt;
    std::set<int> types;
    for (const auto& entry : device->UnidirectionalList)
        types.insert(entry->RorgNum);
    if (types.size() != 1)
        return std::nullopt;
    return *types.begin();
}

SecureResult outcome(SecureResult::Outcome o, QString detail)
{
    SecureResult r;
    r.outcome = o;
    r.detail = std::move(detail);
    return r;
}

} // namespace

SecureSession::Sender& SecureSession::sender(std::uint32_t id)
{
    auto [it, added] = m_senders.try_emplace(id);
    if (added) {
        it->second.summary.id = id;
        m_order.push_back(id);
    }
    return it->second;
}

std::optional<SecureResult> SecureSession::process(const RadioTelegram& t, const TDevice_EnOcean* device)
{
    using Outcome = SecureResult::Outcome;
    std::optional<SecureResult> r;
    if (t.rorg == rorg::SecureTeachIn) {
        Sender& s = sender(t.senderId);
        r = teachIn(t, device, s);
        s.summary.teachInPending = s.pending.has_value();
        return r;
    }
    const bool isSecured = t.rorg == rorg::Secure || t.rorg == rorg::SecureEncapsulated;
    if (!isSecured && !(device && device->Secure_Type != 0))
        return std::nullopt;
    Sender& s = sender(t.senderId);
    if (isSecured) {
        r = secured(t, device, s);
    } else {
        r = outcome(Outcome::UnsecuredFromSecureDevice,
                    QStringLiteral("the device is configured secure (Secure_Type %1): the gateway takes only its "
                                   "secured telegrams")
                        .arg(device->Secure_Type));
    }
    if (r->outcome == Outcome::UnknownSender)
        return r;
    ++s.summary.secured;
    if (r->verified()) {
        ++s.summary.verified;
        s.summary.failuresSinceVerified = 0;
        s.summary.lastRollingCode = r->rollingCode;
    } else {
        ++s.summary.failuresSinceVerified;
        s.summary.lastFailure = r->outcome;
    }
    return r;
}

SecureResult SecureSession::teachIn(const RadioTelegram& t, const TDevice_EnOcean* device, Sender& s)
{
    using Outcome = SecureResult::Outcome;
    const std::optional<SecureTeachInPart> part = secureTeachInPart(t);
    if (!part)
        return outcome(Outcome::TeachInMalformed, QStringLiteral("a secure teach-in without its teach-in info"));
    std::vector<SecureTeachInPart> parts;
    QString dropped;
    if (part->index == 0) {
        if (s.pending)
            dropped = QStringLiteral("an earlier first part without its second was dropped");
        s.pending.reset();
        if (part->count == 2) {
            s.pending = part;
            SecureResult r = outcome(Outcome::TeachInFirstPart, dropped);
            r.part = 0;
            r.parts = 2;
            r.presharedKey = part->presharedKey;
            r.ptmRocker = part->ptm ? part->info : -1;
            return r;
        }
        parts.push_back(*part);
    } else {
        if (!s.pending)
            return outcome(Outcome::TeachInHalf,
                           QStringLiteral("part %1 of a secure teach-in without its first").arg(part->index + 1));
        parts.push_back(*s.pending);
        parts.push_back(*part);
        s.pending.reset();
    }
    const std::optional<KeyBytes> psk =
        device && device->Secure_Type == 1 ? std::optional<KeyBytes>(deviceKey(*device)) : m_presharedKey;
    SecureResult r = combineSecureTeachIn(parts, psk);
    if (!dropped.isEmpty())
        r.detail = r.detail.isEmpty() ? dropped : r.detail + QStringLiteral("; ") + dropped;
    if (r.outcome != Outcome::TeachInLearned)
        return r;
    r.source = SecureResult::Source::TeachIn;
    s.summary.learned = r.learned;
    s.lastLearned.reset();
    if (device && device->Secure_Type >= 2) {
        const Result<SecureSettings> configured = configuredSettings(*device);
        if (!configured.ok()) {
            r.differences.append(configured.error().message);
        } else {
            const SecureSettings& c = configured.value();
            r.differences = settingsDifferences(*r.learned, c);
            // Where the device's counter stands against the start the gateway will look from.
            if (r.learned->rollCodeAlg == c.rollCodeAlg && c.rollCodeAlg != 0 && !c.rollCodeTx) {
                const std::uint64_t range = c.rollCodeRange();
                const std::uint64_t ahead = (std::uint64_t{r.learned->rollCode} + range - c.rollCode) % range;
                if (ahead >= RollCodeWindow)
                    r.differences.append(QStringLiteral("RollCode: the device is at %1, outside the window of %2 "
                                                        "from the configured %3")
                                             .arg(r.learned->rollCode)
                                             .arg(RollCodeWindow)
                                             .arg(c.rollCode));
            }
        }
    }
    return r;
}

SecureResult SecureSession::secured(const RadioTelegram& t, const TDevice_EnOcean* device, Sender& s)
{
    using Outcome = SecureResult::Outcome;
    SecureSettings settings;
    SecureResult::Source source = SecureResult::Source::TeachIn;
    std::optional<std::uint32_t>* last = &s.lastLearned;
    if (device && device->Secure_Type == 0)
        return outcome(Outcome::ConfiguredUnsecure,
                       QStringLiteral("the device is configured Unsecure: the gateway drops its secured telegrams"));
    if (device && device->Secure_Type >= 2) {
        const Result<SecureSettings> configured = configuredSettings(*device);
        if (!configured.ok())
            return outcome(Outcome::SettingsUnusable, configured.error().message);
        settings = configured.value();
        source = SecureResult::Source::Configuration;
        last = &s.lastConfigured;
    } else if (s.summary.learned) {
        settings = *s.summary.learned;
    } else if (device) {
        return outcome(Outcome::AwaitingTeachIn,
                       QStringLiteral("the device uses a pre-shared key: its telegrams verify once this run has seen "
                                      "its secure teach-in"));
    } else {
        return outcome(Outcome::UnknownSender,
                       QStringLiteral("a sender the configuration does not know, and whose teach-in this run has not "
                                      "seen"));
    }
    SecureResult r = verifySecureTelegram(t, settings, *last, impliedRorg(device));
    r.source = source;
    if (r.verified() && r.rollingCode)
        *last = r.rollingCode;
    return r;
}

std::vector<SecureSession::Summary> SecureSession::summaries() const
{
    std::vector<Summary> out;
    for (const std::uint32_t id : m_order)
        out.push_back(m_senders.at(id).summary);
    return out;
}

const SecureSession::Summary* SecureSession::summary(std::uint32_t id) const
{
    const auto it = m_senders.find(id);
    return it == m_senders.end() ? nullptr : &it->second.summary;
}

void SecureSession::clear()
{
    m_senders.clear();
    m_order.clear();
}

} // namespace tessel
