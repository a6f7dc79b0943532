#pragma once

#include <QString>
#include <QUrl>

namespace tessel {

// The program's own version; the information window shows it and the version check compares
// the service's answer against it.
inline constexpr const char* ProgramVersion = "1.000";
// The software code that names this program to the user and to the maker's version service.
inline constexpr const char* SoftwareCode = "VUV4710";
// Document code of this program's manual, shown by the information window.
inline constexpr const char* DocumentCode = "ZUV4710";

// Where the maker's version service answers, relative to its base address.
inline constexpr const char* VersionServicePath = "/home/download/GetversionSW.asp";
inline constexpr const char* VersionServiceKey = "nomesw";

// The service's base address chosen at build time.
QUrl defaultVersionServiceUrl();

// The GET request for this program: the service path under base, with nomesw set to the
// software code. A path already in base is kept in front of the service path.
QUrl versionRequestUrl(const QUrl& base);

// Turns a version text such as "VER. 1.002" into a comparable number (1002): the part after the
// first blank, trimmed, read as one digit, a separator and three digits. Anything shorter, or
// anything but decimal digits in those four places, gives -1.
int Conv_Version(const QString& Ver_str);

// Whether the service's reply names a version newer than local. An empty reply (which is also
// what every failed request yields), the service's "VER. 0.000" in any letter case, and a
// version that cannot be read all mean no newer version.
bool isNewerVersion(const QString& reply, const QString& local = QString::fromLatin1(ProgramVersion));

} // namespace tessel
