#include "RadioCli.h"

#include "CliCommand.h"

#include "enocean/EnOceanFile.h"
#include "radio/TelegramDecoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    const QString catalogFile = catalogFileOf(parser, catalog);
    if (const Result<bool> read = context.catalog.readCatalog(catalogFile); !read.ok())
        return catalogFailure(catalogFile, read.error());
    if (!parser.isSet(config))
        return std::nullopt;
    const QString folder = parser.value(config);
    if (const std::optional<int> missing = requireConfigFolder(folder))
        return *missing;
    // Decoding with part of the devices would show a configured sender as unknown: refused.
    const Result<void> read = readConfigDevices(QDir(folder).filePath(QStringLiteral("EnOcean.xml")), context.devices);
    if (!read.ok())
        return fail(read.error().message);
    return std::nullopt;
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
    const DecodedTelegram decoded = decodeTelegram(*telegram, context.devices, context.catalog);
    if (context.json) {
        out(QJsonDocument(decodedJson(decoded, context.catalog, time)).toJson(QJsonDocument::Compact) + '\n');
        return;
    }
    QStringList lines{telegramLine(*telegram, time)};
    lines += decodedLines(decoded, context.catalog);
    out(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace tessel::cli
