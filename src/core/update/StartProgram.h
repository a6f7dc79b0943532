#pragma once

#include "update/WaitClock.h"

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessel {

// What became of a program that Start_Program was asked to run.
struct ProgramRun
{
    enum class Outcome {
        NotStarted,   // missing, not executable, or the system refused to start it
        Ended,        // ended within the time limit
        StillRunning, // the limit passed; it goes on by itself and is reaped when it ends
    };

    Outcome outcome = Outcome::NotStarted;
    // Exit status of a program that ended normally; -1 when a signal ended it.
    int exitStatus = -1;
    std::int64_t pid = 0;
    // Why the program did not start.
    QString error;

    bool succeeded() const { return outcome == Outcome::Ended && exitStatus == 0; }
};

inline constexpr std::int64_t ProgramTimeLimitMs = 150000;

// Runs program with the command line parameters (split as a shell would, without expansion) in the
// program's own folder, and waits until it ends or limitMs have passed, pausing on clock between
// looks. hidden asks for no window where the system knows of such a thing. A program that does not
// exist returns at once.
ProgramRun Start_Program(const QString& program, const QString& parameters, bool hidden, WaitClock& clock,
                         std::int64_t limitMs = ProgramTimeLimitMs);

// Why a program cannot be started at all: it is missing, or not an executable file. Checked by
// Start_Program on every system before it asks the system to start anything.
std::optional<QString> startRefusal(const QFileInfo& program);

// The updater of the program folder, which reads the job file beside it.
QString updaterPath(const QString& programFolder);

} // namespace tessel
