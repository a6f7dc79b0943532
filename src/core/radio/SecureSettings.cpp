#include "radio/SecureSettings.h"

#include "common/IntConv.h"
#include "enocean/TDevice_EnOcean.h"

namespace tessel {

int SecureSettings::rollCodeBytes() const
{
    return rollCodeAlg == 1 ? 2 : rollCodeAlg == 2 ? 3 : 0;
}

int SecureSettings::macBytes() const
{
    return cmacAlg == 1 ? 3 : cmacAlg == 2 ? 4 : 0;
}

std::uint64_t SecureSettings::rollCodeRange() const
{
    return std::uint64_t{1} << (8 * rollCodeBytes());
}

std::uint8_t securityLevelFormat(const SecureSettings& s)
{
    const int encryption = s.dataCript == 1 ? 3 : s.dataCript == 2 ? 4 : 0;
    return static_cast<std::uint8_t>((s.rollCodeAlg & 3) << 6 | (s.rollCodeTx & 1) << 5 | (s.cmacAlg & 3) << 3 |
                                     encryption);
}

Result<SecureSettings> settingsFromSlf(std::uint8_t slf, SecureSettings base)
{
    const int rlc = slf >> 6;
    const int mac = slf >> 3 & 3;
    const int encryption = slf & 7;
    const QString byte = QStringLiteral("SLF 0x%1: ").arg(slf, 2, 16, QLatin1Char('0')).toUpper();
    if (rlc == 3)
        return failure(byte + QStringLiteral("32-bit rolling code, not supported: the gateway holds 16 or 24 bits"));
    if (mac == 3)
        return failure(byte + QStringLiteral("MAC algorithm 3 is reserved, not supported"));
    if (encryption != 0 && encryption != 3 && encryption != 4)
        return failure(
            byte +
            QStringLiteral("encryption %1 is not supported (the gateway knows VAES and AES-CBC)").arg(encryption));
    base.rollCodeAlg = rlc;
    base.rollCodeTx = slf >> 5 & 1;
    base.cmacAlg = mac;
    base.dataCript = encryption == 3 ? 1 : encryption == 4 ? 2 : 0;
    return base;
}

Result<SecureSettings> configuredSettings(const TDevice_EnOcean& device)
{
    SecureSettings s;
    s.key = deviceKey(device);
    s.rollCodeAlg = device.RollCodeAlg;
    s.rollCodeTx = device.RollCodeTx;
    s.cmacAlg = device.CMACAlg;
    s.dataCript = device.DataCript;
    s.ptm = device.PTM;
    if (s.rollCodeAlg < 0 || s.rollCodeAlg > 2 || s.rollCodeTx < 0 || s.rollCodeTx > 1 || s.cmacAlg < 0 ||
        s.cmacAlg > 2 || s.dataCript < 0 || s.dataCript > 2 || s.ptm < 0 || s.ptm > 1)
        return failure(QStringLiteral("the security choices (RollCodeAlg %1, RollCodeTx %2, CMACAlg %3, DataCript %4, "
                                      "PTM %5) are outside the device dialog's lists")
                           .arg(device.RollCodeAlg)
                           .arg(device.RollCodeTx)
                           .arg(device.CMACAlg)
                           .arg(device.DataCript)
                           .arg(device.PTM));
    const std::optional<std::int64_t> start = parseInt64(device.RollCode);
    if (!start)
        return failure(QStringLiteral("RollCode '%1' is not a number").arg(device.RollCode));
    if (*start < 0 || static_cast<std::uint64_t>(*start) >= s.rollCodeRange())
        return failure(QStringLiteral("RollCode %1 does not fit a %2").arg(*start).arg(rollCodeAlgText(s.rollCodeAlg)));
    s.rollCode = static_cast<std::uint32_t>(*start);
    return s;
}

void applyLearnedSettings(const SecureSettings& s, TDevice_EnOcean& device)
{
    device.Secure_Type = 2;
    if (const std::optional<QString> text = keyAsText(s.key)) {
        device.Key = *text;
        device.KeyBytesStored.reset();
    } else {
        device.Key.clear();
        device.KeyBytesStored = s.key;
    }
    device.RollCode = QString::number(s.rollCode);
    device.RollCodeAlg = s.rollCodeAlg;
    device.RollCodeTx = s.rollCodeTx;
    device.CMACAlg = s.cmacAlg;
    device.DataCript = s.dataCript;
    device.PTM = s.ptm;
}

QString rollCodeAlgText(int rollCodeAlg)
{
    switch (rollCodeAlg) {
    case 0:
        return QStringLiteral("no rolling code");
    case 1:
        return QStringLiteral("16-bit rolling code");
    case 2:
        return QStringLiteral("24-bit rolling code");
    }
    return QStringLiteral("rolling code algorithm %1").arg(rollCodeAlg);
}

QString cmacAlgText(int cmacAlg)
{
    switch (cmacAlg) {
    case 0:
        return QStringLiteral("no MAC");
    case 1:
        return QStringLiteral("3-byte MAC");
    case 2:
        return QStringLiteral("4-byte MAC");
    }
    return QStringLiteral("MAC algorithm %1").arg(cmacAlg);
}

QString dataCriptText(int dataCript)
{
    switch (dataCript) {
    case 0:
        return QStringLiteral("no encryption");
    case 1:
        return QStringLiteral("VAES");
    case 2:
        return QStringLiteral("AES-CBC");
    }
    return QStringLiteral("encryption %1").arg(dataCript);
}

QStringList settingsDifferences(const SecureSettings& learned, const SecureSettings& configured)
{
    QStringList out;
    const auto differ = [&](const char* name, int here, int there, QString (*text)(int)) {
        if (here != there)
            out.append(QStringLiteral("%1: %2 here, %3 configured").arg(QLatin1String(name), text(here), text(there)));
    };
    if (learned.key != configured.key)
        out.append(QStringLiteral("Key"));
    differ("RollCodeAlg", learned.rollCodeAlg, configured.rollCodeAlg, rollCodeAlgText);
    differ("RollCodeTx", learned.rollCodeTx, configured.rollCodeTx,
           [](int v) { return v ? QStringLiteral("sent") : QStringLiteral("not sent"); });
    differ("CMACAlg", learned.cmacAlg, configured.cmacAlg, cmacAlgText);
    differ("DataCript", learned.dataCript, configured.dataCript, dataCriptText);
    differ("PTM", learned.ptm, configured.ptm,
           [](int v) { return v ? QStringLiteral("PTM") : QStringLiteral("no PTM"); });
    return out;
}

QString settingsText(const SecureSettings& s)
{
    QString text = rollCodeAlgText(s.rollCodeAlg);
    if (s.rollCodeAlg != 0)
        text += s.rollCodeTx ? QStringLiteral(", sent") : QStringLiteral(", not sent");
    text += QStringLiteral("; ") + cmacAlgText(s.cmacAlg) + QStringLiteral("; ") + dataCriptText(s.dataCript);
    if (s.ptm)
        text += QStringLiteral("; PTM");
    return text;
}

} // namespace tessel
