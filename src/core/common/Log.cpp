#include "common/Log.h"

namespace tessel {

// Warnings and worse would show without a rule; the messages of these categories are info, off
// until asked for.
Q_LOGGING_CATEGORY(lcRadio, "tessel.radio", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSerial, "tessel.serial", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "tessel.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcXml, "tessel.xml", QtWarningMsg)

} // namespace tessel
