#pragma once

#include "CliCommand.h"
#include "ConfigFolder.h"

#include "radio/Esp3.h"
#include "radio/RadioText.h"
#include "radio/TelegramDecoder.h"

#include <QCommandLineOption>
#include <QDateTime>

#include <optional>

class QCommandLineParser;

namespace tessel::cli {

// What the decode and monitor commands share: the options that name a configuration and a catalog,
// and one way to print a frame.
struct RadioContext
{
    // The catalog, and the devices when a configuration is named.
    ConfigFolder config;
    bool json = false;
    bool showKeys = false;
    // The run's decoding, with what security keeps between telegrams.
    TelegramDecoder decoder;
};

struct RadioOptions
{
    QCommandLineOption config{QStringLiteral("config"),
                              QStringLiteral("Configuration folder whose EnOcean.xml names the devices to decode."),
                              QStringLiteral("DIR")};
    QCommandLineOption catalog = catalogFileOption();
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Print one JSON object per line.")};
    QCommandLineOption showKeys{QStringLiteral("show-keys"),
                                QStringLiteral("Print the keys that secure teach-ins carry (hidden otherwise).")};
    QCommandLineOption psk{QStringLiteral("psk"),
                           QStringLiteral("Pre-shared key for secure teach-ins of devices the configuration does not "
                                          "declare \"Secure Pre Shared Key\": 32 hexadecimal digits, or the key text."),
                           QStringLiteral("KEY")};

    void addTo(QCommandLineParser& parser) const;
    // Reads the catalog and the configuration the options name; an exit code when that fails.
    std::optional<int> load(const QCommandLineParser& parser, RadioContext& context) const;
};

// Prints a frame: a radio telegram as its line and its decoded fields (or one JSON object), any other
// frame as its type and bytes.
void printFrame(RadioContext& context, const Esp3Frame& frame, const QDateTime& time = {});

// At the end of a run, on stderr: each sender whose secured telegrams never verified, and each secure
// teach-in that stopped half-way. True when there was any: the gateway would not take that device.
bool reportSecurity(const RadioContext& context);

} // namespace tessel::cli
