#include "app/AppValues.h"
#include "lang/ULanguage.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

const QString English9 = QStringLiteral("None Configuration Opened ");

struct LineCase
{
    const char16_t* line;
    int index;
    const char16_t* expected; // nullptr: the entry keeps its built-in text
};

class LanguageLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LanguageLine, SetsOrLeavesTheEntry)
{
    const LineCase& c = GetParam();
    LanguageTable table;
    const QString before = table[c.index];
    table.applyLines(QString::fromUtf16(c.line));
    const QString expected = c.expected ? QString::fromUtf16(c.expected) : before;
    EXPECT_EQ(table[c.index], expected) << QString::fromUtf16(c.line).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageLine,
    ::testing::Values(LineCase{u"STR18 = Fehler", 18, u"Fehler"},
                      // The character before "=" is the separator, not part of the index.
                      LineCase{u"STR12=Info", 1, u"Info"}, LineCase{u"STR12=Info", 12, nullptr},
                      LineCase{u"   \tSTR18 = indented", 18, u"indented"}, LineCase{u"STR2100 = x", 2099, nullptr},
                      LineCase{u"STR-1 = x", 0, nullptr}, LineCase{u"STR2099 = last", 2099, u"last"},
                      LineCase{u"STR0x10 = hex", 16, u"hex"}, LineCase{u"STR9 = \u00b6None \u00b6", 9, u"None "},
                      LineCase{u"STR9 = None \u00b6", 9, u"None "}, LineCase{u"STR9 = \u00b6  x\u00b6", 9, u"  x"},
                      LineCase{u"STR9 = text /#/ note for translators", 9, u"text"},
                      LineCase{u"STR9 = /#/ only a comment", 9, nullptr}, LineCase{u"STR9 =", 9, nullptr},
                      LineCase{u"STR9 =    ", 9, nullptr}, LineCase{u"STR9 = \u00b6\u00b6", 9, u""},
                      LineCase{u"str9 = x", 9, nullptr}, LineCase{u"STR9 x", 9, nullptr},
                      LineCase{u"STRx9 = hex index", 9, u"hex index"}, LineCase{u"STRy9 = x", 9, nullptr},
                      LineCase{u"STR 9 = spaced", 9, u"spaced"}, LineCase{u"STR9 = a = b", 9, u"a = b"},
                      LineCase{u"STR=", 0, nullptr}, LineCase{u"STR5 = first\nSTR5 = second", 5, u"second"},
                      LineCase{u"STR5 = cr\rSTR6 = lf\nSTR7 = crlf\r\n", 6, u"lf"},
                      LineCase{u"STR5 = cr\rSTR6 = lf\nSTR7 = crlf\r\n", 7, u"crlf"},
                      LineCase{u"STR5 = cr\rSTR6 = lf\nSTR7 = crlf\r\n", 5, u"cr"}));

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray encode(const QString& text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder(text);
}

TEST(LanguageFile, EveryEncodingGivesTheSameTexts)
{
    QTemporaryDir dir;
    const QString content =
        QStringLiteral("STR18 = Fehler \u00e4\u00f6\u00fc \u20ac\r\nSTR19 = \u00b6 Stra\u00dfe \u00b6\r\n");
    struct Variant
    {
        const char* name;
        QByteArray bytes;
    };
    // Spelled out as bytes: a Qt without ICU (the Windows build) has no encoder by that name.
    const QByteArray cp1252("STR18 = Fehler \xE4\xF6\xFC \x80\r\nSTR19 = \xB6 Stra\xDF"
                            "e \xB6\r\n");
    const Variant variants[] = {
        {"utf8-bom", encode(content, QStringConverter::Utf8, true)},
        {"utf8", encode(content, QStringConverter::Utf8, false)},
        {"utf16le", encode(content, QStringConverter::Utf16LE, true)},
        {"utf16be", encode(content, QStringConverter::Utf16BE, true)},
        {"cp1252", cp1252},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        LanguageTable table;
        ASSERT_TRUE(
            table.Read_Lang_File(writeFile(dir, QString::fromLatin1(v.name) + QStringLiteral(".lng"), v.bytes)));
        EXPECT_EQ(table[18], QStringLiteral("Fehler \u00e4\u00f6\u00fc \u20ac"));
        EXPECT_EQ(table[19], QStringLiteral(" Stra\u00dfe "));
        EXPECT_EQ(table[9], English9);
    }
}

