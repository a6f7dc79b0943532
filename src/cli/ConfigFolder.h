#pragma once

#include "CliCommand.h"

#include "catalog/UEnOcean_Catalog.h"
#include "common/Result.h"
#include "enocean/TDevice_EnOcean.h"

#include <QCommandLineOption>
#include <QString>

#include <optional>

class QCommandLineParser;

namespace tessel::cli {

// The --catalog option of the commands that read the catalog, and the file a run names with it: the
// given one, else CAT_EnOcean/eep.xml in the program folder (defaultCatalogFile).
QCommandLineOption catalogFileOption();
QString defaultCatalogFile();
QString catalogFileOf(const QCommandLineParser& parser, const QCommandLineOption& option);
// Prints why the catalog file cannot be read and returns ExitFailure.
int catalogFailure(const QString& file, const Failure& failure);

// The --strict option of the commands that compile: a variable that the catalog cannot place stops
// the run before any image is written.
QCommandLineOption leftOutStrictOption();

// A configuration folder as the commands that take one read it: the folder check, the catalog, the
// devices of its EnOcean.xml and the compile of step 4. A step that fails prints its error line and
// gives ExitFailure, so that every command refuses the same fault with the same words; each command
// takes the steps it needs, in its own order.
class ConfigFolder
{
public:
    // Fails unless path is an existing folder (named as given); the other steps work in it.
    std::optional<int> open(const QString& path);
    // From here on the folder is a full, clean path, as an update job names it.
    void makeAbsolute();
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const;

    std::optional<int> readCatalog(const QString& file);
    // The devices of EnOcean.xml; a folder without the file has none. A file read only in part is
    // refused: a command working on part of the devices would pass it off as all.
    std::optional<int> readDevices();
    // Compiles ParGen.xml and EnOcean.xml with the catalog into binFolder, with one warning per
    // variable that the images leave out; a strict run then writes nothing and fails.
    std::optional<int> compile(const QString& binFolder, bool strict) const;

    TCatalog_EnOcean catalog;
    TDeviceList devices;

private:
    QString m_path;
};

} // namespace tessel::cli
