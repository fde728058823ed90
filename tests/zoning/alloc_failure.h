// Running out of memory on demand, for the paths that must survive it: while a FailAllocations scope
// lives, every allocation of the test's thread through operator new of at least `from` bytes fails.
// Other threads and everything after the scope allocate as usual.
#pragma once

#include <cstddef>

namespace zel::test {

class FailAllocations {
  public:
    explicit FailAllocations(std::size_t from);
    ~FailAllocations();
    FailAllocations(const FailAllocations&) = delete;
    FailAllocations& operator=(const FailAllocations&) = delete;

  private:
    std::size_t saved_;
};

}  // namespace zel::test
