#include "image/CaseLookup.h"

#include "catalog/UEnOcean_Catalog.h"

namespace tessel {

CaseLookup catalogCaseLookup(const TCatalog_EnOcean& catalog)
{
    return [&catalog](std::int32_t rorg, std::int32_t func, std::int32_t type,
                      std::int32_t caseIndex) -> std::optional<CaseIdent> {
        const TCase* found = catalog.Get_CaseObj(rorg, func, type, caseIndex);
        if (!found)
            return std::nullopt;
        return CaseIdent{static_cast<std::uint32_t>(found->CaseIdSize), static_cast<std::uint32_t>(found->CaseIdOffset),
                         static_cast<std::uint32_t>(found->CaseId)};
    };
}

} // namespace tessel
