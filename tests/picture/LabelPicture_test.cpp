#include "picture/LabelPicture.h"

#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

#include <gtest/gtest.h>

#include <memory>

namespace tessel {
namespace {

constexpr const char* PushbuttonLabel =
    "30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215+2PDA03+S01432902018866";
constexpr const char* AllianceLabel = "30S000001910EB8+1P000C00000002+10Z00+11ZFFFFFFFE";

// A QR code as a label printer draws it: black modules of `module` pixels on white, with the quiet
// zone of four modules that the symbol needs around it.
QImage qrCode(const char* text, int module)
{
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                               &QRcode_free);
    EXPECT_NE(code, nullptr) << text;
    if (!code)
        return {};
    const int side = (code->width + 8) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + 4) * module, (y + 4) * module, module, module, Qt::black);
        }
    }
    return image;
}

QImage dataMatrix(const char* text, int module)
{
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix).encode(std::string(text), 0, 0);
    const int side = (std::max(bits.width(), bits.height()) + 4) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.get(x, y))
                painter.fillRect((x + 2) * module, (y + 2) * module, module, module, Qt::black);
        }
    }
    return image;
}

// The code turned by `degrees` on a page larger than it, as a label lies on a scanner's glass.
QImage turned(const QImage& code, qreal degrees, QColor page = Qt::white)
{
    const int side = code.width() * 2;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(page);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(side / 2.0, side / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return image;
}

// What a phone makes of a label: smaller and smoothed, greyish, unevenly lit, with sensor noise.
QImage photographed(const QImage& image, qreal scale)
{
    QImage photo = image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    QRandomGenerator noise(27);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int light =
                40 + 150 * qGray(line[x]) / 255 + 30 * x / photo.width() + static_cast<int>(noise.bounded(21)) - 10;
            const int v = std::clamp(light, 0, 255);
            line[x] = qRgb(v, v, std::max(0, v - 12));
        }
    }
    return photo;
}

QImage sideBySide(const QImage& left, const QImage& right)
{
    QImage image(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width(), 0, right);
    return image;
}

Result<DeviceLabel> readImage(const QImage& image)
{
    const LanguageTable english;
    return readLabelImage(image, QStringLiteral("label.png"), english);
}

void expectPushbutton(const Result<DeviceLabel>& label)
{
    ASSERT_TRUE(label.ok()) << label.error().message.toStdString();
    EXPECT_EQ(label.value().id, 0x01700100u);
    ASSERT_TRUE(label.value().key.has_value());
    EXPECT_EQ(keyHex(*label.value().key, QChar()), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    ASSERT_EQ(label.value().fields.size(), 3);
    EXPECT_EQ(label.value().fields.at(2), (LabelField{QStringLiteral("S"), QStringLiteral("01432902018866")}));
}

TEST(LabelPicture, ReadsACodeAtEverySizeAndTurn)
{
    for (const int module : {2, 3, 6, 12}) {
        for (const qreal degrees : {0.0, 90.0, 180.0, 270.0, 12.0, 45.0, 137.0, 331.0}) {
            SCOPED_TRACE(testing::Message() << module << " px per module, turned " << degrees << " degrees");
            expectPushbutton(readImage(turned(qrCode(PushbuttonLabel, module), degrees)));
        }
    }
}

TEST(LabelPicture, ReadsPhotosAndScansOfLabels)
{
    expectPushbutton(readImage(photographed(turned(qrCode(PushbuttonLabel, 5), 8.0, QColor(230, 225, 200)), 0.7)));
    expectPushbutton(readImage(photographed(qrCode(PushbuttonLabel, 8), 1.3)));
    expectPushbutton(readImage(turned(dataMatrix(PushbuttonLabel, 4), 30.0)));

    // A code saved on a transparent page: grey levels of its pixels alone would be black on black.
    QImage clear(qrCode(AllianceLabel, 4).size(), QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    {
        QPainter painter(&clear);
        const QImage code = qrCode(AllianceLabel, 4);
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                if (qGray(code.pixel(x, y)) < 128)
                    painter.fillRect(x, y, 1, 1, Qt::black);
    }
    const Result<DeviceLabel> alliance = readImage(clear);
    ASSERT_TRUE(alliance.ok()) << alliance.error().message.toStdString();
    EXPECT_EQ(alliance.value().id, 0x01910EB8u);
    EXPECT_FALSE(alliance.value().key.has_value());
}

TEST(LabelPicture, ReadsPngAndJpegFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage photo = photographed(turned(qrCode(PushbuttonLabel, 6), 20.0), 0.8);
    const LanguageTable english;
    for (const char* name : {"label.png", "label.jpg"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(photo.save(file, nullptr, 60));
        expectPushbutton(readLabelPicture(file, english));
    }
}

TEST(LabelPicture, SaysWhyAPictureGivesNoDevice)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAPicture = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("30S01700100\n");
    }
    const LanguageTable english;
    const Result<DeviceLabel> unreadable = readLabelPicture(notAPicture, english);
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error().kindAs<LabelPictureFault>(), LabelPictureFault::Unreadable);
    EXPECT_TRUE(unreadable.error().message.contains(QStringLiteral("notes.png")));
    const Result<DeviceLabel> missing = readLabelPicture(dir.filePath(QStringLiteral("none.jpg")), english);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kindAs<LabelPictureFault>(), LabelPictureFault::Unreadable);

    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage speckled = blank;
    {
        QPainter painter(&speckled);
        QRandomGenerator random(5);
        for (int i = 0; i < 300; ++i)
            painter.fillRect(static_cast<int>(random.bounded(390)), static_cast<int>(random.bounded(290)),
                             static_cast<int>(random.bounded(1, 10)), static_cast<int>(random.bounded(1, 10)),
                             Qt::black);
    }
    for (const QImage& image : {blank, speckled}) {
        const Result<DeviceLabel> none = readImage(image);
        ASSERT_FALSE(none.ok());
        EXPECT_EQ(none.error().kindAs<LabelPictureFault>(), LabelPictureFault::NoCode);
        EXPECT_EQ(none.error().textIndex, TextId::LabelNoCode);
        EXPECT_EQ(none.error().message, QStringLiteral("No 2D code can be read in the picture label.png."));
    }

    const Result<DeviceLabel> two = readImage(sideBySide(qrCode(PushbuttonLabel, 4), qrCode(AllianceLabel, 4)));
    ASSERT_FALSE(two.ok());
    EXPECT_EQ(two.error().kindAs<LabelPictureFault>(), LabelPictureFault::SeveralCodes);
    EXPECT_EQ(two.error().message,
              QStringLiteral("The picture label.png holds 2 codes: take a picture of one label at a time."));

    // Two prints of one label name one device.
    expectPushbutton(readImage(sideBySide(qrCode(PushbuttonLabel, 4), turned(qrCode(PushbuttonLabel, 3), 90.0))));

    // A code that is read but is no EnOcean label says what the text lacks.
    const Result<DeviceLabel> bluetooth =
        readImage(qrCode("30SE2150017B3C9+Z0123456789ABCDEF0123456789ABCDEF+30PS3221-A215", 4));
    ASSERT_FALSE(bluetooth.ok());
    EXPECT_EQ(bluetooth.error().kindAs<LabelFault>(), LabelFault::BluetoothId);
}

} // namespace
} // namespace tessel

// QPainter and the image plugins want a Qt Gui application; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
