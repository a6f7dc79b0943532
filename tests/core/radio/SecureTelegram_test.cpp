// Secured telegrams and secure teach-ins: a PTM 215 switch taught in and pressed (a capture published
// with an open project's tests), the Alliance's worked examples turned into telegrams, and what goes
// wrong on site: one bit of the key, the MAC length, the rolling-code length, a replay, a rolling
// code behind the start or beyond the window, half a teach-in, a pre-shared key not given.
#include "enocean/TDevice_EnOcean.h"
#include "radio/SecureCrypto.h"
#include "radio/SecureSession.h"
#include "radio/SecureTeachIn.h"

#include <gtest/gtest.h>

using namespace tessel;
using Outcome = SecureResult::Outcome;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

KeyBytes key(const char* hexText)
{
    const QByteArray bytes = hex(hexText);
    KeyBytes k{};
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), 16), k.begin());
    return k;
}

RadioTelegram telegram(const char* hexData)
{
    return radioTelegram(hex(hexData)).value();
}

// "EnOcean GmbH.13" and a zero byte: the key of a PTM 215 as delivered, and of the Alliance's examples.
const KeyBytes PtmKey = key("456E4F6365616E20476D62482E313300");

// The PTM 215's teach-in (rocker A, 16-bit rolling code 0xC0FF not sent, 3-byte MAC, VAES) in two
// telegrams, then A0 pressed and released.
const char* const PtmTeachIn1 = "35 24 4B C0 FF 45 6E 4F 63 65 019EB63B 00";
const char* const PtmTeachIn2 = "35 40 61 6E 20 47 6D 62 48 2E 31 33 00 019EB63B 00";
const char* const PtmPressed = "30 D0 B5 18 FB 019EB63B 00";
const char* const PtmReleased = "30 7B AE C8 28 019EB63B 00";

// The Alliance's encapsulated 4BS example: A5 08 27 FF 80 under rolling code C0FFEE (not sent) with a
// 3-byte MAC.
const char* const Encapsulated = "31 3EEAC4A2DF EAF20E 01A2B3C4 00";

SecureSettings allianceSettings()
{
    SecureSettings s;
    s.key = PtmKey;
    s.rollCode = 0xC0FFEE;
    s.rollCodeAlg = 2;
    s.rollCodeTx = 0;
    s.cmacAlg = 1;
    s.dataCript = 1;
    return s;
}

std::unique_ptr<TDevice_EnOcean> device(const char* id, int secureType, int rorgNum = 0xF6)
{
    auto d = std::make_unique<TDevice_EnOcean>();
    d->Id = QString::fromLatin1(id);
    d->Secure_Type = secureType;
    auto entry = std::make_unique<TRorFunTyp>();
    entry->RorgNum = rorgNum;
    d->UnidirectionalList.push_back(std::move(entry));
    return d;
}

} // namespace

TEST(SecureTeachIn, PtmPairTeachesTheNineSettings)
{
    SecureSession session;
    const std::optional<SecureResult> first = session.process(telegram(PtmTeachIn1), nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->outcome, Outcome::TeachInFirstPart);
    EXPECT_FALSE(first->learned);
    const std::optional<SecureResult> second = session.process(telegram(PtmTeachIn2), nullptr);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->outcome, Outcome::TeachInLearned) << second->detail.toStdString();
    EXPECT_EQ(second->ptmRocker, 0);
    EXPECT_FALSE(second->presharedKey);
    SecureSettings expected;
    expected.key = PtmKey;
    expected.rollCode = 0xC0FF;
    expected.rollCodeAlg = 1;
    expected.rollCodeTx = 0;
    expected.cmacAlg = 1;
    expected.dataCript = 1;
    expected.ptm = 1;
    EXPECT_EQ(*second->learned, expected);
    EXPECT_EQ(securityLevelFormat(expected), 0x4B);

    // What the device dialog gets: the key as its text, since a text holds it exactly.
    TDevice_EnOcean d;
    applyLearnedSettings(*second->learned, d);
    EXPECT_EQ(d.Secure_Type, 2);
    EXPECT_EQ(d.Key, QStringLiteral("EnOcean GmbH.13"));
    EXPECT_FALSE(d.KeyBytesStored);
    EXPECT_EQ(d.RollCode, QStringLiteral("49407"));
    EXPECT_EQ((std::array{d.RollCodeAlg, d.RollCodeTx, d.CMACAlg, d.DataCript, d.PTM}), (std::array{1, 0, 1, 1, 1}));
    EXPECT_EQ(deviceKey(d), PtmKey);
    const Result<SecureSettings> back = configuredSettings(d);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), expected);
}

