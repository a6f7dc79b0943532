#include "picture/LabelPicture.h"

namespace tessel {

// A build made without ZXing-C++ (its source was not to be had for the target) reads no pictures;
// labels still come in as text, typed or scanned.
std::optional<QStringList> codeTextsInImage(const QImage&)
{
    return std::nullopt;
}

} // namespace tessel
