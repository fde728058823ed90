// The fabric's engine: its switches, its links and logs under one mutex, and the one thread that polls
// every socket, frames what arrives, runs the timers and writes what is queued.
#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "sim/link.h"
#include "sim/listener.h"
#include "sim/state.h"

namespace zel::sim {

// A reply kept back by a fault, until its time or until a test lets it go.
struct HeldReply {
    int link = 0;
    int switchIndex = 0;
    uint64_t session = 0;
    Bytes reply;
    std::optional<Clock::time_point> due;  // none: until releaseHeld()
};

class Core {
  public:
    Core(const std::string& address, int inbandSwitches);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Everything below is guarded by `mutex`.
    mutable std::mutex mutex;
    std::condition_variable changed;
    uint64_t generation = 0;

    std::string address;
    in_addr ip{};
    std::vector<SwitchState> switches;
    int principal = 0;
    milliseconds pingPeriod{0};
    Listeners listeners;
    std::map<int, std::unique_ptr<Link>> links;
    std::map<std::string, int> udpPeers;  // peer address bytes -> link
    std::vector<HeldReply> held;
    int nextLink = 1;
    int accepted = 0;
    uint64_t nextSession = 1;

    bool logging = true;
    std::vector<Received> received;
    std::vector<Sent> sent;
    std::vector<Command> commands;
    std::vector<std::string> protocolErrors;

    // Adds an in-band switch; returns its index.
    int addSwitch(uint8_t domain);

    // Queues bytes on a link; send() also logs them as a message sent.
    void queue(Link& link, Bytes bytes, Clock::time_point notBefore = {});
    void send(Link& link, int switchIndex, Bytes message);
    void logSent(const Link& link, int switchIndex, const Bytes& message);
    void logReceived(Received entry, const std::vector<std::string>& smlCommands, bool set);
    void protocolError(const Link& link, const std::string& problem);
    void wake();
    // Tells waiting tests that something changed.
    void touch();

    void closeLink(Link& link);
    Link* find(int id);

    // Runs `task` on the fabric's thread between two polls and waits for it; `lock` holds `mutex`.
    // A socket that the thread polls is closed this way, since a close while the poll runs leaves the
    // socket open until the poll returns.
    void onThread(std::unique_lock<std::mutex>& lock, const std::function<void()>& task);

  private:
    void run();
    void serve(const std::vector<pollfd>& fds, const std::vector<int>& entries, int ready,
               Clock::time_point now);
    void accept(Transport transport, Clock::time_point now);
    void receiveDatagrams(Clock::time_point now);
    void onReadable(Link& link, Clock::time_point now);
    void frame(Link& link, Clock::time_point now);
    void releaseDue(Clock::time_point now);
    int timeout(Clock::time_point now) const;
    void reap();

    void runTasks();

    std::vector<const std::function<void()>*> tasks_;
    uint64_t tasksQueued_ = 0;
    uint64_t tasksDone_ = 0;
    Fd wakeRead_;
    Fd wakeWrite_;
    bool stopping_ = false;
    std::thread thread_;
};

// Handles one framed message from a link (dispatch.cpp).
void dispatch(Core& core, Link& link, std::span<const uint8_t> message, Clock::time_point now);

}  // namespace zel::sim
