#pragma once

// Language texts of the Learn devices and Monitor windows, a block of their own after the variable map.
namespace tessel::radiotext {
inline constexpr int Learn = 1350; // the access window's button and the window's caption
inline constexpr int Monitor = 1351;
inline constexpr int Port = 1352;
inline constexpr int Start = 1353;
inline constexpr int Stop = 1354;
inline constexpr int Stick = 1355; // %1 the stick's version
inline constexpr int Threshold = 1356;
inline constexpr int Add = 1357;
inline constexpr int Close = 1358;
inline constexpr int ColumnId = 1359; // then RORG, profile, dBm, count, time, state, data
inline constexpr int ColumnRorg = 1360;
inline constexpr int ColumnProfile = 1361;
inline constexpr int ColumnDbm = 1362;
inline constexpr int ColumnCount = 1363;
inline constexpr int ColumnTime = 1364;
inline constexpr int ColumnState = 1365;
inline constexpr int ColumnData = 1366;
inline constexpr int Choose = 1367;
inline constexpr int Configured = 1368;
inline constexpr int Listening = 1369;      // %1 the port
inline constexpr int OpenFailed = 1370;     // %1 the port, %2 the reason
inline constexpr int PortFailed = 1371;     // %1 the port, %2 the reason
inline constexpr int Noise = 1372;          // %1 bytes
inline constexpr int Added = 1373;          // %1 count
inline constexpr int AlreadyPresent = 1374; // %1 IDs
inline constexpr int WithoutEntry = 1375;   // %1 IDs
inline constexpr int WithoutProfile = 1376; // %1 IDs
inline constexpr int Secure = 1377;         // %1 IDs
inline constexpr int Pause = 1378;
inline constexpr int Clear = 1379;
inline constexpr int Save = 1380;
inline constexpr int SaveFailed = 1381; // %1 the file, %2 the reason
inline constexpr int Saved = 1382;      // %1 the file
inline constexpr int Stopped = 1383;
inline constexpr int NoPort = 1384;
} // namespace tessel::radiotext
