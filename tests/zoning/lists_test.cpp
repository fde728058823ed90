// Names and members paged from the zone server, and whole zone sets read in passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace {

using testing::ElementsAre;
using zel::sim::Answer;

// Scripted as a failure status, this comes back from the API as ZEL_ERR_ZONE_NOT_FOUND, which
// tells a failure the switch reported apart from a fault the library finds in an answer, such as
// ZEL_ERR_INVALID_RESPONSE.
constexpr uint32_t kZoneNotFound = 0x3a;

// Each test scripts answers under a query key, makes one or more API calls and then compares both
// the result and the exact commands sent. The command log is therefore part of what is tested: an
// extra, missing or reordered query fails a test even when the returned data is right.
class Lists : public zel::test::FabricTest {
  protected:
    // Virtual, so that ContextLists can connect with the zoning context feature on while reusing
    // the same helpers.
    void SetUp() override { start(); }

    void start(bool zoningContexts = false) {
        // The feature is set before connect(), so the connection is made with it in place.
        // Clearing the log afterwards drops what connecting sent; otherwise the exact command
        // lists below would not match.
        if (zoningContexts) fabric.gateway().set("Oper.Switch.ZoningContextFeature", "True");
        connect();
        fabric.clearLog();
    }

    // The answers are handed out one per query, in order. A follow-up query appends a cursor to
    // the key, yet still draws from the list scripted under the first key:
    // "Oper.Zoning.ZoneSetList.0.b" receives the second answer of "Oper.Zoning.ZoneSetList.0".
    void pages(const std::string& key, std::vector<Answer> answers) {
        fabric.gateway().answers(key, std::move(answers));
    }

    // The zoning messages the switch received, each with its commands joined by ";": one a pass.
    std::vector<std::string> zoningMessages() const {
        std::vector<std::string> texts;
        for (const auto& message : fabric.received()) {
            // Messages that do not mention zoning are left out, so the position in the result is
            // the number of the zoning pass.
            if (message.text.find("Zoning") != std::string::npos) texts.push_back(message.text);
        }
        return texts;
    }

    // Reads the zone list, checks the result code and copies the names out, so that the caller has
    // no C array to free. On a failure it also checks that no array was handed out.
    std::vector<std::string> zoneNames(ZEL_RESULT_T expected) {
        int count = -1;
        ZEL_FZS_ZONE_NAME_T* names = nullptr;
        EXPECT_EQ(zel_fzsGetZoneList(handle, &count, &names), expected);
        // With a count of 0, or the starting -1, the range is empty and a null array is not read.
        std::vector<std::string> result(names, names + (count > 0 ? count : 0));
        if (expected != ZEL_SUCCESS) {
            EXPECT_EQ(names, nullptr);
        }
        std::free(names);
        return result;
    }
};

// Here the trailing comma decides whether to go on. "a,,b," yields a and b, the empty item is
// skipped, and the comma at the end asks for a page after b. "c" has no such comma, so the read
// ends with three names after two queries.
TEST_F(Lists, ZoneSetPagesEndWithoutATrailingComma) {
    pages("Oper.Zoning.ZoneSetList.0", {Answer::of("a,,b,"), Answer::of("c")});
    int count = 0;
    ZEL_FZS_ZONESET_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetZonesetList(handle, &count, &names), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(names[0], "a");
    EXPECT_STREQ(names[2], "c");
    std::free(names);
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneSetList.0", "Oper.Zoning.ZoneSetList.0.b"));
}

