// A keyed hash for tables whose keys come from the switch: without the process's secret key a peer cannot
// choose contents that collide, so a table lookup stays constant however the contents are chosen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel::hash {

// SipHash-1-3 of `size` bytes under a key drawn once per process.
std::uint64_t keyed(const void* data, std::size_t size);

// The hasher of an unordered table whose keys are texts or bytes from the switch; names are looked up
// as views, so a search never allocates.
struct Keyed {
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const noexcept {
        return static_cast<std::size_t>(keyed(bytes.data(), bytes.size()));
    }
};

}  // namespace zel::hash
