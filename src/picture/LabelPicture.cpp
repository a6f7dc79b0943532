#include "picture/LabelPicture.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

namespace tessel {

namespace {

Failure pictureFailure(LabelPictureFault fault, int textIndex, QString message, const QString& file)
{
    Failure f;
    f.message = std::move(message);
    f.file = file;
    f.textIndex = textIndex;
    f.kind = static_cast<int>(fault);
    return f;
}

} // namespace

Result<DeviceLabel> readLabelImage(const QImage& image, const QString& name, const LanguageTable& lang)
{
    const QString shown = QDir::toNativeSeparators(name);
    const std::optional<QStringList> texts = codeTextsInImage(image);
    if (!texts)
        return pictureFailure(LabelPictureFault::NotInThisBuild, TextId::LabelPicturesNotRead,
                              lang[TextId::LabelPicturesNotRead], shown);
    if (texts->isEmpty())
        return pictureFailure(LabelPictureFault::NoCode, TextId::LabelNoCode, lang[TextId::LabelNoCode].arg(shown),
                              shown);
    if (texts->size() > 1)
        return pictureFailure(LabelPictureFault::SeveralCodes, TextId::LabelSeveralCodes,
                              lang[TextId::LabelSeveralCodes].arg(shown).arg(texts->size()), shown);
    return readLabelText(texts->first(), lang);
}

Result<DeviceLabel> readLabelPicture(const QString& file, const LanguageTable& lang)
{
    QImageReader reader(file);
    // A phone stores its photo as the sensor saw it and the turn in the file's tags.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        const QString shown = QDir::toNativeSeparators(file);
        Failure f = pictureFailure(LabelPictureFault::Unreadable, TextId::LabelPictureUnreadable,
                                   lang[TextId::LabelPictureUnreadable].arg(shown), shown);
        if (!reader.errorString().isEmpty())
            f.message += QStringLiteral(" (%1)").arg(reader.errorString());
        return f;
    }
    return readLabelImage(image, file, lang);
}

} // namespace tessel
