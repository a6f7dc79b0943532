#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tessel {

// The object at position in a list of owned objects, or nullptr when the position names none: a
// selector's index may be -1, and an edit may name a place that is gone.
template <typename T> T* itemAt(const std::vector<std::unique_ptr<T>>& list, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(position)].get();
}

} // namespace tessel
