// What the benchmarks read about their own process from /proc: its threads, how often each was switched
// out (each sleep that ends is one), and its resident memory.
#pragma once

#include <string>
#include <vector>

namespace zel::bench {

std::vector<int> threadIds();

// Voluntary and involuntary context switches of one thread of this process; -1 once it is gone.
long contextSwitches(int tid);
std::string threadName(int tid);

long residentKiB();

// Lifts the soft limit on open descriptors to the hard one; returns the limit now in force.
long raiseDescriptorLimit();

}  // namespace zel::bench
