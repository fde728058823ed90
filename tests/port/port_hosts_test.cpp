// The host entries of an NPIV gateway's port: a snapshot that holds only when the incarnation read before
// the entries is the one read with them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/port_fixture.h"

namespace {

using testing::ElementsAre;
using zel::sim::Answer;
using zel::test::kNotAllowed;
using zel::test::Mode;

// Written into the outputs before a read, so that a call which leaves them alone differs from one
// that stores 0.
constexpr unsigned int kUntouched = 77;

// Port 3 of a transparent gateway with two entries. The incarnation 4000000000 does not fit a
// signed 32-bit int, and the second WWPN has 18 digits where a WWN takes 16.
class HostEntries : public zel::test::PortTest {
  protected:
    HostEntries() {
        sw.setRevision(0x09000000);
        setMode(Mode::Transparent);
        seed({{"Oper.UserPort.0.3.HostEntries", "2"},
              {"Oper.UserPort.0.3.HostIncarnation", "4000000000"},
              {"Oper.UserPort.0.3.HostEntry.0.WWPN", "21000024ff000001"},
              {"Oper.UserPort.0.3.HostEntry.1.WWPN", "21000024ff00000200"}});
    }

    // Drops the old entries pointer without freeing it, so a test that reads again after a success
    // must free the list first.
    ZEL_RESULT_T read() {
        incarnation = kUntouched;
        count = kUntouched;
        entries = nullptr;
        return zel_swPortGetHostEntries(handle, 3, &incarnation, &count, &entries);
    }

    ~HostEntries() override { zel_libFreeMemory(entries); }

    unsigned int incarnation = 0;
    unsigned int count = 0;
    ZEL_WWN_T* entries = nullptr;
};

TEST_F(HostEntries, ASteadyListIsReadInTwoExchanges) {
    open();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Oper.UserPort.0.3.HostEntries", "Oper.UserPort.0.3.HostIncarnation",
                            "Oper.UserPort.0.3.HostEntry.0.WWPN", "Oper.UserPort.0.3.HostEntry.1.WWPN",
                            "Oper.UserPort.0.3.HostIncarnation"));
    EXPECT_EQ(incarnation, 4000000000u);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(entries[0][7], 0x01);
    EXPECT_EQ(entries[1][0], 0x21);
    EXPECT_EQ(entries[1][7], 0x02);  // digits beyond 16 are not read

    // Freed here because read() sets entries to null. An empty list still has its incarnation read
    // twice.
    zel_libFreeMemory(entries);
    sw.set("Oper.UserPort.0.3.HostEntries", "0");
    fabric.clearLog();
    ASSERT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(count, 0u);
    EXPECT_THAT(commands(), ElementsAre("Oper.UserPort.0.3.HostEntries", "Oper.UserPort.0.3.HostIncarnation",
                                        "Oper.UserPort.0.3.HostIncarnation"));
}

TEST_F(HostEntries, AChangedIncarnationIsTriedThreeTimesAgainstTheFirst) {
    // The first answer goes with the count, the other three with one try each. The tries agree on
    // 6 and still fail, since the comparison stays with the 5 read first.
    sw.answers("Oper.UserPort.0.3.HostIncarnation",
               {Answer::of("5"), Answer::of("6"), Answer::of("6"), Answer::of("6")});
    open();
    EXPECT_EQ(read(), ZEL_ERR_INCARNATION_CHANGED);
    // The count and the first incarnation, then three tries of two entries and an incarnation: 2 +
    // 9 = 11.
    EXPECT_EQ(commands().size(), 2u + 3u * 3u);
    EXPECT_EQ(count, kUntouched);
    EXPECT_EQ(incarnation, kUntouched);
    EXPECT_EQ(entries, nullptr);

    // Back to the first one on the second try: that try's entries hold.
    sw.answers("Oper.UserPort.0.3.HostIncarnation", {Answer::of("5"), Answer::of("6"), Answer::of("5")});
    EXPECT_EQ(read(), ZEL_SUCCESS);
    EXPECT_EQ(incarnation, 5u);
}

TEST_F(HostEntries, CountsAndIncarnationsThatDoNotFitAreRefusedBeforeTheList) {
    open();
    // 32768 is more hosts than one port can have: a switch claiming them is not asked for them.
    for (const char* bad : {"-1", "4294967295", "2147483647", "99999999999", "32768"}) {
        sw.answers("Oper.UserPort.0.3.HostEntries", {Answer::of(bad)});
        fabric.clearLog();
        EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE) << bad;
        // The count and the incarnation are asked together, so a bad count costs two keys and no
        // entry is requested.
        EXPECT_EQ(commands().size(), 2u);
    }
    // 4294967296 is one more than 32 unsigned bits can hold.
    for (const char* bad : {"-1", "4294967296"}) {
        sw.answers("Oper.UserPort.0.3.HostIncarnation", {Answer::of(bad)});
        EXPECT_EQ(read(), ZEL_ERR_INVALID_RESPONSE) << bad;
    }
    // To get as far as entry 1 the scripted answers above must have run out and the seeded values
    // serve again. One refused entry fails the whole read.
    sw.answers("Oper.UserPort.0.3.HostEntry.1.WWPN", {Answer::fail(kNotAllowed)});
    EXPECT_EQ(read(), ZEL_SMLERR_OPERATION_NOT_ALLOWED);
    EXPECT_EQ(count, kUntouched);
}

TEST_F(HostEntries, ChecksComeInOrder) {
    // One below 0x09000000 and in the wrong mode as well: the result shows that the firmware is
    // checked before the mode.
    sw.setRevision(0x08FFFFFF);
    setMode(Mode::Native);
    open();
    EXPECT_EQ(read(), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    disconnect();
    sw.setRevision(0x09000000);
    open();
    EXPECT_EQ(read(), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    disconnect();
    setMode(Mode::Hybrid);
    open();
    EXPECT_EQ(zel_swPortGetHostEntries(handle, 3, &incarnation, nullptr, &entries),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortGetHostEntries(handle, 3, &incarnation, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swPortGetHostEntries(handle, 3, nullptr, &count, &entries), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), ElementsAre());
}

}  // namespace