TEST(SecureTeachIn, KeysNoTextCanHoldGoToTheStoredBytes)
{
    SecureSettings s;
    s.key = key("00112233445566778899AABBCCDDEEFF");
    TDevice_EnOcean d;
    d.Key = QStringLiteral("old");
    applyLearnedSettings(s, d);
    EXPECT_TRUE(d.Key.isEmpty());
    ASSERT_TRUE(d.KeyBytesStored);
    EXPECT_EQ(deviceKey(d), s.key);
}

TEST(SecureTeachIn, HalvesThatDoNotMakeAWholeAreReportedAndNothingIsLearned)
{
    const struct
    {
        const char* name;
        std::vector<const char*> telegrams;
        Outcome last;
    } cases[] = {
        {"second part alone", {PtmTeachIn2}, Outcome::TeachInHalf},
        {"second part one byte short",
         {PtmTeachIn1, "35 40 61 6E 20 47 6D 62 48 2E 31 33 019EB63B 00"},
         Outcome::TeachInMismatch},
        {"second part that says it is the third",
         {PtmTeachIn1, "35 80 61 6E 20 47 6D 62 48 2E 31 33 00 019EB63B 00"},
         Outcome::TeachInMismatch},
        {"one telegram too short for its SLF",
         {"35 04 4B C0 FF 45 6E 4F 63 65 019EB63B 00"},
         Outcome::TeachInMalformed},
        {"32-bit rolling code",
         {"35 04 CB 00 00 00 01 456E4F6365616E20476D62482E313300 019EB63B 00"},
         Outcome::TeachInNotSupported},
        {"pre-shared key flag and no key",
         {"35 2C 4B C0 FF 45 6E 4F 63 65 019EB63B 00", PtmTeachIn2},
         Outcome::TeachInNeedsKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SecureSession session;
        std::optional<SecureResult> r;
        for (const char* t : c.telegrams)
            r = session.process(telegram(t), nullptr);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, c.last) << r->detail.toStdString();
        EXPECT_FALSE(r->learned);
        EXPECT_FALSE(r->detail.isEmpty());
        EXPECT_FALSE(session.summary(0x019EB63B)->learned);
        // Nothing learned: the switch's telegrams stay unverifiable.
        EXPECT_EQ(session.process(telegram(PtmPressed), nullptr)->outcome, Outcome::UnknownSender);
    }

    // A first part that another first part replaces is said so; the new pair still teaches, and a
    // second part that comes once more is a half again, which leaves what was learned alone.
    SecureSession session;
    (void)session.process(telegram(PtmTeachIn1), nullptr);
    EXPECT_TRUE(session.summary(0x019EB63B)->teachInPending);
    const std::optional<SecureResult> replaced = session.process(telegram(PtmTeachIn1), nullptr);
    EXPECT_EQ(replaced->outcome, Outcome::TeachInFirstPart);
    EXPECT_TRUE(replaced->detail.contains(QStringLiteral("dropped"))) << replaced->detail.toStdString();
    EXPECT_EQ(session.process(telegram(PtmTeachIn2), nullptr)->outcome, Outcome::TeachInLearned);
    EXPECT_FALSE(session.summary(0x019EB63B)->teachInPending);
    EXPECT_EQ(session.process(telegram(PtmTeachIn2), nullptr)->outcome, Outcome::TeachInHalf);
    EXPECT_EQ(session.process(telegram(PtmPressed), nullptr)->outcome, Outcome::Verified);
}

