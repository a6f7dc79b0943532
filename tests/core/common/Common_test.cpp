#include "common/IntConv.h"
#include "common/Text.h"
#include "common/Xml.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tessel;

namespace {

struct IntCase
{
    const char16_t* text;
    std::optional<std::int32_t> expected;
};

class Int32Conversion : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(Int32Conversion, ParsesOrRejects)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(parseInt32(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// The readers convert the parser's UTF-8 without a string of their own; the answer must not change.
TEST_P(Int32Conversion, SameFromTheParsersUtf8)
{
    const IntCase& c = GetParam();
    const QByteArray utf8 = QString::fromUtf16(c.text).toUtf8();
    EXPECT_EQ(xml::int32Of(utf8.constData()), c.expected) << utf8.toStdString();
    // Longer than the short texts the reader widens on the stack.
    const QByteArray padded = QByteArray(70, ' ') + utf8;
    const std::optional<std::int32_t> longer = parseInt32(QString::fromUtf8(padded));
    EXPECT_EQ(xml::int32Of(padded.constData()), longer) << padded.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Forms, Int32Conversion,
                         ::testing::Values(
                             // decimal, signs, leading spaces
                             IntCase{u"0", 0}, IntCase{u"42", 42}, IntCase{u"+42", 42}, IntCase{u"-42", -42},
                             IntCase{u"   7", 7}, IntCase{u"007", 7}, IntCase{u" -0", 0},
                             // the limits of the signed range
                             IntCase{u"2147483647", 2147483647}, IntCase{u"2147483648", std::nullopt},
                             IntCase{u"-2147483648", INT32_MIN}, IntCase{u"-2147483649", std::nullopt},
                             IntCase{u"99999999999999999999", std::nullopt},
                             // the five hexadecimal prefixes, either case of digits
                             IntCase{u"0x1A", 26}, IntCase{u"0X1a", 26}, IntCase{u"x1A", 26}, IntCase{u"X1a", 26},
                             IntCase{u"$ff", 255}, IntCase{u"-$10", -16}, IntCase{u"  0x10", 16},
                             // hexadecimal is an unsigned 32-bit pattern
                             IntCase{u"0xFFFFFFFF", -1}, IntCase{u"$80000000", INT32_MIN},
                             IntCase{u"0x000000000FF", 255}, IntCase{u"0x100000000", std::nullopt},
                             // anything else rejects the text
                             IntCase{u"", std::nullopt}, IntCase{u"   ", std::nullopt}, IntCase{u"-", std::nullopt},
                             IntCase{u"0x", std::nullopt}, IntCase{u"$", std::nullopt}, IntCase{u"12 ", std::nullopt},
                             IntCase{u"\t12", std::nullopt}, IntCase{u"1.5", std::nullopt},
                             IntCase{u"12a", std::nullopt}, IntCase{u"0xG", std::nullopt},
                             IntCase{u"+-1", std::nullopt}, IntCase{u"- 1", std::nullopt},
                             IntCase{u"\u0661", std::nullopt} /* Arabic-Indic digit one */));

TEST(Int64Conversion, SameSyntaxWithWideBounds)
{
    EXPECT_EQ(parseInt64(u"4294967295"), 4294967295LL);
    EXPECT_EQ(parseInt64(u"4294967296"), 4294967296LL);
    EXPECT_EQ(parseInt64(u"0xFFFFFFFF"), 4294967295LL);
    EXPECT_EQ(parseInt64(u"9223372036854775807"), INT64_MAX);
    EXPECT_EQ(parseInt64(u"9223372036854775808"), std::nullopt);
    EXPECT_EQ(parseInt64(u"-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInt64(u"0xFFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(parseInt64(u"0x1FFFFFFFFFFFFFFFF"), std::nullopt);
    EXPECT_EQ(parseInt64(u"12 "), std::nullopt);
    EXPECT_EQ(strToInt64Def(u"bad", 99), 99);
    EXPECT_EQ(strToIntDef(u"bad", -1), -1);
}

TEST(TrimText, RemovesControlCharactersAndBlanksAtBothEndsOnly)
{
    EXPECT_EQ(trimText(u" \t\r\n a b \x01\x1f "), QStringLiteral("a b"));
    EXPECT_EQ(trimText(u"\u00a0x\u00a0"), QStringLiteral("\u00a0x\u00a0")); // above code 32: kept
    EXPECT_EQ(trimText(u"   "), QString());
    EXPECT_EQ(trimText(u""), QString());
}

TEST(XmlHelpers, ElementTextFollowsTheOneTextNodeRule)
{
    pugi::xml_document doc;
    ASSERT_TRUE(xml::loadBuffer(doc, "<r><empty/><t> a </t><c><![CDATA[x<y]]></c><e><i/></e>"
                                     "<m>a<!--c-->b</m><N>upper</N><n>lower</n></r>")
                    .ok());
    const pugi::xml_node r = doc.child("r");
    EXPECT_EQ(xml::childText(r, "empty"), QString());
    EXPECT_EQ(xml::childText(r, "t"), QStringLiteral(" a "));
    EXPECT_EQ(xml::childText(r, "c"), QStringLiteral("x<y"));
    EXPECT_EQ(xml::childText(r, "e"), std::nullopt);
    EXPECT_EQ(xml::childText(r, "m"), std::nullopt);
    EXPECT_EQ(xml::childText(r, "missing"), std::nullopt);
    EXPECT_EQ(xml::childText(r, "n"), QStringLiteral("lower"));
}

TEST(XmlHelpers, ReportsTheLineOfABrokenDocument)
{
    pugi::xml_document doc;
    const Result<void> result = xml::loadBuffer(doc, "<a>\n<b>\n</a>");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().line, 3);
    EXPECT_TRUE(result.error().message.contains(QStringLiteral("line 3")));
    EXPECT_FALSE(doc.first_child());
}

TEST(XmlHelpers, AttributesAsTextAndIntegers)
{
    pugi::xml_document doc;
    ASSERT_TRUE(xml::loadBuffer(doc, "<d Id=\"0x1A2\" Big=\"4294967295\" Bad=\"12 \"/>").ok());
    const pugi::xml_node d = doc.child("d");
    EXPECT_EQ(xml::attributeInt32(d, "Id"), 418);
    EXPECT_EQ(xml::attributeInt32(d, "Big"), std::nullopt);
    EXPECT_EQ(xml::attributeInt64(d, "Big"), 4294967295LL);
    EXPECT_EQ(xml::attributeInt32(d, "Bad"), std::nullopt);
    EXPECT_EQ(xml::attributeText(d, "Bad"), QStringLiteral("12 "));
    EXPECT_EQ(xml::attributeText(d, "None"), std::nullopt);
}

} // namespace