// Zone names page by another rule than zone set names: a missing trailing comma does not end the
// list, only an empty page does. "a,b," leads to cursor b, "c" to cursor c, and the empty third
// answer stops the read.
TEST_F(Lists, ZonePagesEndOnAnEmptyPageAndAStuckCursorEndsWith38) {
    pages("Oper.Zoning.ZoneList.2000", {Answer::of("a,b,"), Answer::of("c"), Answer::of("")});
    EXPECT_THAT(zoneNames(ZEL_SUCCESS), ElementsAre("a", "b", "c"));
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000", "Oper.Zoning.ZoneList.2000.b",
                                        "Oper.Zoning.ZoneList.2000.c"));

    // The same page again, or a lone ",", would ask one key for ever.
    pages("Oper.Zoning.ZoneList.2000", {Answer::of("a,b"), Answer::of("a,b")});
    // Both pages end in b, so the cursor would not move. The names already read are dropped with
    // the error rather than returned as a partial list.
    EXPECT_TRUE(zoneNames(ZEL_ERR_INVALID_RESPONSE).empty());
    pages("Oper.Zoning.ZoneList.2000", {Answer::of(",")});
    EXPECT_TRUE(zoneNames(ZEL_ERR_INVALID_RESPONSE).empty());
    // A cut name could be another zone's.
    pages("Oper.Zoning.ZoneList.2000", {Answer::of(std::string(65, 'n'))});
    EXPECT_TRUE(zoneNames(ZEL_ERR_INVALID_RESPONSE).empty());
}

// No answer is scripted, so the first query ends the read. Having no zones is a success, not an
// error.
TEST_F(Lists, AnEmptyDatabaseIsNoZoneAndNoArray) {
    EXPECT_TRUE(zoneNames(ZEL_SUCCESS).empty());
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000"));
}

// The cursor is the last member's text without its type prefix: after "2:0105," the next key ends
// in 0105. "9:junk" is passed over without an error, so three of the four entries arrive, and as
// with zone names an empty page ends the list.
TEST_F(Lists, MemberPagesSkipWhatDoesNotConvertAndStopAtARepeatedMember) {
    pages("Oper.Zoning.Zone.z1.ZoneMemberList.1024",
          {Answer::of("1:2100aabbccddeeff,9:junk,2:0105,"), Answer::of("3:010203"), Answer::of("")});
    int count = 0;
    ZEL_FZS_ZONEMEMBER_TYPE_T* types = nullptr;
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids = nullptr;
    ASSERT_EQ(zel_fzsGetZoneMemberList(handle, "z1", &count, &types, &ids), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(types[1], ZEL_ZMT_DOMAIN_PORT);
    // The text 0105 is two hex pairs: domain 01, then port 05.
    EXPECT_EQ(ids[1].DomainPortID.PortNo, 5);
    EXPECT_EQ(types[2], ZEL_ZMT_NODEPORTID);
    std::free(types);
    std::free(ids);
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.Zone.z1.ZoneMemberList.1024",
                                        "Oper.Zoning.Zone.z1.ZoneMemberList.1024.0105",
                                        "Oper.Zoning.Zone.z1.ZoneMemberList.1024.010203"));

    // 0106 is new and is kept, then 0105 repeats the first page's member and stops the read.
    // Unlike the name lists, this failure still hands out both arrays, so they have to be freed
    // here as after a success.
    pages("Oper.Zoning.Zone.z1.ZoneMemberList.1024", {Answer::of("2:0105,"), Answer::of("2:0106,2:0105")});
    ASSERT_EQ(zel_fzsGetZoneMemberList(handle, "z1", &count, &types, &ids), ZEL_ERR_FAILED);
    EXPECT_EQ(count, 2);  // the members before the repeat, for the caller to free
    std::free(types);
    std::free(ids);

    // A dot separates the parts of a key and a semicolon the commands of a message, so a name
    // holding either would change what is asked. These calls leave types and ids unallocated, and
    // nothing is freed after them.
    EXPECT_EQ(zel_fzsGetZoneMemberList(handle, "z.1", &count, &types, &ids), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsGetZoneMemberList(handle, "z;1", &count, &types, &ids), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_fzsGetZoneMemberList(handle, std::string(65, 'z').c_str(), &count, &types, &ids),
              ZEL_ERR_STRING_TOO_LARGE);
    // Three queries from the first read and two from the second; the three refused names sent
    // none.
    EXPECT_EQ(commands().size(), 5U);
}

