// Ping supervision and the recovery from a routing error, as the switch's pings and answers drive them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "sml/zel_smlmsg.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using namespace std::chrono_literals;
using zel::sim::Fault;
using zel::sim::Match;

// The library runs `kFaster` times as fast once connected; the switch's pings keep their five library
// seconds.
template <unsigned kFaster>
class Supervised : public zel::test::FabricTest {
  protected:
    Supervised() { fabric.setPingPeriod(std::chrono::milliseconds(5000 / kFaster)); }

    // Connected at the real pace: an emulated build may answer a handshake slower than time-outs run
    // at the fast clock allow. The agent may still sleep toward a deadline it reckoned at the real
    // pace: the next ping wakes it, and it reckons every later sleep at the fast clock.
    void connect() {
        FabricTest::connect();
        fast.emplace(kFaster);
        const int before = pings("None");
        EXPECT_TRUE(fabric.waitFor([&] { return pings("None") > before; }));
    }

    // Ping notifications the gateway sent carrying `text`.
    int pings(const std::string& text) const {
        int count = 0;
        for (const zel::sim::Sent& sent : fabric.sent()) {
            if (sent.text.rfind("PING_", 0) == 0 && sent.text.ends_with(";" + text)) ++count;
        }
        return count;
    }

    // Requests the gateway received that carry `key`.
    std::vector<zel::sim::Received> requests(const std::string& key) const {
        std::vector<zel::sim::Received> out;
        for (const zel::sim::Received& received : fabric.received()) {
            if (received.text.find(key) != std::string::npos) out.push_back(received);
        }
        return out;
    }

    std::optional<zel::test::FastClock> fast;
};

using Pings = Supervised<20>;

// Every thread of the process on the processor that the constructing thread runs on, for the life of the
// object.
class OneProcessor {
  public:
    OneProcessor() {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            const pid_t thread = std::stoi(task.path().filename().string());
            cpu_set_t earlier;
            if (sched_getaffinity(thread, sizeof earlier, &earlier) == 0 &&
                sched_setaffinity(thread, sizeof one, &one) == 0)
                earlier_.emplace_back(thread, earlier);
        }
    }
    ~OneProcessor() {
        for (const auto& [thread, earlier] : earlier_) sched_setaffinity(thread, sizeof earlier, &earlier);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    std::vector<std::pair<pid_t, cpu_set_t>> earlier_;
};

TEST_F(Pings, SecondNoneResendsALostRequest) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Colour", "Rust");
    sw.fault(Match::sml("Oper.Switch.Colour"), Fault::drop());
    // Asked just after a ping, so that every later ping reports on the request.
    const int before = pings("None");
    ASSERT_TRUE(fabric.waitFor([&] { return pings("None") > before; }));
    std::atomic<ZEL_RESULT_T> result{ZEL_ERR_FAILED};
    std::thread asker([&] {
        char* value = nullptr;
        result = zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr);
        zel_libFreeMemory(value);
    });
    int atFirst = -1;
    int atSecond = -1;
    ASSERT_TRUE(fabric.waitFor(
        [&] {
            const std::size_t sent = requests("Oper.Switch.Colour").size();
            if (sent >= 1 && atFirst < 0) atFirst = pings("None");
            if (sent >= 2 && atSecond < 0) atSecond = pings("None");
            return sent >= 2;
        },
        3000ms));
    asker.join();
    EXPECT_EQ(result.load(), ZEL_SUCCESS);
    // One "None" may predate the request's arrival; the second tells that it was lost.
    EXPECT_EQ(atSecond - atFirst, 2);
    const auto sent = requests("Oper.Switch.Colour");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].sequence, sent[1].sequence);  // a resend keeps its number
}

