// The Nth allocation of the calling thread fails: through the replaced allocation functions
// (support/replaced_new.inc), which stand on allocate(), and through the library's own malloc, calloc
// and realloc, reached by the link's wrapping of those names.
#include "faults/nth_allocation.h"

#include <cstdlib>
#include <new>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

thread_local bool armed = false;
thread_local std::size_t failAt = 0;
thread_local std::size_t count = 0;
thread_local bool hasFailed = false;
thread_local int notCounted = 0;

// Whether this allocation is the one to fail.
bool failsNow() {
    if (!armed || notCounted > 0) return false;
    if (++count != failAt) return false;
    hasFailed = true;
    return true;
}

void* allocate(std::size_t size) noexcept {
    if (failsNow()) return nullptr;
    return __real_malloc(size == 0 ? 1 : size);
}

}  // namespace

extern "C" {
void* __wrap_malloc(std::size_t size) {
    return failsNow() ? nullptr : __real_malloc(size);
}
void* __wrap_calloc(std::size_t items, std::size_t size) {
    return failsNow() ? nullptr : __real_calloc(items, size);
}
void* __wrap_realloc(void* block, std::size_t size) {
    return failsNow() ? nullptr : __real_realloc(block, size);
}
}

namespace zel::test {

FailNthAllocation::FailNthAllocation(std::size_t n) {
    failAt = n;
    count = 0;
    hasFailed = false;
    armed = true;
}

FailNthAllocation::~FailNthAllocation() {
    armed = false;
}

std::size_t FailNthAllocation::counted() const {
    return count;
}

bool FailNthAllocation::failed() const {
    return hasFailed;
}

NotCounted::NotCounted() {
    ++notCounted;
}

NotCounted::~NotCounted() {
    --notCounted;
}

}  // namespace zel::test

#include "support/replaced_new.inc"
