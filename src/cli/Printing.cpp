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
    functions = entry ? entry() : nullptr;
    if (!functions && error)
        *error = QStringLiteral("printing is not available: %1").arg(module.errorString());
    return functions;
}

} // namespace tessel::cli
