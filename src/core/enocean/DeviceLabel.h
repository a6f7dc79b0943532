#pragma once

#include "common/Result.h"
#include "enocean/DeviceKey.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tessel {

class LanguageTable;

// One field of a label's code: its data identifier ("30P", "S", "2P" ...) and the text after it.
struct LabelField
{
    QString identifier;
    QString value;

    bool operator==(const LabelField&) const = default;
};

// What a device's label tells: the radio ID, the key when the label prints one, and the fields that
// are shown to the engineer but stored nowhere (order code, revision, serial number ...), in the
// order of the code.
struct DeviceLabel
{
    quint32 id = 0;
    std::optional<KeyBytes> key; // a secret: never logged, shown masked until asked for
    QList<LabelField> fields;    // every field but the ID and the key
};

// Why a label's text gives no device. Failure::kind holds one of these.
enum class LabelFault {
    Empty = 1,      // nothing but blanks
    MalformedField, // an empty field, or one that opens with no identifier, or with characters no label prints
    RepeatedField,  // the same identifier twice
    NoId,           // no field 30S
    BluetoothId,    // 30S with a 48-bit address: a Bluetooth device
    BadId,          // 30S that is not 8 hexadecimal digits
    UnusableId,     // 30S 00000000 or FFFFFFFF
    BadKey,         // Z that is not 32 hexadecimal digits
};

// Reads the text of a label's 2D code, as a scanner types it or a picture holds it: fields joined by
// '+', each opened by a data identifier (up to three digits and a letter): 30S the EnOcean ID in 8
// hexadecimal digits (or 12, of which the first 4 are zero), Z the AES key in 32 hexadecimal digits,
// and others that are kept as they are. Blanks and line ends around the text are a scanner's and are
// dropped. A text that gives no EnOcean ID fails as a whole, with a language text and the LabelFault.
// Messages are in English, or in the language of lang; none of them repeats a key.
[[nodiscard]] Result<DeviceLabel> readLabelText(QStringView text);
[[nodiscard]] Result<DeviceLabel> readLabelText(QStringView text, const LanguageTable& lang);

// Whether a text typed or pasted into an ID box is meant as a label's code rather than an ID: it
// opens with the identifier 30S or holds a '+'. The box then hands it to readLabelText, which says
// what is wrong with it, instead of refusing it as an ID.
bool looksLikeLabelText(QStringView text);

// The readable name of a field's identifier for the engineer ("Order code" for 30P), or the
// identifier itself when it has none.
QString labelFieldName(const QString& identifier, const LanguageTable& lang);

} // namespace tessel