// The switch loses the request and its resend, and the pings say so: the caller ends unanswered at its
// deadline. Only an answer whose header refused the request counts as a refusal.
TEST_F(Pings, ALostRequestIsNotTakenForARefusedOne) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Colour", "Rust");
    ZEL_FCADDR_T address;
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    ZEL_SML_REQ_T* request = nullptr;
    int size = 0;
    ASSERT_EQ(zel_smlCreateMessage(&request, &size, "Oper.Switch.Colour", ZEL_MGT_SMLGET, address),
              ZEL_SUCCESS);
    unsigned char reply[1500];
    const auto ask = [&](unsigned int timeout, int retries) {
        return zel_connExchangeMsgs(handle, request, static_cast<unsigned int>(size), reply, sizeof reply,
                                    timeout, retries);
    };

    sw.fault(Match::sml("Oper.Switch.Colour"), Fault::drop(2));
    EXPECT_EQ(ask(60000, 1), ZEL_ERR_NO_RESPONSE);
    EXPECT_EQ(requests("Oper.Switch.Colour").size(), 2u);
    EXPECT_FALSE(zel::conn::lastAnswerRefused(handle));

    // Time and a resend enough for the refusal to arrive on an emulated processor, where a ping saying
    // "None" can pass the request on its way.
    sw.fault(Match::sml("Oper.Switch.Colour"), Fault::withStatus(zel::sim::status::kInvalidState));
    EXPECT_EQ(ask(60000, 1), ZEL_ERR_NO_RESPONSE);
    EXPECT_TRUE(zel::conn::lastAnswerRefused(handle));

    // The refusal may come before the caller waits for it: an idle-class caller on the one processor of
    // the process does not run between its send and its wait while the library and the switch have work.
    sw.fault(Match::sml("Oper.Switch.Colour"), Fault::withStatus(zel::sim::status::kInvalidState));
    {
        const OneProcessor pinned;
        ZEL_RESULT_T result = ZEL_ERR_FAILED;
        bool refused = false;
        std::thread idle([&] {
            const sched_param none{};
            ASSERT_EQ(sched_setscheduler(0, SCHED_IDLE, &none), 0);
            result = ask(5000, 0);
            refused = zel::conn::lastAnswerRefused(handle);
        });
        idle.join();
        EXPECT_EQ(result, ZEL_ERR_NO_RESPONSE);
        EXPECT_TRUE(refused);
    }
    std::free(request);
}

// An idle handle's agent thread sleeps until its next timer or the next message: over forty of the
// library's seconds it makes no more passes than the messages that crossed the link call for (the pass
// that receives or sends one, and the one its own wake-up ends), where a sleep capped at a second would
// add forty.
TEST_F(Pings, AnIdleAgentWakesOnlyForItsTimersAndTheLink) {
    connect();
    ZEL_COMAGENT_T* agent = handle->session->agent;
    std::this_thread::sleep_for(100ms);
    const auto messages = [&] { return fabric.received().size() + fabric.sent().size(); };
    const std::size_t messagesBefore = messages();
    const unsigned long passesBefore = agent->passes.load();
    std::this_thread::sleep_for(2s);
    const unsigned long passes = agent->passes.load() - passesBefore;
    const std::size_t crossed = messages() - messagesBefore;
    EXPECT_GE(crossed, 8u);  // the pings and the keep-alives go on meanwhile
    EXPECT_LE(passes, 2 * crossed + 2) << crossed << " messages";
}

using BusyPings = Supervised<100>;

TEST_F(BusyPings, TheHundredAndFirstGivesUpOnTheRequest) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Slow", "later");
    sw.set("Oper.Switch.Next", "next");
    sw.fault(Match::sml("Oper.Switch.Slow"), Fault::hold());
    sw.setBusyText("Busy");
    zel::test::TraceCapture trace(ZEL_TRACE_ERRS);
    char* value = nullptr;
    // The caller gives up at its deadline; the session keeps the request while the switch is busy.
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Slow", &value, nullptr), ZEL_ERR_NO_RESPONSE);
    int busyWhenDropped = -1;
    ASSERT_TRUE(fabric.waitFor(
        [&] {
            if (trace.has("busyCounter > 100, Timeout anyway")) busyWhenDropped = pings("Busy");
            return busyWhenDropped >= 0;
        },
        20000ms));
    EXPECT_EQ(busyWhenDropped, 101);
    sw.discardHeld();
    // The queue moves on behind the dropped request.
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Next", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "next");
    zel_libFreeMemory(value);
}

