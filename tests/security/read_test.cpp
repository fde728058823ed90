// Security set and group reads: the paged lists, the member walk and the active set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "security/security_fixture.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using zel::sim::Answer;

using zel::sim::smlerr::kEndOfList;

// Reads sets, groups and members back through the library, from the simulated switch's own state
// or from scripted answers, and checks both the records and the queries that fetched them. The
// list helpers call the library, check the result, copy the records into a vector and free the
// library's list, so tests work on plain copies. They start the count at -1 and the pointer at a
// bogus address, and require a null pointer whenever the count is 0. create() and memberKeys()
// prepare the switch's side and come before the read under test.
class SecurityReads : public zel::test::SecurityTest {
  protected:
    std::vector<std::string> setNames(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        int count = -1;
        // Address 1 is never valid, so a call that left the pointer alone, even when it fails,
        // would be noticed.
        ZEL_SECURITY_SET_NAME_T* names = reinterpret_cast<ZEL_SECURITY_SET_NAME_T*>(1);
        EXPECT_EQ(zel_secGetSecuritySetList(handle, &count, &names), expected);
        // For an empty list both ends of the range are null, which gives an empty vector without
        // any arithmetic on the pointer.
        std::vector<std::string> found(names != nullptr ? names : nullptr,
                                       names != nullptr ? names + count : nullptr);
        if (count == 0) {
            EXPECT_EQ(names, nullptr);
        }
        // The names are copied by now. For an empty list this passes null.
        zel_libFreeMemory(names);
        return found;
    }

    std::vector<ZEL_SECURITY_GROUP_T> groupList(ZEL_RESULT_T expected = ZEL_SUCCESS) {
        int count = -1;
        ZEL_SECURITY_GROUP_T* list = reinterpret_cast<ZEL_SECURITY_GROUP_T*>(1);
        EXPECT_EQ(zel_secGetGroupList(handle, &count, &list), expected);
        // Adding 0 to a null pointer is allowed in C++, so an empty list becomes an empty range.
        std::vector<ZEL_SECURITY_GROUP_T> found(list, list + (list != nullptr ? count : 0));
        if (count == 0) {
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return found;
    }

    // Reads the configured group or the active one with the same arguments, so both calls are held
    // to the same rules for the count, the pointer and the result.
    std::vector<ZEL_SECURITY_MEMBER_T> members(const char* group, bool active,
                                               ZEL_RESULT_T expected = ZEL_SUCCESS) {
        // The call gets a writable copy of the name; the + 1 takes the terminator along.
        std::vector<char> name(group, group + std::strlen(group) + 1);
        int count = -1;
        ZEL_SECURITY_MEMBER_T* list = reinterpret_cast<ZEL_SECURITY_MEMBER_T*>(1);
        const ZEL_RESULT_T rc = active ? zel_secGetActiveGroupMembers(handle, name.data(), &count, &list)
                                       : zel_secGetGroupMembers(handle, name.data(), &count, &list);
        EXPECT_EQ(rc, expected);
        std::vector<ZEL_SECURITY_MEMBER_T> found(list, list + (list != nullptr ? count : 0));
        if (count == 0) {
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return found;
    }

    void create(const std::vector<std::string>& sets, const std::vector<std::string>& groups) {
        // The loop copies each name because data() of a const string would not be writable.
        for (std::string set : sets) ASSERT_EQ(zel_secCreateSecuritySet(handle, set.data()), ZEL_SUCCESS);
        for (const std::string& name : groups) {
            ZEL_SECURITY_GROUP_T group{};
            // The record starts zeroed and the last byte is never written, so the name is always
            // terminated.
            std::strncpy(group.Name, name.c_str(), sizeof group.Name - 1);
            // The name decides the type: "isl" makes an ISL group, any other name a port group.
            group.Type = name == "isl" ? ZEL_ST_ISL : ZEL_ST_PORT;
            ASSERT_EQ(zel_secCreateGroup(handle, group), ZEL_SUCCESS);
        }
        fabric.clearLog();
    }

    // One member's seven answers under "Oper.Security.<kind>.<group>".
    void memberKeys(const std::string& kind, const std::string& group, const std::string& member,
                    const std::vector<std::string>& answers) {
        // For example "Oper.Security.Group.g1.GroupMember.2100000e1e000001.", to which a field
        // such as "Hash" is added.
        const std::string prefix = "Oper.Security." + kind + "." + group + ".GroupMember." + member + ".";
        const char* fields[] = {"Auth", "Binding", "Hash", "Secret", "HashSecondary", "SecretSecondary"};
        // The answers follow the order of the fields array. The index is not checked, so the
        // caller must pass at least six.
        for (int i = 0; i < 6; ++i)
            sw().answers(prefix + fields[i], {Answer::of(answers[static_cast<std::size_t>(i)])});
    }
};

TEST_F(SecurityReads, NamesComeInPagesUntilAnEmptyOne) {
    connectWith();
    EXPECT_THAT(setNames(), IsEmpty());
    EXPECT_THAT(commands(), ElementsAre("Oper.Security.SecuritySetList.20"));
    create({"a", "b", "c"}, {});
    // With two names to a page the switch answers "a,b", then "c" for the query after b, then an
    // empty page for the query after c: three queries for three names.
    sw().setSecurityPageSize(2);
    EXPECT_THAT(setNames(), ElementsAre("a", "b", "c"));
    // A short page is still followed by a query; only the empty page ends the list.
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Security.SecuritySetList.20", "Oper.Security.SecuritySetList.20.b",
                            "Oper.Security.SecuritySetList.20.c"));

