#include "lang/DefaultTexts.h"

namespace tessel {

namespace {

constexpr int TableSize = 2100;

struct BuiltInText
{
    int index;
    const char16_t* text;
};

// Only the entries that a window shows are listed; every other index holds a single blank, so a
// language file written for the whole table still lines up. Blanks at either end are part of a
// text (several texts are joined with others at run time), and the spellings are the ones that
// existing language files translate, so neither may be "corrected" here.
constexpr BuiltInText Texts[] = {
    // Main window. 5 to 8 label steps that stay hidden; 27 to 37 belong to buttons this
    // converter does not have.
    {0, u"Begin"},
    {1, u"Step 1"},
    {2, u"Step 2"},
    {3, u"Step 3"},
    {4, u"Step 4"},
    {5, u"Step 5"},
    {6, u"Step 6"},
    {7, u"Step 7"},
    {8, u"Step 8"},
    {9, u"None Configuration Opened "},
    {10, u"Use Step1 to open or create new configuration"},
    {11, u"Opened Configuration of the Converter : "},
    {12, u"Information"},
    {13, u"Options"},
    {14, u"Close Configurator"},
    {15, u"New Configuration"},
    {16, u"Open Configuration"},
    {17, u"Update Device UDP"},
    {18, u"Error! Project not Valid"},
    {19, u"New Version Available. Click Here for more Details"},
    {20, u"Set Communication"},
    {21, u"EnOcean Access"},
    {22, u"Create a new configuration for the device"},
    {23, u"Open an exists configuration"},
    {24, u"Set the main parameters of Protocols"},
    {25, u"Set the List of EnOcean Devices"},
    {26, u"Update the actual Firmware and/or Configuration in the device"},
    // Shown once after start-up when the catalog is missing or unreadable: %1 the file, %2 the
    // reason (with its line where there is one).
    {40, u"Error! The EnOcean profile catalog %1 cannot be read: %2. No EnOcean profiles are available."},
    // Asked in step 4 before the images are written; %1 is the list of variables, one a line.
    {41, u"Warning! The catalog has no profile or case for these variables (device, profile, case, data field, "
         u"position), so the images leave them out and the device will not show them:%1Write the images anyway?"},

    // New-configuration window.
    {100, u"Create New Configuration"},
    {101, u"Create New Configuration"},
    {102, u"Name of the new Configuration"},
    {103, u"OK"},
    {104, u"Cancel"},
    {105, u"Error! Name project is not valid"},
    {106, u"Error! Name project is not valid because directory already exists"},
    {107, u"Error! Name Project is not valid"},
    {108, u"Insert here the name of new configuration"},
    {109, u"Confirm the Name of new Configuration"},
    {110, u"Cancel the New Configuration"},

    // Open-configuration window.
    {200, u"Open Configuration"},
    {201, u"Open an Existing Configuration"},
    {202, u"List of Avaliable Configurations"},
    {203, u"OK"},
    {204, u"Cancel"},
    {205, u"Select from this list the configuration to open"},
    {206, u"Open the Selected Configuration"},
    {207, u"Cancel open of Configuration"},

    // Software options window. 304 to 306 and 316 to 318 are pieces joined around names and
    // numbers, hence their blanks.
    {300, u"Software Options"},
    {301, u"Software Options"},
    {302, u"Language"},
    {303, u"Connection Options"},
    {304, u"Selected Language : "},
    {305, u"Page "},
    {306, u" / "},
    {307, u"Previous"},
    {308, u"Next"},
    {309, u"Enable Internet Connection"},
    {310, u"Check Software Update at Start of Program"},
    {311, u"Check Available Update"},
    {312, u"OK"},
    {313, u"Cancel"},
    {314, u"New Version Available. Click Here for more Details"},
    {315, u"No Update Available"},
    {316, u"Do you want to change the Language from "},
    {317, u" to "},
    {318, u"?"},
    {319, u"Software Settings"},
    {320, u"Jump into next field in the tables by pressing the Enter Key"},
    {321, u"Enable Auto Size of Table Columns by Double Click"},

    // Communication parameters window: captions and hints.
    {400, u"Set Communication"},
    {401, u"Set Communication Setting"},
    {402, u"OK"},
    {403, u"Cancel"},
    {404, u"Confirm and Save the current configuration"},
    {405, u"Exit and Discard the current configuration"},
    {406, u"Modbus TCP Slave"},
    {407, u"IP Address"},
    {408, u"Insert First byte of IP Address"},
    {409, u"Insert Second byte of IP Address"},
    {410, u"Insert Third byte of IP Address"},
    {411, u"Insert Fourth byte of IP Address"},
    {412, u"SubNet Mask"},
    {413, u"Insert First byte of SubNet Mask"},
    {414, u"Insert Second byte of SubNet Mask"},
    {415, u"Insert Third byte of SubNet Mask"},
    {416, u"Insert Fourth byte of SubNet Mask"},
    {417, u"Gateway"},
    {418, u"Enable/disable the Default Gateway"},
    {419, u"Insert First byte of Default Gateway"},
    {420, u"Insert Second byte of Default Gateway"},
    {421, u"Insert Third byte of Default Gateway"},
    {422, u"Insert Fourth byte of Default Gateway"},
    {423, u"Port"},
    {424, u"Insert the communication port to use for Modbus, from 0 to 65535 but different from 5000"},

    // Communication parameters window: validation messages, in the order the values are checked.
    {512, u"Error Modbus TCP Slave!! IP Address 1 must be between 0 and 255"},
    {513, u"Error Modbus TCP Slave!! IP Address 2 must be between 0 and 255"},
    {514, u"Error Modbus TCP Slave!! IP Address 3 must be between 0 and 255"},
    {515, u"Error Modbus TCP Slave!! IP Address 4 must be between 0 and 255"},
    {516, u"Error Modbus TCP Slave!! SUBNET Mask 1 must be between 0 and 255"},
    {517, u"Error Modbus TCP Slave!! SUBNET Mask 2 must be between 0 and 255"},
    {518, u"Error Modbus TCP Slave!! SUBNET Mask 3 must be between 0 and 255"},
    {519, u"Error Modbus TCP Slave!! SUBNET Mask 4 must be between 0 and 255"},
    {520, u"Error Modbus TCP Slave!! GATEWAY IP 1 must be between 0 and 255"},
    {521, u"Error Modbus TCP Slave!! GATEWAY IP 2 must be between 0 and 255"},
    {522, u"Error Modbus TCP Slave!! GATEWAY IP 3 must be between 0 and 255"},
    {523, u"Error Modbus TCP Slave!! GATEWAY IP 4 must be between 0 and 255"},
    {524, u"Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 5000"},
    // Unsaved-changes question of the communication parameters window: asked when Cancel is
    // pressed after an edit; Yes leaves without saving.
    {525, u"Data have been changed. Do you want to exit without saving?"},
    // A ParGen.xml that is there but cannot be read: %1 is the file, %2 the parser's reason.
    {527, u"Error! The file %1 is not a valid XML file (%2). Default values are shown; OK overwrites the file."},

    // Update window.
    {902, u"Update Device by Ethernet (UDP)"},
    {903, u"Update Device Using the Ethernet Port"},
    {906, u"Insert the IP Address of Device"},
    {914, u"Select Update Options"},
    {915, u"Firmware + Configuration"},
    {916, u"Firmware"},
    {917, u"Configuration"},
    {918, u"Read Back"},
    {919, u"Cancel"},
    {920, u"Execute Update Firmware"},
    {921, u"Insert first byte of IP Address"},
    {922, u"Insert second byte of IP Address"},
    {923, u"Insert third byte of IP Address"},
    {924, u"Insert fourth byte of IP Address"},
    {932, u"Select the operation to do in update"},
    {933, u"Enable or disable the possibility to read back the Firmware/Configuration"},
    {934, u"Exit without to do the Update"},
    {935, u"Start the update of Device"},
    {936, u"Device Not Found!"},
    {937, u"Error!!! Check the Ip Address"},
    // Shown instead of starting the updater when the job would name a firmware file (%1) that is
    // not there.
    {990, u"Error!!! The firmware file %1 does not exist. Nothing was started."},

    // EnOcean device dialog. The title text repeats the caption of its mode.
    {1000, u"Add EnOcean Device"},
    {1001, u"Modify EnOcean Device"},
    {1002, u"Add EnOcean Device"},
    {1003, u"Modify EnOcean Device"},
    {1004, u"OK"},
    {1005, u"Cancel"},
    {1006, u"Confirm and save the EnOcean Device"},
    {1007, u"Exit without save the EnOcean Device"},
    {1008, u"Device ID"},
    {1009, u"Insert the ID of EnOcean Device"},
    {1010, u"Secure Type"},
    {1011, u"Select the Security level for the EnOcean Device"},
    {1012, u"Key"},
    {1013, u"Insert the Security Key"},
    {1014, u"Rolling Code"},
    {1015, u"Insert the start Rolling Code"},
    {1016, u"Rolling Code Algorithm"},
    {1017, u"Select the Rolling Code Algorithm"},
    {1018, u"Rolling Code Tx"},
    {1019, u"Select if transmit Rolling Code"},
    {1020, u"CMAC Algorithm"},
    {1021, u"Select the CMAC Algorithm"},
    {1022, u"Data Encripted"},
    {1023, u"Select the Data Encription"},
    {1024, u"PTM"},
    {1025, u"Select the PTM"},
    {1026, u"Error!! Device ID must be between 0 and 4294967296"},
    // OK with "Secure with Manual Setting" and a rolling code the image could not take.
    {1090, u"Error!! The Rolling Code must be a whole number: decimal digits, or hexadecimal digits after 0x"},
    // Hint beside the key box when a key of 16 characters looks like half a key in hexadecimal digits.
    {1091, u"Warning! This looks like half a hexadecimal key. 16 characters are taken as 16 bytes, one per "
           u"character; a key of 32 hexadecimal digits is taken as the bytes it spells: type or paste it whole."},

    // EnOcean variable dialog. The title text repeats the caption of its mode; the hints of the
    // variable group (1119, 1121, 1123, 1125) are deliberately blank.
    {1100, u"Add EnOcean Variable"},
    {1101, u"Modify EnOcean EEP"},
    {1102, u"Modify EnOcean Variable"},
    {1103, u"Add EnOcean Variable"},
    {1104, u"Modify EnOcean EEP"},
    {1105, u"Modify EnOcean Variable"},
    {1106, u"OK"},
    {1107, u"Cancel"},
    {1108, u"Confirm and save the EnOcean Variable"},
    {1109, u"Exit without save the EnOcean Variable"},
    {1110, u"EEP"},
    {1111, u"Rorg"},
    {1112, u"Select the Radio ORG"},
    {1113, u"Func"},
    {1114, u"Select Functionality"},
    {1115, u"Type"},
    {1116, u"Select Type of Device"},
    {1117, u"Variable"},
    {1118, u"Case"},
    {1120, u"Variable"},
    {1122, u"Position"},
    {1124, u"Bit Start"},
    {1126, u"Error!! No more space for EEP"},
    {1127, u"Error!! Variable already inserted in EEP"},
    // OK with a choice the catalog cannot resolve: the profile part, then the variable part.
    {1128, u"Error!! Select the Rorg, the Func and the Type of the EEP"},
    {1129, u"Error!! Select the Case, the Variable and the Bit Start of the Variable"},

    // EnOcean access window. 1213 to 1221 label the rows of the property grid.
    {1200, u"EnOcean Set Access"},
    {1201, u"EnOcean Set Access"},
    {1202, u"OK"},
    {1203, u"Cancel"},
    {1204, u"Confirm and save the EnOcean Network"},
    {1205, u"Exit without save the EnOcean Network"},
    {1206, u"ID Devices List"},
    {1207, u"Add EnOcean Device"},
    {1208, u"Remove EnOcean Device"},
    {1209, u"Modify Enocean Device"},
    {1210, u"Add EnOcean Variable"},
    {1211, u"Remove EnOcean Variable"},
    {1212, u"Modify EnOcean Variable"},
    {1213, u"EEP"},
    {1214, u"RORG"},
    {1215, u"FUNC"},
    {1216, u"TYPE"},
    {1217, u"Variable"},
    {1218, u"Case"},
    {1219, u"Variable"},
    {1220, u"Position"},
    {1221, u"Bit Start"},
    {1222, u"Are you sure to cancel the Device EnOcean?"},
    {1223, u"Do you really want to remove the selected EEP and all its Variables?"},
    {1224, u"Do you really want to remove the selected EEP?"},
    {1225, u"Do You really want to remove the selected variable?"},
    {1226, u"Do You really want to remove the variables for this EEP?"},
    {1231, u"Error!! Insert or select one EnOcean Device"},
    // EnOcean.xml that cannot be written (%1 the file, %2 the reason), and one read only in part
    // (%1 what was read and where it stopped, %2 the file that keeps the previous content).
    {1240, u"Error!! The EnOcean Network could not be saved in %1: %2"},
    {1241, u"Warning! %1 OK saves only the devices shown; the previous file is kept as %2."},
    // Asked when the window is left without OK while the devices differ from what was read.
    {1290, u"The EnOcean Network has been changed. Do you want to exit without saving?"},
    // The variable map of the access window: its button, window, export, warnings (%1 and %2 name
    // variables, or for 1314 the positions and IDs of two devices and the ID they share) and the
    // column titles of its table, CSV and PDF from 1320 on.
    {1300, u"Variable map"},
    {1301, u"Export CSV"},
    {1302, u"Export PDF"},
    {1303, u"Close"},
    {1304, u"No placement warnings."},
    {1305, u"A variable occupies the bits from Position × 8 + Bit Start for its bit size: one row of the layout is one "
           u"Position, Bit Start 0 to 7."},
    {1306, u"Error!! The variable map could not be written to %1: %2"},
    {1307, u"Configuration"},
    {1308, u"Date"},
    {1309, u"Modbus TCP Slave %1, port %2"},
    {1310, u"Warning! %1 and %2 start at the same Position and Bit Start."},
    {1311, u"Warning! %1 and %2 share bits."},
    {1312, u"Warning! The image leaves out %1: the catalog has no such profile or case."},
    {1313, u"Warning! %1 has a Position below 0."},
    {1314, u"Warning! Devices %1 (%2) and %3 (%4) have the same ID %5."},
    {1315, u"profile not in the catalog"},
    {1316, u"case not in the catalog"},
    {1317, u"data field not in the catalog"},
    {1318, u"raw range of zero width: no formula"},
    {1319, u"Layout"},
    {1320, u"ID"},
    {1321, u"ID (decimal)"},
    {1322, u"Security"},
    {1323, u"EEP"},
    {1324, u"RORG"},
    {1325, u"FUNC"},
    {1326, u"TYPE"},
    {1327, u"Case"},
    {1328, u"Case title"},
    {1329, u"Data"},
    {1330, u"Shortcut"},
    {1331, u"Description"},
    {1332, u"Bit offset"},
    {1333, u"Bit size"},
    {1334, u"Position"},
    {1335, u"Bit Start"},
    {1336, u"First bit"},
    {1337, u"Unit"},
    {1338, u"Raw min"},
    {1339, u"Raw max"},
    {1340, u"Scale min"},
    {1341, u"Scale max"},
    {1342, u"Formula"},
    {1343, u"Enum"},
    {1344, u"Missing in catalog"},
    {1345, u"Warnings"},
    {1346, u"Page %1 of %2"},
    // The Learn devices and Monitor windows of the access window (a USB gateway on a serial port).
    {1350, u"Learn devices"},
    {1351, u"Monitor"},
    {1352, u"Port"},
    {1353, u"Start"},
    {1354, u"Stop"},
    {1355, u"Stick: %1"},
    {1356, u"Ignore senders weaker than"},
    {1357, u"Add"},
    {1358, u"Close"},
    {1359, u"ID"},
    {1360, u"RORG"},
    {1361, u"Profile"},
    {1362, u"dBm"},
    {1363, u"Count"},
    {1364, u"Time"},
    {1365, u"State"},
    {1366, u"Data"},
    {1367, u"choose"},
    {1368, u"configured"},
    {1369, u"Listening on %1."},
    {1370, u"Error!! The port %1 cannot be opened: %2"},
    {1371, u"Error!! The port %1 failed: %2. Listening has stopped."},
    {1372, u"%1 bytes dropped from the line so far: wrong speed, or another program on the port?"},
    {1373, u"%1 devices added; OK in the EnOcean access window saves them."},
    {1374, u"Already in the configuration, not added again: %1"},
    {1375, u"Profile not in the catalog, added without a profile: %1"},
    {1376, u"No profile learned, choose it with Add EnOcean Variable: %1"},
    {1377, u"Secure teach-in: set the security of %1 in the device dialog; the key is not learned."},
    {1378, u"Pause"},
    {1379, u"Clear"},
    {1380, u"Save capture"},
    {1381, u"Error!! The capture could not be written to %1: %2"},
    {1382, u"Capture saved to %1."},
    {1383, u"Stopped."},
    {1384, u"Choose or type a serial port."},
    {1385, u"No messages in the catalog for %1."},
    {1386, u"No messages in the catalog for %1; %2 carries those of its FUNC."},
    {1387, u"Use %1"},
    {1388, u"Add these devices with the TYPE that carries the messages? With No they keep the TYPE they taught in, "
           u"without data fields to choose."},
    {1389, u"Added with a TYPE that has no messages in the catalog, choose another with Add EnOcean Variable: %1"},
    {1390, u"%1: last verified %2 with rolling code %3; failures since: %4"},
    {1391, u"%1: nothing verified yet; failures: %2, the last: %3"},
    {1392, u"Secure teach-in: %1; key %2"},
    {1393, u"Secure teach-in: %1"},
    {1394, u"Add these devices secured with the settings they taught in (\"Secure with Manual Setting\")? With No they "
           u"are added unsecure."},
    {1395, u"Secured with the settings of their teach-in: %1"},
    {1396, u"Pre-shared key"},
    {1397, u"Show keys"},
    // Error boxes of the windows' own file writes.
    {1400, u"The settings file %1 could not be written: %2"},
    {1401, u"The file %1 could not be written: %2"},
    {1440, u"The updater %1 could not be started: %2"},
    // Device dialog: the key's bytes and the security settings' consistency.
    {1460, u"The key's 16 bytes as the gateway receives them, to compare with the device's label"},
    {1461, u"Show the key's bytes"},
    {1462, u"Hide the key's bytes"},
    {1463, u"Warning! The key has %1 of 16 characters; the rest goes as zero bytes."},
    {1464, u"Warning! The key is neither 16 characters nor 32 hexadecimal digits; the gateway gets its first 16 "
           u"characters."},
    {1465, u"Warning! The Rolling Code is no whole number."},
    {1466, u"Warning! The Rolling Code does not fit %1 bits (0 to %2)."},
    {1467, u"Warning! The Rolling Code is transmitted, but no Rolling Code Algorithm is chosen."},
    {1468, u"Warning! The Rolling Code is neither transmitted nor checked by a CMAC: the gateway cannot follow it."},
    {1469, u"Warning! A CMAC without a Rolling Code Algorithm does not stop a replayed telegram."},
    {1470, u"Warning! Data encryption without a CMAC: nothing proves where a telegram comes from."},
    // Access window: a value of EnOcean.xml passed over.
    {1471, u"Warning! %1 OK saves the devices as shown; the previous file is kept as %2."},
    // Device dialog: what the ID box reads, said as it is typed.
    {1480, u"Read as decimal %1 = %2"},
    {1481, u"Read as %1 = decimal %2"},
    {1482, u"Hexadecimal letters: write 0x before a hexadecimal ID."},
    {1483, u"No device ID: 0 to 4294967295, or hexadecimal after 0x."},
    {1484, u"Labels print IDs in hexadecimal: write 0x before one."},
    {1485, u"Another device has this ID: %1."},
    // Variable dialog: where the chosen place meets another variable.
    {1486, u"Shares bits with %1."},
    {1487, u"Starts at the same place as %1."},
    {1488, u"The Position is no whole number: 0 is stored."},
    {1489, u"Next free Position"},
    // Step 2: an address, mask, gateway or port the gateway takes but hardly means.
    {1490, u"The address 0.0.0.0 is no device address."},
    {1491, u"The mask %1 has its ones not in one run from the left."},
    {1492, u"The address is the network address of its subnet %1."},
    {1493, u"The address is the broadcast address of its subnet %1."},
    {1494, u"The gateway %1 lies outside the subnet %2."},
    {1495, u"Port 0 is no port a client can connect to."},
    // Step 4: the variable map's warnings counted before the update.
    {1496, u"Variable map: %1 warnings"},
    {1497, u"Same place: %1, shared bits: %2, repeated IDs: %3, left out: %4, below Position 0: %5. Check them in the "
           u"map before the update."},
    // Variable map window: where an export went.
    {1520, u"The variable map was written to %1."},
    // Learn devices: the manufacturer a teach-in names, as the Monitor shows it.
    {1521, u"manufacturer %1"},
    // Device lists: column titles beyond the map's, the outcomes of an import and their reasons.
    {1530, u"Key"},
    {1531, u"Rolling code"},
    {1532, u"Rolling code algorithm"},
    {1533, u"Rolling code sent"},
    {1534, u"CMAC algorithm"},
    {1535, u"Data encryption"},
    {1536, u"PTM"},
    {1537, u"Label"},
    {1538, u"Line %1: %2"},
    {1539, u"new device %1"},
    {1540, u"new profile of device %1"},
    {1541, u"new variable of device %1"},
    {1542, u"identical to what is there, skipped: %1"},
    {1543, u"conflict: %1"},
    {1544, u"refused: %1"},
    {1545, u"the line cannot be read as CSV (a quote out of place or never closed)"},
    {1546, u"the row has no ID"},
    {1547, u"the ID %1 is no 32-bit device ID (0 and 0xFFFFFFFF name no device)"},
    {1548, u"With keys"},
    {1549, u"the ID %1 has 48 bits: a Bluetooth device, not an EnOcean one"},
    {1550, u"\"%1\" is no profile: write it as A5-02-05"},
    {1551, u"the profile %1 is not in the catalog"},
    {1552, u"the profile %1 has no case %2"},
    {1553, u"the profile %1 has no data field %2"},
    {1554, u"the data field %1 is in several cases of %2 (%3): give the Case"},
    {1555, u"a Case without a data field"},
    {1556, u"the device %1 has four profiles already"},
    {1557, u"%1 \"%2\" is no whole number"},
    {1558, u"Bit Start %1 is not 0 to 7"},
    {1559, u"\"%1\" is no security level (Unsecure, Secure Pre Shared Key, Secure with Manual Setting, or 0, 1, 2)"},
    {1560, u"the key is neither 32 hexadecimal digits nor a text of at most 16 characters"},
    {1561, u"the device %1 exists with other settings: %2"},
    {1562, u"the device %1 has this variable already: %2"},
    {1563, u"Columns not read: %1"},
    {1564, u"The file has no header row naming the ID column."},
    {1565, u"%1 new devices, %2 new profiles, %3 new variables, %4 identical, %5 conflicts, %6 refused"},
    {1566,
     u"This file holds the keys and security settings of the plant's devices: keep it as safe as the plant itself."},
    {1567, u"the label cannot be read: %1"},
    {1568, u"Import devices"},
    {1569, u"Export devices"},
    // Device labels: the text of a label's 2D code and a picture of one.
    {1570, u"The label's code is empty."},
    {1571, u"Field %1 of the label's code is empty or does not open with an identifier such as 30S or Z."},
    {1572, u"The label's code holds the field %1 twice."},
    {1573, u"The label's code holds no EnOcean ID (no field 30S)."},
    {1574, u"The label's ID %1 has 48 bits: it is the address of a Bluetooth device, not an EnOcean radio ID."},
    {1575, u"The label's ID \"%1\" is not 8 hexadecimal digits."},
    {1576, u"The label's ID %1 is no device's ID."},
    {1577, u"The label's key (field Z) is not 32 hexadecimal digits."},
    {1578, u"The picture %1 cannot be read."},
    {1579, u"No 2D code can be read in the picture %1."},
    {1580, u"The picture %1 holds %2 codes: take a picture of one label at a time."},
    {1581, u"Order code"},
    {1582, u"Product ID"},
    {1583, u"Revision"},
    {1584, u"Serial number"},
    {1585, u"This build of Tessel reads no pictures of labels: scan or type the label's code instead."},
    {1586, u"Read the device's label from a picture (PNG, JPEG), or drop the picture on this window. A scanner may "
           u"also type the label's code into the ID box."},
    {1587, u"Picture of the label"},
    {1588, u"Label: %1"},
    {1589, u"A label's code: Enter fills in its ID and key."},
};

// A duplicated or misplaced index would silently overwrite or drop a text; catch it at compile time.
constexpr bool strictlyAscendingInRange()
{
    int previous = -1;
    for (const BuiltInText& entry : Texts) {
        if (entry.index <= previous || entry.index >= TableSize)
            return false;
        previous = entry.index;
    }
    return true;
}
static_assert(strictlyAscendingInRange(), "built-in texts must have unique ascending indexes below 2100");

} // namespace

QStringList builtInTexts()
{
    QStringList texts(TableSize, QStringLiteral(" "));
    for (const BuiltInText& entry : Texts)
        texts[entry.index] = QString::fromUtf16(entry.text);
    return texts;
}

} // namespace tessel
