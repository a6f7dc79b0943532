#include "lang/DefaultTexts.h"

#include <gtest/gtest.h>

#include <set>

namespace tessel {
namespace {

const QString Blank = QStringLiteral(" ");

struct TextCase
{
    int index;
    const char16_t* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << "entry " << c.index;
}

class BuiltInTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(BuiltInTextTest, HoldsTheExactText)
{
    const QStringList texts = builtInTexts();
    const TextCase& c = GetParam();
    ASSERT_LT(c.index, texts.size());
    EXPECT_EQ(texts.at(c.index), QString::fromUtf16(c.text));
}

// Representative entries of every block, with the blanks at the ends, the odd spellings and the
// entries inside a used range that stay blank.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BuiltInTextTest,
    ::testing::Values(
        // main window
        TextCase{0, u"Begin"}, TextCase{4, u"Step 4"}, TextCase{8, u"Step 8"},
        TextCase{9, u"None Configuration Opened "}, TextCase{11, u"Opened Configuration of the Converter : "},
        TextCase{18, u"Error! Project not Valid"}, TextCase{23, u"Open an exists configuration"},
        TextCase{26, u"Update the actual Firmware and/or Configuration in the device"}, TextCase{27, u" "},
        TextCase{37, u" "}, TextCase{38, u" "}, TextCase{99, u" "},
        // new and open configuration
        TextCase{100, u"Create New Configuration"}, TextCase{104, u"Cancel"},
        TextCase{106, u"Error! Name project is not valid because directory already exists"},
        TextCase{107, u"Error! Name Project is not valid"}, TextCase{110, u"Cancel the New Configuration"},
        TextCase{111, u" "}, TextCase{202, u"List of Avaliable Configurations"},
        TextCase{207, u"Cancel open of Configuration"}, TextCase{208, u" "},
        // software options
        TextCase{304, u"Selected Language : "}, TextCase{305, u"Page "}, TextCase{306, u" / "},
        TextCase{316, u"Do you want to change the Language from "}, TextCase{317, u" to "}, TextCase{318, u"?"},
        TextCase{321, u"Enable Auto Size of Table Columns by Double Click"}, TextCase{322, u" "},
        // communication parameters
        TextCase{400, u"Set Communication"}, TextCase{406, u"Modbus TCP Slave"},
        TextCase{418, u"Enable/disable the Default Gateway"},
        TextCase{424, u"Insert the communication port to use for Modbus, from 0 to 65535 but different from 5000"},
        TextCase{425, u" "}, TextCase{511, u" "},
        TextCase{512, u"Error Modbus TCP Slave!! IP Address 1 must be between 0 and 255"},
        TextCase{517, u"Error Modbus TCP Slave!! SUBNET Mask 2 must be between 0 and 255"},
        TextCase{523, u"Error Modbus TCP Slave!! GATEWAY IP 4 must be between 0 and 255"},
        TextCase{524, u"Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 5000"},
        TextCase{525, u"Data have been changed. Do you want to exit without saving?"}, TextCase{526, u" "},
        TextCase{799, u" "}, TextCase{800, u" "},
        // update window
        TextCase{901, u" "}, TextCase{902, u"Update Device by Ethernet (UDP)"},
        TextCase{915, u"Firmware + Configuration"}, TextCase{925, u" "},
        TextCase{934, u"Exit without to do the Update"}, TextCase{937, u"Error!!! Check the Ip Address"},
        TextCase{938, u" "},
        // device dialog
        TextCase{1000, u"Add EnOcean Device"}, TextCase{1003, u"Modify EnOcean Device"},
        TextCase{1022, u"Data Encripted"}, TextCase{1023, u"Select the Data Encription"},
        TextCase{1026, u"Error!! Device ID must be between 0 and 4294967296"}, TextCase{1027, u" "},
        // variable dialog
        TextCase{1101, u"Modify EnOcean EEP"}, TextCase{1104, u"Modify EnOcean EEP"},
        TextCase{1105, u"Modify EnOcean Variable"}, TextCase{1112, u"Select the Radio ORG"}, TextCase{1119, u" "},
        TextCase{1125, u" "}, TextCase{1124, u"Bit Start"}, TextCase{1127, u"Error!! Variable already inserted in EEP"},
        // access window
        TextCase{1200, u"EnOcean Set Access"}, TextCase{1201, u"EnOcean Set Access"}, TextCase{1202, u"OK"},
        TextCase{1203, u"Cancel"}, TextCase{1209, u"Modify Enocean Device"}, TextCase{1214, u"RORG"},
        TextCase{1222, u"Are you sure to cancel the Device EnOcean?"},
        TextCase{1225, u"Do You really want to remove the selected variable?"}, TextCase{1227, u" "},
        TextCase{1231, u"Error!! Insert or select one EnOcean Device"}, TextCase{1232, u" "},
        // variable map
        TextCase{1300, u"Variable map"}, TextCase{1320, u"ID"}, TextCase{1346, u"Page %1 of %2"}, TextCase{1347, u" "},
        // Learn devices and Monitor
        TextCase{1349, u" "}, TextCase{1350, u"Learn devices"}, TextCase{1367, u"choose"},
        TextCase{1371, u"Error!! The port %1 failed: %2. Listening has stopped."},
        TextCase{1384, u"Choose or type a serial port."}, TextCase{1385, u"No messages in the catalog for %1."},
        TextCase{
            1389,
            u"Added with a TYPE that has no messages in the catalog, choose another with Add EnOcean Variable: %1"},
        TextCase{1397, u"Show keys"}, TextCase{1398, u" "},
        // error boxes of the windows' own file writes
        TextCase{1400, u"The settings file %1 could not be written: %2"},
        TextCase{1401, u"The file %1 could not be written: %2"}, TextCase{1402, u" "},
        // messages that came without a text of their own
        TextCase{1440, u"The updater %1 could not be started: %2"}, TextCase{1441, u" "},
        // the device dialog's key bytes and security warnings, the access window's set-aside values
        TextCase{1459, u" "}, TextCase{1461, u"Show the key's bytes"},
        TextCase{1466, u"Warning! The Rolling Code does not fit %1 bits (0 to %2)."},
        TextCase{1471, u"Warning! %1 OK saves the devices as shown; the previous file is kept as %2."},
        TextCase{1472, u" "},
        // the device dialog's line under the ID box
        TextCase{1481, u"Read as %1 = decimal %2"},
        // the variable dialog's place and Position
        TextCase{1486, u"Shares bits with %1."}, TextCase{1489, u"Next free Position"},
        // step 2's notes
        TextCase{1494, u"The gateway %1 lies outside the subnet %2."},
        // step 4's count of the map's warnings
        TextCase{1496, u"Variable map: %1 warnings"}, TextCase{1498, u" "},
        TextCase{1520, u"The variable map was written to %1."}, TextCase{1521, u"manufacturer %1"},
        TextCase{1522, u" "},
        // device lists: the first extra column, an outcome, the last button
        TextCase{1530, u"Key"}, TextCase{1538, u"Line %1: %2"}, TextCase{1569, u"Export devices"},
        // device labels
        TextCase{1573, u"The label's code holds no EnOcean ID (no field 30S)."}, TextCase{1584, u"Serial number"},
        TextCase{1588, u"Label: %1"}, TextCase{1590, u" "}, TextCase{2099, u" "}));

TEST(BuiltInTexts, HasExactlyTheTableSize)
{
    EXPECT_EQ(builtInTexts().size(), 2100);
}

TEST(BuiltInTexts, BlocksOfAbsentWindowsAreBlankThroughout)
{
    const QStringList texts = builtInTexts();
    for (const auto& [first, last] : {std::pair{800, 899}, std::pair{1347, 1349}, std::pair{1398, 1399},
                                      std::pair{1402, 1439}, std::pair{1441, 1459}, std::pair{1472, 1479},
                                      std::pair{1498, 1519}, std::pair{1522, 1529}, std::pair{1590, 2099}})
        for (int i = first; i <= last; ++i)
            EXPECT_EQ(texts.at(i), Blank) << "entry " << i;
}

TEST(BuiltInTexts, NoEntryIsEmpty)
{
    const QStringList texts = builtInTexts();
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_FALSE(texts.at(i).isEmpty()) << "entry " << i;
}

// Blanks at the ends matter only for the pieces that are joined with other text; a stray blank on
// any other entry would show in a caption or message.
TEST(BuiltInTexts, OnlyJoinedPiecesCarryBlanksAtTheirEnds)
{
    const QStringList texts = builtInTexts();
    std::set<int> withEdgeBlanks;
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts.at(i);
        if (t != Blank && (t.startsWith(u' ') || t.endsWith(u' ')))
            withEdgeBlanks.insert(i);
    }
    EXPECT_EQ(withEdgeBlanks, (std::set<int>{9, 11, 304, 305, 306, 316, 317}));
}

TEST(BuiltInTexts, JoinedPiecesReadAsSentences)
{
    const QStringList t = builtInTexts();
    EXPECT_EQ(t[305] + QStringLiteral("1") + t[306] + QStringLiteral("2"), QStringLiteral("Page 1 / 2"));
    EXPECT_EQ(t[316] + QStringLiteral("English") + t[317] + QStringLiteral("Italiano") + t[318],
              QStringLiteral("Do you want to change the Language from English to Italiano?"));
}

} // namespace
} // namespace tessel
