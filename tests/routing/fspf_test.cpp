// FSPF statistics and counter resets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The refusal of admin mode that the library reports as ZEL_ERR_ADMIN_RIGHTS_REQUIRED.
constexpr uint32_t kNotAdmin = 1;
constexpr uint32_t kPlainError = 7;  // one the library passes on as ZEL_SMLERR_START + 7

// Fields of eight hex digits, one blank apart.
std::string counters(std::initializer_list<const char*> fields) {
    // With the blanks, n fields take 9 * n - 1 characters: 80 for the nine of a port, 98 for the
    // eleven of the switch. Field k, counted from zero, starts at 9 * k.
    std::string text;
    for (const char* field : fields) text += (text.empty() ? "" : " ") + std::string(field);
    return text;
}

class Fspf : public zel::test::FabricTest {
  protected:
    // Returned by value, yet what is set through it is what the connected switch answers, so the
    // object refers to the gateway and is no separate copy of its state.
    zel::sim::Switch sw() { return fabric.gateway(); }

    // Gives a port every key its statistics are read from. The nine counters all differ, so a
    // mix-up of two fields would show.
    void portKeys(int port) {
        const std::string key = "Oper.Fspf.Port." + std::to_string(port) + ".";
        sw().set(key + "LinkCost", "250");
        sw().set(key + "State", "Full");
        sw().set(key + "NeighborState", "Full");
        sw().set(key + "NeighborDomain", "7");
        sw().set(key + "NeighborInterface", "12");
        sw().set(key + "Counters", counters({"0000000a", "00000002", "00000003", "00000004", "00000005",
                                             "00000006", "00000007", "ffffffff", "00000001"}));
    }
};

TEST_F(Fspf, PortStatisticsFromTheirKeysAndFixedFields) {
    portKeys(4);
    // Must come after portKeys(), which sets the same key to "Full".
    sw().set("Oper.Fspf.Port.4.State", std::string(300, 's'));
    connect();
    ZEL_FSPF_PORT_STATS_T stats;
    // A fill without zeros, so a terminator missing from a text would show.
    std::memset(&stats, 0x7f, sizeof stats);
    ASSERT_EQ(zel_rtFspfPortGetStats(handle, 4, &stats), ZEL_SUCCESS);
    EXPECT_EQ(stats.LinkCost, 250U);
    // Of 300 characters 255 are kept, which leaves room for the terminating zero.
    EXPECT_EQ(std::string(stats.State), std::string(255, 's'));
    EXPECT_STREQ(stats.NeighborState, "Full");
    EXPECT_EQ(stats.NeighborDomain, 7U);
    EXPECT_EQ(stats.NeighborPort, 12U);
    // Counters are hexadecimal, "0000000a" being 10, while keys such as LinkCost are decimal.
    EXPECT_EQ(stats.PortCounters.LsuSendCnt, 10U);
    EXPECT_EQ(stats.PortCounters.HelloRecvCnt, 7U);
    EXPECT_EQ(stats.PortCounters.BadPacketCnt, 4294967295U);  // the whole unsigned field
    EXPECT_EQ(stats.PortCounters.BadChecksumCnt, 1U);
}

