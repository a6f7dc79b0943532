#include "FuzzSupport.h"

#include "lang/UVersion.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const int v = Conv_Version(text);
    fuzz::require(v >= -1 && v <= 9999, "version number out of its four digits");
    (void)isNewerVersion(text);
    return 0;
}
