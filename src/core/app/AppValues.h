#pragma once

#include "lang/ULanguage.h"
#include "lang/UVersion.h"

#include <QString>

#include <memory>

namespace tessel {

class TCatalog_EnOcean;

// The one set of values shared by every window for the whole run; the main window owns it.
struct AppValues
{
    AppValues();
    ~AppValues();
    AppValues(const AppValues&) = delete;
    AppValues& operator=(const AppValues&) = delete;

    static constexpr const char* SwCode = SoftwareCode;
    static constexpr const char* SwDescription = "EnOcean / Modbus TCP Slave - Converter";
    static constexpr const char* MainTitle = "Korvan - Configurator VUV4710 - EnOcean / Modbus TCP Slave ";
    static constexpr const char* DefaultIpAddress = "192.168.2.205";

    QString programFolder;
    QString masterFolder;
    QString projectsFolder;
    QString languageFolder;
    QString catalogFolder;

    // Active configuration: both empty, or both set.
    QString nameConf;
    QString folderConf;
    // Project file paths derived from folderConf (Set_Files).
    QString parGenPath;
    QString enOceanPath;

    QString ipAddress = QString::fromLatin1(DefaultIpAddress);
    QString language = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdate = false;
    bool enableJumpFieldTables = false;
    bool doubleClickAutoSize = false;
    // The serial port the radio windows last listened on; a setting of this program, not of a
    // configuration. Empty until a port has been opened once.
    QString lastPort;

    // Kept only while the program runs.
    int updateOption = 0;
    bool readBack = true;

    LanguageTable lang;
    std::unique_ptr<TCatalog_EnOcean> catalog;

    // The catalog, or an empty one while none was read: selectors and look-ups then find nothing.
    const TCatalog_EnOcean& catalogOrEmpty() const;

    // Sets the program folder and its four sub-folders, creating each missing one (one level;
    // a failure is not reported: later operations fail where they happen).
    void initFolders(const QString& folder);

    // The settings file beside the executable.
    QString settingsPath() const;

    // Derives the project file paths from the active configuration folder.
    void Set_Files();

    // Makes name the active configuration (folder under PROJECTS), or none when name is empty.
    void setActiveConfiguration(const QString& name);

    // Keeps the remembered configuration only when it is a plain folder name whose folder exists.
    void validateRememberedConfiguration();

    bool hasActiveConfiguration() const { return !folderConf.isEmpty(); }

    // Whether the version-check timer may run.
    bool versionCheckEnabled() const { return enableInternet && enableUpdate; }
};

// Builds the table for the language of values, from its language folder; when that language has no
// file, the table falls back to English and so does values.language.
void Load_Lang(LanguageTable& table, AppValues& values);

} // namespace tessel
