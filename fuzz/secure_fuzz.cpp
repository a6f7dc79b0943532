// The secured-telegram path with settings and telegrams the input chooses: byte 0 an SLF, byte 1 flags
// (bit 0 PTM, bits 1-2 the device's Secure_Type, bit 3 a pre-shared key given, bit 4 keys shown),
// bytes 2-17 the key, 18-20 the rolling code's start, then telegrams, each a length byte and that many
// bytes (RORG to status), through a decoder as a monitor run would feed it.
#include "FuzzSupport.h"

#include "catalog/UEnOcean_Catalog.h"
#include "enocean/TDevice_EnOcean.h"
#include "radio/RadioText.h"
#include "radio/SecureTelegram.h"
#include "radio/TelegramDecoder.h"

using namespace tessel;

namespace {

// A few telegrams are enough to reach every state; each failing one searches thousands of rolling codes.
constexpr int MaxTelegrams = 6;

bool mentionsKey(const QStringList& lines, const KeyBytes& key)
{
    const QString spaced = keyHex(key);
    const QString joined = keyHex(key, QChar());
    for (const QString& line : lines) {
        if (line.contains(spaced, Qt::CaseInsensitive) || line.contains(joined, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    if (input.size() < 21)
        return 0;
    const auto flags = static_cast<std::uint8_t>(input[1]);
    const bool showKeys = (flags & 0x10) != 0;
    SecureSettings base;
    std::copy(input.begin() + 2, input.begin() + 18, base.key.begin());
    base.ptm = flags & 1;
    const Result<SecureSettings> fromSlf = settingsFromSlf(static_cast<std::uint8_t>(input[0]), base);
    SecureSettings settings = fromSlf.ok() ? fromSlf.value() : base;
    settings.rollCode =
        static_cast<std::uint32_t>((static_cast<std::uint8_t>(input[18]) << 16 |
                                    static_cast<std::uint8_t>(input[19]) << 8 | static_cast<std::uint8_t>(input[20])) %
                                   settings.rollCodeRange());

    std::vector<RadioTelegram> telegrams;
    for (qsizetype at = 21; at < input.size() && static_cast<int>(telegrams.size()) < MaxTelegrams;) {
        const qsizetype length = static_cast<std::uint8_t>(input[at]);
        const QByteArrayView bytes = QByteArrayView(input).sliced(at + 1, std::min(length, input.size() - at - 1));
        at += 1 + length;
        if (std::optional<RadioTelegram> t = radioTelegram(bytes))
            telegrams.push_back(std::move(*t));
    }

    // The same telegrams straight against the settings: what verifies once is a replay at once after.
    for (const RadioTelegram& t : telegrams) {
        if (t.rorg != rorg::Secure && t.rorg != rorg::SecureEncapsulated)
            continue;
        const SecureResult r = verifySecureTelegram(t, settings, std::nullopt);
        fuzz::require(!r.rollingCode || *r.rollingCode < settings.rollCodeRange(), "rolling code out of its range");
        fuzz::require(!r.inner || r.verified(), "a telegram inside one that did not verify");
        fuzz::require(!r.verified() || r.inner || settings.dataCript == 2, "verified and not deciphered");
        fuzz::require(!r.inner || r.inner->senderId == t.senderId, "the inner telegram changed sender");
        if (r.verified() && r.rollingCode)
            fuzz::require(verifySecureTelegram(t, settings, r.rollingCode).outcome == SecureResult::Outcome::Replayed,
                          "a verified telegram heard again is no replay");
        fuzz::require(showKeys || !mentionsKey(securityLines(r), settings.key), "a key in what security says");
    }

    // Through a decoder, with the sender of the first telegram configured as the flags say.
    TDeviceList devices;
    if (!telegrams.empty()) {
        auto device = std::make_unique<TDevice_EnOcean>();
        device->Id = deviceIdText(telegrams.front().senderId);
        applyLearnedSettings(settings, *device);
        device->Secure_Type = flags >> 1 & 3;
        auto entry = std::make_unique<TRorFunTyp>();
        entry->RorgNum = rorg::Rps;
        device->UnidirectionalList.push_back(std::move(entry));
        devices.push_back(std::move(device));
    }
    static const TCatalog_EnOcean catalog;
    TelegramDecoder decoder;
    if (flags & 0x08)
        decoder.security().setPresharedKey(settings.key);
    for (const RadioTelegram& t : telegrams) {
        const DecodedTelegram d = decoder.decode(t, devices, catalog);
        if (d.secure && d.secure->learned) {
            // What a teach-in taught goes into a device and comes back the same.
            TDevice_EnOcean learnedDevice;
            applyLearnedSettings(*d.secure->learned, learnedDevice);
            const Result<SecureSettings> back = configuredSettings(learnedDevice);
            fuzz::require(back.ok() && back.value() == *d.secure->learned,
                          "learned settings do not survive the device");
            fuzz::require(showKeys || !mentionsKey(decodedLines(d, catalog), d.secure->learned->key),
                          "a learned key printed unasked");
        }
        (void)decodedLines(d, catalog, showKeys);
        (void)decodedJson(d, catalog, {}, showKeys);
        (void)telegramLine(t, {}, showKeys);
    }
    (void)decoder.security().summaries();
    return 0;
}
