#pragma once

#include <QLoggingCategory>

// What a support engineer asks for when something goes wrong in the field: the serial line, the
// radio frames, the steps of an update, the XML files refused. Each category is silent until a rule
// turns it on: tessel-cli --verbose, or QT_LOGGING_RULES="tessel.*=true" (or one category, such as
// "tessel.update=true") for either program. Messages go out at info level.
//
// Nothing logged here may carry a key or the bytes of a telegram: a secured device's telegrams hold
// its rolling code and what its key enciphered, and a log file travels further than the program.
namespace tessel {

Q_DECLARE_LOGGING_CATEGORY(lcRadio)
Q_DECLARE_LOGGING_CATEGORY(lcSerial)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcXml)

// The filter rule that turns every category on.
inline constexpr const char* VerboseLoggingRule = "tessel.*=true";

} // namespace tessel
