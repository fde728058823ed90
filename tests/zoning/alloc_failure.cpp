// Allocations of this test program fail on demand from a size on; the replaced allocation functions
// (support/replaced_new.inc) stand on allocate().
#include "alloc_failure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t failFrom = 0;  // 0: nothing fails

void* allocate(std::size_t size) noexcept {
    if (failFrom != 0 && size >= failFrom) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace zel::test {

FailAllocations::FailAllocations(std::size_t from) : saved_(failFrom) {
    failFrom = from;
}

FailAllocations::~FailAllocations() {
    failFrom = saved_;
}

}  // namespace zel::test

#include "support/replaced_new.inc"
