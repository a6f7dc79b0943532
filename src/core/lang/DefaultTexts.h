#pragma once

#include <QStringList>

namespace tessel {

// The 2100 built-in English texts, index 0 to 2099.
QStringList builtInTexts();

} // namespace tessel
