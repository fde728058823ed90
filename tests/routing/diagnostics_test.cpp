// Fabric ping and trace route: the events that answer them, the registration they make and undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "client/zel_eventwait.h"
#include "support/fabric_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// kTargetText below is the same name as the ping command spells it, so the two must be changed
// together.
constexpr unsigned char kTarget[8] = {0x21, 0x00, 0x00, 0xc0, 0xdd, 0x12, 0x34, 0x56};
// Source and destination appear in the trace route command as 200100c0dd000001 and
// 200200c0dd000002, which the last test spells out.
constexpr unsigned char kSource[8] = {0x20, 0x01, 0x00, 0xc0, 0xdd, 0x00, 0x00, 0x01};
constexpr unsigned char kDest[8] = {0x20, 0x02, 0x00, 0xc0, 0xdd, 0x00, 0x00, 0x02};
constexpr const char* kTargetText = "210000c0dd123456";

// Each helper starts a request, copies the returned list into a member and frees it, so the tests
// can look at the result without owning library memory.
class Diagnostics : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        connect();
        // The registration texts contain the gateway's name, so the tests build their expected
        // commands from it.
        wwn = zel::sim::wwnText(fabric.gateway().wwn());
        // Drops the commands of connecting, so that the logs compared below hold the request
        // alone.
        fabric.clearLog();
    }

    // Pings and keeps the replies; checks that a failure hands out nothing.
    ZEL_RESULT_T ping(int requestCount, int timeout_s) {
        // The -1 here and the address 1 below are junk on purpose: after a failure the checks pass
        // only if the library itself wrote zero and null. The junk address is not dereferenced, as
        // a failure copies an empty range.
        int count = -1;
        ZEL_FCPING_RESPONSE_T* list = reinterpret_cast<ZEL_FCPING_RESPONSE_T*>(1);
        const ZEL_RESULT_T rc = zel_rtFabricPing(handle, kTarget, requestCount, timeout_s, &count, &list);
        // The copy must be made before the list is freed below. A failure leaves replies empty, so
        // nothing from an earlier ping remains.
        replies.assign(list, list + (rc == ZEL_SUCCESS ? count : 0));
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        } else {
            zel_libFreeMemory(list);
        }
        return rc;
    }

    // Scripts the event text the gateway will answer with, then asks for the route from kSource to
    // kDest with a limit of 9 hops.
    ZEL_RESULT_T traceRoute(const std::string& eventText) {
        fabric.gateway().setTraceRoute(eventText);
        int count = -1;
        ZEL_TRACEROUTE_ENTRY_T* list = reinterpret_cast<ZEL_TRACEROUTE_ENTRY_T*>(1);
        const ZEL_RESULT_T rc = zel_rtGetTraceRoute(handle, kSource, kDest, 9, &count, &list);
        // Goes by the list and not by the result, because a route that reached its hop limit is an
        // error code that can still come with hops.
        hops.assign(list, list + (list != nullptr ? count : 0));
        // A null list has to go with a count of zero, on success as well.
        if (list == nullptr) {
            EXPECT_EQ(count, 0);
        }
        // Also reached with a null list, when there are no hops.
        zel_libFreeMemory(list);
        // Success and the hop limit are the only results that may hand out a list.
        if (rc != ZEL_SUCCESS && rc != ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(list, nullptr);
        }
        return rc;
    }

    // The commands without the session's acknowledgements of the events, which repeat the text of the
    // registration and so can only come after the start command.
    std::vector<std::string> withoutAcknowledgements(const std::string& registration) {
        std::vector<std::string> sent = commands();
        // Starts at 1 because the first command is the registration itself. After an erase the
        // index stays, since the next command has moved into that place.
        for (std::size_t i = 1; i < sent.size();) {
            // With R for the registration text, R, start, R, R, undo becomes R, start, undo: each
            // R after the start is removed in turn, as its predecessor is then the start command.
            // A second R directly behind the first would be kept, so a doubled registration still
            // fails the test.
            if (sent[i] == registration && sent[i - 1] != registration && i > 1) {
                sent.erase(sent.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        return sent;
    }

    std::string wwn;
    // The replies of the latest ping; empty if it failed.
    std::vector<ZEL_FCPING_RESPONSE_T> replies;
    // The hops of the latest trace route; replaced by every call, so a test must look before
    // asking again.
    std::vector<ZEL_TRACEROUTE_ENTRY_T> hops;
};

TEST_F(Diagnostics, PingRegistersStartsCollectsAndUndoes) {
    // A reply text holds the outcome, the time in microseconds and a number that counts from one.
    fabric.gateway().setPingReplies(std::vector<std::string>{"Passed,120,1", "Passed,95,2", "Failed,0,3"});
    ASSERT_EQ(ping(3, 2), ZEL_SUCCESS);
    ASSERT_EQ(replies.size(), 3U);
    // The members are success, counter and time. The counter starts at zero, so "Passed,95,2"
    // becomes {ZEL_TRUE, 1, 95}.
    const ZEL_FCPING_RESPONSE_T expected[3] = {{ZEL_TRUE, 0, 120}, {ZEL_TRUE, 1, 95}, {ZEL_FALSE, 2, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(replies[i].success, expected[i].success) << i;
        EXPECT_EQ(replies[i].counter, expected[i].counter) << i;
        EXPECT_EQ(replies[i].time_us, expected[i].time_us) << i;
    }
    const std::string registration = "Notify.Switch.FCPing.58_" + wwn + ".Ack.True.Reg.True";
    // The order matters: registering comes before the start, so that no reply can arrive
    // unannounced, and undoing comes last. The start command ends in the request count and the
    // time-out, ".3.2".
    EXPECT_THAT(withoutAcknowledgements(registration),
                ElementsAre(registration, std::string("Cmd.Switch.FCPing.") + kTargetText + ".3.2",
                            "Notify.Switch.FCPing.58_" + wwn + ".Ack.False.Reg.False"));
    // Checks the gateway's own state as well as the log: the withdrawal took effect.
    EXPECT_THAT(fabric.gateway().registrations(), Not(Contains("58_" + wwn)));
}

TEST_F(Diagnostics, PingWithMissingOrUnreadableReplies) {
    struct Case {
        std::vector<std::string> texts;
        int requestCount;
        ZEL_RESULT_T expected;
    };
    // In each case the final slot is not filled by a readable reply, so the ping runs into its
    // time-out and hands out nothing. The first case simply has two replies for three requests.
    for (const Case& c : {
             Case{{"Passed,10,1", "Passed,11,2"}, 3, ZEL_ERR_NO_DATA},
             // The last slot taken by an unreadable reply completes nothing; the reply after it has no slot.
             Case{{"Passed,10,1", "Passed"}, 2, ZEL_ERR_NO_DATA},
             Case{{"Passed,10,1", "Passed,11", "Passed,12,3"}, 2, ZEL_ERR_NO_DATA},
         }) {
        SCOPED_TRACE(c.texts.size());
        fabric.gateway().setPingReplies(c.texts);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ping(c.requestCount, 0), c.expected);
        // A time-out of 0 waits the 100 ms grace in total.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    }
    // An unreadable reply before the last one is counted, and its slot is all zero.
    fabric.gateway().setPingReplies(std::vector<std::string>{"Passed", "Passed,11,2"});
    // The unreadable text takes slot 0 and the readable one takes slot 1, the last of two, which
    // completes the ping. The opposite order is the second case above, which ends without data.
    ASSERT_EQ(ping(2, 1), ZEL_SUCCESS);
    ASSERT_EQ(replies.size(), 2U);
    EXPECT_EQ(replies[0].success, ZEL_FALSE);
    // This zero comes from the cleared slot and not from a reply, so it is success that tells
    // whether the entry means anything.
    EXPECT_EQ(replies[0].counter, 0U);
    EXPECT_EQ(replies[0].time_us, 0U);
    EXPECT_EQ(replies[1].counter, 1U);
    // Checked after pings that timed out as well as one that completed, so the registration is
    // undone in both outcomes.
    EXPECT_THAT(fabric.gateway().registrations(), Not(Contains("58_" + wwn)));
}

TEST_F(Diagnostics, APingRefusedOnTheWayUndoesWhatItSetUp) {
    constexpr uint32_t kPlainError = 7;  // one the library passes on as ZEL_SMLERR_START + 7
    // The expected result is worked out the way the library maps a switch error: its number is
    // added to ZEL_SMLERR_START.
    const auto refused = static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + kPlainError);
    const std::string registration = "Notify.Switch.FCPing.58_" + wwn + ".Ack.True.Reg.True";
    const std::string withdrawal = "Notify.Switch.FCPing.58_" + wwn + ".Ack.False.Reg.False";
    const std::string start = std::string("Cmd.Switch.FCPing.") + kTargetText + ".1.1";
    // A refused start is the switch's own answer, and the registration is withdrawn.
    fabric.gateway().fail("Cmd.Switch.FCPing", kPlainError);
    EXPECT_EQ(ping(1, 1), refused);
    // The plain command log will do here: the ping did not start, so there are no events to
    // acknowledge.
    EXPECT_THAT(commands(), ElementsAre(registration, start, withdrawal));
    // The scripted failure is lifted so that the next refusal can only come from the registration.
    fabric.gateway().unscript("Cmd.Switch.FCPing");
    // A refused registration starts nothing and has nothing to withdraw.
    fabric.gateway().fail(registration, kPlainError);
    // Removes the first ping's commands, which include the same registration text.
    fabric.clearLog();
    EXPECT_EQ(ping(1, 1), refused);
    EXPECT_THAT(commands(), ElementsAre(registration));
    fabric.gateway().unscript(registration);
    // Neither left the connection's listener taken.
    EXPECT_EQ(ping(1, 1), ZEL_SUCCESS);
}

TEST_F(Diagnostics, ALongPingTimeOutStillWaits) {
    // Seconds whose milliseconds do not fit an int.
    const int timeout_s = 2147484;
    // 2147484 s are 2147484000 ms, more than the 2147483647 an int holds. If the product wrapped
    // to a negative time, the wait could end before the replies came in.
    ASSERT_EQ(ping(2, timeout_s), ZEL_SUCCESS);
    EXPECT_EQ(replies.size(), 2U);
    // The switch gets the seconds as the caller gave them.
    EXPECT_THAT(commands(), Contains(std::string("Cmd.Switch.FCPing.") + kTargetText + ".2." +
                                     std::to_string(timeout_s)));
}

TEST_F(Diagnostics, AClientsOwnRegistrationIsLeftAlone) {
    // The second member holds the outcome for the event and is preset to a failure.
    ZEL_EVENT_REGBLOCK_T block[] = {{ZEL_EVENT_FCPING_RESPONSE, ZEL_ERR_FAILED}};
    ASSERT_EQ(zel_enRegisterForEventList(
                  handle, [](ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}, nullptr, block, 1),
              ZEL_SUCCESS);
    // The client's own registration must leave the log, or it would be the first command found
    // below.
    fabric.clearLog();
    ASSERT_EQ(ping(1, 1), ZEL_SUCCESS);
    // Only the session's acknowledgements follow the start command.
    ASSERT_THAT(commands(), Not(IsEmpty()));
    EXPECT_EQ(commands().front(), std::string("Cmd.Switch.FCPing.") + kTargetText + ".1.1");
    // Withdrawing would take the event away from the client that asked for it.
    EXPECT_THAT(commands(), Not(Contains(HasSubstr("Reg.False"))));
    EXPECT_THAT(fabric.gateway().registrations(), Contains("58_" + wwn));
}

TEST_F(Diagnostics, ABusyListenerSendsNothing) {
    constexpr zel::EventWaitRow kOther{.notification = "Notify.Switch.SupportComplete",
                                       .code = ZEL_EVENT_CREATE_SUPPORT_DONE};
    // The inner function runs while this wait holds the connection's one listener, so both
    // requests below find it taken.
    const ZEL_RESULT_T rc = zel::waitForEvent(handle, kOther, "other", [&](zel::EventWait&) {
        // Drops the registration the outer wait has just sent, so that the log can be compared
        // with nothing.
        fabric.clearLog();
        // The same cause has two results: the ping reports the synchronisation failure, while the
        // trace route reports a plain failure.
        EXPECT_EQ(ping(1, 1), ZEL_ERR_SYNCH_FAILURE);
        EXPECT_EQ(traceRoute("0"), ZEL_ERR_FAILED);
        EXPECT_THAT(commands(), IsEmpty());
        // The outer wait's registration survives both attempts.
        EXPECT_THAT(fabric.gateway().registrations(), Contains("54_" + wwn));
        return ZEL_SUCCESS;
    });
    EXPECT_EQ(rc, ZEL_SUCCESS);
}

TEST_F(Diagnostics, EntryChecksInTheirOrder) {
    int count = 0;
    ZEL_FCPING_RESPONSE_T* list = nullptr;
    ZEL_TRACEROUTE_ENTRY_T* route = nullptr;
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        // The calls in this block have one bad argument each, so that each trace text can be tied
        // to its check.
        EXPECT_EQ(zel_rtFabricPing(handle, nullptr, 1, 1, &count, &list), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(zel_rtFabricPing(handle, kTarget, 1, 1, nullptr, &list), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(zel_rtFabricPing(handle, kTarget, 1, 1, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(zel_rtFabricPing(handle, kTarget, 1, -1, &count, &list), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_rtFabricPing(handle, kTarget, 0, 1, &count, &list), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_rtGetTraceRoute(handle, kSource, nullptr, 1, &count, &route),
                  ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(zel_rtGetTraceRoute(handle, kSource, kDest, -1, &count, &route), ZEL_ERR_INVALID_VALUE);
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: targetWwn was NULL"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: timeout_s < 0"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: requestCount < 1"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: destPortName was NULL"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: maxHops < 0"));
    }
    EXPECT_THAT(commands(), IsEmpty());
    // Feature and mode are changed between two connections, so that the new one starts with both.
    disconnect();
    // The feature comes before the mode, and both before the arguments.
    fabric.gateway().set("Oper.Switch.FCPingFeature", "False");
    fabric.gateway().set("Config.Switch.TransparentMode", "True");
    connect();
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        // Three reasons to refuse meet here: feature off, transparent mode and a null target. The
        // result names the feature, so that is checked first.
        EXPECT_EQ(zel_rtFabricPing(handle, nullptr, 1, 1, &count, &list), ZEL_ERR_COMMAND_NOT_SUPPORTED);
        // The ping feature does not concern the trace route, so the mode is its first obstacle,
        // ahead of the null source.
        EXPECT_EQ(zel_rtGetTraceRoute(handle, nullptr, kDest, 1, &count, &route),
                  ZEL_ERR_NOT_SUPPORTED_BY_MODE);
        EXPECT_TRUE(trace.has("ERROR: ZEL_SF_FC_PING not supported"));
        EXPECT_TRUE(trace.has("ZEL_ERR_NOT_SUPPORTED_BY_MODE: in ZEL_OM_TRANSPARENT"));
    }
}

TEST_F(Diagnostics, TraceRouteStatusAndHops) {
    // A hop has six fields: switch name, domain, then name and number of the ingress port and of
    // the egress port. The last name is written with colons to show that both spellings are read.
    const std::string hop1 = "100000c0dd00aa01,2,200000c0dd00bb01,5,20:00:00:c0:dd:00:bb:02,6";
    const std::string hop2 = "100000c0dd00aa02,3,200000c0dd00cc01,0,200000c0dd00cc02,4294";
    const std::string bothHops = "0;" + hop1 + ";" + hop2;
    struct Case {
        std::string text;
        ZEL_RESULT_T expected;
        // How many hops are to be handed out; one unreadable hop costs the whole list, including
        // the readable ones before it.
        std::size_t hops;
    };
    for (const Case& c : {
             // The status before the first ";" is hexadecimal: "1f" is 31, and 4096 + 31 gives
             // 4127. For "fffff000" the same sum is 2 to the power of 32, which is 0 in 32 bits,
             // yet a failure is expected. A domain of 256 does not fit a byte, and a port of
             // 2147483648 is one more than an int holds. An empty piece after a final ";" is not a
             // hop, but a final "," spoils its hop.
             Case{"0", ZEL_SUCCESS, 0},
             Case{"0;", ZEL_SUCCESS, 0},
             Case{bothHops, ZEL_SUCCESS, 2},
             Case{"0;" + hop1 + ";", ZEL_SUCCESS, 1},
             Case{"131;" + hop1, ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED, 1},
             // The hop limit is the route's result even when its hops cannot be read; they are left out.
             Case{"131;" + hop1 + ";100000c0dd00aa01,256,200000c0dd00bb01,5,200000c0dd00bb02,6",
                  ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED, 0},
             Case{"131;100000c0dd00aa01,2", ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED, 0},
             Case{"1f;" + hop1, static_cast<ZEL_RESULT_T>(4127), 0},
             Case{"fff", ZEL_ERR_FAILED, 0},
             Case{"fffff000", ZEL_ERR_FAILED, 0},
             // No number, or one beyond 32 bits, would otherwise pass for success.
             Case{"zz", ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"1000000000", ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"", ZEL_ERR_FAILED, 0},
             Case{"0;100000c0dd00aa01,256,200000c0dd00bb01,5,200000c0dd00bb02,6", ZEL_ERR_INVALID_RESPONSE,
                  0},
             Case{"0;100000c0dd00aa,2,200000c0dd00bb01,5,200000c0dd00bb02,6", ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"0;100000c0dd00aa01,2,200000c0dd00bb01,5,200000c0dd00bb02,2147483648",
                  ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"0;100000c0dd00aa01,2,200000c0dd00bb01,5,200000c0dd00bb02", ZEL_ERR_FAILED, 0},
             // The fields are read in order: an unreadable one before a missing "," is what fails.
             Case{"0;100000c0dd00aa01,256,200000c0dd00bb01", ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"0;zz,2", ZEL_ERR_INVALID_RESPONSE, 0},
             Case{"0;100000c0dd00aa01,2,200000c0dd00bb01", ZEL_ERR_FAILED, 0},
             Case{"0;" + hop1 + ";100000c0dd00aa01,2,200000c0dd00bb01,5,200000c0dd00bb02,", ZEL_ERR_FAILED,
                  0},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(traceRoute(c.text), c.expected);
        EXPECT_EQ(hops.size(), c.hops);
    }
    // Asked again because hops still holds the outcome of the last case in the table.
    ASSERT_EQ(traceRoute(bothHops), ZEL_SUCCESS);
    ASSERT_EQ(hops.size(), 2U);
    EXPECT_EQ(hops[0].SwitchWwn[7], 0x01);
    EXPECT_EQ(hops[0].DomainID, 2);
    EXPECT_EQ(hops[0].IngressPortWwn[6], 0xbb);
    EXPECT_EQ(hops[0].IngressPortNo, 5);
    // Read from the name written with colons.
    EXPECT_EQ(hops[0].EgressPortWwn[7], 0x02);
    EXPECT_EQ(hops[0].EgressPortNo, 6);
    // A port number is not limited to a byte as the domain is.
    EXPECT_EQ(hops[1].EgressPortNo, 4294);
}

TEST_F(Diagnostics, TraceRouteRegistersWithItsOwnCodeAndFailsWithoutAnAnswer) {
    ASSERT_EQ(traceRoute("0"), ZEL_SUCCESS);
    const std::string registration = "Notify.Switch.FCTrace.59_" + wwn + ".Ack.True.Reg.True";
    // The route has its own event code, 59 against 58 for the ping. The final 9 is the hop limit
    // passed by traceRoute().
    EXPECT_THAT(withoutAcknowledgements(registration),
                ElementsAre(registration, "Cmd.Switch.FCTraceRoute.200100c0dd000001.200200c0dd000002.9",
                            "Notify.Switch.FCTrace.59_" + wwn + ".Ack.False.Reg.False"));
    // A refused start is a route not known, and the registration is still undone.
    fabric.gateway().fail("Cmd.Switch.FCTraceRoute", 5);
    fabric.clearLog();
    // Unlike a refused ping, the switch's error number is not passed on.
    EXPECT_EQ(traceRoute("0"), ZEL_ERR_FAILED);
    EXPECT_THAT(commands(), Contains("Notify.Switch.FCTrace.59_" + wwn + ".Ack.False.Reg.False"));
    EXPECT_THAT(fabric.gateway().registrations(), Not(Contains("59_" + wwn)));
}

}  // namespace
