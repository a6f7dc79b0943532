#pragma once

#include "enocean/TDevice_EnOcean.h"
#include "radio/SecureSession.h"
#include "radio/TeachIn.h"
#include "radio/Telegram.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessel {

class TCatalog_EnOcean;
class TType;

// One data field of a case, read from a telegram.
struct DecodedField
{
    QString data; // the catalog's name, the key variables use
    QString shortcut;
    int bitOffs = 0;
    int bitSize = 0;
    std::optional<std::uint64_t> raw; // nullopt when the field lies beyond the telegram's bytes
    std::optional<double> value;      // raw value scaled by the catalog's range and scale
    int decimals = 0;                 // what the scale's resolution makes worth showing
    QString unit;
    QString label; // the enum item that names the raw value

    // The configured variable that exposes this field, if any.
    bool exposed = false;
    int position = 0;
    int bitStart = 0;

    // "23.5 °C", "1 (pressed)", "0x1F", "-" when out of the telegram.
    QString valueText() const;
};

// The reading of one profile entry of the device.
struct DecodedEntry
{
    enum class Outcome {
        Decoded,
        NotInCatalog,  // the catalog lacks the profile
        NoCase,        // no case of the type matches the telegram
        AmbiguousCase, // several cases fit the telegram: candidateCases names them
        TeachIn        // a teach-in telegram carries no data to read
    };
    int entry = 0; // position in the device's UnidirectionalList
    ProfileNumbers profile;
    QString typeTitle;
    Outcome outcome = Outcome::Decoded;
    int caseIndex = -1;
    QString caseTitle;
    // For an ambiguous telegram, the cases that still fit it, as positions and display texts
    // ("3 -> CMD 0x3 - Actuator Status Query"), in catalog order.
    std::vector<int> candidateCases;
    QStringList candidateTexts;
    std::vector<DecodedField> fields;
};

struct DecodedTelegram
{
    RadioTelegram telegram;
    TeachIn teachIn; // of the telegram inside a verified secured one, when there is one
    int device = -1; // position in the device list, -1 when the configuration does not know the sender
    // What security said of the telegram, when it said something (TelegramDecoder only). The entries
    // of a verified secured telegram are those of the telegram inside it.
    std::optional<SecureResult> secure;
    std::vector<DecodedEntry> entries;
};

// Which case of the type the telegram is. For RPS, the status bits the catalog gives as the case
// identification. Otherwise each case is tried on what the catalog says of it: its condition (VLD)
// when it has one, else the data fields that allow one value only (a Command ID); the cases that
// show such evidence and pass it are preferred over the cases that show none. Where several cases
// still fit and their messages differ in length, the telegram's length decides. A type of one case
// without a condition is that case for every telegram.
enum class CaseMatch { Found, None, Ambiguous };
struct CaseChoice
{
    CaseMatch match = CaseMatch::None;
    int index = -1;
    std::vector<int> candidates; // when ambiguous, the cases that fit, in catalog order
};
CaseChoice identifyCase(const TType& type, const RadioTelegram& telegram);

// The fields of every case of the device's profile entries that match the telegram's RORG, with the
// configured variables marked. The first device of the list with the sender's ID is the one taken.
DecodedTelegram decodeTelegram(const RadioTelegram& telegram, const TDeviceList& devices,
                               const TCatalog_EnOcean& catalog);

// Decodes the telegrams of one run (a monitor session, a capture) in their order, keeping what
// security needs between them: secured telegrams are verified, those inside decoded as any other,
// secure teach-ins read. decodeTelegram alone knows nothing of secured telegrams.
class TelegramDecoder
{
public:
    DecodedTelegram decode(const RadioTelegram& telegram, const TDeviceList& devices, const TCatalog_EnOcean& catalog);

    SecureSession& security() { return m_security; }
    const SecureSession& security() const { return m_security; }

private:
    SecureSession m_security;
};

} // namespace tessel
