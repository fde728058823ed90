// Handing a list to the client: built in a std::vector, copied once into storage of the C library's
// malloc when nothing can fail any more, freed by the client with zel_libFreeMemory().
#pragma once

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "zel/result.h"

namespace zel {

// Stores a cleared copy of `items` in *list and their number in *count. On failure *list is NULL and
// *count 0. An empty list is handed out as NULL. The count is an int, or the unsigned count of a list
// that has one.
template <typename T, typename Count = int>
ZEL_RESULT_T handOut(const std::vector<T>& items, T** list, Count* count) {
    static_assert(std::is_integral_v<Count>, "a count is a whole number");
    static_assert(std::is_trivially_copyable_v<T>, "a list the client frees holds plain records");
    *list = nullptr;
    *count = 0;
    if (items.empty()) return ZEL_SUCCESS;
    auto* copy = static_cast<T*>(std::calloc(items.size(), sizeof(T)));
    if (copy == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    std::memcpy(copy, items.data(), items.size() * sizeof(T));
    *list = copy;
    *count = static_cast<Count>(items.size());
    return ZEL_SUCCESS;
}

}  // namespace zel
