// Running out of memory at one chosen allocation: while a FailNthAllocation scope lives, the calling
// thread's allocations are counted (operator new in all its forms, malloc, calloc and realloc of the
// library) and the nth of them fails, once. Other threads allocate as usual.
#pragma once

#include <cstddef>

namespace zel::test {

class FailNthAllocation {
  public:
    explicit FailNthAllocation(std::size_t n);
    ~FailNthAllocation();
    FailNthAllocation(const FailNthAllocation&) = delete;
    FailNthAllocation& operator=(const FailNthAllocation&) = delete;

    // The allocations of the thread counted so far in this scope.
    std::size_t counted() const;
    bool failed() const;
};

// The test's own work inside a call under FailNthAllocation (building its inputs, reading what it was
// handed): while a NotCounted lives, the thread's allocations are neither counted nor failed.
class NotCounted {
  public:
    NotCounted();
    ~NotCounted();
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;
};

}  // namespace zel::test
