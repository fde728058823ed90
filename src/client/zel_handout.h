// Handing a list to the client: built in a std::vector, copied once into storage of the C library's
// malloc when nothing can fail any more, freed by the client with zel_libFreeMemory().
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "zel/result.h"

namespace zel {

namespace detail {

template <typename T>
T* copyToMalloc(const std::vector<T>& items) {
    static_assert(std::is_trivially_copyable_v<T>, "a list the client frees holds plain records");
    auto* copy = static_cast<T*>(std::calloc(items.size(), sizeof(T)));
    if (copy != nullptr) std::memcpy(copy, items.data(), items.size() * sizeof(T));
    return copy;
}

}  // namespace detail

// Stores a cleared copy of `items` in *list and their number in *count. On failure *list is NULL and
// *count 0. An empty list is handed out as NULL. The count is an int, or the unsigned count of a list
// that has one.
template <typename T, typename Count = int>
ZEL_RESULT_T handOut(const std::vector<T>& items, T** list, Count* count) {
    static_assert(std::is_integral_v<Count>, "a count is a whole number");
    *list = nullptr;
    *count = 0;
    if (items.empty()) return ZEL_SUCCESS;
    T* copy = detail::copyToMalloc(items);
    if (copy == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    *list = copy;
    *count = static_cast<Count>(items.size());
    return ZEL_SUCCESS;
}

// The same copy for a list inside a record that is handed out whole (a VLAN's member ports), or for an
// output written only on success: NULL for an empty list; std::bad_alloc when memory runs out, which the
// entry of the public call turns into ZEL_ERR_MEMORY_ALLOC_ERROR after the builder freed what it holds.
template <typename T>
T* mallocCopy(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    T* copy = detail::copyToMalloc(items);
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
}

}  // namespace zel
