#include "FuzzSupport.h"

#include "catalog/UEnOcean_Catalog.h"

using namespace tessel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TCatalog_EnOcean catalog;
    catalog.Read_Cat_EnOcean_XML(fuzz::writeScratch(QStringLiteral("eep.xml"), data, size));
    fuzz::require(catalog.Rorg_SL.size() == qsizetype(catalog.List_Rorg.size()), "RORG display list out of step");
    // Every look-up runs over every number the reader kept, plus case positions just outside.
    for (const auto& rorg : catalog.List_Rorg) {
        fuzz::require(rorg->Func_SL.size() == qsizetype(rorg->List_Func.size()), "FUNC display list out of step");
        (void)catalog.Get_Rorg_Name_Str(rorg->Number);
        for (const auto& func : rorg->List_Func) {
            fuzz::require(func->Type_SL.size() == qsizetype(func->List_Type.size()), "TYPE display list out of step");
            for (const auto& type : func->List_Type) {
                fuzz::require(type->Case_SL.size() == qsizetype(type->List_Case.size()),
                              "case display list out of step");
                // Index look-ups follow the first parent with a number only, so a TYPE under a
                // second RORG or FUNC of the same number may rightly stay unfound.
                (void)catalog.Get_TypeNum_Index(rorg->Number, func->Number, type->Number);
                for (int c = -1; c <= int(type->List_Case.size()); ++c) {
                    const TCase* found = catalog.Get_CaseObj(rorg->Number, func->Number, type->Number, c);
                    (void)catalog.Get_Case_Name_Str(rorg->Number, func->Number, type->Number, c);
                    if (found) {
                        for (const auto& field : found->List_DataField)
                            (void)catalog.Get_DataField_Index(rorg->Number, func->Number, type->Number, c, field->Data);
                    }
                }
            }
        }
    }
    return 0;
}
