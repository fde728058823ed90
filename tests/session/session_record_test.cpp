// The session record on its own, before any agent carries it: the room it gives a connection's event
// queue and its close before it ever learnt a switch.
#include <gtest/gtest.h>

#include <climits>

#include "session/zel_session.h"

namespace {

struct Session {
    ZEL_SESSION_T* record = nullptr;
    Session() { EXPECT_EQ(zel_sessionCreate(&record), ZEL_SUCCESS); }
    ~Session() { zel_sessionDestroy(record); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The port count is the switch's word: no count overflows the sum, and none passes the connection's bound.
TEST(SessionRecord, EventQueueRoomGrowsWithPortsAndZoningBetween128AndTheBound) {
    struct Case {
        int ports;
        bool zoning;
        int room;
    };
    for (const Case& c : {Case{20, false, 128}, Case{20, true, 170}, Case{0, true, 128}, Case{30, false, 130},
                          Case{64, true, 522}, Case{511, false, 2054}, Case{510, true, 4090},
                          Case{511, true, 4096}, Case{1022, false, 4096}, Case{INT_MAX, true, 4096},
                          Case{INT_MAX, false, 4096}, Case{INT_MIN, true, 128}, Case{-1, false, 128}}) {
        Session session;
        zel_sessionSetMaxPorts(session.record, c.ports);
        session.record->features.enabled[ZEL_SF_ZONING] = c.zoning ? 1 : 0;
        EXPECT_EQ(zel_getSessionEventQueueSize(session.record), c.room)
            << c.ports << (c.zoning ? " zoning" : "");
    }
}

TEST(SessionRecord, FeatureNumbersOutsideTheTableAreRefused) {
    Session session;
    session.record->features.enabled[ZEL_SF_NONE] = 1;
    EXPECT_EQ(zel_sessionCheckFeature(session.record, ZEL_SF_NONE), ZEL_SUCCESS);
    EXPECT_EQ(zel_sessionCheckFeature(session.record, ZEL_SF_FCOE), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_sessionCheckFeature(session.record, ZEL_SF_MAX), ZEL_ERR_FAILED);
    EXPECT_EQ(zel_sessionCheckFeature(session.record, static_cast<ZEL_SWITCHFEATURE_T>(-1)), ZEL_ERR_FAILED);
}

// A session that never identified a switch has nothing to close there: no agent is even asked.
TEST(SessionRecord, NeverIdentifiedClosesWithoutTraffic) {
    Session session;
    ASSERT_EQ(session.record->agent, nullptr);
    EXPECT_EQ(zel_sessionClose(session.record), ZEL_SUCCESS);
}

}  // namespace
