#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessel {

// One exposed data field of a profile entry. Data names the catalog field; BitOffs and BitSize are
// the catalog's values at the moment the variable was added or last modified, never re-read.
struct TVarEnOcean
{
    QString Data;
    int BitOffs = 0;
    int BitSize = 0;
    int Position = 0;
    int BitStart = 0;
    int CaseIndex = 0; // position of the case in the profile type's case list, not its identification

    bool operator==(const TVarEnOcean&) const = default;
};

// One profile (RORG, FUNC, TYPE held as numbers, 0xA5 as 165) assigned to a device.
struct TRorFunTyp
{
    int RorgNum = 0;
    int FuncNum = 0;
    int TypeNum = 0;
    std::vector<std::unique_ptr<TVarEnOcean>> VariableList;
};

using TRorFunTypList = std::vector<std::unique_ptr<TRorFunTyp>>;

// One radio device. All nine values are kept whatever Secure_Type says, so a level chosen later
// finds what was typed before.
struct TDevice_EnOcean
{
    QString Id = QStringLiteral("0"); // as typed: decimal, or hexadecimal after 0x
    int Secure_Type = 0;
    QString Key;
    // The key as bytes, when no typed `Key` text holds it (most keys from labels and teach-ins hold
    // bytes that XML 1.0 forbids or no keyboard types); it then wins over Key. Written as the
    // attribute KeyHex, which is Tessel's own, unless Key holds exactly these bytes.
    std::optional<std::array<std::uint8_t, 16>> KeyBytesStored;
    QString RollCode;
    int RollCodeAlg = 0;
    int RollCodeTx = 0;
    int CMACAlg = 0;
    int DataCript = 0;
    int PTM = 0;
    TRorFunTypList UnidirectionalList;
    // Read from the file and written back unchanged; no window shows or edits it, but its
    // entries take room among the four a device may have.
    TRorFunTypList SmartACKList;
    // The file also carries a Remote list; it never holds anything in this program, so the model
    // keeps no list for it and the writer emits the element empty.
};

using TDeviceList = std::vector<std::unique_ptr<TDevice_EnOcean>>;

// Profile entries a device may hold, unidirectional and smart-acknowledge together.
constexpr int MaxProfileEntries = 4;

int profileEntryCount(const TDevice_EnOcean& device);

// Position in the device's UnidirectionalList of the first entry with these three numbers, or -1.
// This is the entry a new variable of that profile goes into.
int findUniEntry(const TDevice_EnOcean& device, int rorgNum, int funcNum, int typeNum);

// Whether the entry already holds a variable with this case position and data field name, leaving
// out the variable at position skipIndex (the one being modified; -1 for none). Data compares
// exactly, letter case included.
bool hasDuplicateVariable(const TRorFunTyp& entry, int caseIndex, const QString& data, int skipIndex = -1);

// The OK check of the variable dialog over the model, with the catalog choice given as numbers.
enum class VariableCheck {
    Ok,
    NoSpaceForEep,          // TextId::NoSpaceForEep
    VariableAlreadyInserted // TextId::VariableAlreadyInserted
};

struct VariableChoice
{
    enum class Kind { AddVariable, ModifyVariable, ModifyEep };
    Kind kind = Kind::AddVariable;
    int rorgNum = 0;
    int funcNum = 0;
    int typeNum = 0;
    int caseIndex = 0; // unused for ModifyEep, which chooses no case
    QString data;
    int modifiedEep = -1; // ModifyVariable: where the variable being changed sits
    int modifiedVar = -1;
};

struct VariableCheckResult
{
    VariableCheck check = VariableCheck::Ok;
    // The device's entry for the chosen profile, or -1 when adding needs a new one.
    int eepIndex = -1;
};

VariableCheckResult checkVariableChoice(const TDevice_EnOcean& device, const VariableChoice& choice);

// The security levels by their Secure_Type, as the device dialog names them. They are not language
// texts: device lists and the variable map carry them as they stand, and read them back.
inline constexpr QLatin1StringView SecurityLevelNames[] = {QLatin1StringView("Unsecure"),
                                                           QLatin1StringView("Secure Pre Shared Key"),
                                                           QLatin1StringView("Secure with Manual Setting")};

// The largest device ID: the gateway holds an ID as a 32-bit number.
inline constexpr std::int64_t HighestDeviceId = 4294967295LL;

// A device's ID text as the number the image holds, read by the one integer conversion (decimal up
// to 4294967295, or hexadecimal after "0x"): 0x01A2B3C4 and 27440068 are one device. nullopt for a
// text that is no device ID.
std::optional<std::uint32_t> deviceIdNumber(QStringView idText);

} // namespace tessel
