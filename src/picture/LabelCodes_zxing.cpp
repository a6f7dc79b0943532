#include "picture/LabelPicture.h"

#include <QImage>

#include <ZXing/ReadBarcode.h>

namespace tessel {

std::optional<QStringList> codeTextsInImage(const QImage& image)
{
    if (image.isNull())
        return QStringList();
    // A code drawn on a transparent page would turn into black on black in grey levels: the page is
    // taken as white, as it shows on screen.
    QImage grey;
    if (image.hasAlphaChannel()) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        grey = QImage(argb.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < argb.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uchar* line = grey.scanLine(y);
            for (int x = 0; x < argb.width(); ++x) {
                const int alpha = qAlpha(in[x]);
                line[x] = static_cast<uchar>((qGray(in[x]) * alpha + 255 * (255 - alpha)) / 255);
            }
        }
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
