#include "image/EnOceanSection.h"

#include "image/CompileError.h"

namespace tessel {
namespace {

constexpr std::uint64_t HeaderSize = 8;
constexpr std::uint64_t DeviceSize = 28;
constexpr std::uint64_t SecuritySize = 44;
constexpr std::uint64_t EepSize = 12;
constexpr std::uint64_t CaseSize = 40;
constexpr std::uint64_t VarSize = 16;

class Writer
{
public:
    Writer(std::span<std::uint8_t> buffer, std::size_t pos) : m_buf(buffer), m_pos(pos) {}

    void u8(std::uint8_t v) { m_buf[m_pos++] = v; }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
    void key(const KeyBytes& key)
    {
        for (const std::uint8_t b : key)
            u8(b);
    }
    std::size_t pos() const { return m_pos; }

private:
    std::span<std::uint8_t> m_buf;
    std::size_t m_pos;
};

template <typename Fn> void forEachEep(const TEnOcean_ID_Info& device, Fn&& fn)
{
    for (const TEnOcean_Eep_Info& eep : device.UniEepTable)
        fn(eep);
    for (const TEnOcean_Eep_Info& eep : device.SAEepTable)
        fn(eep);
}

template <typename Fn> void forEachEep(TEnOcean_ID_Info& device, Fn&& fn)
{
    for (TEnOcean_Eep_Info& eep : device.UniEepTable)
        fn(eep);
    for (TEnOcean_Eep_Info& eep : device.SAEepTable)
        fn(eep);
}

QString hex(std::uint32_t value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace {

QString leftOutText(const QString& pattern, const LeftOutVariable& variable)
{
    // One call fills every place, so a data field name holding "%n" stays as it is.
    return pattern.arg(hex(variable.deviceId, 8), hex(static_cast<std::uint32_t>(variable.rorg), 2),
                       hex(static_cast<std::uint32_t>(variable.func), 2),
                       hex(static_cast<std::uint32_t>(variable.type), 2),
                       QString::number(static_cast<qint64>(variable.caseIndex) + 1), variable.data,
                       QString::number(variable.position));
}

} // namespace

QString describeLeftOut(const LeftOutVariable& variable)
{
    return leftOutText(QStringLiteral("device 0x%1, profile %2-%3-%4, case %5, data field \"%6\", position %7"),
                       variable);
}

QString leftOutValues(const LeftOutVariable& variable)
{
    return leftOutText(QStringLiteral("0x%1, %2-%3-%4, %5, \"%6\", %7"), variable);
}

std::uint8_t Map_Data_Encryption(std::uint32_t dataCript)
{
    switch (dataCript) {
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return 0;
    }
}

EnOceanSection::EnOceanSection(CaseLookup lookup) : m_lookup(std::move(lookup)) {}

std::size_t EnOceanSection::byteSize() const
{
    std::uint64_t size = HeaderSize + (DeviceSize + SecuritySize) * m_devices.size();
    for (const TEnOcean_ID_Info& device : m_devices) {
        forEachEep(device, [&](const TEnOcean_Eep_Info& eep) {
            size += EepSize + CaseSize * eep.CaseTable.size();
            for (const TEnOcean_Case_Info& c : eep.CaseTable)
                size += VarSize * (c.InVarTable.size() + c.OutVarTable.size());
        });
    }
    return static_cast<std::size_t>(size);
}

// The order here is the order in which Put_EnOcean_Section writes; the two must stay in step.
void EnOceanSection::assignAddresses(std::uint32_t base)
{
    m_idTableAddress = base + static_cast<std::uint32_t>(HeaderSize);
    auto b = static_cast<std::uint32_t>(m_idTableAddress + DeviceSize * m_devices.size());
    for (TEnOcean_ID_Info& device : m_devices) {
        device.SecAdd = b;
        b += SecuritySize;
    }
    for (TEnOcean_ID_Info& device : m_devices) {
        device.UniEepAdd = b;
        device.SAEepAdd = static_cast<std::uint32_t>(b + EepSize * device.UniEepTable.size());
        b += static_cast<std::uint32_t>(EepSize * (device.UniEepTable.size() + device.SAEepTable.size()));
    }
    for (TEnOcean_ID_Info& device : m_devices) {
        forEachEep(device, [&](TEnOcean_Eep_Info& eep) {
            eep.CaseAdd = b;
            b += static_cast<std::uint32_t>(CaseSize * eep.CaseTable.size());
        });
    }
    for (TEnOcean_ID_Info& device : m_devices) {
        forEachEep(device, [&](TEnOcean_Eep_Info& eep) {
            for (TEnOcean_Case_Info& c : eep.CaseTable) {
                c.InVarAdd = b;
                c.OutVarAdd = static_cast<std::uint32_t>(b + VarSize * c.InVarTable.size());
                b += static_cast<std::uint32_t>(VarSize * (c.InVarTable.size() + c.OutVarTable.size()));
            }
        });
    }
}

std::size_t EnOceanSection::Put_EnOcean_Section(std::span<std::uint8_t> buffer, std::size_t pos) const
{
    const std::size_t size = byteSize();
    if (pos > buffer.size() || size > buffer.size() - pos)
        throw CompileError(QStringLiteral("The EnOcean section needs %1 bytes, more than the %2 bytes its image holds.")
                               .arg(size)
                               .arg(buffer.size() - std::min(pos, buffer.size())));
    Writer w(buffer, pos);
    w.u32(static_cast<std::uint32_t>(m_devices.size()));
    w.u32(m_idTableAddress);
    for (const TEnOcean_ID_Info& d : m_devices) {
        w.u32(d.Id);
        w.u32(d.SecurityOption);
        w.u32(d.SecAdd);
        w.u32(d.UniEepNum());
        w.u32(d.UniEepAdd);
        w.u32(d.SAEepNum());
        w.u32(d.SAEepAdd);
    }
    for (const TEnOcean_ID_Info& d : m_devices) {
        const TEnOcean_Security_Info& s = d.Security_Info;
        w.key(s.PreSharedKey);
        w.key(s.PrivateKey);
        w.u32(s.RollingCode);
        w.u8(s.RLCAlgorithm);
        w.u8(s.RLCTx);
        w.u8(s.MACAlgorithm);
        w.u8(s.DataEncryption);
        w.u8(s.SenderIsPTM);
        w.u8(s.UnusedChar);
        w.u16(s.UnusedShort);
    }
    for (const TEnOcean_ID_Info& d : m_devices) {
        forEachEep(d, [&](const TEnOcean_Eep_Info& eep) {
            w.u32(eep.Rorg);
            w.u32(eep.CaseNum());
            w.u32(eep.CaseAdd);
        });
    }
    for (const TEnOcean_ID_Info& d : m_devices) {
        forEachEep(d, [&](const TEnOcean_Eep_Info& eep) {
            for (const TEnOcean_Case_Info& c : eep.CaseTable) {
                for (std::uint32_t v : {c.InCaseIdSize, c.InCaseIdOffset, c.InCase, c.InVarNum(), c.InVarAdd,
                                        c.OutCaseIdSize, c.OutCaseIdOffset, c.OutCase, c.OutVarNum(), c.OutVarAdd})
                    w.u32(v);
            }
        });
    }
    const auto putVar = [&](const TEnOcean_Var_Info& v) {
        w.u32(v.BitSize);
        w.u32(v.BitOffset);
        w.u32(v.Position);
        w.u32(v.Size);
    };
    for (const TEnOcean_ID_Info& d : m_devices) {
        forEachEep(d, [&](const TEnOcean_Eep_Info& eep) {
            for (const TEnOcean_Case_Info& c : eep.CaseTable) {
                for (const TEnOcean_Var_Info& v : c.InVarTable)
                    putVar(v);
                for (const TEnOcean_Var_Info& v : c.OutVarTable)
                    putVar(v);
            }
        });
    }
    return w.pos();
}

} // namespace tessel
