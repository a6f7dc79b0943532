#include "radio/SecureTelegram.h"

#include "radio/SecureCrypto.h"

#include <array>

namespace tessel {
namespace {

// How far past the window (and how far behind) a rolling code is still looked for, only to tell
// the engineer what is wrong: the gateway itself looks no further than the window.
constexpr std::uint64_t DiagnosisReach = 1 << 14;

QByteArray rollCodeBytes(std::uint64_t value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(static_cast<char>(value >> (8 * i)));
    return out;
}

std::uint32_t bigEndian(QByteArrayView bytes)
{
    std::uint32_t v = 0;
    for (const char c : bytes)
        v = v << 8 | static_cast<std::uint8_t>(c);
    return v;
}

// A secured telegram's payload cut as the settings say: data, the rolling code when sent, the MAC.
struct Cut
{
    QByteArray data;
    std::optional<std::uint32_t> sent;
    QByteArray mac;
};

std::optional<Cut> cut(const QByteArray& payload, const SecureSettings& s)
{
    const qsizetype sentBytes = s.rollCodeTx ? s.rollCodeBytes() : 0;
    const qsizetype tail = sentBytes + s.macBytes();
    if (payload.size() < tail + 1)
        return std::nullopt;
    Cut c;
    c.data = payload.left(payload.size() - tail);
    if (sentBytes > 0)
        c.sent = bigEndian(QByteArrayView(payload).sliced(c.data.size(), sentBytes));
    c.mac = payload.right(s.macBytes());
    return c;
}

class MacCheck
{
public:
    MacCheck(SecureCipher& cipher, int rorgS, const Cut& c, int rollBytes)
        : m_cipher(cipher), m_mac(c.mac), m_rollBytes(rollBytes)
    {
        m_message.append(static_cast<char>(rorgS));
        m_message.append(c.data);
        m_prefix = m_message.size();
    }

    bool operator()(std::uint64_t rollingCode)
    {
        m_message.truncate(m_prefix);
        m_message.append(rollCodeBytes(rollingCode, m_rollBytes));
        return m_cipher.cmac(m_message, static_cast<int>(m_mac.size())) == m_mac;
    }

private:
    SecureCipher& m_cipher;
    QByteArray m_mac;
    int m_rollBytes;
    QByteArray m_message;
    qsizetype m_prefix = 0;
};

// The first of `count` rolling codes from `from`, stepping by +1 or -1 around the counter's range,
// whose MAC matches.
std::optional<std::uint64_t> search(MacCheck& check, std::uint64_t range, std::uint64_t from, std::uint64_t count,
                                    int step)
{
    count = std::min(count, range);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t code = step > 0 ? (from + i) % range : (from + range - i % range) % range;
        if (check(code))
            return code;
    }
    return std::nullopt;
}

QString layoutText(const SecureSettings& s)
{
    QString text = rollCodeAlgText(s.rollCodeAlg);
    if (s.rollCodeAlg != 0)
        text += s.rollCodeTx ? QStringLiteral(" sent in the telegram") : QStringLiteral(" not sent");
    return text + QStringLiteral(" and a ") + cmacAlgText(s.cmacAlg);
}

// The rolling code the settings open the telegram with inside the window, if any: for a hint.
std::optional<std::uint64_t> opensWith(SecureCipher& cipher, const RadioTelegram& t, const SecureSettings& s,
                                       std::uint64_t expected)
{
    const std::optional<Cut> c = cut(t.payload, s);
    if (!c)
        return std::nullopt;
    MacCheck check(cipher, t.rorg, *c, s.rollCodeBytes());
    if (c->sent)
        return check(*c->sent) ? std::optional<std::uint64_t>(*c->sent) : std::nullopt;
    return search(check, s.rollCodeRange(), expected % s.rollCodeRange(), RollCodeWindow, 1);
}

QString hintFor(SecureCipher& cipher, const RadioTelegram& t, const SecureSettings& configured, std::uint64_t expected)
{
    for (const int alg : {1, 2}) {
        for (const int tx : {0, 1}) {
            for (const int mac : {1, 2}) {
                SecureSettings other = configured;
                other.rollCodeAlg = alg;
                other.rollCodeTx = tx;
                other.cmacAlg = mac;
                if (other == configured)
                    continue;
                if (const std::optional<std::uint64_t> code = opensWith(cipher, t, other, expected))
                    return QStringLiteral("it verifies with a %1 (rolling code %2)").arg(layoutText(other)).arg(*code);
            }
        }
    }
    return {};
}

std::optional<QString> innerTelegram(SecureCipher& cipher, const RadioTelegram& t, const SecureSettings& s,
                                     const Cut& c, std::uint64_t rollingCode, std::optional<int> impliedRorg,
                                     SecureResult& result)
{
    if (s.dataCript == 2)
        return QStringLiteral("AES-CBC data are not deciphered: the EnOcean Alliance's current security standard "
                              "no longer defines AES-CBC, and Tessel does not guess its vector and padding");
    QByteArray plain = c.data;
    if (s.dataCript == 1) {
        const std::optional<QByteArray> deciphered = cipher.vaes(rollCodeBytes(rollingCode, s.rollCodeBytes()), c.data);
        if (!deciphered)
            return cipher.error();
        plain = *deciphered;
    }
    RadioTelegram inner = t;
    if (t.rorg == rorg::SecureEncapsulated) {
        inner.rorg = static_cast<std::uint8_t>(plain[0]);
        inner.payload = plain.mid(1);
    } else if (s.ptm) {
        // A PTM sends four bits; the upper half of its byte carries nothing.
        const int value = static_cast<std::uint8_t>(plain[0]) & 0x0F;
        if (const auto rocker = ptmRockerTelegram(value)) {
            inner.rorg = rorg::Rps;
            inner.payload = QByteArray(1, static_cast<char>(rocker->first));
            inner.status = rocker->second;
        } else {
            inner.rorg = rorg::Vld;
            inner.payload = QByteArray(1, static_cast<char>(value));
        }
    } else {
        inner.rorg = impliedRorg.value_or(rorg::SecureDecrypted);
        inner.payload = plain;
    }
    result.inner = inner;
    return std::nullopt;
}

} // namespace

