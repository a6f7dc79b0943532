#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <array>
#include <optional>
#include <vector>

namespace tessel {

// The gateway's Modbus TCP slave parameters of one configuration. Every value is kept as the text
// the user typed: it is converted only to be checked and to build the image, so what is stored is
// exactly what was entered.
struct ParGenValues
{
    static constexpr int ByteCount = 12;
    // Positions inside bytes: address, then mask, then default gateway, four bytes each.
    static constexpr int FirstIp = 0;
    static constexpr int FirstSm = 4;
    static constexpr int FirstGat = 8;

    ParGenValues();

    std::array<QString, ByteCount> bytes;
    bool enGat = false;
    QString port;

    bool operator==(const ParGenValues&) const = default;
};

namespace pargen {

inline constexpr const char* FileName = "ParGen.xml";
inline constexpr const char* RootElement = "Par_Gen";
inline constexpr const char* VersionComment = "SW_VERSION = 1.000";
inline constexpr std::array<const char*, ParGenValues::ByteCount> ByteElements = {
    "Modbus_TCP_Slave_IP1",  "Modbus_TCP_Slave_IP2",  "Modbus_TCP_Slave_IP3",  "Modbus_TCP_Slave_IP4",
    "Modbus_TCP_Slave_SM1",  "Modbus_TCP_Slave_SM2",  "Modbus_TCP_Slave_SM3",  "Modbus_TCP_Slave_SM4",
    "Modbus_TCP_Slave_GAT1", "Modbus_TCP_Slave_GAT2", "Modbus_TCP_Slave_GAT3", "Modbus_TCP_Slave_GAT4"};
inline constexpr std::array<const char*, ParGenValues::ByteCount> ByteDefaults = {
    "192", "168", "0", "5", "255", "255", "255", "0", "192", "168", "0", "1"};
inline constexpr const char* EnGatElement = "Modbus_TCP_Slave_EN_GAT";
inline constexpr const char* PortElement = "Modbus_TCP_Slave_Port";
inline constexpr const char* PortDefault = "502";

// The port the gateway keeps for itself.
inline constexpr int ReservedPort = 5000;

} // namespace pargen

struct ParGenLoad
{
    ParGenValues values;
    // Set when the file exists but could not be read or is not well-formed XML; values then hold
    // the defaults, which the window goes on with.
    std::optional<Failure> error;
};

// Reads the parameters of a loaded ParGen.xml. The first top-level node is the root whatever it is
// (a leading comment therefore yields every default); each element is looked up by name on its own
// and falls back to its default when missing or when it holds anything but one text.
ParGenValues Read_ParGen(const pugi::xml_document& doc);

// Loads path: a missing file gives the defaults without error.
ParGenLoad Load_ParGen(const QString& path);

// The file content as Save_ParGen writes it.
QByteArray parGenDocument(const ParGenValues& values);

// Replaces path with the values in one step; on a failure, whose message is the reason, the previous
// file is untouched.
Result<void> Save_ParGen(const QString& path, const ParGenValues& values);

// Checks the values in their fixed order and gives the language text of the first invalid one, or
// nothing when all are valid. Gateway bytes count only while the gateway is enabled.
std::optional<int> Controllo_Dati(const ParGenValues& values);

// The position of the box a text of Controllo_Dati names: 0 to 11 for the bytes (ParGenValues'
// order), PortField for the port; -1 for any other text.
inline constexpr int PortField = ParGenValues::ByteCount;
int parGenField(int textIndex);

// A setting the gateway takes but most likely not as meant; only said, never refused.
struct ParGenNote
{
    int textIndex = -1;
    QStringList arguments;
    int field = -1; // the box it is about, as parGenField gives it
};

// The notes for values whose boxes all pass Controllo_Dati's ranges (a box out of range has no
// notes of its own): an address 0.0.0.0 or its subnet's network or broadcast address, a mask whose
// ones are not contiguous, an enabled gateway outside the subnet, port 0.
std::vector<ParGenNote> parGenNotes(const ParGenValues& values);

} // namespace tessel
