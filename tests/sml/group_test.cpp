/*
 * Exercises message groups, which pair a list of commands with the responses to them by index. The
 * tests follow a group from its creation and growth, through the checks on each added command, to
 * reading the answers by index, by key or as a value. Answers are written as value#code, separated
 * by semicolons, with the code in hexadecimal; it passes through the error conversion before a
 * caller sees it.
 */
#include <gtest/gtest.h>

#include <string>

#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "sml_test.h"
#include "support/zel_test.h"

namespace {

using zel::test::Group;
using zel::test::TraceCapture;

TEST(Group, CreateSizesBothArraysAndWarnsOfAQuestionableSize) {
    Group sized(ZEL_MGT_SMLSET, 7);
    ASSERT_NE(sized.mg, nullptr);
    EXPECT_EQ(sized.mg->cmdtype, ZEL_MGT_SMLSET);
    EXPECT_EQ(sized.mg->cmdAllocated, 7);
    EXPECT_EQ(sized.mg->rspAllocated, 7);
    EXPECT_EQ(sized.mg->cmdcount, 0);

    // The capture has to start before the group is created, as the warning comes from the creation
    // itself.
    TraceCapture trace(ZEL_TRACE_WARNINGS);
    Group empty(ZEL_MGT_SMLGET, 0);
    ASSERT_NE(empty.mg, nullptr);
    EXPECT_TRUE(trace.has("Questionable message group size: 0"));
    EXPECT_EQ(zel_smlMgAddCommand(empty.mg, "Oper.Switch.Nop"), ZEL_SUCCESS);  // grows by one slot
    EXPECT_EQ(empty.mg->cmdAllocated, 1);
}

TEST(Group, CfgSetWithAdminHasRoomForTwoMoreAndRequestsAdminFirst) {
    ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreateCfgSet(1, 3);
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->cmdtype, ZEL_MGT_SMLSET);
    // Three requested slots plus two make 5; without admin it is three plus one. The admin request
    // already takes the first slot.
    EXPECT_EQ(mg->cmdAllocated, 5);
    ASSERT_EQ(mg->cmdcount, 1);
    EXPECT_STREQ(zel_smlMgGetCommand(mg, 0), "Cmd.Switch.ReqAdmin");
    zel_smlMgFree(mg);

    mg = zel_smlMgCreateCfgSet(0, 3);
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->cmdAllocated, 4);
    EXPECT_EQ(mg->cmdcount, 0);
    zel_smlMgFree(mg);
}

TEST(Group, SetRequestCountOnlyGrows) {
    Group group(ZEL_MGT_SMLGET, 4);
    // A count below the present size succeeds and changes nothing, so the 4 slots remain.
    EXPECT_EQ(zel_smlMgSetRequestCount(group.mg, 2), ZEL_SUCCESS);
    EXPECT_EQ(group.mg->cmdAllocated, 4);
    EXPECT_EQ(zel_smlMgSetRequestCount(group.mg, 9), ZEL_SUCCESS);
    EXPECT_EQ(group.mg->cmdAllocated, 9);
    EXPECT_EQ(group.mg->rspAllocated, 9);
    EXPECT_EQ(zel_smlMgSetRequestCount(group.mg, -1), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlMgSetRequestCount(nullptr, 1), ZEL_ERR_INVALID_PARAMETER);
}

