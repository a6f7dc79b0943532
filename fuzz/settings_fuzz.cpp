#include "FuzzSupport.h"

#include "app/AppValues.h"
#include "app/USettings.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppValues values;
    values.programFolder = fuzz::scratch().path();
    fuzz::writeScratch(QStringLiteral("Tessel.xml"), data, size);
    Read_Setting(values);
    // What was read is written and read back unchanged.
    const QByteArray written = settingsDocument(values);
    fuzz::writeScratch(QStringLiteral("Tessel.xml"), reinterpret_cast<const uint8_t*>(written.constData()),
                       static_cast<size_t>(written.size()));
    AppValues again;
    again.programFolder = values.programFolder;
    Read_Setting(again);
    fuzz::require(again.nameConf == values.nameConf && again.ipAddress == values.ipAddress &&
                      again.language == values.language && again.enableInternet == values.enableInternet &&
                      again.enableUpdate == values.enableUpdate &&
                      again.enableJumpFieldTables == values.enableJumpFieldTables &&
                      again.doubleClickAutoSize == values.doubleClickAutoSize && again.lastPort == values.lastPort,
                  "settings round trip");
    return 0;
}