TEST_F(Fspf, ARefusedKeyEndsTheReadWithEarlierFieldsWritten) {
    portKeys(4);
    sw().fail("Oper.Fspf.Port.4.NeighborDomain", 4);
    connect();
    ZEL_FSPF_PORT_STATS_T stats;
    std::memset(&stats, 0, sizeof stats);
    // Marks in two fields that are read after the refused one, to show that they are not touched.
    stats.NeighborPort = 99;
    stats.PortCounters.LsuSendCnt = 98;
    EXPECT_EQ(zel_rtFspfPortGetStats(handle, 4, &stats), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(stats.LinkCost, 250U);
    EXPECT_STREQ(stats.State, "Full");
    EXPECT_STREQ(stats.NeighborState, "Full");
    // Still the zero from the fill: the refused field itself is not written either.
    EXPECT_EQ(stats.NeighborDomain, 0U);
    EXPECT_EQ(stats.NeighborPort, 99U);
    EXPECT_EQ(stats.PortCounters.LsuSendCnt, 98U);
}

TEST_F(Fspf, SwitchStatisticsAndCountersTooShortForTheirLayout) {
    sw().set("Oper.Fspf.MinLSArrival", "1");
    sw().set("Oper.Fspf.MinLSInterval", "5");
    sw().set("Oper.Fspf.MaxAge", "3600");
    sw().set("Oper.Fspf.LSRefreshTime", "1800");
    sw().set("Oper.Fspf.NumLSRs", "3");
    // The first nine fields are the global counters, in the layout a port uses too; the last two
    // exist for the switch alone. "8000000a" has its top bit set and must stay an unsigned value.
    const std::string full = counters({"00000001", "00000002", "00000003", "00000004", "00000005", "00000006",
                                       "00000007", "00000008", "00000009", "8000000a", "0000000b"});
    ASSERT_EQ(full.size(), 98U);
    sw().set("Oper.Fspf.Counters", full);
    portKeys(2);
    connect();
    ZEL_FSPF_STATS_T stats{};
    ASSERT_EQ(zel_rtFspfGetStats(handle, &stats), ZEL_SUCCESS);
    EXPECT_EQ(stats.MinLSArrival, 1U);
    EXPECT_EQ(stats.MaxAge, 3600U);
    EXPECT_EQ(stats.NumLSRs, 3U);
    EXPECT_EQ(stats.GlobalCounters.LsuSendCnt, 1U);
    EXPECT_EQ(stats.GlobalCounters.BadChecksumCnt, 9U);
    EXPECT_EQ(stats.LsrMaxAgeCnt, 0x8000000aU);
    EXPECT_EQ(stats.SpfComputeCnt, 11U);

    // A counter the text does not reach is neither read past its end nor passed off as read.
    sw().set("Oper.Fspf.Counters", full.substr(0, 97));
    // The text is now 97 characters long and lacks one digit of the eleventh field, at positions
    // 90 to 97. The other ten are complete, yet no counter is written; NumLSRs, which comes from a
    // key read earlier, is.
    ZEL_FSPF_STATS_T kept{};
    kept.LsrMaxAgeCnt = 77;
    kept.GlobalCounters.LsuSendCnt = 76;
    EXPECT_EQ(zel_rtFspfGetStats(handle, &kept), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(kept.NumLSRs, 3U);
    EXPECT_EQ(kept.LsrMaxAgeCnt, 77U);
    EXPECT_EQ(kept.GlobalCounters.LsuSendCnt, 76U);
    // 79 characters are one short of a port's nine fields, and the 80 used below are just enough.
    sw().set("Oper.Fspf.Port.2.Counters", full.substr(0, 79));
    ZEL_FSPF_PORT_STATS_T port{};
    port.PortCounters.BadChecksumCnt = 75;
    EXPECT_EQ(zel_rtFspfPortGetStats(handle, 2, &port), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(port.PortCounters.BadChecksumCnt, 75U);
    sw().set("Oper.Fspf.Port.2.Counters", full.substr(0, 80));
    EXPECT_EQ(zel_rtFspfPortGetStats(handle, 2, &port), ZEL_SUCCESS);
    EXPECT_EQ(port.PortCounters.BadChecksumCnt, 9U);
}

TEST_F(Fspf, ClearingRunsUnderAdminMode) {
    connect();
    fabric.clearLog();
    // Each clear requests and releases admin mode for itself, as the two rounds in the log show.
    ASSERT_EQ(zel_rtFspfClearCounters(handle), ZEL_SUCCESS);
    ASSERT_EQ(zel_rtFspfPortClearCounters(handle, 4), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Fspf.ClearCounters", "Cmd.Switch.RelAdmin",
                            "Cmd.Switch.ReqAdmin", "Cmd.Fspf.Port.4.ClearCounters", "Cmd.Switch.RelAdmin"));
    // Counts the resets that took place; the refused ones below must leave it at two.
    EXPECT_EQ(sw().fspfCounterResets(), 2);
    EXPECT_FALSE(sw().adminHeld());

    // A refused clear still releases admin mode; a refused admin mode sends no clear.
    sw().fail("Cmd.Fspf.Port.4.ClearCounters", kPlainError);
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfPortClearCounters(handle, 4),
              static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + kPlainError));
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Fspf.Port.4.ClearCounters", "Cmd.Switch.RelAdmin"));
    // With admin mode refused there is nothing to release, so the request stays the only command.
    sw().fail("Cmd.Switch.ReqAdmin", kNotAdmin);
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfClearCounters(handle), ZEL_ERR_ADMIN_RIGHTS_REQUIRED);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin"));
    EXPECT_EQ(sw().fspfCounterResets(), 2);
}

TEST_F(Fspf, RefusedInTransparentModeAndWithoutARecord) {
    sw().set("Config.Switch.TransparentMode", "True");
    connect();
    fabric.clearLog();
    ZEL_FSPF_STATS_T stats{};
    // The null record goes unnoticed here because the mode is checked first. The same call gives
    // ZEL_ERR_INVALID_PARAMETER once the mode is off.
    EXPECT_EQ(zel_rtFspfGetStats(handle, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_rtFspfPortGetStats(handle, 1, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_rtFspfClearCounters(handle), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_rtFspfPortClearCounters(handle, 1), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    disconnect();
    sw().set("Config.Switch.TransparentMode", "False");
    connect();
    fabric.clearLog();
    EXPECT_EQ(zel_rtFspfGetStats(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtFspfPortGetStats(handle, 1, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_rtFspfGetStats(nullptr, &stats), ZEL_ERR_INVALID_HANDLE);
    // None of the refusals since the log was cleared has cost a command.
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