    // A trailing "," adds nothing, and the next page starts after the last item.
    sw().answers("Oper.Security.SecuritySetList.20", {Answer::of("x,y,")});
    sw().answers("Oper.Security.SecuritySetList.20.y", {Answer::of("")});
    fabric.clearLog();
    EXPECT_THAT(setNames(), ElementsAre("x", "y"));
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Security.SecuritySetList.20", "Oper.Security.SecuritySetList.20.y"));

    // A later page refused fails the whole list; a name the record cannot hold fails it too.
    sw().fail("Oper.Security.SecuritySetList.20.b", 4);
    // The first page had already given names, and none of them may be handed out with the error.
    EXPECT_THAT(setNames(ZEL_ERR_BAD_SML_CMD), IsEmpty());
    // "a" would fit, but 65 characters are one more than a name may have, and the whole list is
    // given up.
    sw().answers("Oper.Security.SecuritySetList.20", {Answer::of("a," + std::string(65, 'n'))});
    EXPECT_THAT(setNames(ZEL_ERR_INVALID_RESPONSE), IsEmpty());
    // A page that names its own key again would be asked for ever.
    sw().answers("Oper.Security.SecuritySetList.20", {Answer::of("a,b")});
    sw().answers("Oper.Security.SecuritySetList.20.b", {Answer::of("b")});
    sw().answers("Oper.Security.SecuritySetList.20.b", {Answer::of("b")});
    EXPECT_THAT(setNames(ZEL_ERR_INVALID_RESPONSE), IsEmpty());
}

