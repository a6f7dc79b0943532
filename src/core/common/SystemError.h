#pragma once

#include <QString>

namespace tessel {

// The system's own text for an error number of the platform's API (errno here, GetLastError()
// on Windows), for reasons shown to the user.
QString systemErrorText(unsigned long error);

} // namespace tessel
