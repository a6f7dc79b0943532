#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tessel {

class TCatalog_EnOcean;

// What identifies one case of a profile in a received telegram: width in bits, bit offset and
// the value itself. The image groups a profile's variables by it.
struct CaseIdent
{
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::uint32_t id = 0;

    friend bool operator==(const CaseIdent&, const CaseIdent&) = default;
};

// Finds the case of a profile (RORG, FUNC, TYPE numbers) at a case index; nullopt when the
// catalog has no such case.
using CaseLookup = std::function<std::optional<CaseIdent>(std::int32_t rorg, std::int32_t func, std::int32_t type,
                                                          std::int32_t caseIndex)>;

// The look-up over the loaded catalog; the catalog must outlive the returned function.
CaseLookup catalogCaseLookup(const TCatalog_EnOcean& catalog);

} // namespace tessel
