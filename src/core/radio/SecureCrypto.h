#pragma once

#include "enocean/DeviceKey.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// libgcrypt's handle types, so that only SecureCrypto.cpp sees the library's header.
struct gcry_cipher_handle;
struct gcry_mac_handle;

namespace tessel {

using AesBlock = std::array<std::uint8_t, 16>;

// AES-128 and its CMAC under one key, as libgcrypt computes them: the one place that talks to the
// library. Nothing here is written by hand but the XOR of VAES, which the radio standard defines on
// top of AES. A secret lives here: nothing of it is logged, and the library wipes its copy when the
// object goes.
class SecureCipher
{
public:
    explicit SecureCipher(const KeyBytes& key);
    ~SecureCipher();
    SecureCipher(const SecureCipher&) = delete;
    SecureCipher& operator=(const SecureCipher&) = delete;

    // False when the library refused to set up (it does not, short of a broken installation);
    // error() then says why, and every operation gives nullopt.
    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // One block through AES-128 in the encrypting direction.
    std::optional<AesBlock> encrypt(const AesBlock& block);
    // AES-CMAC of the message (RFC 4493), cut to its first macBytes bytes (1 to 16).
    std::optional<QByteArray> cmac(QByteArrayView message, int macBytes);
    // VAES: the data XORed with AES of the init vector XOR the rolling code (its bytes, most
    // significant first, padded with zeros to 16). Data past 16 bytes take, block by block, AES of
    // the previous block's key stream XOR that same vector. Enciphering and deciphering are one.
    std::optional<QByteArray> vaes(QByteArrayView rollingCode, QByteArrayView data);

    // The constant that VAES XORs the rolling code into.
    static const AesBlock VaesInitVector;

private:
    gcry_cipher_handle* m_cipher = nullptr;
    gcry_mac_handle* m_mac = nullptr;
    QString m_error;

    bool fail(const char* what, unsigned int code);
};

} // namespace tessel
