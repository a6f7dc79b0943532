#pragma once

#include "CliCommand.h"

#include "image/USaveBincc.h"

#include <QCommandLineOption>
#include <QString>

namespace tessel::cli {

inline QCommandLineOption strictOption()
{
    return QCommandLineOption(QStringLiteral("strict"),
                              QStringLiteral("Fail and write nothing when the catalog lacks the profile or case of a "
                                             "variable, which the images would otherwise leave out."));
}

// Prints one warning per variable the images leave out; a strict run then declines to write them.
inline ConfirmLeftOut warnLeftOut(bool strict)
{
    return [strict](const std::vector<LeftOutVariable>& leftOut) {
        for (const LeftOutVariable& v : leftOut)
            errLine(QStringLiteral("warning: the images leave out %1: the catalog has no such profile or case")
                        .arg(describeLeftOut(v)));
        return !strict;
    };
}

// The error of a strict run that found variables to leave out.
inline QString strictRefusal(std::size_t count)
{
    return QStringLiteral("%1 variable(s) would be left out of the images; with --strict nothing was written")
        .arg(count);
}

} // namespace tessel::cli