bool SecureResult::isTeachIn() const
{
    switch (outcome) {
    case Outcome::TeachInLearned:
    case Outcome::TeachInFirstPart:
    case Outcome::TeachInHalf:
    case Outcome::TeachInMismatch:
    case Outcome::TeachInNeedsKey:
    case Outcome::TeachInNotSupported:
    case Outcome::TeachInMalformed:
        return true;
    default:
        return false;
    }
}

std::optional<std::pair<std::uint8_t, std::uint8_t>> ptmRockerTelegram(int value)
{
    // D2-03-00 value -> F6-02-01 data and status, from 5 to 15.
    static constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 11> table = {{
        {0x17, 0x30}, // A1 and B0
        {0x70, 0x20}, // three or four buttons
        {0x37, 0x30}, // A0 and B0
        {0x10, 0x20}, // energy bow alone
        {0x15, 0x30}, // A1 and B1
        {0x35, 0x30}, // A0 and B1
        {0x50, 0x30}, // B1
        {0x70, 0x30}, // B0
        {0x10, 0x30}, // A1
        {0x30, 0x30}, // A0
        {0x00, 0x20}, // released
    }};
    if (value < 5 || value > 15)
        return std::nullopt;
    return table[static_cast<std::size_t>(value - 5)];
}

SecureResult verifySecureTelegram(const RadioTelegram& t, const SecureSettings& s,
                                  std::optional<std::uint32_t> lastAccepted, std::optional<int> impliedRorg)
{
    using Outcome = SecureResult::Outcome;
    SecureResult r;
    if (t.rorg != rorg::Secure && t.rorg != rorg::SecureEncapsulated) {
        r.outcome = Outcome::Malformed;
        r.detail = QStringLiteral("not a secured telegram");
        return r;
    }
    if (s.macBytes() == 0) {
        r.outcome = Outcome::NotSupported;
        r.detail = QStringLiteral("no MAC (CMACAlg 0): nothing tells a genuine telegram from a forged one");
        return r;
    }
    SecureCipher cipher(s.key);
    if (!cipher.ok()) {
        r.outcome = Outcome::NotSupported;
        r.detail = cipher.error();
        return r;
    }
    const std::uint64_t range = s.rollCodeRange();
    const std::uint64_t expected = lastAccepted ? (std::uint64_t{*lastAccepted} + 1) % range : s.rollCode % range;
    const std::optional<Cut> c = cut(t.payload, s);
    if (!c) {
        r.outcome = Outcome::Malformed;
        r.detail = QStringLiteral("%1 bytes are too few for data, a %2").arg(t.payload.size()).arg(layoutText(s));
        r.hint = hintFor(cipher, t, s, expected);
        return r;
    }
    MacCheck check(cipher, t.rorg, *c, s.rollCodeBytes());

    std::optional<std::uint64_t> code;
    if (s.rollCodeBytes() == 0) {
        if (check(0))
            code = 0;
    } else if (c->sent) {
        if (check(*c->sent)) {
            code = *c->sent;
            // A sent rolling code is taken as it stands: only one that counts on is new.
            if (lastAccepted && *code == *lastAccepted)
                r.outcome = Outcome::Replayed;
            else if (*code < expected)
                r.outcome = Outcome::Behind;
        }
    } else {
        code = search(check, range, expected, RollCodeWindow, 1);
        if (!code) {
            // Not where the gateway looks: behind it (a replay), or further ahead (a start value set
            // too low, or presses the gateway never heard). Only to tell which, so without wrapping
            // around the counter's range, where behind and ahead would be one.
            const std::uint64_t below = expected;
            const std::uint64_t above = range - std::min(range, expected + RollCodeWindow);
            if (const std::optional<std::uint64_t> back =
                    search(check, range, expected - 1, std::min(DiagnosisReach, below), -1)) {
                code = back;
                r.outcome = lastAccepted && *back == *lastAccepted ? Outcome::Replayed : Outcome::Behind;
            } else if (const std::optional<std::uint64_t> ahead =
                           search(check, range, expected + RollCodeWindow, std::min(DiagnosisReach, above), 1)) {
                code = ahead;
                r.outcome = Outcome::BeyondWindow;
                r.detail = QStringLiteral("rolling code %1 opens it, %2 past the window of %3 that starts at %4")
                               .arg(*ahead)
                               .arg((*ahead + range - expected) % range - RollCodeWindow + 1)
                               .arg(RollCodeWindow)
                               .arg(expected);
            }
        }
    }
    if (!code) {
        r.outcome = Outcome::CmacMismatch;
        if (s.rollCodeBytes() == 0)
            r.detail = QStringLiteral("tried without a rolling code, with a %1").arg(cmacAlgText(s.cmacAlg));
        else if (c->sent)
            r.detail = QStringLiteral("tried the rolling code sent, %1, as a %2").arg(*c->sent).arg(layoutText(s));
        else
            r.detail = QStringLiteral("tried rolling codes %1 to %2, a %3")
                           .arg(expected)
                           .arg((expected + RollCodeWindow - 1) % range)
                           .arg(layoutText(s));
        r.hint = hintFor(cipher, t, s, expected);
        return r;
    }
    if (s.rollCodeBytes() > 0)
        r.rollingCode = static_cast<std::uint32_t>(*code);
    if (r.outcome == Outcome::Replayed) {
        r.detail = QStringLiteral("rolling code %1 was accepted before").arg(*code);
        return r;
    }
    if (r.outcome == Outcome::Behind) {
        r.detail =
            lastAccepted
                ? QStringLiteral("rolling code %1 is behind the last accepted one, %2").arg(*code).arg(*lastAccepted)
                : QStringLiteral("rolling code %1 is behind the start value %2").arg(*code).arg(s.rollCode);
        return r;
    }
    if (r.outcome == Outcome::BeyondWindow)
        return r;
    r.outcome = Outcome::Verified;
    if (const std::optional<QString> why = innerTelegram(cipher, t, s, *c, *code, impliedRorg, r))
        r.detail = *why;
    return r;
}

