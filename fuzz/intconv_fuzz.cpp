#include "FuzzSupport.h"

#include "common/IntConv.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const auto v32 = parseInt32(text);
    const auto v64 = parseInt64(text);
    // Whatever the 32-bit conversion accepts, the 64-bit one accepts too (hex patterns aside,
    // which differ in width), and a decimal value reads back from its own printing.
    if (v32) {
        fuzz::require(v64.has_value(), "64-bit rejects what 32-bit accepts");
        fuzz::require(parseInt32(QString::number(*v32)) == v32, "decimal round trip (32)");
    }
    if (v64)
        fuzz::require(parseInt64(QString::number(*v64)) == v64, "decimal round trip (64)");
    return 0;
}