TEST_F(SecurityReads, GroupListsWithTheirTypes) {
    connectWith();
    // The groups come back as g1, g3, isl and not in the order they are created here, so the
    // indexes below follow the switch's order.
    create({"s1"}, {"g1", "isl", "g3"});
    char s1[] = "s1", g3[] = "g3", isl[] = "isl";
    ASSERT_EQ(zel_secAddGroup(handle, s1, g3), ZEL_SUCCESS);
    ASSERT_EQ(zel_secAddGroup(handle, s1, isl), ZEL_SUCCESS);
    fabric.clearLog();
    const std::vector<ZEL_SECURITY_GROUP_T> all = groupList();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_STREQ(all[0].Name, "g1");
    EXPECT_EQ(all[0].Type, ZEL_ST_PORT);
    EXPECT_STREQ(all[2].Name, "isl");
    EXPECT_EQ(all[2].Type, ZEL_ST_ISL);
    // All pages are read before any type is asked for, and then each group costs one query of its
    // own.
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Security.GroupList.20", "Oper.Security.GroupList.20.isl",
                            "Oper.Security.Group.g1.GroupType", "Oper.Security.Group.g3.GroupType",
                            "Oper.Security.Group.isl.GroupType"));

    int count = -1;
    ZEL_SECURITY_GROUP_T* list = nullptr;
    ASSERT_EQ(zel_secGetSecuritySetGroups(handle, s1, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].Name, "g3");
    EXPECT_STREQ(list[1].Name, "isl");
    zel_libFreeMemory(list);

    // Active: nothing before activation, the set's groups after it.
    EXPECT_EQ(zel_secGetActiveSecuritySetGroups(handle, &count, &list), ZEL_ERR_NO_ACTIVE_SECURITYSET);
    ASSERT_EQ(zel_secActivateSecuritySet(handle, s1), ZEL_SUCCESS);
    fabric.clearLog();
    ASSERT_EQ(zel_secGetActiveSecuritySetGroups(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[1].Type, ZEL_ST_ISL);
    zel_libFreeMemory(list);
    // The type of an active group comes from the ActiveGroup key, not from the configured Group
    // key.
    EXPECT_THAT(commands(), Contains("Oper.Security.ActiveGroup.isl.GroupType"));

    // A failed page asks no type; a failed type fails the list.
    sw().fail("Oper.Security.GroupList.20.isl", 4);
    fabric.clearLog();
    EXPECT_THAT(groupList(ZEL_ERR_BAD_SML_CMD), IsEmpty());
    EXPECT_THAT(commands(), Not(Contains(HasSubstr("GroupType"))));
    // The paging has to work again for the next read to reach the types. "isl" is last in the
    // list, so two types have been read before the refusal and still nothing is returned.
    sw().unscript("Oper.Security.GroupList.20.isl");
    sw().fail("Oper.Security.Group.isl.GroupType", 4);
    EXPECT_THAT(groupList(ZEL_ERR_BAD_SML_CMD), IsEmpty());
}

TEST_F(SecurityReads, MembersAreWalkedOneByOne) {
    connectWith();
    create({}, {"g1"});
    const std::string group = "Oper.Security.Group.g1.";
    // The walk asks for the first member, reads its fields, then asks for the member after that
    // WWN, until the switch answers with the end of the list.
    sw().answers(group + "FirstGroupMember", {Answer::of("2100000e1e000001")});
    // The binding "None" must become domain 0. The primary secret has 32 digits, which fill 16 of
    // the 20 bytes. The secondary has digits but the hash "None", so they must be ignored.
    memberKeys("Group", "g1", "2100000e1e000001",
               {"Chap", "None", "MD5", "00112233445566778899aabbccddeeff", "None", "ffff"});
    // The second member covers the other forms: a numeric binding, a full 20-byte secret of 0xaa
    // bytes, and the hash "Other", whose text must not be read as a secret either.
    sw().answers(group + "NextGroupMember.2100000e1e000001", {Answer::of("2100000e1e000002")});
    memberKeys("Group", "g1", "2100000e1e000002",
               {"None", "12", "SHA-1", std::string(40, 'a'), "Other", "1234"});
    // The end of the list arrives as a refusal, but it finishes the walk with success.
    sw().answers(group + "NextGroupMember.2100000e1e000002", {Answer::fail(kEndOfList)});
    const std::vector<ZEL_SECURITY_MEMBER_T> found = members("g1", false);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].ID.WWN[7], 0x01);
    EXPECT_EQ(found[0].AuthenticationMode, ZEL_AM_CHAP);
    EXPECT_EQ(found[0].BindingDomainID, 0);
    EXPECT_EQ(found[0].PrimaryHash, ZEL_HA_MD5);
    EXPECT_EQ(found[0].PrimarySecret.MD5[15], 0xff);
    // Behind an MD5 secret the last four bytes of the shared storage must be zero.
    for (int i = 16; i < 20; ++i) EXPECT_EQ(found[0].PrimarySecret.SHA1[i], 0) << i;
    EXPECT_EQ(found[0].SecondaryHash, ZEL_HA_NONE);
    EXPECT_EQ(found[0].SecondarySecret.SHA1[0], 0);  // "None" reads no secret, whatever its text
    EXPECT_EQ(found[1].BindingDomainID, 12);
    EXPECT_EQ(found[1].PrimarySecret.SHA1[19], 0xaa);
    EXPECT_EQ(found[1].SecondaryHash, ZEL_HA_OTHER);
    EXPECT_EQ(found[1].SecondarySecret.SHA1[0], 0);

    // No first member is no member.
    sw().answers(group + "FirstGroupMember", {Answer::fail(kEndOfList)});
    EXPECT_THAT(members("g1", false), IsEmpty());
}

