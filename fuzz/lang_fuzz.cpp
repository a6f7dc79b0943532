#include "FuzzSupport.h"

#include "lang/ULanguage.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LanguageTable table;
    table.applyLines(decodeLanguageFile(fuzz::bytes(data, size)));
    fuzz::require(table.texts().size() == LanguageTable::Size, "table size changed");
    return 0;
}
