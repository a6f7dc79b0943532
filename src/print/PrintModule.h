#pragma once

#include "common/Result.h"
#include "print/MapPdf.h"

#include <QCoreApplication>

#include <memory>

namespace tessel::print {

// What the printing module offers a program that loads it only when it prints: tessel-cli keeps
// Qt Gui out of its start-up that way, since nearly all of its runs never paint.
struct PrintFunctions
{
    std::unique_ptr<QCoreApplication> (*paintingApplication)(int& argc, char** argv);
    Result<void> (*writeMapPdf)(const QString& path, const VariableMap& map, const LanguageTable& lang,
                                const MapPrintHeader& header);
};

// The module's file name beside the program, without the system's suffix, and the function that
// hands out its PrintFunctions.
inline constexpr char PrintModuleName[] = "tessel-print";
inline constexpr char PrintEntryName[] = "tessel_print_functions";
using PrintEntry = const PrintFunctions* (*)();

} // namespace tessel::print