TEST(SecureTeachIn, PresharedKeyDeciphersRollingCodeAndKeyTogether)
{
    // A teach-in as a device with a pre-shared key sends it: rolling code and key enciphered as one
    // VAES message under the pre-shared key with a rolling code of zero, then cut over two telegrams.
    const KeyBytes psk = key("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
    const KeyBytes deviceSecret = key("00112233445566778899AABBCCDDEEFF");
    QByteArray plain = hex("123456");
    plain.append(reinterpret_cast<const char*>(deviceSecret.data()), 16);
    SecureCipher cipher(psk);
    const QByteArray sealed = cipher.vaes({}, plain).value();
    RadioTelegram first = telegram("35 28 8B 00 01A2B3C4 00"); // two telegrams, PSK, not a PTM; 24-bit
    first.payload = hex("288B") + sealed.left(8);
    RadioTelegram second = first;
    second.payload = hex("40") + sealed.mid(8);

    // The key given on the command line, or a device configured "Secure Pre Shared Key" with it.
    auto configured = device("0x01A2B3C4", 1, 0xA5);
    configured->KeyBytesStored = psk;
    for (const bool viaDevice : {false, true}) {
        SCOPED_TRACE(viaDevice);
        SecureSession session;
        if (!viaDevice)
            session.setPresharedKey(psk);
        const TDevice_EnOcean* d = viaDevice ? configured.get() : nullptr;
        (void)session.process(first, d);
        const std::optional<SecureResult> r = session.process(second, d);
        ASSERT_EQ(r->outcome, Outcome::TeachInLearned) << r->detail.toStdString();
        EXPECT_TRUE(r->presharedKey);
        EXPECT_EQ(r->learned->key, deviceSecret);
        EXPECT_EQ(r->learned->rollCode, 0x123456u);
        EXPECT_EQ(securityLevelFormat(*r->learned), 0x8B);
    }
}

TEST(SecureTelegram, PtmPressAndReleaseVerifyAndReadAsRockerTelegrams)
{
    SecureSession session;
    (void)session.process(telegram(PtmTeachIn1), nullptr);
    (void)session.process(telegram(PtmTeachIn2), nullptr);

    const std::optional<SecureResult> pressed = session.process(telegram(PtmPressed), nullptr);
    ASSERT_EQ(pressed->outcome, Outcome::Verified) << pressed->detail.toStdString();
    EXPECT_EQ(pressed->source, SecureResult::Source::TeachIn);
    ASSERT_TRUE(pressed->inner);
    EXPECT_EQ(pressed->inner->rorg, rorg::Rps);
    EXPECT_EQ(pressed->inner->payload, hex("30")); // A0 pressed
    EXPECT_EQ(pressed->inner->status, 0x30);
    EXPECT_EQ(pressed->inner->senderId, 0x019EB63Bu);

    const std::optional<SecureResult> released = session.process(telegram(PtmReleased), nullptr);
    ASSERT_EQ(released->outcome, Outcome::Verified) << released->detail.toStdString();
    EXPECT_EQ(released->inner->payload, hex("00"));
    EXPECT_EQ(released->inner->status, 0x20);
    EXPECT_EQ(*released->rollingCode, *pressed->rollingCode + 1);

    // Played again, the press opens only with a rolling code the gateway has passed.
    const std::optional<SecureResult> again = session.process(telegram(PtmPressed), nullptr);
    EXPECT_EQ(again->outcome, Outcome::Behind);
    EXPECT_EQ(again->rollingCode, pressed->rollingCode);
    const std::optional<SecureResult> replayed = session.process(telegram(PtmReleased), nullptr);
    EXPECT_EQ(replayed->outcome, Outcome::Replayed);

    const SecureSession::Summary* s = session.summary(0x019EB63B);
    EXPECT_EQ(s->verified, 2);
    EXPECT_EQ(s->failuresSinceVerified, 2);
    EXPECT_EQ(s->lastRollingCode, released->rollingCode);
}

TEST(SecureTelegram, AllianceExamplesVerifyAndDecipher)
{
    SecureResult r = verifySecureTelegram(telegram(Encapsulated), allianceSettings(), std::nullopt);
    ASSERT_EQ(r.outcome, Outcome::Verified) << r.detail.toStdString();
    EXPECT_EQ(r.rollingCode, 0xC0FFEEu);
    ASSERT_TRUE(r.inner);
    EXPECT_EQ(r.inner->rorg, rorg::FourBs);
    EXPECT_EQ(r.inner->payload, hex("0827FF80"));

    // The PTM example: four bits, 9 = A1 and B1 together.
    SecureSettings ptm = allianceSettings();
    ptm.rollCode = 0x3E2D00;
    ptm.ptm = 1;
    r = verifySecureTelegram(telegram("30 0E 05E56D 01A2B3C4 00"), ptm, std::nullopt);
    ASSERT_EQ(r.outcome, Outcome::Verified) << r.detail.toStdString();
    EXPECT_EQ(r.inner->rorg, rorg::Rps);
    EXPECT_EQ(r.inner->payload, hex("15"));
    EXPECT_EQ(r.inner->status, 0x30);

    // The same data with the rolling code sent: the MAC covers the same bytes.
    SecureSettings sent = allianceSettings();
    sent.rollCodeTx = 1;
    sent.rollCode = 0;
    r = verifySecureTelegram(telegram("31 3EEAC4A2DF C0FFEE EAF20E 01A2B3C4 00"), sent, std::nullopt);
    ASSERT_EQ(r.outcome, Outcome::Verified) << r.detail.toStdString();
    EXPECT_EQ(r.inner->payload, hex("0827FF80"));
}

TEST(SecureTelegram, WhatGoesWrongOnSiteIsToldApart)
{
    const SecureSettings good = allianceSettings();
    const auto with = [&](auto change) {
        SecureSettings s = good;
        change(s);
        return s;
    };
    KeyBytes flipped = good.key;
    flipped[0] ^= 0x80;
    const struct
    {
        const char* name;
        const char* telegram;
        SecureSettings settings;
        std::optional<std::uint32_t> lastAccepted;
        Outcome outcome;
        std::optional<std::uint32_t> rollingCode;
        const char* detailHas;
        const char* hintHas;
    } cases[] = {
        {"start a few behind the device",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCode -= 5; }),
         {},
         Outcome::Verified,
         0xC0FFEE,
         "",
         ""},
        {"one bit of the key",
         Encapsulated,
         with([&](SecureSettings& s) { s.key = flipped; }),
         {},
         Outcome::CmacMismatch,
         {},
         "tried rolling codes 12648430 to 12648557",
         ""},
        {"MAC length",
         Encapsulated,
         with([](SecureSettings& s) { s.cmacAlg = 2; }),
         {},
         Outcome::CmacMismatch,
         {},
         "4-byte MAC",
         "24-bit rolling code not sent and a 3-byte MAC (rolling code 12648430)"},
        {"rolling code said to be sent",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCodeTx = 1; }),
         {},
         Outcome::CmacMismatch,
         {},
         "rolling code sent",
         "24-bit rolling code not sent and a 3-byte MAC"},
        {"rolling-code length",
         Encapsulated,
         with([](SecureSettings& s) {
             s.rollCodeAlg = 1;
             s.rollCode = 0xFFEE;
         }),
         {},
         Outcome::CmacMismatch,
         {},
         "16-bit rolling code",
         ""},
        {"replay", Encapsulated, good, 0xC0FFEE, Outcome::Replayed, 0xC0FFEE, "accepted before", ""},
        {"behind the last accepted", Encapsulated, good, 0xC0FFEE + 3, Outcome::Behind, 0xC0FFEE, "behind", ""},
        {"behind the start",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCode += 1; }),
         {},
         Outcome::Behind,
         0xC0FFEE,
         "behind the start value",
         ""},
        {"beyond the window",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCode -= 200; }),
         {},
         Outcome::BeyondWindow,
         0xC0FFEE,
         "73 past the window of 128",
         ""},
        {"start far below the device, not behind it",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCode = 0; }),
         {},
         Outcome::CmacMismatch,
         {},
         "tried rolling codes 0 to 127",
         ""},
        {"just inside the window",
         Encapsulated,
         with([](SecureSettings& s) { s.rollCode -= 127; }),
         {},
         Outcome::Verified,
         0xC0FFEE,
         "",
         ""},
        {"sent rolling code replayed", "31 3EEAC4A2DF C0FFEE EAF20E 01A2B3C4 00",
         with([](SecureSettings& s) { s.rollCodeTx = 1; }), 0xC0FFEE, Outcome::Replayed, 0xC0FFEE, "", ""},
        {"sent rolling code behind", "31 3EEAC4A2DF C0FFEE EAF20E 01A2B3C4 00",
         with([](SecureSettings& s) { s.rollCodeTx = 1; }), 0xC0FFEE + 9, Outcome::Behind, 0xC0FFEE, "", ""},
        {"no MAC configured",
         Encapsulated,
         with([](SecureSettings& s) { s.cmacAlg = 0; }),
         {},
         Outcome::NotSupported,
         {},
         "no MAC",
         ""},
        {"too short for the settings",
         "31 3E EAF20E 01A2B3C4 00",
         with([](SecureSettings& s) { s.rollCodeTx = 1; }),
         {},
         Outcome::Malformed,
         {},
         "too few",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SecureResult r = verifySecureTelegram(telegram(c.telegram), c.settings, c.lastAccepted);
        EXPECT_EQ(r.outcome, c.outcome) << r.detail.toStdString();
        EXPECT_EQ(r.rollingCode, c.rollingCode);
        EXPECT_TRUE(r.detail.contains(QLatin1String(c.detailHas))) << r.detail.toStdString();
        EXPECT_TRUE(r.hint.contains(QLatin1String(c.hintHas))) << r.hint.toStdString();
        EXPECT_EQ(r.inner.has_value(), c.outcome == Outcome::Verified);
        // Nothing the program says of a telegram spells its key.
        const QString key =
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(c.settings.key.data()), 16).toHex());
        EXPECT_FALSE(r.detail.contains(key, Qt::CaseInsensitive));
        EXPECT_FALSE(r.hint.contains(QStringLiteral("EnOcean")));
    }
}