TEST(LanguageFile, BytesThatAreNotUtf8ReadAsWindows1252OnEverySystem)
{
    struct Case
    {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {QByteArray("\x80\x8A\x9C\x9F"), QStringLiteral("\u20ac\u0160\u0153\u0178")},
        // The bytes the code page leaves undefined, as Windows decodes them.
        {QByteArray("\x81\x8D\x8F\x90\x9D"), QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        {QByteArray("a\xA0\xE9\xFFz"), QStringLiteral("a\u00a0\u00e9\u00ffz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeLanguageFile(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(LanguageFile, AnyBytesAreSafe)
{
    QTemporaryDir dir;
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(static_cast<char>((i * 7919) % 256));
    junk.append("\nSTR18 = after junk\n");
    const QByteArray variants[] = {junk,
                                   QByteArray("\xFF\xFE") + junk,
                                   QByteArray("\xFE\xFF") + junk,
                                   QByteArray("\xEF\xBB\xBF") + junk,
                                   QByteArray("\xFF\xFE"
                                              "S",
                                              3),
                                   QByteArray()};
    for (const QByteArray& bytes : variants) {
        LanguageTable table;
        EXPECT_TRUE(table.Read_Lang_File(writeFile(dir, QStringLiteral("junk.lng"), bytes)));
        EXPECT_EQ(table.texts().size(), LanguageTable::Size);
    }
}

TEST(LanguageFile, UnreadableFileKeepsTheBuiltInTexts)
{
    QTemporaryDir dir;
    LanguageTable table;
    EXPECT_FALSE(table.Read_Lang_File(dir.filePath(QStringLiteral("missing.lng"))));
    EXPECT_FALSE(table.Read_Lang_File(dir.path())); // a folder
    EXPECT_EQ(table[9], English9);
}

TEST(LanguageTable, IndexesOutsideTheTableGiveEmptyTexts)
{
    LanguageTable table;
    EXPECT_EQ(table.texts().size(), 2100);
    EXPECT_EQ(table[-1], QString());
    EXPECT_EQ(table[2100], QString());
}

} // namespace

TEST(LoadLangTest, RemembersLanguageFallsBackToEnglishAndStartsFromBuiltInTextsEachTime)
{
    QTemporaryDir dir;
    AppValues values;
    values.initFolders(dir.path());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(values.languageFolder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("Deutsch.lng"), "STR20 = Kommunikation\n");
    write(QStringLiteral("Italiano.lng"), "STR0 = Inizio\n");

    LanguageTable table;
    values.language = QStringLiteral("Deutsch");
    Load_Lang(table, values);
    EXPECT_EQ(table[20], QStringLiteral("Kommunikation"));
    EXPECT_EQ(values.language, QStringLiteral("Deutsch"));

    values.language = QStringLiteral("Italiano");
    Load_Lang(table, values);
    EXPECT_EQ(table[0], QStringLiteral("Inizio"));
    EXPECT_EQ(table[20], QStringLiteral("Set Communication"));

    // A language whose file is gone falls back to English, with and without English.lng.
    values.language = QStringLiteral("Klingon");
    Load_Lang(table, values);
    EXPECT_EQ(values.language, QStringLiteral("English"));
    EXPECT_EQ(table[0], QStringLiteral("Begin"));

    write(QStringLiteral("English.lng"), "STR0 = Start here\n");
    values.language = QStringLiteral("Klingon");
    Load_Lang(table, values);
    EXPECT_EQ(values.language, QStringLiteral("English"));
    EXPECT_EQ(table[0], QStringLiteral("Start here"));
}
