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
}

std::optional<int> RadioOptions::load(const QCommandLineParser& parser, RadioContext& context) const
{
    context.json = parser.isSet(json);
    if (const std::optional<int> failed = context.config.readCatalog(catalogFileOf(parser, catalog)))
        return failed;
    if (!parser.isSet(config))
        return std::nullopt;
    if (const std::optional<int> failed = context.config.open(parser.value(config)))
        return failed;
    // Decoding with part of the devices would show a configured sender as unknown.
    return context.config.readDevices();
}

void printFrame(const RadioContext& context, const Esp3Frame& frame, const QDateTime& time)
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
    const DecodedTelegram decoded = decodeTelegram(*telegram, context.config.devices, catalog);
    if (context.json) {
        out(QJsonDocument(decodedJson(decoded, catalog, time)).toJson(QJsonDocument::Compact) + '\n');
        return;
    }
    QStringList lines{telegramLine(*telegram, time)};
    lines += decodedLines(decoded, catalog);
    out(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace tessel::cli