TEST(SecureTelegram, AesCbcVerifiesWithoutDeciphering)
{
    SecureSettings s = allianceSettings();
    s.dataCript = 2;
    const SecureResult r = verifySecureTelegram(telegram(Encapsulated), s, std::nullopt);
    EXPECT_EQ(r.outcome, Outcome::Verified);
    EXPECT_FALSE(r.inner);
    EXPECT_TRUE(r.detail.contains(QStringLiteral("AES-CBC"))) << r.detail.toStdString();
}

TEST(SecureSession, ConfigurationDecidesWhichSettingsCount)
{
    // Secure with Manual Setting: the configuration's settings, tracked from its RollCode.
    auto manual = device("0x01A2B3C4", 2, 0xA5);
    manual->Key = QStringLiteral("EnOcean GmbH.13");
    manual->RollCode = QStringLiteral("12648420");
    manual->RollCodeAlg = 2;
    manual->CMACAlg = 1;
    manual->DataCript = 1;
    SecureSession session;
    std::optional<SecureResult> r = session.process(telegram(Encapsulated), manual.get());
    ASSERT_EQ(r->outcome, Outcome::Verified) << r->detail.toStdString();
    EXPECT_EQ(r->source, SecureResult::Source::Configuration);
    EXPECT_EQ(session.process(telegram(Encapsulated), manual.get())->outcome, Outcome::Replayed);
    // Its plain telegrams are said to be what the gateway drops.
    EXPECT_EQ(session.process(telegram("A5 0827FF80 01A2B3C4 00"), manual.get())->outcome,
              Outcome::UnsecuredFromSecureDevice);
    manual->RollCode = QStringLiteral("soon");
    EXPECT_EQ(SecureSession().process(telegram(Encapsulated), manual.get())->outcome, Outcome::SettingsUnusable);

    // Unsecure: its secured telegrams are said as such; its plain ones say nothing.
    auto plain = device("0x01A2B3C4", 0, 0xA5);
    EXPECT_EQ(session.process(telegram(Encapsulated), plain.get())->outcome, Outcome::ConfiguredUnsecure);
    EXPECT_FALSE(session.process(telegram("A5 0827FF80 01A2B3C4 00"), plain.get()));

    // Pre-shared key: nothing to check with until its teach-in.
    auto psk = device("0x019EB63B", 1);
    psk->Key = QStringLiteral("unused");
    SecureSession run;
    EXPECT_EQ(run.process(telegram(PtmPressed), psk.get())->outcome, Outcome::AwaitingTeachIn);
    (void)run.process(telegram(PtmTeachIn1), psk.get());
    EXPECT_EQ(run.process(telegram(PtmTeachIn2), psk.get())->outcome, Outcome::TeachInLearned);
    EXPECT_EQ(run.process(telegram(PtmPressed), psk.get())->outcome, Outcome::Verified);
}

