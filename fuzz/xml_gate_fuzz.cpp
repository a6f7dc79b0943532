#include "FuzzSupport.h"

#include "common/XmlGate.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The quick pass may leave any document to the conforming parser, but what it accepts on its
    // own must be well-formed by the conforming parser's rules too.
    if (xml::quickWellFormed(reinterpret_cast<const char*>(data), size))
        fuzz::require(xml::conformingCheck(fuzz::bytes(data, size)).ok(), "quick pass accepts what is not XML");
    return 0;
}