TEST_F(Lists, TheActiveZoneSetName) {
    ZEL_FZS_ZONESET_NAME_T name;
    // The buffer is filled first, so the empty string found after the failure must have been
    // written by the call.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(zel_fzsGetActiveZonesetName(handle, &name), ZEL_ERR_NO_ACTIVE_ZONESET);
    EXPECT_STREQ(name, "");
    // A cut name could be another zone set's, for the name as for the whole active set.
    const std::string longName(65, 'a');
    fabric.gateway().answers("Oper.Zoning.ActiveZoneSet", {Answer::of(longName), Answer::of(longName)});
    EXPECT_EQ(zel_fzsGetActiveZonesetName(handle, &name), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_STREQ(name, "");
    // A non-null start value shows that the call itself clears the handle when it fails.
    ZEL_FZS_ZONESET_T active = reinterpret_cast<ZEL_FZS_ZONESET_T>(0x1);
    EXPECT_EQ(zel_fzsGetActiveZoneset(handle, &active), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(active, nullptr);
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ActiveZoneSet", "Oper.Zoning.ActiveZoneSet",
                                        "Oper.Zoning.ActiveZoneSet"));
}

// The result is the zone list minus the members of each set, in zone list order: A,B,C,D less B
// for S1 and less D,B for S2 leaves A and C. B being in two sets makes no difference.
TEST_F(Lists, OrphanZonesAreTheZonesNoSetHolds) {
    pages("Oper.Zoning.ZoneList.2000", {Answer::of("A,B,C,D"), Answer::of("")});
    pages("Oper.Zoning.ZoneSetList.0", {Answer::of("S1,S2")});
    pages("Oper.Zoning.ZoneSet.S1.ZoneList.2000", {Answer::of("B"), Answer::of("")});
    pages("Oper.Zoning.ZoneSet.S2.ZoneList.2000", {Answer::of("D,B"), Answer::of("")});
    int count = 0;
    ZEL_FZS_ZONE_NAME_T* names = nullptr;
    ASSERT_EQ(zel_fzsGetOrphanZoneList(handle, &count, &names), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "A");
    EXPECT_STREQ(names[1], "C");
    std::free(names);
}

// Runs with the zoning context feature on, where a read of the configured database is wrapped in a
// context switch: read the current context, switch to configured, query, then put the former
// context back.
class ContextLists : public Lists {
  protected:
    void SetUp() override { start(true); }
};

TEST_F(ContextLists, ReadsOfTheConfiguredDatabaseRestoreTheContextAndARestoreFailureHandsOutNothing) {
    pages("Oper.Zoning.ZoneList.2000", {Answer::of("a"), Answer::of("")});
    EXPECT_THAT(zoneNames(ZEL_SUCCESS), ElementsAre("a"));
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.Context", "Cmd.Zoning.Context.Configured",
                                        "Oper.Zoning.ZoneList.2000", "Oper.Zoning.ZoneList.2000.a",
                                        "Cmd.Zoning.Context.Running"));

    // A query that fails after the switch must not skip the restore, so the last command is still
    // the one that returns to the running context.
    fabric.gateway().fail("Oper.Zoning.ZoneList.2000", kZoneNotFound);
    EXPECT_TRUE(zoneNames(ZEL_ERR_ZONE_NOT_FOUND).empty());
    EXPECT_EQ(commands().back(), "Cmd.Zoning.Context.Running");
    fabric.gateway().unscript("Oper.Zoning.ZoneList.2000");

    pages("Oper.Zoning.ZoneList.2000", {Answer::of("a"), Answer::of("")});
    // The zone name itself was read without trouble. When the restore fails, its error becomes the
    // result and the name is withheld.
    fabric.gateway().answers("Cmd.Zoning.Context.Running", {Answer::fail(kZoneNotFound)});
    EXPECT_TRUE(zoneNames(ZEL_ERR_ZONE_NOT_FOUND).empty());

    // The same for a whole zone set; the failed restore left the context configured.
    fabric.gateway().answers("Cmd.Zoning.Context.Configured", {Answer::of(""), Answer::fail(kZoneNotFound)});
    fabric.gateway().answers("Oper.Zoning.ZoneSet.s.ZoneList.1024", {Answer::of("")});
    ZEL_FZS_ZONESET_T set = nullptr;
    // The context found is already configured, so the switch and the restore send the same
    // command. Its first scripted answer lets the switch through and its second fails the restore,
    // after the set has been read.
    EXPECT_EQ(zel_fzsGetZoneset(handle, "s", &set), ZEL_ERR_ZONE_NOT_FOUND);
    EXPECT_EQ(set, nullptr);
}