TEST(Group, AddCommandChecksLengthAndRefusesTheSeparator) {
    Group group;
    TraceCapture trace(ZEL_TRACE_ERRS);
    EXPECT_EQ(zel_smlMgAddCommand(group.mg, ""), ZEL_ERR_INVALID_SML_CMD_LEN);
    EXPECT_TRUE(trace.has("String size out of bounds"));
    EXPECT_EQ(zel_smlMgAddCommand(group.mg, std::string(1397, 'k').c_str()), ZEL_ERR_INVALID_SML_CMD_LEN);
    // A value that would become a further command, run under admin mode.
    EXPECT_EQ(zel_smlMgAddCommand(group.mg, "Config.Switch.SymbolicName.x;Cmd.Switch.Reset"),
              ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_smlMgAddCommand(nullptr, "Oper.Switch.Nop"), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_smlMgAddCommand(group.mg, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // A refused command must leave no trace in the group, or the indexes of later responses would
    // shift.
    EXPECT_EQ(group.mg->cmdcount, 0);

    // 1396 characters is the longest command accepted, one fewer than the length refused above.
    const std::string longest(1396, 'k');
    EXPECT_EQ(zel_smlMgAddCommand(group.mg, longest.c_str()), ZEL_SUCCESS);
    EXPECT_EQ(zel_smlMgGetCommand(group.mg, 0), longest);
}

TEST(Group, RawCommandKeepsTheClientsSeparators) {
    Group group;
    EXPECT_EQ(zel::sml::addRawCommand(group.mg, "Oper.Switch.A;Oper.Switch.B"), ZEL_SUCCESS);
    EXPECT_STREQ(zel_smlMgGetCommand(group.mg, 0), "Oper.Switch.A;Oper.Switch.B");
    EXPECT_EQ(zel::sml::addRawCommand(group.mg, ""), ZEL_ERR_INVALID_SML_CMD_LEN);
    EXPECT_EQ(zel::sml::addRawCommand(group.mg, std::string(1397, 'k').c_str()), ZEL_ERR_INVALID_SML_CMD_LEN);
}

// Packing allows one character fewer than adding does. A single command of 1396 is accepted but
// makes the whole group unfit for packing.
TEST(Group, OnlyCommandsOfAtMost1395CharactersCanBePacked) {
    Group group;
    ASSERT_EQ(zel_smlMgAddCommand(group.mg, std::string(1395, 'k').c_str()), ZEL_SUCCESS);
    EXPECT_TRUE(zel::sml::allPackable(group.mg));
    ASSERT_EQ(zel_smlMgAddCommand(group.mg, std::string(1396, 'k').c_str()), ZEL_SUCCESS);
    EXPECT_FALSE(zel::sml::allPackable(group.mg));
}

TEST(Group, ResponsesAndCommandsByIndex) {
    Group group;
    for (const char* key : {"Oper.Switch.State", "Oper.Switch.Name", "Oper.Switch.SwVersion.0"})
        ASSERT_EQ(zel_smlMgAddCommand(group.mg, key), ZEL_SUCCESS);
    // Two answers for three commands leave the last one open, which the lookups below depend on.
    ASSERT_EQ(group.answer("Online#0;core1#0"), 2);

    ASSERT_NE(zel_smlMgGetResponse(group.mg, 1), nullptr);
    EXPECT_STREQ(zel_smlMgGetResponse(group.mg, 1)->value, "core1");
    EXPECT_EQ(zel_smlMgGetResponse(group.mg, 2), nullptr);  // not answered
    EXPECT_EQ(zel_smlMgGetResponse(group.mg, -1), nullptr);
    EXPECT_EQ(zel_smlMgGetResponse(nullptr, 0), nullptr);
    EXPECT_EQ(zel_smlMgGetCommand(group.mg, 3), nullptr);
    EXPECT_EQ(zel_smlMgGetCommand(nullptr, 0), nullptr);

    // The key matches as a prefix: "Oper.Switch.N" passes over the State command and finds Name.
    EXPECT_STREQ(zel_smlMgFindResponse(group.mg, "Oper.Switch.N")->value, "core1");
    EXPECT_EQ(zel_smlMgFindResponse(group.mg, "Oper.Switch.SwVersion"), nullptr);  // no response
    EXPECT_EQ(zel_smlMgFindResponse(group.mg, "Config."), nullptr);
}

TEST(Group, VerifyReturnsTheFirstFailureThatIsNotMappedToSuccess) {
    Group group(ZEL_MGT_SMLSET);
    // Code 60 is 0x60, or 96, which converts to success, so the check must go on to the third
    // answer.
    ASSERT_EQ(group.answer("#0;#60;#5"), 3);
    EXPECT_EQ(zel_smlMgVerifyResponseList(group.mg), ZEL_ERR_INVALID_VALUE);

    Group fine(ZEL_MGT_SMLSET);
    ASSERT_EQ(fine.answer("#0;#60"), 2);
    EXPECT_EQ(zel_smlMgVerifyResponseList(fine.mg), ZEL_SUCCESS);

    Group zoning(ZEL_MGT_SMLSET);
    // Both answers are failures, and the earlier one wins.
    ASSERT_EQ(zoning.answer("#35;#15"), 2);  // 0x35: zone set not found, 0x15: admin held elsewhere
    EXPECT_EQ(zel_smlMgVerifyResponseList(zoning.mg), ZEL_ERR_ZONESET_NOT_FOUND);
}

TEST(Group, ResponseValueComesWithATextWheneverItSucceeds) {
    Group group;
    ASSERT_EQ(group.answer("Up#0;ignored#60;#4"), 3);
    // Starts as a pointer that is neither null nor a text, so that each call below must visibly
    // set it.
    char* value = reinterpret_cast<char*>(1);

    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 0), &value), ZEL_SUCCESS);
    EXPECT_STREQ(value, "Up");
    // The code converts to success, but the text "ignored" is not passed on; the caller gets an
    // empty text, never null.
    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 1), &value), ZEL_SUCCESS);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 2), &value), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(value, nullptr);
    // There is no fourth answer, so the lookup passes null on, and the result says that the
    // response is missing.
    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 3), &value), ZEL_ERR_MISSING_SML_RESPONSE);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(zel_smlMgResponseVal(zel_smlMgGetResponse(group.mg, 0), nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST(Group, FreeTakesNull) {
    EXPECT_EQ(zel_smlMgFree(nullptr), ZEL_SUCCESS);
}

}  // namespace
