#pragma once

// The indexes of the language table that the code looks texts up by, in the table's order. A run of
// texts that the code walks as "first + offset" is named by its first index, with a comment saying how
// far it runs; a text of such a run gets a name of its own only where the code also reaches it alone.
// DefaultTexts.cpp holds the English texts of the same indexes.
namespace tessel::TextId {

// Main window.
inline constexpr int Begin = 0;
inline constexpr int Step1 = 1;
inline constexpr int Step2 = 2;
inline constexpr int Step3 = 3;
inline constexpr int Step4 = 4;
inline constexpr int Step5 = 5;
inline constexpr int Step6 = 6;
inline constexpr int Step7 = 7;
inline constexpr int Step8 = 8;
inline constexpr int NoConfigurationOpened = 9;
inline constexpr int OpenOrCreateHint = 10;
inline constexpr int OpenedConfiguration = 11; // followed by the configuration's name
inline constexpr int InformationHint = 12;
inline constexpr int OptionsHint = 13;
inline constexpr int CloseHint = 14;
inline constexpr int NewConfiguration = 15;
inline constexpr int OpenConfiguration = 16;
inline constexpr int UpdateDevice = 17;
inline constexpr int ProjectNotValid = 18;
inline constexpr int NewVersionAvailable = 19;
inline constexpr int SetCommunication = 20;
inline constexpr int EnOceanAccess = 21;
inline constexpr int NewConfigurationHint = 22;
inline constexpr int OpenConfigurationHint = 23;
inline constexpr int SetCommunicationHint = 24;
inline constexpr int EnOceanAccessHint = 25;
inline constexpr int UpdateDeviceHint = 26;
inline constexpr int CatalogUnreadable = 40;     // %1 the file, %2 the reason
inline constexpr int WriteWithoutVariables = 41; // %1 the variables the images leave out

// New-configuration window.
inline constexpr int NewProjectCaption = 100;
inline constexpr int NewProjectDesc = 101;
inline constexpr int NewProjectName = 102;
inline constexpr int NewProjectOk = 103;
inline constexpr int NewProjectCancel = 104;
inline constexpr int NameNotValid = 105; // the folder could not be made
inline constexpr int NameAlreadyExists = 106;
inline constexpr int NameEmpty = 107;
inline constexpr int NewProjectNameHint = 108;
inline constexpr int NewProjectOkHint = 109;
inline constexpr int NewProjectCancelHint = 110;

// Open-configuration window.
inline constexpr int OpenProjectCaption = 200;
inline constexpr int OpenProjectDesc = 201;
inline constexpr int OpenProjectList = 202;
inline constexpr int OpenProjectOk = 203;
inline constexpr int OpenProjectCancel = 204;
inline constexpr int OpenProjectListHint = 205;
inline constexpr int OpenProjectOkHint = 206;
inline constexpr int OpenProjectCancelHint = 207;

// Software options window; 304 to 306 and 316 to 318 are pieces joined around names and numbers.
inline constexpr int OptionsCaption = 300;
inline constexpr int OptionsDesc = 301;
inline constexpr int LanguageTab = 302;
inline constexpr int ConnectionTab = 303;
inline constexpr int SelectedLanguage = 304;
inline constexpr int PageOf = 305;
inline constexpr int PageSeparator = 306;
inline constexpr int PreviousPage = 307;
inline constexpr int NextPage = 308;
inline constexpr int EnableInternet = 309;
inline constexpr int CheckUpdateAtStart = 310;
inline constexpr int CheckUpdate = 311;
inline constexpr int OptionsOk = 312;
inline constexpr int OptionsCancel = 313;
inline constexpr int OptionsNewVersion = 314;
inline constexpr int NoUpdateAvailable = 315;
inline constexpr int ChangeLanguageFrom = 316;
inline constexpr int ChangeLanguageTo = 317;
inline constexpr int ChangeLanguageEnd = 318;
inline constexpr int SettingsTab = 319;
inline constexpr int EnterJumpsToNextField = 320;
inline constexpr int AutoSizeColumns = 321;

// Communication parameters window: captions and hints, then the checks' messages from 512.
inline constexpr int ParGenCaption = 400;
inline constexpr int ParGenDesc = 401;
inline constexpr int ParGenOk = 402;
inline constexpr int ParGenCancel = 403;
inline constexpr int ParGenOkHint = 404;
inline constexpr int ParGenCancelHint = 405;
inline constexpr int ModbusTcpSlave = 406;
inline constexpr int IpAddress = 407;
inline constexpr int IpByteHint = 408; // to 411, one per byte
inline constexpr int SubnetMask = 412;
inline constexpr int MaskByteHint = 413; // to 416
inline constexpr int Gateway = 417;
inline constexpr int GatewayEnableHint = 418;
inline constexpr int GatewayByteHint = 419; // to 422
inline constexpr int ModbusPort = 423;
inline constexpr int ModbusPortHint = 424;
inline constexpr int IpByteInvalid = 512;      // to 515, one per byte
inline constexpr int MaskByteInvalid = 516;    // to 519
inline constexpr int GatewayByteInvalid = 520; // to 523
inline constexpr int PortInvalid = 524;
inline constexpr int AddressAllZero = 1490;
inline constexpr int MaskNotContiguous = 1491;    // %1 the mask
inline constexpr int AddressIsNetwork = 1492;     // %1 the subnet
inline constexpr int AddressIsBroadcast = 1493;   // %1 the subnet
inline constexpr int GatewayOutsideSubnet = 1494; // %1 the gateway, %2 the subnet
inline constexpr int PortZero = 1495;
inline constexpr int LeaveParGenUnsaved = 525;
inline constexpr int ParGenUnreadable = 527; // %1 the file, %2 the reason

// Update window.
inline constexpr int UpdateCaption = 902;
inline constexpr int UpdateDesc = 903;
inline constexpr int DeviceIpAddress = 906;
inline constexpr int UpdateOptions = 914;
inline constexpr int UpdateFirmwareAndConfiguration = 915;
inline constexpr int UpdateFirmware = 916;
inline constexpr int UpdateConfiguration = 917;
inline constexpr int ReadBack = 918;
inline constexpr int UpdateCancel = 919;
inline constexpr int ExecuteUpdate = 920;
inline constexpr int DeviceIp1Hint = 921;
inline constexpr int DeviceIp2Hint = 922;
inline constexpr int DeviceIp3Hint = 923;
inline constexpr int DeviceIp4Hint = 924;
inline constexpr int UpdateOptionsHint = 932;
inline constexpr int ReadBackHint = 933;
inline constexpr int UpdateCancelHint = 934;
inline constexpr int ExecuteUpdateHint = 935;
inline constexpr int DeviceNotFound = 936;
inline constexpr int CheckIpAddress = 937;
inline constexpr int FirmwareMissing = 990;    // %1 the firmware file
inline constexpr int UpdaterNotStarted = 1440; // %1 the updater, %2 the system's reason

// EnOcean device dialog.
inline constexpr int AddDeviceCaption = 1000;
inline constexpr int ModifyDeviceCaption = 1001;
inline constexpr int AddDeviceDesc = 1002;
inline constexpr int ModifyDeviceDesc = 1003;
inline constexpr int DeviceOk = 1004;
inline constexpr int DeviceCancel = 1005;
inline constexpr int DeviceOkHint = 1006;
inline constexpr int DeviceCancelHint = 1007;
inline constexpr int DeviceIdLabel = 1008; // to 1025: label and hint of each of the nine rows
inline constexpr int SecureKeyHint = 1013;
inline constexpr int DeviceIdOutOfRange = 1026;
inline constexpr int RollingCodeNotNumber = 1090;
inline constexpr int KeyLooksHex = 1091;
inline constexpr int KeyBytesHint = 1460;
inline constexpr int KeyBytesShow = 1461;
inline constexpr int KeyBytesHide = 1462;
inline constexpr int KeyShortWarning = 1463; // %1 the characters typed
inline constexpr int KeyNeitherWarning = 1464;
inline constexpr int RollingCodeNumberWarning = 1465;
inline constexpr int RollingCodeWidthWarning = 1466; // %1 the bits, %2 the highest value
inline constexpr int RollingCodeSentWarning = 1467;
inline constexpr int RollingCodeUntrackedWarning = 1468;
inline constexpr int MacWithoutRollingCodeWarning = 1469;
inline constexpr int EncryptionWithoutMacWarning = 1470;
inline constexpr int DeviceIdReadDecimal = 1480; // %1 decimal, %2 hexadecimal
inline constexpr int DeviceIdReadHex = 1481;     // %1 hexadecimal, %2 decimal
inline constexpr int DeviceIdHexWithoutOx = 1482;
inline constexpr int DeviceIdNotAnId = 1483;
inline constexpr int DeviceIdLeadingZero = 1484;
inline constexpr int DeviceIdRepeated = 1485; // %1 the other device's ID

// EnOcean variable dialog.
inline constexpr int AddVariableCaption = 1100;
inline constexpr int ModifyEepCaption = 1101;
inline constexpr int ModifyVariableCaption = 1102;
inline constexpr int AddVariableDesc = 1103;
inline constexpr int ModifyEepDesc = 1104;
inline constexpr int ModifyVariableDesc = 1105;
inline constexpr int VariableOk = 1106;
inline constexpr int VariableCancel = 1107;
inline constexpr int VariableOkHint = 1108;
inline constexpr int VariableCancelHint = 1109;
inline constexpr int EepGroup = 1110;
inline constexpr int RorgLabel = 1111; // to 1116: label and hint of the Rorg, Func and Type rows
inline constexpr int VariableGroup = 1117;
inline constexpr int CaseLabel = 1118; // to 1125: label and hint of the Case, Variable, Position and Bit Start rows
inline constexpr int NoSpaceForEep = 1126;
inline constexpr int VariableAlreadyInserted = 1127;
inline constexpr int IncompleteProfile = 1128;
inline constexpr int IncompleteVariable = 1129;
inline constexpr int PlaceSharesBits = 1486; // %1 the other variable
inline constexpr int PlaceSamePlace = 1487;  // %1 the other variable
inline constexpr int PositionNotWholeNumber = 1488;
inline constexpr int NextFreePositionHint = 1489;

// EnOcean access window.
inline constexpr int AccessCaption = 1200;
inline constexpr int AccessDesc = 1201;
inline constexpr int AccessOk = 1202;
inline constexpr int AccessCancel = 1203;
inline constexpr int AccessOkHint = 1204;
inline constexpr int AccessCancelHint = 1205;
inline constexpr int DevicesList = 1206;
inline constexpr int AddDeviceHint = 1207;
inline constexpr int RemoveDeviceHint = 1208;
inline constexpr int ModifyDeviceHint = 1209;
inline constexpr int AddVariableHint = 1210;
inline constexpr int RemoveVariableHint = 1211;
inline constexpr int ModifyVariableHint = 1212;
inline constexpr int GridEep = 1213; // to 1221, one per row of the property grid
inline constexpr int GridPosition = 1220;
inline constexpr int GridBitStart = 1221;
inline constexpr int RemoveDeviceQuestion = 1222;
inline constexpr int RemoveEepAndVariablesQuestion = 1223;
inline constexpr int RemoveEepQuestion = 1224;
inline constexpr int RemoveVariableQuestion = 1225;
inline constexpr int DropEepVariablesQuestion = 1226;
inline constexpr int SelectDevice = 1231;
inline constexpr int NetworkSaveFailed = 1240; // %1 the file, %2 the reason
inline constexpr int NetworkReadInPart = 1241; // %1 what was read, %2 the kept copy
inline constexpr int NetworkSetAside = 1471;   // %1 what was set aside, %2 the kept copy
inline constexpr int LeaveAccessUnsaved = 1290;

// Variable map window, its CSV and its PDF.
inline constexpr int MapWarningCount = 1496; // %1 the warnings
inline constexpr int MapWarningDetails =
    1497;                             // %1 same place, %2 shared bits, %3 repeated IDs, %4 left out, %5 below 0
inline constexpr int MapTitle = 1300; // the access window's button and the map window's caption
inline constexpr int MapExportCsv = 1301;
inline constexpr int MapExportPdf = 1302;
inline constexpr int MapClose = 1303;
inline constexpr int MapNoWarnings = 1304;
inline constexpr int MapReading = 1305;     // how a Position is read
inline constexpr int MapWriteFailed = 1306; // %1 the file, %2 the reason
inline constexpr int MapConfiguration = 1307;
inline constexpr int MapDate = 1308;
inline constexpr int MapModbus = 1309; // %1 address, %2 port
inline constexpr int MapWarnSamePlace = 1310;
inline constexpr int MapWarnOverlap = 1311;
inline constexpr int MapWarnLeftOut = 1312;
inline constexpr int MapWarnNegative = 1313;
inline constexpr int MapWarnSameId = 1314;
inline constexpr int MapGapProfile = 1315;
inline constexpr int MapGapCase = 1316;
inline constexpr int MapGapField = 1317;
inline constexpr int MapZeroWidth = 1318;
inline constexpr int MapLayout = 1319;
inline constexpr int MapFirstColumn = 1320; // to 1344, one title per MapColumn
inline constexpr int MapWarnings = 1345;
inline constexpr int MapPage = 1346;    // %1 page, %2 pages
inline constexpr int MapWritten = 1520; // %1 the exported file

// Learn devices and Monitor windows.
inline constexpr int LearnDevices = 1350; // the access window's button and the window's caption
inline constexpr int RadioMonitor = 1351;
inline constexpr int RadioPort = 1352;
inline constexpr int RadioStart = 1353;
inline constexpr int RadioStop = 1354;
inline constexpr int RadioStick = 1355;          // %1 the stick's version
inline constexpr int LearnedManufacturer = 1521; // %1 the teach-in's manufacturer ID, "0x00B"
inline constexpr int RadioThreshold = 1356;
inline constexpr int RadioAdd = 1357;
inline constexpr int RadioClose = 1358;
inline constexpr int ColumnId = 1359; // then RORG, profile, dBm, count, time, state, data
inline constexpr int ColumnRorg = 1360;
inline constexpr int ColumnProfile = 1361;
inline constexpr int ColumnDbm = 1362;
inline constexpr int ColumnCount = 1363;
inline constexpr int ColumnTime = 1364;
inline constexpr int ColumnState = 1365;
inline constexpr int ColumnData = 1366;
inline constexpr int ChooseProfile = 1367;
inline constexpr int StateConfigured = 1368;
inline constexpr int RadioListening = 1369;      // %1 the port
inline constexpr int PortOpenFailed = 1370;      // %1 the port, %2 the reason
inline constexpr int PortFailed = 1371;          // %1 the port, %2 the reason
inline constexpr int BytesDropped = 1372;        // %1 bytes
inline constexpr int DevicesAdded = 1373;        // %1 count
inline constexpr int NotAddedAgain = 1374;       // %1 IDs
inline constexpr int AddedWithoutProfile = 1375; // %1 IDs
inline constexpr int NoProfileLearned = 1376;    // %1 IDs
inline constexpr int SecureTeachIn = 1377;       // %1 IDs
inline constexpr int RadioPause = 1378;
inline constexpr int RadioClear = 1379;
inline constexpr int SaveCapture = 1380;
inline constexpr int CaptureSaveFailed = 1381; // %1 the file, %2 the reason
inline constexpr int CaptureSaved = 1382;      // %1 the file
inline constexpr int RadioStopped = 1383;
inline constexpr int ChoosePort = 1384;
inline constexpr int NoMessagesForType = 1385; // %1 the profile
inline constexpr int MessagesUnderType = 1386; // %1 the profile, %2 the one that carries the messages
inline constexpr int UseType = 1387;           // %1 the profile
inline constexpr int TakeCarryingTypeQuestion = 1388;
inline constexpr int AddedWithoutMessages = 1389;  // %1 IDs
inline constexpr int SecureLastVerified = 1390;    // %1 ID, %2 time, %3 rolling code, %4 failures
inline constexpr int SecureNothingVerified = 1391; // %1 ID, %2 failures, %3 the last one
inline constexpr int LearnedSecurity = 1392;       // %1 the settings, %2 the key
inline constexpr int SecureTeachInState = 1393;    // %1 what the teach-in came to
inline constexpr int TakeLearnedSecurityQuestion = 1394;
inline constexpr int AddedWithLearnedSecurity = 1395; // %1 IDs
inline constexpr int PresharedKey = 1396;
inline constexpr int ShowKeys = 1397;

// Error boxes of the windows' own file writes.
inline constexpr int SettingsWriteFailed = 1400; // %1 the settings file, %2 the reason
inline constexpr int FileWriteFailed = 1401;     // %1 the file, %2 the reason

// Device lists: import and export of CSV (columns, outcomes, reasons) and their buttons.
inline constexpr int ImportFirstColumn = 1530; // to 1537, one title per ExtraColumn
inline constexpr int ImportLine = 1538;        // %1 the line, %2 its outcome
inline constexpr int ImportNewDevice = 1539;   // %1 what the row holds
inline constexpr int ImportNewProfile = 1540;  // %1 what the row holds
inline constexpr int ImportNewVariable = 1541; // %1 what the row holds
inline constexpr int ImportIdentical = 1542;   // %1 what the row holds
inline constexpr int ImportConflict = 1543;    // %1 the reason
inline constexpr int ImportRefused = 1544;     // %1 the reason
inline constexpr int ImportUnreadable = 1545;
inline constexpr int ImportNoId = 1546;
inline constexpr int ImportIdNot32 = 1547;        // %1 the ID as written; also for 0 and 0xFFFFFFFF
inline constexpr int ExportWithKeys = 1548;       // the check box beside the access window's Export devices
inline constexpr int ImportId48 = 1549;           // %1 the ID as written
inline constexpr int ImportBadProfile = 1550;     // %1 the text
inline constexpr int ImportUnknownProfile = 1551; // %1 the profile
inline constexpr int ImportUnknownCase = 1552;    // %1 the profile, %2 the case as written
inline constexpr int ImportUnknownField = 1553;   // %1 the profile, %2 the field as written
inline constexpr int ImportFieldInCases = 1554;   // %1 the field, %2 the profile, %3 the cases
inline constexpr int ImportCaseWithoutData = 1555;
inline constexpr int ImportFifthProfile = 1556; // %1 the ID
inline constexpr int ImportBadNumber = 1557;    // %1 the column, %2 the text
inline constexpr int ImportBadBitStart = 1558;  // %1 the Bit Start
inline constexpr int ImportBadSecurity = 1559;  // %1 the text
inline constexpr int ImportBadKey = 1560;
inline constexpr int ImportOtherSettings = 1561;     // %1 the ID, %2 the columns that differ
inline constexpr int ImportVariableElsewhere = 1562; // %1 the ID, %2 the variable that is there
inline constexpr int ImportColumnsIgnored = 1563;    // %1 the titles
inline constexpr int ImportNoIdColumn = 1564;
inline constexpr int ImportSummary = 1565; // the counts
inline constexpr int ExportKeysWarning = 1566;
inline constexpr int ImportLabelUnread = 1567; // %1 why
inline constexpr int ImportDevices = 1568;     // the access window's button
inline constexpr int ExportDevices = 1569;     // the access window's button
// Device labels: reading the text of a label's 2D code, and a picture of one.
inline constexpr int LabelEmpty = 1570;
inline constexpr int LabelMalformedField = 1571; // %1 the field's place in the code, from 1
inline constexpr int LabelRepeatedField = 1572;  // %1 the identifier
inline constexpr int LabelNoId = 1573;
inline constexpr int LabelBluetoothId = 1574; // %1 the 48-bit address
inline constexpr int LabelBadId = 1575;       // %1 the text after 30S
inline constexpr int LabelUnusableId = 1576;  // %1 the ID
inline constexpr int LabelBadKey = 1577;
inline constexpr int LabelPictureUnreadable = 1578; // %1 the picture's file
inline constexpr int LabelNoCode = 1579;            // %1 the picture's file
inline constexpr int LabelSeveralCodes = 1580;      // %1 the picture's file, %2 how many codes
inline constexpr int LabelOrderCode = 1581;
inline constexpr int LabelProductId = 1582;
inline constexpr int LabelRevision = 1583;
inline constexpr int LabelSerialNumber = 1584;
inline constexpr int LabelPicturesNotRead = 1585;
inline constexpr int LabelReadPicture = 1586;  // the device dialog's button for a label's picture
inline constexpr int LabelPictureTitle = 1587; // the file dialog's title and the name of its pictures
inline constexpr int LabelShown = 1588;        // %1 the label's other fields, under the ID box
inline constexpr int LabelTyped = 1589;        // under the ID box while it holds a label's whole code

} // namespace tessel::TextId