TEST_F(SecurityReads, ActiveMembersFromTheirOwnKeys) {
    connectWith();
    create({"s1"}, {"g1"});
    char s1[] = "s1", g1[] = "g1";
    ASSERT_EQ(zel_secAddGroup(handle, s1, g1), ZEL_SUCCESS);
    ZEL_SECURITY_MEMBER_T chap{};
    chap.ID.WWN[0] = 0x21;
    chap.AuthenticationMode = ZEL_AM_CHAP;
    chap.BindingDomainID = 4;
    chap.PrimaryHash = ZEL_HA_SHA1;
    // Only the first byte of one secret and the last byte of the other are set, so a shifted or
    // shortened secret would show.
    chap.PrimarySecret.SHA1[0] = 0x5a;
    chap.SecondaryHash = ZEL_HA_MD5;
    chap.SecondarySecret.MD5[15] = 0x6b;
    ASSERT_EQ(zel_secAddMember(handle, g1, chap), ZEL_SUCCESS);
    ASSERT_EQ(zel_secActivateSecuritySet(handle, s1), ZEL_SUCCESS);
    // A change after activation stays in the configured set only.
    ZEL_SECURITY_MEMBER_ID_T id{};
    id.WWN[0] = 0x21;
    ASSERT_EQ(zel_secRemoveMember(handle, g1, id), ZEL_SUCCESS);
    // The configured group is empty now, so the member found below can only come from the active
    // copy.
    EXPECT_THAT(members("g1", false), IsEmpty());
    fabric.clearLog();
    const std::vector<ZEL_SECURITY_MEMBER_T> found = members("g1", true);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].ID.WWN[0], 0x21);
    EXPECT_EQ(found[0].BindingDomainID, 4);
    EXPECT_EQ(found[0].PrimaryHash, ZEL_HA_SHA1);
    EXPECT_EQ(found[0].PrimarySecret.SHA1[0], 0x5a);
    EXPECT_EQ(found[0].SecondaryHash, ZEL_HA_MD5);
    EXPECT_EQ(found[0].SecondarySecret.MD5[15], 0x6b);
    // The WWN has only its first byte set, hence 21 followed by fourteen zeros. HashSecondary is
    // the example checked; the next line rules out any query to the configured keys.
    EXPECT_THAT(commands(),
                Contains("Oper.Security.ActiveGroup.g1.GroupMember.2100000000000000.HashSecondary"));
    EXPECT_THAT(commands(), Not(Contains(HasSubstr("Oper.Security.Group."))));
}

