#pragma once

#include "radio/Esp3.h"
#include "radio/TelegramDecoder.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessel {

class TCatalog_EnOcean;

// The text forms that the monitor command, the decode command and the Monitor window share, so that
// support reads the same lines from a capture as the engineer saw on site.

// "0x0180ABCD A5 -62 dBm 08 28 0A 80 status 0x00", with the time in front when it is valid. A secure
// teach-in carries a key: its bytes after the teach-in info (and the SLF) show as "**" unless showKeys.
// The payload in hexadecimal as the lines show it: a secure teach-in's key bytes as "**" unless
// showKeys; a null separator writes the bytes without one.
QString payloadText(const RadioTelegram& telegram, bool showKeys, QChar separator);
QString telegramLine(const RadioTelegram& telegram, const QDateTime& time = {}, bool showKeys = false);
// The teach-in, what security said and the decoded fields, one line each, indented by two blanks; no
// lines for an unknown sender that teaches nothing. A learned key is printed only with showKeys.
QStringList decodedLines(const DecodedTelegram& decoded, const TCatalog_EnOcean& catalog, bool showKeys = false);
QJsonObject decodedJson(const DecodedTelegram& decoded, const TCatalog_EnOcean& catalog, const QDateTime& time = {},
                        bool showKeys = false);
// "verified, rolling code 49408 (settings of the configuration)", "the MAC does not match within the
// window: tried ...": what security said, without the two blanks; the second line, if any, is a hint.
QStringList securityLines(const SecureResult& result, bool showKeys = false);
// "A5-02-05 Temperature Sensor Range 0°C to +40°C", or the numbers alone when the catalog lacks them.
QString profileTitle(const ProfileNumbers& profile, const TCatalog_EnOcean& catalog);

// What a capture holds: frames in the order they came, and what could not be read.
struct Capture
{
    std::vector<Esp3Frame> frames;
    QStringList problems; // "line 3: ..." for text, a count of dropped bytes for raw bytes
};

// Reads raw frame bytes as the monitor saves them, or text with one frame or one radio telegram
// (RORG, payload, sender ID, status) in hexadecimal per line. Text is told by its bytes: a raw capture
// always holds bytes that no text line does. Blank lines and lines starting with '#' are skipped.
Capture readCapture(const QByteArray& content);

} // namespace tessel
