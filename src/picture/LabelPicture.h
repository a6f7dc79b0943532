#pragma once

#include "common/Result.h"
#include "enocean/DeviceLabel.h"

#include <QString>
#include <QStringList>

#include <optional>

class QImage;

namespace tessel {

class LanguageTable;

// Why a picture gives no label's text. Failure::kind holds one of these; a text that is read but is
// no label's fails with its LabelFault instead, whose values lie below these.
enum class LabelPictureFault {
    Unreadable = 20, // not a picture this program can open
    NoCode,          // no 2D code can be read in it
    SeveralCodes,    // codes of more than one label
    NotInThisBuild,  // this build has no reader of 2D codes
};

// The texts of the 2D codes (QR, DataMatrix and the others of their kind) in the picture, each text
// once, whatever its size and turn; nullopt when this build has no reader of 2D codes. Bar codes of
// one line are left out: labels print the serial number so beside the code that matters.
std::optional<QStringList> codeTextsInImage(const QImage& image);

// A picture of a label, a photo or a scan, read into the device its one code names. name is how
// messages call the picture (its file).
[[nodiscard]] Result<DeviceLabel> readLabelImage(const QImage& image, const QString& name, const LanguageTable& lang);

// The same for a picture file (PNG, JPEG or any format Qt reads).
[[nodiscard]] Result<DeviceLabel> readLabelPicture(const QString& file, const LanguageTable& lang);

} // namespace tessel
