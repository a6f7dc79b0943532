#include "CliCommand.h"

namespace tessel::cli {

// Here the streams already pass bytes through unchanged and the terminal expects UTF-8.
void prepareConsole() {}

} // namespace tessel::cli
