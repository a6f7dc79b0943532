#pragma once

#include "enocean/DeviceKey.h"
#include "image/CaseLookup.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessel {

// The tables of bank2.bin. Counts are the lengths of their lists; the address fields hold the
// absolute device address of what they point to, also when that table is empty.

struct TEnOcean_Var_Info
{
    std::uint32_t BitSize = 0;
    std::uint32_t BitOffset = 0;
    std::uint32_t Position = 0;
    std::uint32_t Size = 0;
};

struct TEnOcean_Case_Info
{
    std::uint32_t InCaseIdSize = 0;
    std::uint32_t InCaseIdOffset = 0;
    std::uint32_t InCase = 0;
    std::vector<TEnOcean_Var_Info> InVarTable;
    std::uint32_t InVarAdd = 0;
    // This program compiles no outgoing variables: the Out part is always empty.
    std::uint32_t OutCaseIdSize = 0;
    std::uint32_t OutCaseIdOffset = 0;
    std::uint32_t OutCase = 0;
    std::vector<TEnOcean_Var_Info> OutVarTable;
    std::uint32_t OutVarAdd = 0;

    std::uint32_t InVarNum() const { return static_cast<std::uint32_t>(InVarTable.size()); }
    std::uint32_t OutVarNum() const { return static_cast<std::uint32_t>(OutVarTable.size()); }
};

struct TEnOcean_Eep_Info
{
    std::uint32_t Rorg = 0;
    std::vector<TEnOcean_Case_Info> CaseTable;
    std::uint32_t CaseAdd = 0;

    std::uint32_t CaseNum() const { return static_cast<std::uint32_t>(CaseTable.size()); }
};

struct TEnOcean_Security_Info
{
    // The 16 bytes each key field of the image holds (see deviceKey: KeyHex, else the Key text).
    KeyBytes PreSharedKey{};
    KeyBytes PrivateKey{};
    std::uint32_t RollingCode = 0;
    std::uint8_t RLCAlgorithm = 0;
    std::uint8_t RLCTx = 0;
    std::uint8_t MACAlgorithm = 0;
    std::uint8_t DataEncryption = 0;
    std::uint8_t SenderIsPTM = 0;
    std::uint8_t UnusedChar = 0;
    std::uint16_t UnusedShort = 0;
};

struct TEnOcean_ID_Info
{
    std::uint32_t Id = 0;
    std::uint32_t SecurityOption = 0;
    TEnOcean_Security_Info Security_Info;
    std::uint32_t SecAdd = 0;
    std::vector<TEnOcean_Eep_Info> UniEepTable;
    std::uint32_t UniEepAdd = 0;
    // Smart-acknowledge profiles are not compiled; the table stays empty.
    std::vector<TEnOcean_Eep_Info> SAEepTable;
    std::uint32_t SAEepAdd = 0;

    std::uint32_t UniEepNum() const { return static_cast<std::uint32_t>(UniEepTable.size()); }
    std::uint32_t SAEepNum() const { return static_cast<std::uint32_t>(SAEepTable.size()); }
};

// A variable of EnOcean.xml that the image leaves out because the catalog has no such profile or
// case: the gateway will not expose it.
struct LeftOutVariable
{
    std::uint32_t deviceId = 0;
    std::int32_t rorg = 0;
    std::int32_t func = 0;
    std::int32_t type = 0;
    std::int32_t caseIndex = 0; // as in the file: the position of the case in its profile's list, from 0
    QString data;               // the data field's name
    std::uint32_t position = 0;

    friend bool operator==(const LeftOutVariable&, const LeftOutVariable&) = default;
};

// One line for the user: device 0x000001A2, profile D2-01-00, case 3, data field "Error level",
// position 4. The case is counted from 1, as the variable dialog lists them.
QString describeLeftOut(const LeftOutVariable& variable);
// The same five values without words, for a question whose language text names them:
// 0x000001A2, D2-01-00, 3, "Error level", 4.
QString leftOutValues(const LeftOutVariable& variable);

// The DataEncryption byte for the DataCript choice of the device dialog: 1 is VAES, 2 AES-CBC.
std::uint8_t Map_Data_Encryption(std::uint32_t dataCript);

// The whole EnOcean section of one compile: read from EnOcean.xml, laid out for a load address,
// then written into the bank-2 buffer. Each compile uses a fresh object.
class EnOceanSection
{
public:
    // The most the gateway's bank-2 image can hold.
    static constexpr std::size_t Capacity = 131072;

    explicit EnOceanSection(CaseLookup lookup);

    // Reads enOceanPath (no file: no devices) and assigns every table its address from base.
    // Throws CompileError for an unreadable file, doubtful content, or a section past Capacity.
    void Read_EnOcean_Tables(const QString& enOceanPath, std::uint32_t base);

    // Writes the section into buffer from pos and returns the position after its last byte.
    // Throws CompileError when the buffer is too small.
    std::size_t Put_EnOcean_Section(std::span<std::uint8_t> buffer, std::size_t pos) const;

    // Bytes that Put_EnOcean_Section writes.
    std::size_t byteSize() const;

    const std::vector<TEnOcean_ID_Info>& devices() const { return m_devices; }
    // The variables of the file that no table holds, in file order.
    const std::vector<LeftOutVariable>& leftOut() const { return m_leftOut; }
    std::uint32_t idTableAddress() const { return m_idTableAddress; }

private:
    class Reader;

    void assignAddresses(std::uint32_t base);

    CaseLookup m_lookup;
    std::vector<TEnOcean_ID_Info> m_devices;
    std::vector<LeftOutVariable> m_leftOut;
    std::uint32_t m_idTableAddress = 0;
};

} // namespace tessel
