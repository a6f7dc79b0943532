#include "radio/SecureCrypto.h"

#include <gcrypt.h>

#include <mutex>

namespace tessel {
namespace {

// The library wants to be told once, before any use, that the program is done setting it up. Keys
// are ordinary memory here (they are in the project file anyway), so its locked pool stays off and
// says nothing about "insecure memory".
void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
    });
}

} // namespace

const AesBlock SecureCipher::VaesInitVector = {0x34, 0x10, 0xDE, 0x8F, 0x1A, 0xBA, 0x3E, 0xFF,
                                               0x9F, 0x5A, 0x11, 0x71, 0x72, 0xEA, 0xCA, 0xBD};

SecureCipher::SecureCipher(const KeyBytes& key)
{
    initialiseLibrary();
    gcry_cipher_hd_t cipher = nullptr;
    if (const gcry_error_t e = gcry_cipher_open(&cipher, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_ECB, 0)) {
        fail("AES", e);
        return;
    }
    m_cipher = cipher;
    if (const gcry_error_t e = gcry_cipher_setkey(m_cipher, key.data(), key.size())) {
        fail("AES key", e);
        return;
    }
    gcry_mac_hd_t mac = nullptr;
    if (const gcry_error_t e = gcry_mac_open(&mac, GCRY_MAC_CMAC_AES, 0, nullptr)) {
        fail("CMAC", e);
        return;
    }
    m_mac = mac;
    if (const gcry_error_t e = gcry_mac_setkey(m_mac, key.data(), key.size()))
        fail("CMAC key", e);
}

SecureCipher::~SecureCipher()
{
    if (m_mac)
        gcry_mac_close(m_mac);
    if (m_cipher)
        gcry_cipher_close(m_cipher);
}

bool SecureCipher::fail(const char* what, unsigned int code)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("the cryptography library refused %1: %2")
                      .arg(QLatin1String(what), QString::fromUtf8(gcry_strerror(code)));
    return false;
}

std::optional<AesBlock> SecureCipher::encrypt(const AesBlock& block)
{
    if (!ok())
        return std::nullopt;
    AesBlock out{};
    if (const gcry_error_t e = gcry_cipher_encrypt(m_cipher, out.data(), out.size(), block.data(), block.size())) {
        fail("AES", e);
        return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> SecureCipher::cmac(QByteArrayView message, int macBytes)
{
    if (!ok() || macBytes < 1 || macBytes > 16)
        return std::nullopt;
    std::array<unsigned char, 16> tag{};
    std::size_t length = tag.size();
    if (const gcry_error_t e = gcry_mac_reset(m_mac)) {
        fail("CMAC", e);
        return std::nullopt;
    }
    if (!message.isEmpty()) {
        if (const gcry_error_t e = gcry_mac_write(m_mac, message.data(), static_cast<std::size_t>(message.size()))) {
            fail("CMAC", e);
            return std::nullopt;
        }
    }
    if (const gcry_error_t e = gcry_mac_read(m_mac, tag.data(), &length)) {
        fail("CMAC", e);
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char*>(tag.data()), macBytes);
}

std::optional<QByteArray> SecureCipher::vaes(QByteArrayView rollingCode, QByteArrayView data)
{
    if (!ok() || rollingCode.size() > 16)
        return std::nullopt;
    AesBlock vector = VaesInitVector;
    for (qsizetype i = 0; i < rollingCode.size(); ++i)
        vector[static_cast<std::size_t>(i)] ^= static_cast<std::uint8_t>(rollingCode[i]);
    QByteArray out(data.size(), Qt::Uninitialized);
    AesBlock input = vector;
    for (qsizetype at = 0; at < data.size(); at += 16) {
        const std::optional<AesBlock> stream = encrypt(input);
        if (!stream)
            return std::nullopt;
        for (qsizetype i = 0; i < 16 && at + i < data.size(); ++i)
            out[at + i] =
                static_cast<char>(static_cast<std::uint8_t>(data[at + i]) ^ (*stream)[static_cast<std::size_t>(i)]);
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = (*stream)[i] ^ vector[i];
    }
    return out;
}

} // namespace tessel