TEST_F(ContextLists, AContextThatCannotBeReadOrSwitchedStopsTheReadBeforeItsFirstQuery) {
    // Nothing was switched, so there is nothing to restore.
    fabric.gateway().fail("Oper.Zoning.Context", kZoneNotFound);
    EXPECT_TRUE(zoneNames(ZEL_ERR_ZONE_NOT_FOUND).empty());
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.Context"));
    fabric.gateway().unscript("Oper.Zoning.Context");
    fabric.clearLog();

    // The context can be read this time, but the switch to configured is refused. The command list
    // below shows neither a member query nor a restore after it.
    fabric.gateway().answers("Cmd.Zoning.Context.Configured", {Answer::fail(kZoneNotFound)});
    int count = -1;
    ZEL_FZS_ZONEMEMBER_TYPE_T* types = nullptr;
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* ids = nullptr;
    EXPECT_EQ(zel_fzsGetZoneMemberList(handle, "z1", &count, &types, &ids), ZEL_ERR_ZONE_NOT_FOUND);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(types, nullptr);
    EXPECT_EQ(ids, nullptr);
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.Context", "Cmd.Zoning.Context.Configured"));
}

// The active set has its own keys for zones, members and types. 16 hex digits make the 8 bytes of
// a port name and 6 digits the 3 bytes of a port ID, so the unknown type character 9 does no harm
// here.
TEST_F(ContextLists, TheActiveZoneSetIsReadByItsOwnKeysWithMembersKnownByLength) {
    pages("Oper.Zoning.ActiveZoneSet", {Answer::of("act")});
    pages("Oper.Zoning.ActiveZoneSet.ZoneList.1024", {Answer::of("z1")});
    // The type characters are not read: a WWN and an FC address go by the length of their digits.
    pages("Oper.Zoning.ActiveZone.z1.ZoneMemberList.1024", {Answer::of("9:2100aabbccddeeff,9:010203")});
    pages("Oper.Zoning.ActiveZone.z1.ZoneType", {Answer::of("Soft")});
    ZEL_FZS_ZONESET_T set = nullptr;
    ASSERT_EQ(zel_fzsGetActiveZoneset(handle, &set), ZEL_SUCCESS);
    ZEL_FZS_ZONESET_NAME_T name{};
    zel_ZonesetGetName(set, &name);
    EXPECT_STREQ(name, "act");
    ZEL_FZS_ZONE_T zone = zel_ZonesetFindZone(set, "z1");
    ASSERT_EQ(zel_ZoneGetMemberCount(zone), 2);
    ZEL_FZS_ZONEMEMBER_TYPE_T type{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    zel_MemberGetAttr(zel_ZoneListMembers(zone, 0), &type, &id);
    EXPECT_EQ(type, ZEL_ZMT_NODEPORTNAME);
    EXPECT_EQ(id.NodePortName[0], 0x21);
    EXPECT_EQ(id.NodePortName[7], 0xff);
    zel_MemberGetAttr(zel_ZoneListMembers(zone, 1), &type, &id);
    EXPECT_EQ(type, ZEL_ZMT_NODEPORTID);
    EXPECT_EQ(id.NodePortID[2], 0x03);
    zel_ZonesetDestroy(&set);
    // The active set is no read of the configured database: the zoning context stays as it is.
    EXPECT_THAT(
        commands(),
        ElementsAre("Oper.Zoning.ActiveZoneSet", "Oper.Zoning.ActiveZoneSet.ZoneList.1024",
                    "Oper.Zoning.ActiveZone.z1.ZoneMemberList.1024", "Oper.Zoning.ActiveZone.z1.ZoneType"));
}

// The context feature stays off, so the messages compared below hold only the queries of the
// retrieval itself.
class Retrieval : public Lists {};

// A retrieval batches what it knows so far into one message and repeats until nothing new is
// named. The first pass learns z1, z2 and that a page follows; the second learns alias al_a and
// zone z3; the third reads those two.
TEST_F(Retrieval, PassesGrowWithTheDepthOfTheData) {
    pages("Oper.Zoning.ZoneSet.s.ZoneList.1024", {Answer::of("z1,z2,"), Answer::of("z2,z3")});
    pages("Oper.Zoning.Zone.z1.ZoneMemberList.1024", {Answer::of("4:al_a")});
    pages("Oper.Zoning.Zone.z2.ZoneMemberList.1024", {Answer::of("1:2100aabbccddeeff")});
    // Zone z3 names al_a again, but that alias is read in the same pass, so no fourth pass
    // follows.
    pages("Oper.Zoning.Zone.z3.ZoneMemberList.1024", {Answer::of("4:al_a,2:0105")});
    pages("Oper.Zoning.Alias.al_a.ZoneMemberList.1024", {Answer::of("1:2100aabbccddeeff")});
    pages("Oper.Zoning.Zone.z1.ZoneType", {Answer::of("Soft")});
    pages("Oper.Zoning.Zone.z2.ZoneType", {Answer::of("HardACL")});
    pages("Oper.Zoning.Zone.z3.ZoneType", {Answer::of("Soft")});
    ZEL_FZS_ZONESET_T set = nullptr;
    ASSERT_EQ(zel_fzsGetZoneset(handle, "s", &set), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(set), 3);   // z2 once, though two pages name it
    EXPECT_EQ(zel_ZonesetGetAliasCount(set), 1);  // fetched once for both zones
    // The switch's hard type stands although the zone holds a port name, so that an upload of what was
    // read keeps it hard.
    ZEL_FZS_ZONE_TYPE_T type{};
    zel_ZoneGetType(zel_ZonesetFindZone(set, "z2"), &type);
    EXPECT_EQ(type, ZEL_ZT_HARD_ACL);
    zel_ZonesetDestroy(&set);
    // Zone types follow their member list in the same pass; an alias and a further page come in the pass
    // after the answer that names them.
    const std::vector<std::string> passes = zoningMessages();
    ASSERT_EQ(passes.size(), 3U);
    EXPECT_EQ(passes[0], "Oper.Zoning.ZoneSet.s.ZoneList.1024");
    EXPECT_EQ(passes[1],
              "Oper.Zoning.Zone.z1.ZoneMemberList.1024;Oper.Zoning.Zone.z1.ZoneType;"
              "Oper.Zoning.Zone.z2.ZoneMemberList.1024;Oper.Zoning.Zone.z2.ZoneType;"
              "Oper.Zoning.ZoneSet.s.ZoneList.1024.z2");
    EXPECT_EQ(passes[2],
              "Oper.Zoning.Alias.al_a.ZoneMemberList.1024;Oper.Zoning.Zone.z3.ZoneMemberList.1024;"
              "Oper.Zoning.Zone.z3.ZoneType");
}

// The two whole lists are asked together, and what they name is read in the next pass. These keys
// end in 0 where a single zone set's end in 1024, and an alias gets no type query.
TEST_F(Retrieval, AllZonesAndAliasesAskTheWholeListsAndEveryZoneType) {
    pages("Oper.Zoning.AliasList.0", {Answer::of("al_a")});
    pages("Oper.Zoning.ZoneList.0", {Answer::of("z1")});
    pages("Oper.Zoning.Alias.al_a.ZoneMemberList.0", {Answer::of("2:0105")});
    pages("Oper.Zoning.Zone.z1.ZoneMemberList.0", {Answer::of("4:al_a")});
    pages("Oper.Zoning.Zone.z1.ZoneType", {Answer::of("Soft")});
    ZEL_FZS_ZONESET_T set = nullptr;
    ASSERT_EQ(zel_fzsGetAllZonesAndAliases(handle, "all", &set), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(set), 1);
    EXPECT_EQ(zel_ZonesetGetAliasCount(set), 1);  // named by the alias list and by a member, read once
    zel_ZonesetDestroy(&set);
    EXPECT_THAT(zoningMessages(),
                ElementsAre("Oper.Zoning.AliasList.0;Oper.Zoning.ZoneList.0",
                            "Oper.Zoning.Alias.al_a.ZoneMemberList.0;"
                            "Oper.Zoning.Zone.z1.ZoneMemberList.0;Oper.Zoning.Zone.z1.ZoneType"));

    // The caller's name is only the object's, so one too long is cut rather than refused.
    ASSERT_EQ(zel_fzsGetAllZonesAndAliases(handle, std::string(65, 'n').c_str(), &set), ZEL_SUCCESS);
    ZEL_FZS_ZONESET_NAME_T name{};
    zel_ZonesetGetName(set, &name);
    // 64 characters is the longest name. The active set's name, which comes from the switch, is
    // refused at 65 instead of being cut.
    EXPECT_EQ(std::string(name), std::string(64, 'n'));
    zel_ZonesetDestroy(&set);
}

// A whole zone set is read more strictly than a plain member list: an entry that does not convert
// is an error instead of being skipped, and a repeated member gives ZEL_ERR_MEMBER_ALREADY_EXISTS
// with nothing handed out.
TEST_F(Retrieval, EveryFaultEndsTheRetrievalWithNoObject) {
    struct Case {
        std::vector<Answer> members;
        ZEL_RESULT_T rc;
    };
    // In the second row the repeated page would also leave the cursor in place, but the duplicate
    // member is reported first. The lone comma names no member to continue from.
    const Case cases[] = {
        {{Answer::of("2:0105,"), Answer::of("2:0105")}, ZEL_ERR_MEMBER_ALREADY_EXISTS},
        {{Answer::of("2:0105,"), Answer::of("2:0105,")}, ZEL_ERR_MEMBER_ALREADY_EXISTS},
        {{Answer::of(",")}, ZEL_ERR_INVALID_RESPONSE},
        {{Answer::of("9:0105")}, ZEL_ERR_INVALID_PARAMETER},
        {{Answer::fail(kZoneNotFound)}, ZEL_ERR_ZONE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        pages("Oper.Zoning.ZoneSet.s.ZoneList.1024", {Answer::of("z1")});
        pages("Oper.Zoning.Zone.z1.ZoneMemberList.1024", c.members);
        pages("Oper.Zoning.Zone.z1.ZoneType", {Answer::of("Soft"), Answer::of("Soft")});
        ZEL_FZS_ZONESET_T set = nullptr;
        EXPECT_EQ(zel_fzsGetZoneset(handle, "s", &set), c.rc);
        EXPECT_EQ(set, nullptr);
        // Answers that a case leaves unused must not be served to the next one.
        fabric.gateway().unscript("Oper.Zoning.Zone.z1.ZoneMemberList.1024");
        fabric.gateway().unscript("Oper.Zoning.Zone.z1.ZoneType");
    }
    // A name with a forbidden character is refused before the output is touched, so the marker
    // value survives. The calls that fail later set the handle to null instead.
    ZEL_FZS_ZONESET_T untouched = reinterpret_cast<ZEL_FZS_ZONESET_T>(0x1);
    EXPECT_EQ(zel_fzsGetAllZonesAndAliases(handle, "bad.name", &untouched), ZEL_ERR_FAILED);
    EXPECT_EQ(untouched, reinterpret_cast<ZEL_FZS_ZONESET_T>(0x1));
    ZEL_FZS_ZONESET_T active = nullptr;
    EXPECT_EQ(zel_fzsGetActiveZoneset(handle, &active), ZEL_ERR_NO_ACTIVE_ZONESET);
    EXPECT_EQ(active, nullptr);
}

}  // namespace
