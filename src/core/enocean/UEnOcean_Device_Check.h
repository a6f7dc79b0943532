#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tessel {

namespace device_check {
// The security level whose seven inputs all go into the image, the rolling code read as a number.
inline constexpr int SecureManual = 2;
// The key and the rolling code take this many characters; each key character is one byte.
inline constexpr int SecretLength = 16;
} // namespace device_check

enum class DeviceDialogCheck {
    Ok,
    IdRange,    // the ID is no number or no 32-bit device ID
    RollingCode // secured with manual setting, and the rolling code is empty or no number
};

struct DeviceDialogResult
{
    DeviceDialogCheck check = DeviceDialogCheck::Ok;

    bool ok() const { return check == DeviceDialogCheck::Ok; }
    // The language text of the refusal, -1 when the inputs passed.
    int textIndex() const;
};

// The device dialog's OK check. It reads the ID and the rolling code exactly as the image compiler
// does, so that what passes here never stops the compile later. secureType is the chosen level's
// position (-1 when none is chosen); only "Secure with Manual Setting" needs the rolling code.
DeviceDialogResult checkDeviceDialog(const QString& id, int secureType, const QString& rollCode);

// A security setting that the gateway will most likely not use as the engineer means it. Only
// warnings: the dialog takes the values all the same, as the design has it.
enum class SecurityWarning {
    KeyShort,              // a typed key of fewer than 16 characters: the rest goes as zero bytes
    KeyNeitherTextNorHex,  // longer than 16 characters and no key of 32 hexadecimal digits
    MacWithoutRollingCode, // a CMAC over a telegram that no rolling code keeps from being replayed
    RollingCodeUntracked,  // a rolling code neither sent nor found again through a CMAC
    RollingCodeSentWithoutAlgorithm,
    EncryptionWithoutMac, // encrypted data that nothing authenticates
    RollingCodeNotNumber, // the image compiler will refuse it
    RollingCodeTooWide,   // beyond what the chosen algorithm's 16 or 24 bits hold
};

// The nine settings as the device dialog holds them; a combo box without a choice is -1.
struct DeviceSecurityInput
{
    int secureType = 0;
    QString key; // the key box's text: typed characters or 32 hexadecimal digits
    QString rollCode;
    int rollCodeAlg = 0;
    int rollCodeTx = 0;
    int cmacAlg = 0;
    int dataCript = 0;
};

struct SecurityWarningText
{
    SecurityWarning warning;
    int textIndex;         // the language text
    QStringList arguments; // for its %1, %2
};

// The warnings for the settings the chosen level uses (the key for "Secure Pre Shared Key", all
// of them for "Secure with Manual Setting", none otherwise), in the order of the dialog's rows.
std::vector<SecurityWarningText> securityWarnings(const DeviceSecurityInput& input);

// Whether a key text is most likely the start of a key written as hexadecimal digits (as device
// labels print it), cut by the box: it fills the box and is, after an optional 0x, hex digits only.
// Such a text is still a valid key, one byte per character, just rarely the one meant.
bool looksLikeHexKey(QStringView key);

// What the ID box reads, said under it as the engineer types: the number in both forms, and what
// is most likely a slip. None of these stops OK; the OK check above stays the only refusal.
enum class DeviceIdNote {
    ReadDecimal,            // %1 the decimal reading, %2 the same in hexadecimal
    ReadHexadecimal,        // %1 the hexadecimal reading, %2 the same in decimal
    HexLettersWithoutOx,    // hexadecimal letters but no 0x: not read at all
    NotAnId,                // no 32-bit device ID for any other reason
    DecimalWithLeadingZero, // 01234567 is decimal, though labels print IDs in hexadecimal
    SameIdAsAnother,        // %1 the other device's ID as its text stands
};

struct DeviceIdNoteText
{
    DeviceIdNote note;
    int textIndex;
    QStringList arguments;
    bool warning; // a likely slip rather than plain information
};

// The notes for the ID text, the reading first. otherIds are the ID texts of the other devices of
// the configuration (the device being modified left out); two texts are one ID when they read as
// the same number. An empty text has no notes.
std::vector<DeviceIdNoteText> deviceIdNotes(QStringView idText, const QStringList& otherIds);

} // namespace tessel
