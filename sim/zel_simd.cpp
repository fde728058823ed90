// Serves a simulated fabric on one address for the demo and the benchmarks:
//   zel_simd ADDRESS [IN-BAND-SWITCHES] [--user NAME --password WORD] [--port-events SECONDS]
//            [--port-attributes PORTS] [--ns-devices COUNT[,COUNT...]] [--slow-key KEY MILLISECONDS]
//            [--flood RATE,SECONDS]
// It prints the address, the gateway's WWN and domain and those of the in-band switches, then "ready",
// and serves until its standard input closes (or it is killed), also while clients are connected. A
// line "pour zeros" or "pour starts" on its standard input pours that flow over every TCP and TLS link
// open then, until a line "stop". With
// --port-events every switch pushes a port state change to the sessions registered for it every
// SECONDS, going round its ports and taking each one offline and online again. Every switch answers
// the operational attributes of its 20 user ports, and the transceivers of those online, with values;
// --port-attributes sets how many ports do (0 to 256). With --ns-devices the switches' name
// servers hold that many devices, the first count for the gateway, the next for the first in-band switch
// and so on. With --slow-key every switch answers each request that holds KEY only after MILLISECONDS.
// With --flood the gateway, once a session has registered for port state changes, pushes RATE of them a
// second for SECONDS, each for another port, and then stops.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "sim/portobj.h"
#include "sim/sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPortStateChange = 13;
constexpr int kPorts = 20;  // the simulated switches' Oper.Switch.MaxPorts
constexpr double kLongestPeriod = 3600;
constexpr long kLongestDelayMs = 600000;

int usage() {
    std::fprintf(stderr,
                 "usage: zel_simd ADDRESS [IN-BAND-SWITCHES] [--user NAME --password WORD] "
                 "[--port-events SECONDS] [--port-attributes PORTS] [--ns-devices COUNT[,COUNT...]] "
                 "[--slow-key KEY MILLISECONDS] [--flood RATE,SECONDS]\n");
    return 2;
}

// The next port state change of a round through the ports: each port goes offline, then online.
class PortEvents {
  public:
    explicit PortEvents(Clock::duration period) : period_(period), due_(Clock::now() + period) {}

    // Milliseconds until the next event is due.
    int wait() const {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now()).count();
        return left < 0 ? 0 : static_cast<int>(left);
    }

    void pushIfDue(zel::sim::Fabric& fabric) {
        if (Clock::now() < due_) return;
        zel::sim::Event event;
        event.code = kPortStateChange;
        event.port = (step_ / 2) % kPorts;
        event.text = step_ % 2 == 0 ? "Offline" : "Online";
        for (int i = 0; i < fabric.size(); ++i) fabric.at(i).push(event);
        ++step_;
        due_ += period_;
    }

  private:
    Clock::duration period_;
    Clock::time_point due_;
    int step_ = 0;
};

constexpr long kMostFloodRate = 1000000;

// A flood of port state changes, every one different, at a steady rate from the first registration on.
class Flood {
  public:
    Flood(long rate, double seconds)
        : rate_(rate), total_(static_cast<long>(static_cast<double>(rate) * seconds)) {}

    // Milliseconds until the next push may be due; -1 once the flood is over.
    int wait() const { return sent_ < total_ ? 1 : -1; }

    void pushIfDue(zel::sim::Switch sw) {
        if (sent_ >= total_) return;
        if (!start_) {
            if (!registered(sw)) return;
            start_ = Clock::now();
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - *start_).count();
        const long due = std::min(total_, static_cast<long>(elapsed * static_cast<double>(rate_)));
        zel::sim::Event event;
        event.code = kPortStateChange;
        event.text = "Offline";
        for (; sent_ < due; ++sent_) {
            event.port = static_cast<int>(sent_);
            sw.push(event);
        }
    }

