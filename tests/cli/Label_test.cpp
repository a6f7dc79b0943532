#include "support/CliRun.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using tessel::testing::CliRun;
using tessel::testing::runCli;

QString picture(const char* name)
{
    return QDir(QStringLiteral(TESSEL_FIXTURES "/label")).filePath(QString::fromLatin1(name));
}

// The pictures were made with qrencode from label texts of data sheets; the turned one is a JPEG.
class CliLabelPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        const CliRun probe = runCli({QStringLiteral("label"), picture("pushbutton.png")});
        if (probe.err.contains("reads no pictures"))
            GTEST_SKIP() << "this build reads no pictures of labels";
    }
};

TEST_F(CliLabelPicture, PrintsTheLabelWithItsKeyHidden)
{
    const QByteArray expected = "ID: 0x01700100\n"
                                "Key: hidden\n"
                                "Order code (30P): S3271-A215\n"
                                "Revision (2P): DA03\n"
                                "Serial number (S): 01432902018866\n";
    for (const char* name : {"pushbutton.png", "pushbutton-turned.jpg"}) {
        SCOPED_TRACE(name);
        const CliRun r = runCli({QStringLiteral("label"), picture(name)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, expected);
        EXPECT_FALSE(r.out.contains("0123456789ABCDEF"));
        EXPECT_FALSE(r.err.contains("0123456789ABCDEF"));
    }
    const CliRun shown = runCli({QStringLiteral("label"), QStringLiteral("--show-keys"), picture("pushbutton.png")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("Key: 0123456789ABCDEF0123456789ABCDEF\n")) << shown.out.toStdString();

    const CliRun alliance = runCli({QStringLiteral("label"), picture("alliance.png")});
    ASSERT_EQ(alliance.exitCode, 0) << alliance.err.toStdString();
    EXPECT_EQ(alliance.out, "ID: 0x01910EB8\nProduct ID (1P): 000C00000002\n10Z: 00\n11Z: FFFFFFFE\n");
}

TEST_F(CliLabelPicture, ExitCodesTellWhyNoDeviceIsNamed)
{
    const struct
    {
        QString file;
        int exitCode;
        const char* error;
    } cases[] = {
        {picture("blank.png"), 3, "No 2D code can be read in the picture"},
        {picture("two-labels.png"), 4, "holds 2 codes"},
        {picture("bluetooth.png"), 5, "it is the address of a Bluetooth device"},
        {picture("missing.png"), 1, "cannot be read"},
        {QStringLiteral(TESSEL_FIXTURES "/catalog/lookups.xml"), 1, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const CliRun r = runCli({QStringLiteral("label"), c.file});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("error: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
}

TEST(CliLabel, ReadsTheTextAScannerTypes)
{
    const CliRun r = runCli({QStringLiteral("label"), QStringLiteral("--text"),
                             QStringLiteral("30S01700100+Z0123456789ABCDEF0123456789ABCDEF+30PS3271-A215\r\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "ID: 0x01700100\nKey: hidden\nOrder code (30P): S3271-A215\n");

    const CliRun bad = runCli({QStringLiteral("label"), QStringLiteral("--text"),
                               QStringLiteral("30S01700100+Z0123456789ABCDEF0123456789ABCDE")});
    EXPECT_EQ(bad.exitCode, 5);
    EXPECT_EQ(bad.err, "error: The label's key (field Z) is not 32 hexadecimal digits.\n");

    EXPECT_EQ(runCli({QStringLiteral("label")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("label"), QStringLiteral("a.png"), QStringLiteral("b.png")}).exitCode, 2);
}

} // namespace
