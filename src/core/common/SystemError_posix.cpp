#include "common/SystemError.h"

#include <cstring>

namespace tessel {

QString systemErrorText(unsigned long error)
{
    return QString::fromLocal8Bit(std::strerror(static_cast<int>(error)));
}

} // namespace tessel
