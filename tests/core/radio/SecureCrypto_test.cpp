// AES-128, its CMAC and VAES through libgcrypt, against published answers: FIPS-197, RFC 4493 (the
// examples of NIST SP 800-38B), and the worked examples of the EnOcean Alliance's security
// standard (its annex A.4: an encapsulated 4BS telegram, a PTM switch, a 31-byte message).
#include "radio/SecureCrypto.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

KeyBytes key(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    KeyBytes k{};
    EXPECT_EQ(bytes.size(), 16);
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), 16), k.begin());
    return k;
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

const char* const Rfc4493Key = "2b7e151628aed2a6abf7158809cf4f3c";
// "EnOcean GmbH.13" and a zero byte: the key of the Alliance's first two examples.
const char* const AllianceKey = "456E4F6365616E20476D62482E313300";

} // namespace

TEST(SecureCipher, AesBlockAsFips197)
{
    SecureCipher c(key("000102030405060708090a0b0c0d0e0f"));
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    AesBlock in{};
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");
    std::copy(plain.begin(), plain.end(), in.begin());
    const std::optional<AesBlock> out = c.encrypt(in);
    ASSERT_TRUE(out);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out->data()), 16).toHex(), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(SecureCipher, CmacAsRfc4493)
{
    const struct
    {
        const char* message;
        const char* tag;
    } cases[] = {
        {"", "bb1d6929e95937287fa37d129b756746"},
        {"6bc1bee22e409f96e93d7e117393172a", "070a16b46b4d4144f79bdd9dd04a287c"},
        {"6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411",
         "dfa66747de9ae63030ca32611497c827"},
        {"6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9"
         "b17"
         "ad2b417be66c3710",
         "51f0bebf7e3b9d92fc49741779363cfe"},
    };
    SecureCipher c(key(Rfc4493Key));
    for (const auto& t : cases) {
        SCOPED_TRACE(t.message);
        const std::optional<QByteArray> tag = c.cmac(hex(t.message), 16);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->toHex(), QByteArray(t.tag));
        // The radio telegrams carry the first three or four bytes.
        EXPECT_EQ(c.cmac(hex(t.message), 3), hex(t.tag).left(3));
    }
    EXPECT_FALSE(c.cmac(hex("00"), 0));
    EXPECT_FALSE(c.cmac(hex("00"), 17));
}

TEST(SecureCipher, VaesAndCmacAsTheAllianceExamples)
{
    const struct
    {
        const char* key;
        const char* rollingCode;
        const char* plain;
        const char* enciphered;
        const char* cmacInput; // RORG-S, enciphered data, rolling code
        const char* mac;
    } cases[] = {
        // An encapsulated 4BS telegram (RORG A5 inside), 24-bit rolling code, 3-byte MAC.
        {AllianceKey, "C0FFEE", "A50827FF80", "3EEAC4A2DF", "313EEAC4A2DFC0FFEE", "EAF20E"},
        // A PTM switch: one data byte, of which the switch sends the low four bits.
        {AllianceKey, "3E2D00", "09", "CE", "300E3E2D00", "05E56D"},
        // Two AES blocks of key stream: 31 bytes, 32-bit rolling code, 4-byte MAC.
        {"E50880CF67790D5D66AA7F3B7AD77A3F", "01020304",
         "D1000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D",
         "BB17C17A05CAF5575DE208302FB572A0FD3A4434A41096F102E60DC20D777A",
         "31BB17C17A05CAF5575DE208302FB572A0FD3A4434A41096F102E60DC20D777A01020304", "3B4C380F"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.plain);
        SecureCipher c(key(t.key));
        const std::optional<QByteArray> enciphered = c.vaes(hex(t.rollingCode), hex(t.plain));
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(enciphered->toHex().toUpper(), QByteArray(t.enciphered));
        EXPECT_EQ(c.vaes(hex(t.rollingCode), *enciphered), hex(t.plain));
        const QByteArray mac = hex(t.mac);
        EXPECT_EQ(c.cmac(hex(t.cmacInput), static_cast<int>(mac.size())), mac);
    }
}

TEST(SecureCipher, OneBitOfTheKeyChangesEverything)
{
    KeyBytes k = key(AllianceKey);
    k[15] ^= 0x01;
    SecureCipher c(k);
    EXPECT_NE(c.cmac(hex("313EEAC4A2DFC0FFEE"), 3), hex("EAF20E"));
    EXPECT_NE(c.vaes(hex("C0FFEE"), hex("3EEAC4A2DF")), hex("A50827FF80"));
}
