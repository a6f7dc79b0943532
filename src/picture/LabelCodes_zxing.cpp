#include "picture/LabelPicture.h"

#include <QImage>
#include <QPainter>

#include <ZXing/ReadBarcode.h>

namespace tessel {

std::optional<QStringList> codeTextsInImage(const QImage& image)
{
    if (image.isNull())
        return QStringList();
    // A code drawn on a transparent background would turn into black on black in grey levels.
    QImage grey;
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        grey = flat.convertToFormat(QImage::Format_Grayscale8);
    } else {
        grey = image.convertToFormat(QImage::Format_Grayscale8);
    }

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::MatrixCodes);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryDownscale(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const QString text = QString::fromStdString(result.text());
        // Two prints of one label name one device: no reason to refuse the picture.
        if (!texts.contains(text))
            texts.append(text);
    }
    return texts;
}

} // namespace tessel
