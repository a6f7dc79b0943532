#pragma once

namespace tessel {

// The EnOcean equipment-profile catalog. Filled in with its reader and look-ups.
class TCatalog_EnOcean
{
};

} // namespace tessel
