#pragma once

#include "CliCommand.h"
#include "ConfigFolder.h"

#include "radio/Esp3.h"
#include "radio/RadioText.h"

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
};

struct RadioOptions
{
    QCommandLineOption config{QStringLiteral("config"),
                              QStringLiteral("Configuration folder whose EnOcean.xml names the devices to decode."),
                              QStringLiteral("DIR")};
    QCommandLineOption catalog = catalogFileOption();
    QCommandLineOption json{QStringLiteral("json"), QStringLiteral("Print one JSON object per line.")};

    void addTo(QCommandLineParser& parser) const;
    // Reads the catalog and the configuration the options name; an exit code when that fails.
    std::optional<int> load(const QCommandLineParser& parser, RadioContext& context) const;
};

// Prints a frame: a radio telegram as its line and its decoded fields (or one JSON object), any other
// frame as its type and bytes.
void printFrame(const RadioContext& context, const Esp3Frame& frame, const QDateTime& time = {});

} // namespace tessel::cli