  private:
    static bool registered(const zel::sim::Switch& sw) {
        const std::string prefix = std::to_string(kPortStateChange) + "_";
        for (const std::string& tag : sw.registrations()) {
            if (tag.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }

    long rate_;
    long total_;
    long sent_ = 0;
    std::optional<Clock::time_point> start_;
};

constexpr long kMostDevices = 65536;  // one domain's port IDs

// Device `n` of a switch: its port ID counts up through the domain's areas.
zel::sim::NsDevice nsDevice(const zel::sim::Switch& sw, long n) {
    const auto area = static_cast<uint8_t>(n >> 8);
    const auto port = static_cast<uint8_t>(n);
    zel::sim::NsDevice device;
    device.portId = {sw.domain(), area, port};
    device.portWwn = {0x21, 0x00, 0x00, 0x24, 0xff, sw.domain(), area, port};
    device.nodeWwn = {0x20, 0x00, 0x00, 0x24, 0xff, sw.domain(), area, port};
    device.portNumber = std::to_string(area);
    device.symNodeName = "host-" + std::to_string(n);
    return device;
}

// Carries out one line of standard input; any other line is ignored.
void command(zel::sim::Fabric& fabric, const std::string& line) {
    if (line == "pour zeros") {
        fabric.pour(zel::sim::Flow::Zeros);
    } else if (line == "pour starts") {
        fabric.pour(zel::sim::Flow::MessageStarts);
    } else if (line == "stop") {
        fabric.stopPouring();
    }
}

// Reads what standard input has and carries out each whole line of it; whether the input has closed:
// its end is read, or it cannot be read at all.
bool readInput(zel::sim::Fabric& fabric, std::string& pending) {
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
    if (got > 0) pending.append(buffer, static_cast<size_t>(got));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        command(fabric, pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    if (pending.size() > sizeof buffer) pending.clear();  // longer than any command
    return false;
}

// Serves until standard input closes, pushing port events and the flood when they are due and carrying
// out the lines that come in.
void serve(zel::sim::Fabric& fabric, std::optional<PortEvents>& events, std::optional<Flood>& flood) {
    std::string pending;
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int timeout = events ? events->wait() : -1;
        if (flood && flood->wait() >= 0)
            timeout = timeout < 0 ? flood->wait() : std::min(timeout, flood->wait());
        int ready = ::poll(&input, 1, timeout);
        if (ready > 0 && readInput(fabric, pending)) return;
        if (ready < 0 && errno != EINTR) return;
        if (events) events->pushIfDue(fabric);
        if (flood) flood->pushIfDue(fabric.gateway());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string address = argv[1];
    int inband = 0;
    std::string user;
    std::string password;
    std::optional<PortEvents> events;
    std::optional<Flood> flood;
    int attributePorts = kPorts;
    std::vector<long> devices;
    std::string slowKey;
    long slowMs = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
            user = argv[++i];
        } else if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) {
            password = argv[++i];
        } else if (std::strcmp(argv[i], "--port-events") == 0 && i + 1 < argc) {
            char* end = nullptr;
            double seconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(seconds > 0 && seconds <= kLongestPeriod)) return usage();
            events.emplace(
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
        } else if (std::strcmp(argv[i], "--port-attributes") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long ports = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || ports < 0 || ports > zel::sim::kMostAttributePorts) return usage();
            attributePorts = static_cast<int>(ports);
        } else if (std::strcmp(argv[i], "--flood") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long rate = std::strtol(argv[++i], &end, 10);
            if (*end != ',' || rate < 1 || rate > kMostFloodRate) return usage();
            const double seconds = std::strtod(end + 1, &end);
            if (*end != '\0' || !(seconds > 0 && seconds <= kLongestPeriod)) return usage();
            flood.emplace(rate, seconds);
        } else if (std::strcmp(argv[i], "--ns-devices") == 0 && i + 1 < argc) {
            char* end = argv[++i];
            do {
                const char* start = end + (*end == ',' ? 1 : 0);
                const long count = std::strtol(start, &end, 10);
                if (end == start || count < 0 || count > kMostDevices) return usage();
                devices.push_back(count);
            } while (*end == ',');
            if (*end != '\0') return usage();
        } else if (std::strcmp(argv[i], "--slow-key") == 0 && i + 2 < argc) {
            slowKey = argv[++i];
            char* end = nullptr;
            slowMs = std::strtol(argv[++i], &end, 10);
            if (slowKey.empty() || *end != '\0' || slowMs <= 0 || slowMs > kLongestDelayMs) return usage();
        } else {
            char* end = nullptr;
            long count = std::strtol(argv[i], &end, 10);
            if (*end != '\0' || count < 0 || count > 200) return usage();
            inband = static_cast<int>(count);
        }
    }
    try {
        zel::sim::Fabric fabric(address, inband);
        fabric.setLogging(false);
        std::printf("address %s\n", address.c_str());
        for (int i = 0; i < fabric.size(); ++i) {
            zel::sim::Switch sw = fabric.at(i);
            if (!user.empty()) sw.addAccount(user, password);
            zel::sim::seedPortAttributes(sw, attributePorts);
            const long count = static_cast<size_t>(i) < devices.size() ? devices[static_cast<size_t>(i)] : 0;
            for (long n = 0; n < count; ++n) sw.addDevice(nsDevice(sw, n));
            if (!slowKey.empty()) {
                sw.fault(zel::sim::Match::sml(slowKey),
                         zel::sim::Fault::delayed(std::chrono::milliseconds(slowMs), -1));
            }
            std::printf("%s %s domain %u\n", i == 0 ? "gateway" : "inband",
                        zel::sim::wwnText(sw.wwn()).c_str(), sw.domain());
        }
        std::printf("ready\n");
        std::fflush(stdout);
        serve(fabric, events, flood);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zel_simd: %s\n", e.what());
        return 1;
    }
    return 0;
}
