#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tessel {

struct AppValues;

// Reads Tessel.xml into the settings values, each with its default when the file, its group or
// its element is missing or unreadable. A file that is not well-formed gives all defaults.
void Read_Setting(AppValues& values);

// Settings file content as Save_Setting writes it.
QByteArray settingsDocument(const AppValues& values);

// Writes Tessel.xml whole; the failure's message is the system's reason.
Result<void> Save_Setting(const AppValues& values);

// Writes values.lastPort into Tessel.xml and leaves every other setting as the file holds it, so that
// opening a port never saves in passing what the main window has not saved yet.
Result<void> saveLastPort(const AppValues& values);

} // namespace tessel
