// The CSV reader on what spreadsheets write: the delimiter from the header row, the encodings, quoted
// fields with doubled quotes and line breaks, and the line of a fault.
#include "map/CsvTable.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

QStringList fieldsOf(const CsvTable& table, std::size_t record)
{
    return record < table.records.size() ? table.records[record].fields : QStringList{QStringLiteral("<none>")};
}

} // namespace

TEST(CsvTable, TheHeaderRowChoosesTheDelimiter)
{
    struct Case
    {
        QByteArray bytes;
        char delimiter;
        QStringList second;
    };
    const Case cases[] = {
        {"ID,EEP\n0x01,A5-02-05\n", ',', {"0x01", "A5-02-05"}},
        // A German spreadsheet: commas inside cells are decimal commas, never delimiters.
        {"ID;EEP;Formel\n0x01;A5-02-05;value = 0 + raw * 40,5 / 255\n",
         ';',
         {"0x01", "A5-02-05", "value = 0 + raw * 40,5 / 255"}},
        {"ID\tEEP\n0x01\tA5-02-05\n", '\t', {"0x01", "A5-02-05"}},
        // A separator inside a quoted title does not count.
        {"\"ID; the device\",EEP\n1,2\n", ',', {"1", "2"}},
        {"ID\n0x01\n", ',', {"0x01"}},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsvTable(c.bytes);
        EXPECT_EQ(table.delimiter, c.delimiter) << c.bytes.constData();
        EXPECT_EQ(fieldsOf(table, 1), c.second) << c.bytes.constData();
    }
}

TEST(CsvTable, EncodingsOfSpreadsheets)
{
    const QString expected = QStringLiteral("Temperatur °C – Kürzel €");
    struct Case
    {
        QByteArray bytes;
        CsvEncoding encoding;
    };
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("ID\r\n") + expected + QStringLiteral("\r\n");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Case cases[] = {
        {"ID\r\n" + expected.toUtf8() + "\r\n", CsvEncoding::Utf8},
        {"\xEF\xBB\xBFID\r\n" + expected.toUtf8() + "\r\n", CsvEncoding::Utf8WithMark},
        {QByteArray("ID\r\nTemperatur \xB0"
                    "C \x96 K\xFCrzel \x80\r\n"),
         CsvEncoding::Windows1252},
        {utf16, CsvEncoding::Utf16WithMark},
    };
    for (const Case& c : cases) {
        const CsvTable table = readCsvTable(c.bytes);
        EXPECT_EQ(table.encoding, c.encoding);
        EXPECT_EQ(fieldsOf(table, 0), QStringList{QStringLiteral("ID")});
        EXPECT_EQ(fieldsOf(table, 1), QStringList{expected});
    }
}

TEST(CsvTable, AByteOrderMarkInsideTheFileIsNoPartOfAField)
{
    // Two lists joined by copying, the second with its own mark; and marks doubled or inside a field.
    const CsvTable table = readCsvTable("\xEF\xBB\xBFID,EEP\r\n0x01,A5\r\n"
                                        "\xEF\xBB\xBFID,EEP\r\n"
                                        "\xEF\xBB\xBF\xEF\xBB\xBF"
                                        "0x02,\"A\xEF\xBB\xBF"
                                        "5\"\r\n");
    EXPECT_EQ(fieldsOf(table, 2), (QStringList{"ID", "EEP"}));
    EXPECT_EQ(fieldsOf(table, 3), (QStringList{"0x02", "A5"}));
}

TEST(CsvTable, QuotedFieldsKeepQuotesLineBreaksAndDelimiters)
{
    const CsvTable table = readCsvTable("ID,Note,Last\r\n"
                                        "1,\"say \"\"hi\"\", then\r\nleave\",x\r\n"
                                        "\r\n"
                                        ",,\r\n"
                                        "2,plain,y");
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[1].fields, (QStringList{"1", "say \"hi\", then\r\nleave", "x"}));
    EXPECT_EQ(table.records[1].line, 2);
    // Blank lines and lines of delimiters only are no records; the last line needs no line break.
    EXPECT_EQ(table.records[2].fields, (QStringList{"2", "plain", "y"}));
    EXPECT_EQ(table.records[2].line, 6);
}

TEST(CsvTable, AFaultyLineIsMarkedWithItsNumberAndTheReadingGoesOn)
{
    const CsvTable table = readCsvTable("ID,EEP\n"
                                        "1,A5-02-05\n"
                                        "2,\"A5-02-05\"x\n" // text after a closing quote
                                        "3,A5-\"02\n"       // a quote inside an unquoted field
                                        "4,A5-04-01\n"
                                        "5,\"never closed\n"
                                        "6,F6-02-01\n");
    ASSERT_EQ(table.records.size(), 6u);
    const std::pair<int, bool> expected[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}, {6, true}};
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        EXPECT_EQ(table.records[i].line, expected[i].first) << i;
        EXPECT_EQ(table.records[i].unreadable, expected[i].second) << i;
    }
    EXPECT_EQ(table.records[4].fields, (QStringList{"4", "A5-04-01"}));
}

TEST(CsvTable, LinesEndedByACarriageReturnAloneAreCountedToo)
{
    const CsvTable table = readCsvTable("ID,EEP\r1,A5-02-05\r2,\"x\"y\r3,F6-02-01");
    ASSERT_EQ(table.records.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.records[static_cast<std::size_t>(i)].line, i + 1);
    EXPECT_TRUE(table.records[2].unreadable);
    EXPECT_EQ(table.records[3].fields, (QStringList{"3", "F6-02-01"}));
}
