// A keyed hash for tables whose keys come from the switch: without the process's secret key a peer cannot
// choose contents that collide, so a table lookup stays constant however the contents are chosen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zel::hash {

// SipHash-1-3 of `size` bytes under a key drawn once per process.
std::uint64_t keyed(const void* data, std::size_t size);

}  // namespace zel::hash