TEST(SecureSession, TeachInOfAManualDeviceSaysWhereTheConfigurationDiffers)
{
    auto d = device("0x019EB63B", 2);
    d->Key = QStringLiteral("EnOcean GmbH.14");
    d->RollCode = QStringLiteral("0");
    d->RollCodeAlg = 1;
    d->CMACAlg = 1;
    d->DataCript = 2;
    d->PTM = 1;
    SecureSession session;
    (void)session.process(telegram(PtmTeachIn1), d.get());
    const std::optional<SecureResult> r = session.process(telegram(PtmTeachIn2), d.get());
    ASSERT_EQ(r->outcome, Outcome::TeachInLearned);
    EXPECT_EQ(r->differences,
              (QStringList{QStringLiteral("Key"), QStringLiteral("DataCript: VAES here, AES-CBC configured"),
                           QStringLiteral("RollCode: the device is at 49407, outside the window of 128 from the "
                                          "configured 0")}));
    // The gateway goes by its configuration, so the press does not verify, and says what was tried.
    const std::optional<SecureResult> pressed = session.process(telegram(PtmPressed), d.get());
    EXPECT_EQ(pressed->outcome, Outcome::CmacMismatch);
    EXPECT_EQ(pressed->source, SecureResult::Source::Configuration);
}