QString secureOutcomeKey(SecureResult::Outcome o)
{
    using Outcome = SecureResult::Outcome;
    switch (o) {
    case Outcome::Verified:
        return QStringLiteral("verified");
    case Outcome::CmacMismatch:
        return QStringLiteral("cmac-mismatch");
    case Outcome::Replayed:
        return QStringLiteral("replayed");
    case Outcome::Behind:
        return QStringLiteral("behind");
    case Outcome::BeyondWindow:
        return QStringLiteral("beyond-window");
    case Outcome::NotSupported:
        return QStringLiteral("not-supported");
    case Outcome::Malformed:
        return QStringLiteral("malformed");
    case Outcome::ConfiguredUnsecure:
        return QStringLiteral("configured-unsecure");
    case Outcome::AwaitingTeachIn:
        return QStringLiteral("awaiting-teach-in");
    case Outcome::UnknownSender:
        return QStringLiteral("unknown-sender");
    case Outcome::SettingsUnusable:
        return QStringLiteral("settings-unusable");
    case Outcome::TeachInLearned:
        return QStringLiteral("teach-in-learned");
    case Outcome::TeachInFirstPart:
        return QStringLiteral("teach-in-first-part");
    case Outcome::TeachInHalf:
        return QStringLiteral("teach-in-half");
    case Outcome::TeachInMismatch:
        return QStringLiteral("teach-in-mismatch");
    case Outcome::TeachInNeedsKey:
        return QStringLiteral("teach-in-needs-key");
    case Outcome::TeachInNotSupported:
        return QStringLiteral("teach-in-not-supported");
    case Outcome::TeachInMalformed:
        return QStringLiteral("teach-in-malformed");
    case Outcome::UnsecuredFromSecureDevice:
        return QStringLiteral("unsecured-from-secure-device");
    }
    return {};
}

} // namespace tessel
