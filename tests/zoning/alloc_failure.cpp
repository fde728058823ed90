// The replaceable allocation functions of this test program, all on malloc and free so that every form
// pairs with every other (and the sanitizers see one allocator), failing on demand.
#include "alloc_failure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t failFrom = 0;  // 0: nothing fails

void* allocate(std::size_t size) noexcept {
    if (failFrom != 0 && size >= failFrom) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    void* block = allocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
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

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
