#include "FuzzSupport.h"

#include "comm/UParGen.h"
#include "common/Xml.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    // A document that does not load leaves doc empty, which reads as the defaults.
    (void)xml::loadBuffer(doc, fuzz::bytes(data, size));
    const ParGenValues values = Read_ParGen(doc);
    const auto failing = Controllo_Dati(values);
    fuzz::require(!failing || (*failing >= 512 && *failing <= 524), "validation text outside its block");
    // What was read is written and read back unchanged.
    pugi::xml_document again;
    fuzz::require(xml::loadBuffer(again, parGenDocument(values)).ok(), "written ParGen.xml does not parse");
    fuzz::require(Read_ParGen(again) == values, "ParGen.xml round trip");
    return 0;
}
