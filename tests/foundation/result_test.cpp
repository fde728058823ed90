/*
 * Pins the texts returned for result and event codes, the rule that a first failure is kept, and
 * the result codes that exceptions turn into. Codes without a text of their own get a fallback
 * string, not null. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/zel_try.h"
#include "zel_api.h"

namespace {

TEST(ResultTexts, FixedTextsAndGaps) {
    EXPECT_STREQ(zel_strerror(ZEL_SUCCESS), "No Error");
    EXPECT_STREQ(zel_strerror(ZEL_ERR_FAILED), "Error");
    EXPECT_STREQ(zel_strerror(ZEL_ERR_EVENT_WAIT_TIMEOUT), "Expected event not received before timout.");
    EXPECT_STREQ(zel_strerror(ZEL_SMLERR_START), "SML: Success");
    EXPECT_EQ(ZEL_SMLERR_SUCCESS, 4096);
    EXPECT_STREQ(zel_strerror(ZEL_SMLERR_END), "ZEL_SMLERR_END");
    EXPECT_STREQ(zel_strerror(ZEL_SMLERR_LISTENER_INVALID_TYPE), "Subscription does not exist");
    EXPECT_STREQ(zel_strerror(ZEL_SMLERR_PORTMAP_NOT_ALLOWED_TO_SELF),
                 "Cannot map, port is not allowed to be in its own portmap");
    // The -1 covers a negative code, which a bare table lookup would read before its start.
    for (int gap : {24, 258, 4411, 4643, -1}) {
        EXPECT_STREQ(zel_strerror(static_cast<ZEL_RESULT_T>(gap)), "Other Error") << gap;
    }
}

TEST(ResultTexts, ExclamationMarksOnlyFrom4601) {
    for (int value = ZEL_SMLERR_START; value <= ZEL_SMLERR_END; ++value) {
        const char* text = zel_strerror(static_cast<ZEL_RESULT_T>(value));
        // The fallback has no exclamation mark, so a gap between 4601 and 4641 would fail the
        // check below if it were not skipped.
        if (std::string_view(text) == "Other Error") continue;
        const bool exclaims = std::string_view(text).ends_with('!');
        // A text at 4600 or 4638 must not end in "!", while one at 4601 or 4641 must.
        EXPECT_EQ(exclaims, value >= 4601 && value <= 4641 && value != 4638) << value << " " << text;
        EXPECT_FALSE(std::string_view(text).ends_with('.')) << value;
    }
}

TEST(EventNames, NamesAndGaps) {
    EXPECT_STREQ(zel_streventcode(ZEL_EVENT_FABRIC_CHANGE), "ZEL_EVENT_FABRIC_CHANGE");
    EXPECT_STREQ(zel_streventcode(ZEL_EVENT_CONNECTION_LOST), "ZEL_EVENT_CONNECTION_LOST");
    EXPECT_STREQ(zel_streventcode(ZEL_EVENT_OTHER), "ZEL_EVENT_OTHER");
    for (int gap : {18, 111, 252, 256, -1}) {
        EXPECT_STREQ(zel_streventcode(static_cast<ZEL_EVENTCODE_T>(gap)), "Unrecognized event code") << gap;
    }
}

TEST(SetErrIfNotSet, KeepsTheFirstFailure) {
    ZEL_RESULT_T kept = ZEL_ERR_CONNECTION_LOST;
    zel_setErrIfNotSet(&kept, ZEL_ERR_SYNCH_FAILURE);
    EXPECT_EQ(kept, ZEL_ERR_CONNECTION_LOST);
    // With ZEL_SUCCESS in it the slot counts as free: another success leaves it free, and the next
    // failure fills it.
    kept = ZEL_SUCCESS;
    zel_setErrIfNotSet(&kept, ZEL_SUCCESS);
    EXPECT_EQ(kept, ZEL_SUCCESS);
    zel_setErrIfNotSet(&kept, ZEL_ERR_SYNCH_FAILURE);
    EXPECT_EQ(kept, ZEL_ERR_SYNCH_FAILURE);
    zel_setErrIfNotSet(nullptr, ZEL_ERR_FAILED);  // ignored
}

}  // namespace

// What an exception becomes on the way out; a container that cannot hold what it is asked to (a count
// beyond the address space, as on a 32-bit host) is memory exhaustion like a failed allocation.
TEST(Guarded, ExceptionsBecomeResults) {
    // The lambda spells out its return type because a body that only throws would be deduced as
    // void.
    EXPECT_EQ(zel::guarded([]() -> ZEL_RESULT_T { throw std::bad_alloc(); }), ZEL_ERR_MEMORY_ALLOC_ERROR);
    // std::length_error does not derive from std::bad_alloc, so it reaches the memory result only
    // if it is mapped as well.
    EXPECT_EQ(zel::guarded([]() -> ZEL_RESULT_T { throw std::length_error("count"); }),
              ZEL_ERR_MEMORY_ALLOC_ERROR);
    EXPECT_EQ(zel::guarded([]() -> ZEL_RESULT_T { throw std::runtime_error("other"); }), ZEL_ERR_FAILED);
    EXPECT_EQ(zel::guarded([] { return ZEL_ERR_NO_DATA; }), ZEL_ERR_NO_DATA);
}
