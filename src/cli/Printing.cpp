#include "CliCommand.h"

#include "print/PrintModule.h"

#include <QDir>
#include <QLibrary>

namespace tessel::cli {

const print::PrintFunctions* printFunctions(QString* error)
{
    // Loaded once and kept for the rest of the run: the painting application lives in it.
    static QLibrary module;
    static const print::PrintFunctions* functions = nullptr;
    if (functions)
        return functions;
    module.setFileName(QDir(programFolder()).filePath(QLatin1String(print::PrintModuleName)));
    const auto entry = reinterpret_cast<print::PrintEntry>(module.resolve(print::PrintEntryName));
    const print::PrintFunctions* offered = entry ? entry() : nullptr;
    if (offered && offered->stamp == print::PrintInterfaceStamp) {
        functions = offered;
        return functions;
    }
    if (error) {
        const QString why = offered ? QStringLiteral("'%1' belongs to another build of Tessel")
                                          .arg(QDir::toNativeSeparators(module.fileName()))
                                    : module.errorString();
        *error = QStringLiteral("printing is not available: %1").arg(why);
    }
    return nullptr;
}

} // namespace tessel::cli