TEST_F(SecurityReads, AFailedOrUnholdableMemberHandsOutNothing) {
    connectWith();
    create({}, {"g1"});
    const std::string group = "Oper.Security.Group.g1.";
    // Each row breaks the second member in one way. The first member is good every time, so an
    // empty result shows that records already read are dropped as well.
    struct Case {
        const char* what;
        std::string secondMember;
        std::string secondHash;
        std::string secondSecret;
        bool hashRefused;
        ZEL_RESULT_T expected;
    };
    for (const Case& c :
         {Case{"a refused hash", "2100000e1e000002", "MD5", "00", true, ZEL_ERR_BAD_SML_CMD},
          Case{"a member text too long", "2100000e1e00000203", "MD5", "00", false, ZEL_ERR_INVALID_RESPONSE},
          Case{"a secret too long", "2100000e1e000002", "SHA-1", std::string(42, 'a'), false,
               ZEL_ERR_INVALID_RESPONSE}}) {
        SCOPED_TRACE(c.what);
        sw().answers(group + "FirstGroupMember", {Answer::of("2100000e1e000001")});
        memberKeys("Group", "g1", "2100000e1e000001", {"None", "0", "None", "0", "None", "0"});
        sw().answers(group + "NextGroupMember.2100000e1e000001", {Answer::of(c.secondMember)});
        memberKeys("Group", "g1", c.secondMember, {"Chap", "0", c.secondHash, c.secondSecret, "None", "0"});
        // Comes after memberKeys(), which scripts an accepted hash under the same key.
        if (c.hashRefused) sw().answers(group + "GroupMember." + c.secondMember + ".Hash", {Answer::fail(4)});
        sw().answers(group + "NextGroupMember." + c.secondMember, {Answer::fail(kEndOfList)});
        EXPECT_THAT(members("g1", false, c.expected), IsEmpty());
        // A row stops at its fault and may leave later answers unused. The first and last rows
        // share the same second member, so leftovers of one could reach the other.
        for (const char* key : {"Auth", "Binding", "Hash", "Secret", "HashSecondary", "SecretSecondary"}) {
            sw().unscript(group + "GroupMember." + c.secondMember + "." + key);
        }
        sw().unscript(group + "NextGroupMember." + c.secondMember);
    }
}

TEST_F(SecurityReads, TheActiveSetName) {
    connectWith();
    create({"s1"}, {});
    ZEL_SECURITY_SET_NAME_T name;
    // The buffer starts without any terminator, so the comparison after the refused call holds
    // only if that call writes to the name.
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(zel_secGetActiveSecuritySetName(handle, &name), ZEL_ERR_NO_ACTIVE_SECURITYSET);
    EXPECT_STREQ(name, "");
    char s1[] = "s1";
    ASSERT_EQ(zel_secActivateSecuritySet(handle, s1), ZEL_SUCCESS);
    ASSERT_EQ(zel_secGetActiveSecuritySetName(handle, &name), ZEL_SUCCESS);
    EXPECT_STREQ(name, "s1");
    // One character more than a name may have. The buffer still holds "s1" from the call before,
    // and the failure must clear it.
    sw().answers("Oper.Security.ActiveSecuritySet", {Answer::of(std::string(65, 'n'))});
    EXPECT_EQ(zel_secGetActiveSecuritySetName(handle, &name), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_STREQ(name, "");
}

TEST_F(SecurityReads, ArgumentChecksInTheirOrder) {
    connectWith();
    int count = 0;
    ZEL_SECURITY_GROUP_T* groups = nullptr;
    ZEL_SECURITY_MEMBER_T* list = nullptr;
    char dotted[] = "a.b";
    const std::string longName(65, 'n');
    std::vector<char> tooLong(longName.begin(), longName.end());
    tooLong.push_back('\0');
    EXPECT_EQ(zel_secGetSecuritySetList(handle, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // The pointers come before the name's length.
    EXPECT_EQ(zel_secGetSecuritySetGroups(handle, tooLong.data(), &count, nullptr),
              ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_secGetSecuritySetGroups(handle, tooLong.data(), &count, &groups), ZEL_ERR_STRING_TOO_LARGE);
    // "a.b" is short enough, so it gets past the length check and is refused for its dot.
    EXPECT_EQ(zel_secGetSecuritySetGroups(handle, dotted, &count, &groups), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_secGetGroupMembers(handle, dotted, &count, &list), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_secGetActiveGroupMembers(handle, nullptr, &count, &list), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_secGetActiveSecuritySetName(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_secGetGroupList(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    // None of the refused calls above may have sent a query.
    EXPECT_THAT(commands(), IsEmpty());
}

}  // namespace
