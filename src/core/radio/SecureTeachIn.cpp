#include "radio/SecureTeachIn.h"

#include "radio/SecureCrypto.h"

namespace tessel {
namespace {

int rollCodeBytesOfSlf(std::uint8_t slf)
{
    switch (slf >> 6) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    }
    return 0;
}

SecureResult failed(SecureResult::Outcome outcome, QString detail)
{
    SecureResult r;
    r.outcome = outcome;
    r.detail = std::move(detail);
    return r;
}

} // namespace

std::optional<SecureTeachInPart> secureTeachInPart(const RadioTelegram& t)
{
    if (t.rorg != rorg::SecureTeachIn || t.payload.isEmpty())
        return std::nullopt;
    SecureTeachInPart p;
    p.senderId = t.senderId;
    const auto info = static_cast<std::uint8_t>(t.payload[0]);
    p.index = info >> 6;
    p.count = info >> 4 & 3;
    p.presharedKey = (info >> 3 & 1) != 0;
    p.ptm = (info >> 2 & 1) != 0;
    p.info = info & 3;
    qsizetype at = 1;
    if (p.index == 0 && t.payload.size() > 1) {
        p.slf = static_cast<std::uint8_t>(t.payload[1]);
        at = 2;
    }
    p.rest = t.payload.mid(at);
    return p;
}

SecureResult combineSecureTeachIn(const std::vector<SecureTeachInPart>& parts, const std::optional<KeyBytes>& psk)
{
    using Outcome = SecureResult::Outcome;
    if (parts.empty() || parts.front().index != 0)
        return failed(Outcome::TeachInHalf, QStringLiteral("a later part of a secure teach-in without its first"));
    const SecureTeachInPart& first = parts.front();
    if (!first.slf)
        return failed(Outcome::TeachInMalformed, QStringLiteral("the first part of the secure teach-in has no SLF"));
    const int announced = std::max(first.count, 1);
    if (announced > 2)
        return failed(Outcome::TeachInNotSupported,
                      QStringLiteral("a secure teach-in in %1 telegrams: Tessel reads one or two").arg(announced));
    if (static_cast<int>(parts.size()) < announced)
        return failed(Outcome::TeachInHalf, QStringLiteral("the secure teach-in stopped after its first part"));
    QByteArray sealed = first.rest;
    if (announced == 2) {
        const SecureTeachInPart& second = parts[1];
        if (second.senderId != first.senderId || second.index != 1)
            return failed(Outcome::TeachInMismatch,
                          QStringLiteral("the second part (index %1) does not follow the first").arg(second.index));
        sealed += second.rest;
    }
    const int rollBytes = rollCodeBytesOfSlf(*first.slf);
    if (sealed.size() != rollBytes + 16)
        return failed(first.count == 2 ? Outcome::TeachInMismatch : Outcome::TeachInMalformed,
                      QStringLiteral("the teach-in carries %1 bytes of rolling code and key where its SLF calls for %2")
                          .arg(sealed.size())
                          .arg(rollBytes + 16));

    SecureResult r;
    r.part = announced - 1;
    r.parts = announced;
    r.presharedKey = first.presharedKey;
    r.ptmRocker = first.ptm ? first.info : -1;
    SecureSettings base;
    base.ptm = first.ptm ? 1 : 0;
    const Result<SecureSettings> read = settingsFromSlf(*first.slf, base);
    if (!read.ok())
        return failed(Outcome::TeachInNotSupported, read.error().message);
    if (first.presharedKey) {
        if (!psk)
            return failed(Outcome::TeachInNeedsKey,
                          QStringLiteral("the teach-in is enciphered with a pre-shared key that Tessel was not given"));
        SecureCipher cipher(*psk);
        const std::optional<QByteArray> open = cipher.vaes({}, sealed);
        if (!open)
            return failed(Outcome::TeachInNotSupported, cipher.error());
        sealed = *open;
    }
    SecureSettings learned = read.value();
    for (int i = 0; i < rollBytes; ++i)
        learned.rollCode = learned.rollCode << 8 | static_cast<std::uint8_t>(sealed[i]);
    for (std::size_t i = 0; i < learned.key.size(); ++i)
        learned.key[i] = static_cast<std::uint8_t>(sealed[rollBytes + static_cast<qsizetype>(i)]);
    r.outcome = Outcome::TeachInLearned;
    r.learned = learned;
    return r;
}

} // namespace tessel
