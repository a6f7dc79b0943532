#pragma once

#include <QString>

namespace tessel {

// Removes every character with a code of 32 or below (blanks, tabs, line breaks, other
// control characters) from both ends; characters inside the text are kept.
QString trimText(QStringView text);
// The same trim as a view into text, for a reader that only looks.
QStringView trimmedView(QStringView text);

} // namespace tessel
