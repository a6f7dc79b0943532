#include "lang/UVersion.h"

#include <QUrlQuery>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

struct ConvCase
{
    const char16_t* text;
    int expected;
};

class ConvVersion : public ::testing::TestWithParam<ConvCase>
{
};

TEST_P(ConvVersion, ReadsOneDigitAPointAndThreeDigits)
{
    const ConvCase& c = GetParam();
    EXPECT_EQ(Conv_Version(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvVersion,
    ::testing::Values(ConvCase{u"1.000", 1000}, ConvCase{u"VER. 1.002", 1002}, ConvCase{u"ver. 0.999", 999},
                      ConvCase{u"VER.   2.345  ", 2345}, ConvCase{u"VER. 0.000", 0},
                      // The point is skipped, not checked.
                      ConvCase{u"VER. 1,002", 1002},
                      // Only the first five characters count.
                      ConvCase{u"VER. 1.0025 beta", 1002},
                      // No blank: the whole text is the version, and "VER.1.001" does not read.
                      ConvCase{u"VER.1.001", -1},
                      // Too short to hold a version: nothing is read beyond the end.
                      ConvCase{u"", -1}, ConvCase{u"VER.", -1}, ConvCase{u"VER. ", -1}, ConvCase{u"VER. 1.00", -1},
                      ConvCase{u"1", -1}, ConvCase{u" ", -1},
                      // Not four decimal digits, even where the general conversion would read them.
                      ConvCase{u"VER. x.FFF", -1}, ConvCase{u"VER. $.123", -1}, ConvCase{u"VER. -.001", -1},
                      ConvCase{u"VER. +.999", -1}, ConvCase{u"VER. 1. 02", -1}, ConvCase{u"VER. a.bcd", -1},
                      ConvCase{u"VER. \u0661.\u0662\u0663\u0664", -1}));

struct ReplyCase
{
    const char16_t* reply;
    bool newer;
};

class NewerVersion : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(NewerVersion, ComparesTheReplyWithTheProgramVersion)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(isNewerVersion(QString::fromUtf16(c.reply)), c.newer) << QString::fromUtf16(c.reply).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Replies, NewerVersion,
                         ::testing::Values(ReplyCase{u"VER. 1.002", true}, ReplyCase{u"VER. 1.001", true},
                                           ReplyCase{u"VER. 2.000", true}, ReplyCase{u"\r\n  VER. 1.002\r\n", true},
                                           ReplyCase{u"ver. 1.500", true}, ReplyCase{u"VER. 1.000", false},
                                           ReplyCase{u"VER. 0.999", false}, ReplyCase{u"VER. 0.000", false},
                                           ReplyCase{u"ver. 0.000", false}, ReplyCase{u"VER.1.001", false},
                                           ReplyCase{u"", false}, ReplyCase{u" \t\r\n", false},
                                           ReplyCase{u"<html><body>Not found</body></html>", false},
                                           ReplyCase{u"VER. 9", false}, ReplyCase{u"VER. x.FFF", false}));

TEST(NewerVersion, ALocalVersionThatCannotBeReadNeverReportsNewer)
{
    EXPECT_FALSE(isNewerVersion(QStringLiteral("VER. 9.999"), QStringLiteral("1.0")));
    EXPECT_TRUE(isNewerVersion(QStringLiteral("VER. 1.003"), QStringLiteral("1.002")));
    EXPECT_EQ(Conv_Version(QString::fromLatin1(ProgramVersion)), 1000);
}

TEST(VersionRequest, AsksForThisProgramUnderTheBaseAddress)
{
    const struct
    {
        const char* base;
        const char* expected;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=VUV4710"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=VUV4710"},
        {"http://127.0.0.1/svc/", "http://127.0.0.1/svc/home/download/GetversionSW.asp?nomesw=VUV4710"},
        {"http://127.0.0.1/?old=1#frag", "http://127.0.0.1/home/download/GetversionSW.asp?nomesw=VUV4710"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionRequestUrl(QUrl(QString::fromLatin1(c.base))).toString(), QString::fromLatin1(c.expected))
            << c.base;
}

TEST(VersionRequest, BuildSettingIsAnAbsoluteAddress)
{
    const QUrl base = defaultVersionServiceUrl();
    EXPECT_TRUE(base.isValid());
    EXPECT_FALSE(base.host().isEmpty());
    EXPECT_EQ(QUrlQuery(versionRequestUrl(base)).queryItemValue(QStringLiteral("nomesw")), QStringLiteral("VUV4710"));
}

} // namespace
