#include "RadioCli.h"

#include "radio/TelegramDecoder.h"

#include <QCommandLineParser>
#include <QJsonDocument>

namespace tessel::cli {

void RadioOptions::addTo(QCommandLineParser& parser) const
{
    parser.addOption(config);
    parser.addOption(catalog);
    parser.addOption(json);
    parser.addOption(showKeys);
    parser.addOption(psk);
}

std::optional<int> RadioOptions::load(const QCommandLineParser& parser, RadioContext& context) const
{
    context.json = parser.isSet(json);
    context.showKeys = parser.isSet(showKeys);
    if (parser.isSet(psk)) {
        // Labels print keys as 32 hexadecimal digits; anything else is the key as typed in the dialog.
        const QString text = parser.value(psk);
        std::optional<KeyBytes> key = keyFromHex(text);
        if (!key && !text.isEmpty() && text.size() <= 16)
            key = keyBytesOfText(text);
        if (!key)
            return usage(QStringLiteral("--psk needs 32 hexadecimal digits or a key of at most 16 characters\n\n") +
                         parser.helpText());
        context.decoder.security().setPresharedKey(key);
    }
    if (const std::optional<int> failed = context.config.readCatalog(catalogFileOf(parser, catalog)))
        return failed;
    if (!parser.isSet(config))
        return std::nullopt;
    if (const std::optional<int> failed = context.config.open(parser.value(config)))
        return failed;
    // Decoding with part of the devices would show a configured sender as unknown.
    return context.config.readDevices();
}

void printFrame(RadioContext& context, const Esp3Frame& frame, const QDateTime& time)
{
    const std::optional<RadioTelegram> telegram = radioTelegram(frame);
    if (!telegram) {
        // Responses and events are passed on as they came.
        if (context.json) {
            QJsonObject o{{QStringLiteral("packetType"), frame.type},
                          {QStringLiteral("data"), QString::fromLatin1(frame.data.toHex().toUpper())},
                          {QStringLiteral("optional"), QString::fromLatin1(frame.optional.toHex().toUpper())}};
            if (time.isValid())
                o[QStringLiteral("time")] = time.toString(Qt::ISODateWithMs);
            out(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        } else {
            QString line = time.isValid() ? time.toString(QStringLiteral("HH:mm:ss.zzz ")) : QString();
            line += QStringLiteral("packet type 0x%1: %2")
                        .arg(QString::number(frame.type, 16).toUpper().rightJustified(2, QLatin1Char('0')),
                             frame.data.isEmpty() ? QStringLiteral("-") : hexBytes(frame.data));
            if (!frame.optional.isEmpty())
                line += QStringLiteral(" | ") + hexBytes(frame.optional);
            out(line.toUtf8() + '\n');
        }
        return;
    }
    const TCatalog_EnOcean& catalog = context.config.catalog;
    const DecodedTelegram decoded = context.decoder.decode(*telegram, context.config.devices, catalog);
    if (context.json) {
        out(QJsonDocument(decodedJson(decoded, catalog, time, context.showKeys)).toJson(QJsonDocument::Compact) + '\n');
        return;
    }
    QStringList lines{telegramLine(*telegram, time, context.showKeys)};
    lines += decodedLines(decoded, catalog, context.showKeys);
    out(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

bool reportSecurity(const RadioContext& context)
{
    bool any = false;
    for (const SecureSession::Summary& s : context.decoder.security().summaries()) {
        if (s.teachInPending) {
            errLine(QStringLiteral("warning: the secure teach-in of %1 stopped after its first part; nothing was "
                                   "learned")
                        .arg(deviceIdText(s.id)));
            any = true;
        }
        if (s.secured > 0 && s.verified == 0) {
            errLine(QStringLiteral("warning: none of the %1 telegrams of %2 that need security verified (last: %3)")
                        .arg(s.secured)
                        .arg(deviceIdText(s.id), s.lastFailure ? secureOutcomeKey(*s.lastFailure) : QString()));
            any = true;
        }
    }
    return any;
}

} // namespace tessel::cli
