#pragma once

#include "common/Result.h"
#include "lang/ULanguage.h"
#include "print/MapPdf.h"

#include <QCoreApplication>

#include <cstddef>
#include <memory>

namespace tessel::print {

// What the printing module offers a program that loads it only when it prints: tessel-cli keeps
// Qt Gui out of its start-up that way, since nearly all of its runs never paint.
struct PrintFunctions
{
    // Always first: the loader compares it with its own before it touches anything else.
    std::size_t stamp;
    std::unique_ptr<QCoreApplication> (*paintingApplication)(int& argc, char** argv);
    Result<void> (*writeMapPdf)(const QString& path, const VariableMap& map, const LanguageTable& lang,
                                const MapPrintHeader& header);
};

// Changes with the shape of what crosses between program and module, so that a module left from
// another build is refused rather than misread.
inline constexpr std::size_t PrintInterfaceStamp =
    sizeof(PrintFunctions) ^ (sizeof(VariableMap) << 8) ^ (sizeof(MapRow) << 16) ^ (sizeof(MapPrintHeader) << 24) ^
    (std::size_t{sizeof(LanguageTable)} << 32) ^ (std::size_t{sizeof(Failure)} << 40);

// The module's file name beside the program, without the system's suffix, and the function that
// hands out its PrintFunctions.
inline constexpr char PrintModuleName[] = "tessel-print";
inline constexpr char PrintEntryName[] = "tessel_print_functions";
using PrintEntry = const PrintFunctions* (*)();

} // namespace tessel::print