TEST(SecureSettings, SlfAndConfiguredValues)
{
    for (int alg = 0; alg <= 2; ++alg)
        for (int tx = 0; tx <= 1; ++tx)
            for (int mac = 0; mac <= 2; ++mac)
                for (int enc = 0; enc <= 2; ++enc) {
                    SecureSettings s;
                    s.rollCodeAlg = alg;
                    s.rollCodeTx = tx;
                    s.cmacAlg = mac;
                    s.dataCript = enc;
                    const Result<SecureSettings> back = settingsFromSlf(securityLevelFormat(s));
                    ASSERT_TRUE(back.ok());
                    EXPECT_EQ(back.value(), s);
                }
    const struct
    {
        std::uint8_t slf;
        const char* says;
    } refused[] = {{0xF3, "32-bit rolling code"}, {0x1B, "reserved"}, {0x4D, "encryption 5"}, {0x49, "encryption 1"}};
    for (const auto& r : refused) {
        const Result<SecureSettings> s = settingsFromSlf(r.slf);
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().message.contains(QLatin1String(r.says))) << s.error().message.toStdString();
    }

    TDevice_EnOcean d;
    d.Secure_Type = 2;
    d.RollCodeAlg = 1;
    const struct
    {
        const char* rollCode;
        std::optional<std::uint32_t> start;
    } starts[] = {{"0x10", 16}, {"65535", 65535}, {"65536", {}}, {"-1", {}}, {"", {}}, {"12 ", {}}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.rollCode);
        d.RollCode = QString::fromLatin1(s.rollCode);
        const Result<SecureSettings> read = configuredSettings(d);
        EXPECT_EQ(read.ok(), s.start.has_value());
        if (read.ok()) {
            EXPECT_EQ(read.value().rollCode, *s.start);
        }
    }
}
