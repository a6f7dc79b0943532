#include "FuzzSupport.h"

#include "enocean/EnOceanFile.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDeviceList devices;
    // Whatever the report says, the devices before a fault are kept and must round-trip.
    (void)readEnOceanDocument(fuzz::bytes(data, size), devices);
    // Whatever was read is written whole and reads back to the same document.
    const QByteArray written = enOceanDocument(devices);
    TDeviceList again;
    const EnOceanLoadReport report = readEnOceanDocument(written, again);
    fuzz::require(report.complete(), "a written EnOcean.xml does not read to its end");
    fuzz::require(enOceanDocument(again) == written, "EnOcean.xml round trip");
    return 0;
}
