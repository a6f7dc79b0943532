#pragma once

#include "common/Result.h"

#include <QString>

namespace tessel {

class LanguageTable;

// What the user is told when an update stops, in the two shapes it is shown: a message box in the
// update window and one "error: " line of tessel-cli. Both come from here so that the window and the
// command never tell the same fault in different words.
struct UpdateFaultText
{
    // A silent device is a warning: nothing is wrong with the program or the address as typed.
    bool warning = false;
    // The message box's text: the language text, with the system's reason on a line of its own
    // where the user needs it to act.
    QString box;
    // The same on one line, every reason the system gave after ": ", for a log or a terminal.
    QString line;
};

// failure is one that runUpdateSequence returned.
UpdateFaultText updateFaultText(const Failure& failure, const LanguageTable& lang);

} // namespace tessel
