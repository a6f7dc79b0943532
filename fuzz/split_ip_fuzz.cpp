#include "FuzzSupport.h"

#include "app/UComon.h"
#include "common/IntConv.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SplitIp split = Split_IP_Address(QString::fromUtf8(fuzz::bytes(data, size)));
    if (split.valid) {
        for (const QString& part : split.parts) {
            const int value = strToIntDef(part, 1000);
            fuzz::require(value >= 0 && value <= 255, "valid address with a byte out of range");
        }
    }
    return 0;
}