using SilentSwitch = Supervised<50>;

struct Lost {
    std::mutex lock;
    std::vector<int> codes;
    std::chrono::steady_clock::time_point firstLost{};

    static void callback(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T* event, void* aux) {
        auto* self = static_cast<Lost*>(aux);
        std::lock_guard guard(self->lock);
        if (event->Code == ZEL_EVENT_CONNECTION_LOST && self->codes.empty())
            self->firstLost = std::chrono::steady_clock::now();
        self->codes.push_back(event->Code);
    }

    std::vector<int> seen() {
        std::lock_guard guard(lock);
        return codes;
    }
};

TEST_F(SilentSwitch, FourExpiriesCloseTheSessionOnce) {
    connect();
    Lost lost;
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_CONNECTION_LOST, ZEL_ERR_FAILED},
                                     {ZEL_EVENT_CONNECTION_RESTORED, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(handle, Lost::callback, &lost, blocks, 2), ZEL_SUCCESS);
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // No further pings, and no login that could open the session again.
    fabric.gateway().refuseLogins(1000, zel::sim::status::kLoginRefused);
    fabric.setPingPeriod(1h);
    const auto silent = std::chrono::steady_clock::now();
    ASSERT_TRUE(zel::test::eventually([&] { return !lost.seen().empty(); }, 5000ms));
    // The last ping came at most one period before the silence: three expiries of 5.2 s after it would
    // have closed the session 15.6 library seconds after the silence began at the latest.
    const auto libraryMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(lost.firstLost - silent).count() * 50;
    EXPECT_GT(libraryMs, 15600);
    EXPECT_EQ(zel_connCheckStatus(handle), ZEL_ERR_CONNECTION_LOST);
    // Three more expiries raise nothing more.
    std::this_thread::sleep_for(3 * 5200ms / 50 + 100ms);
    EXPECT_THAT(lost.seen(), testing::ElementsAre(ZEL_EVENT_CONNECTION_LOST));
    int closings = 0;
    for (const std::string& line : trace.lines()) {
        if (line.find("Session closed due to PING timeout") != std::string::npos) ++closings;
    }
    EXPECT_EQ(closings, 1);
    disconnect();  // before `lost` goes: no later re-open may raise an event into it
    fabric.gateway().refuseLogins(0);
}

using Routing = Supervised<20>;

TEST_F(Routing, AnUnroutableAnswerIsSentOnceMoreThroughTheDefaultAddress) {
    connect();
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Switch.Colour", "Cobalt");
    sw.fault(Match::sml("Oper.Switch.Colour"), Fault::withStatus(zel::sim::status::kUnroutable));
    char* value = nullptr;
    ASSERT_EQ(zel_smlGet(handle, "Oper.Switch.Colour", &value, nullptr), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Cobalt");
    zel_libFreeMemory(value);
    auto sent = requests("Oper.Switch.Colour");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].dest, sw.address());
    EXPECT_GE(sent[0].sequence, 3u);
    EXPECT_EQ(sent[1].dest, (zel::sim::FcAddr{0xFF, 0xFF, 0xFD}));
    EXPECT_EQ(sent[1].sequence, 2u);

    // A routing error on the resend is an answer like any other: no third try, 37 at the deadline.
    sw.fault(Match::sml("Oper.Switch.Shade"), Fault::withStatus(zel::sim::status::kUnroutable, 2));
    EXPECT_EQ(zel_smlGet(handle, "Oper.Switch.Shade", &value, nullptr), ZEL_ERR_NO_RESPONSE);
    sent = requests("Oper.Switch.Shade");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].sequence, 2u);
    ZEL_FCADDR_T address;
    ASSERT_EQ(zel_connGetFCAddr(handle, &address), ZEL_SUCCESS);
    EXPECT_EQ(address[0], sw.domain());
}

}  // namespace
