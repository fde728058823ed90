// The simulated switch the benchmarks measure against, run as a process of its own (zel_simd), so that
// its threads and memory stay out of what is measured here.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/sim.h"

namespace zel::bench {

// The account every simulated switch has.
using sim::kPassword;
using sim::kUser;

class Simulator {
  public:
    // Starts zel_simd on the first free address of 127.`octet`.0.x, with `options` after the address;
    // throws std::runtime_error when none serves.
    explicit Simulator(int octet, std::vector<std::string> options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& address() const { return address_; }
    // Hands the simulator one line of its standard input (see zel_simd.cpp); false when it is gone.
    bool tell(const std::string& line);

    // Closes its standard input and waits up to `grace` for it to end, then kills it. Whether it ended
    // by itself with status 0.
    bool stop(std::chrono::milliseconds grace);

  private:
    bool start(const std::string& address);

    std::vector<std::string> options_;
    std::string address_;
    pid_t pid_ = -1;
    int input_ = -1;  // the simulator's standard input: it serves until this closes
};

}  // namespace zel::bench
