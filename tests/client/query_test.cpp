#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/zel_query.h"
#include "support/fabric_fixture.h"

namespace {

using zel::Answer;
using zel::Command;
using zel::Query;

class QueryTest : public zel::test::FabricTest {};

TEST_F(QueryTest, AnsweredCountsTheResponsesOfTheExchange) {
    fabric.gateway().set("Oper.Switch.Alpha", "a");
    fabric.gateway().fail("Oper.Switch.Beta", zel::sim::smlerr::kBadValue);
    connect();
    Query query{handle};
    std::vector<Answer> seen;
    for (const char* key : {"Oper.Switch.Alpha", "Oper.Switch.Beta", "Oper.Switch.Gamma"}) {
        query.answer(Command{key, false}, [&](const Answer& answer) {
            seen.push_back(answer);
            return ZEL_SUCCESS;
        });
    }
    EXPECT_EQ(query.answered(), 0U);
    ASSERT_EQ(query.exchange(), ZEL_SUCCESS);
    EXPECT_EQ(query.answered(), 3U);
    ASSERT_EQ(query.readAll(), ZEL_SUCCESS);
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_STREQ(seen[0].text(), "a");
    EXPECT_EQ(seen[0].result(), ZEL_SUCCESS);
    EXPECT_STREQ(seen[1].text(), "");
    EXPECT_EQ(seen[1].result(), zel_smlCnvToZELError(static_cast<int>(zel::sim::smlerr::kBadValue)));
    EXPECT_EQ(seen[2].result(), ZEL_ERR_BAD_SML_CMD);
}

}  // namespace
