// Security set, group and member edits: the security edit around each, the member's commands, the
// names' checks, and the secrets kept out of message dumps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "client/zel_admin.h"
#include "security/security_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Runs security edits against the simulated switch and checks the exact command order, the result
// code and what the switch holds afterwards. An edit takes admin mode, opens a security edit,
// sends its change, saves or cancels, and releases admin mode. setAndGroup() prepares the objects
// that member edits need, and memberCommands() strips the surrounding commands so that a test
// compares only the member's own. The constants here are the text forms of the bytes that member()
// fills in, so both sides must change together. The last test reassembles message dumps to look
// for secrets in them.
constexpr const char* kMemberWwn = "2100000e1e123456";
// The same eight bytes as kMemberWwn, which is how the member's ID appears in the commands.
constexpr ZEL_WWN_T kMember = {0x21, 0x00, 0x00, 0x0e, 0x1e, 0x12, 0x34, 0x56};
// The 20 bytes of the primary secret as 40 digits: de ad be ef, then 01 to 10 in hexadecimal.
constexpr const char* kPrimaryText = "deadbeef0102030405060708090a0b0c0d0e0f10";
// The 16 bytes of the secondary secret as 32 digits: ca fe f0 0d, then 11 to 1c.
constexpr const char* kSecondaryText = "cafef00d1112131415161718191a1b1c";

// Both secrets are filled in whatever the hashes are, so a test can see that a secret present in
// the record is still not sent when the mode or the hash rules it out.
ZEL_SECURITY_MEMBER_T member(ZEL_AUTHENTICATION_MODE_T mode, ZEL_DOMAINID_T domain,
                             ZEL_HASH_ALGORITHM_T primary, ZEL_HASH_ALGORITHM_T secondary) {
    ZEL_SECURITY_MEMBER_T m{};
    std::memcpy(m.ID.WWN, kMember, sizeof kMember);
    m.AuthenticationMode = mode;
    m.BindingDomainID = domain;
    m.PrimaryHash = primary;
    m.SecondaryHash = secondary;
    const unsigned char first[4] = {0xde, 0xad, 0xbe, 0xef};
    std::memcpy(m.PrimarySecret.SHA1, first, 4);
    // Index 4 gives 0x01 and index 19 gives 0x10, the tail of kPrimaryText.
    for (int i = 4; i < 20; ++i) m.PrimarySecret.SHA1[i] = static_cast<unsigned char>(i - 3);
    const unsigned char second[4] = {0xca, 0xfe, 0xf0, 0x0d};
    std::memcpy(m.SecondarySecret.MD5, second, 4);
    // Index 4 gives 0x11 and index 15 gives 0x1c, the tail of kSecondaryText.
    for (int i = 4; i < 16; ++i) m.SecondarySecret.MD5[i] = static_cast<unsigned char>(0x0d + i);
    return m;
}

ZEL_SECURITY_GROUP_T group(const char* name, ZEL_SECURITY_TYPE_T type) {
    ZEL_SECURITY_GROUP_T g{};
    // strncpy pads a shorter name with zeros but writes no terminator when the name fills the
    // field, so callers must pass names shorter than that. The full field is tested with its own
    // record further down.
    std::strncpy(g.Name, name, sizeof g.Name);
    g.Type = type;
    return g;
}

class SecurityEdits : public zel::test::SecurityTest {
  protected:
    // The set "s1" with the group "g1" of ports, on the switch.
    void setAndGroup() {
        char set[] = "s1";
        char g1[] = "g1";
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_SUCCESS);
        ASSERT_EQ(zel_secCreateGroup(handle, group("g1", ZEL_ST_PORT)), ZEL_SUCCESS);
        ASSERT_EQ(zel_secAddGroup(handle, set, g1), ZEL_SUCCESS);
        fabric.clearLog();
    }

    // Adds the member to "g1" and returns the commands between the opening of the edit and its
    // save. With six commands logged, the first two and the last two are dropped and two are
    // returned.
    std::vector<std::string> memberCommands(const ZEL_SECURITY_MEMBER_T& m) {
        char g1[] = "g1";
        fabric.clearLog();
        EXPECT_EQ(zel_secAddMember(handle, g1, m), ZEL_SUCCESS);
        std::vector<std::string> sent = commands();
        // Only what stands between the edit and its save.
        EXPECT_GE(sent.size(), 5U);
        // EXPECT does not stop the function, so this return protects the indexing and the iterator
        // arithmetic below from a short log.
        if (sent.size() < 5U) return {};
        EXPECT_EQ(sent[1], "Cmd.Security.EditConfig");
        EXPECT_EQ(sent[sent.size() - 2], "Cmd.Security.SaveConfig");
        return {sent.begin() + 2, sent.end() - 2};
    }

    // Builds a key under this one member of "g1": "Binding.5" becomes
    // "Cmd.Security.Group.g1.GroupMember.2100000e1e123456.Binding.5".
    std::string memberKey(const char* what) {
        return std::string("Cmd.Security.Group.g1.GroupMember.") + kMemberWwn + "." + what;
    }
};

TEST_F(SecurityEdits, EachEditRunsInASecurityEditUnderAdminMode) {
    connectWith();
    char set[] = "s1";
    ASSERT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Security.EditConfig",
                                        "Cmd.Security.SecuritySet.s1.Create", "Cmd.Security.SaveConfig",
                                        "Cmd.Switch.RelAdmin"));
    fabric.clearLog();
    // The type goes out as a second command in the same edit, and ZEL_ST_UNKNOWN is sent as
    // "Other".
    ASSERT_EQ(zel_secCreateGroup(handle, group("g1", ZEL_ST_UNKNOWN)), ZEL_SUCCESS);
    EXPECT_THAT(commandsWith("Cmd.Security.Group"),
                ElementsAre("Cmd.Security.Group.g1.Create", "Cmd.Security.Group.g1.GroupType.Other"));
    // A refused change is cancelled; the release still follows.
    fabric.clearLog();
    EXPECT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_ERR_DUPLICATE_OBJECT);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Security.EditConfig",
                                        "Cmd.Security.SecuritySet.s1.Create", "Cmd.Security.CancelConfig",
                                        "Cmd.Switch.RelAdmin"));
    char missing[] = "nope";
    char g1[] = "g1";
    // The group exists and the set does not; the delete after it reuses the same unknown name as a
    // group. Each answer has its own code for the kind of object not found.
    EXPECT_EQ(zel_secAddGroup(handle, missing, g1), ZEL_ERR_SEC_SET_NOT_FOUND);
    EXPECT_EQ(zel_secDeleteGroup(handle, missing), ZEL_ERR_SEC_GROUP_NOT_FOUND);
    // The refused edits above must leave neither admin mode nor a security edit behind.
    EXPECT_FALSE(sw().adminHeld());
    EXPECT_FALSE(sw().securityEditOpen());
    // Activation needs no security edit.
    fabric.clearLog();
    ASSERT_EQ(zel_secActivateSecuritySet(handle, set), ZEL_SUCCESS);
    ASSERT_EQ(zel_secDeactivateSecuritySet(handle), ZEL_SUCCESS);
    EXPECT_THAT(commands(), ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Security.SecuritySet.s1.Activate",
                                        "Cmd.Switch.RelAdmin", "Cmd.Switch.ReqAdmin",
                                        "Cmd.Security.SecuritySet.Deactivate", "Cmd.Switch.RelAdmin"));
    // The set was deactivated just before, so a second call has nothing to act on.
    EXPECT_EQ(zel_secDeactivateSecuritySet(handle), ZEL_ERR_NO_ACTIVE_SECURITYSET);
}

TEST_F(SecurityEdits, TheFirstRefusalWinsAndOnlyARefusedChangeIsCancelled) {
    struct Case {
        const char* refused;
        std::vector<std::string> sent;
        // Whether the switch still holds the set once the call has returned its error.
        bool created;
    };
    const char* create = "Cmd.Security.SecuritySet.s1.Create";
    // None of these rows expects a CancelConfig: the edit was never opened, its save was refused,
    // or it was already saved. The refused Create in the test above is the case that does cancel.
    for (const Case& c : {
             Case{"Cmd.Security.EditConfig",
                  {"Cmd.Switch.ReqAdmin", "Cmd.Security.EditConfig", "Cmd.Switch.RelAdmin"},
                  false},
             Case{"Cmd.Security.SaveConfig",
                  {"Cmd.Switch.ReqAdmin", "Cmd.Security.EditConfig", create, "Cmd.Security.SaveConfig",
                   "Cmd.Switch.RelAdmin"},
                  false},
             // Released after the save: the change stays although the call reports the release.
             Case{"Cmd.Switch.RelAdmin",
                  {"Cmd.Switch.ReqAdmin", "Cmd.Security.EditConfig", create, "Cmd.Security.SaveConfig",
                   "Cmd.Switch.RelAdmin"},
                  true},
         }) {
        SCOPED_TRACE(c.refused);
        connectWith();
        sw().fail(c.refused, 7);
        char set[] = "s1";
        // The switch's own error number comes back added to ZEL_SMLERR_START, here 7.
        EXPECT_EQ(zel_secCreateSecuritySet(handle, set), static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + 7));
        EXPECT_EQ(commands(), c.sent);
        // The script must go before the delete below, which would otherwise have its own RelAdmin
        // refused in the last row.
        sw().unscript(c.refused);
        int count = 0;
        ZEL_SECURITY_SET_NAME_T* names = nullptr;
        ASSERT_EQ(zel_secGetSecuritySetList(handle, &count, &names), ZEL_SUCCESS);
        EXPECT_EQ(count, c.created ? 1 : 0);
        zel_libFreeMemory(names);
        // The delete also shows that a refused release does not block the next edit.
        if (c.created) {
            EXPECT_EQ(zel_secDeleteSecuritySet(handle, set), ZEL_SUCCESS);
        }
        disconnect();
    }
}

TEST_F(SecurityEdits, MemberCommandsFollowItsAuthentication) {
    connectWith();
    setAndGroup();
    char g1[] = "g1";
    ZEL_SECURITY_MEMBER_ID_T id{};
    std::memcpy(id.WWN, kMember, sizeof kMember);

    // Domain 0 sends no Binding, and ZEL_AM_NONE sends no hash or secret although both hashes are
    // set to SHA-1.
    EXPECT_THAT(memberCommands(member(ZEL_AM_NONE, 0, ZEL_HA_SHA1, ZEL_HA_SHA1)),
                ElementsAre(std::string("Cmd.Security.Group.g1.AddGroupMember.") + kMemberWwn,
                            memberKey("Auth.None")));
    // The next add uses the same WWN, so the member is taken out first.
    ASSERT_EQ(zel_secRemoveMember(handle, g1, id), ZEL_SUCCESS);

    // With CHAP, a nonzero domain adds Binding and the primary hash adds its name and 40 digits.
    // The secondary hash is ZEL_HA_NONE, so neither of its two commands is sent.
    EXPECT_THAT(
        memberCommands(member(ZEL_AM_CHAP, 5, ZEL_HA_SHA1, ZEL_HA_NONE)),
        ElementsAre(std::string("Cmd.Security.Group.g1.AddGroupMember.") + kMemberWwn, memberKey("Auth.Chap"),
                    memberKey("Binding.5"), memberKey("Hash.SHA-1"), memberKey("Secret.") + kPrimaryText));
    ASSERT_EQ(zel_secRemoveMember(handle, g1, id), ZEL_SUCCESS);

    // An unknown mode is sent as "Other" and, unlike ZEL_AM_NONE, still sends the hashes. MD5
    // takes only the first 16 of the 20 secret bytes, so the text stops at 0c. An unknown hash
    // sends "Other" as the hash and also as the secret, so the stored bytes do not go out.
    EXPECT_THAT(memberCommands(member(ZEL_AM_UNKNOWN, 0, ZEL_HA_MD5, ZEL_HA_UNKNOWN)),
                ElementsAre(std::string("Cmd.Security.Group.g1.AddGroupMember.") + kMemberWwn,
                            memberKey("Auth.Other"), memberKey("Hash.MD5"),
                            memberKey("Secret.deadbeef0102030405060708090a0b0c"),
                            memberKey("HashSecondary.Other"), memberKey("SecretSecondary.Other")));
    fabric.clearLog();
    EXPECT_EQ(zel_secRemoveMember(handle, g1, id), ZEL_SUCCESS);
    EXPECT_THAT(commandsWith("RemGroupMember"),
                ElementsAre(std::string("Cmd.Security.Group.g1.RemGroupMember.") + kMemberWwn));
}

TEST_F(SecurityEdits, ARefusedMemberCommandCancelsTheWholeMember) {
    connectWith();
    setAndGroup();
    // The script names the key without its value and still catches the "Binding.9" that this
    // member sends. The add and the Auth command come before it, so two accepted commands have to
    // be undone by the cancel.
    sw().fail(memberKey("Binding"), 7);
    char g1[] = "g1";
    EXPECT_EQ(zel_secAddMember(handle, g1, member(ZEL_AM_NONE, 9, ZEL_HA_NONE, ZEL_HA_NONE)),
              static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + 7));
    EXPECT_THAT(commands().back(), "Cmd.Switch.RelAdmin");
    EXPECT_THAT(commandsWith("Cmd.Security.CancelConfig"), ElementsAre("Cmd.Security.CancelConfig"));
    // Starting from -1 shows that the call writes the count itself, even for an empty group.
    int count = -1;
    ZEL_SECURITY_MEMBER_T* list = nullptr;
    ASSERT_EQ(zel_secGetGroupMembers(handle, g1, &count, &list), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(SecurityEdits, NamesAreCheckedBeforeAnyTraffic) {
    connectWith();
    // 64 characters is the longest name accepted and 65 the shortest refused for its length. The
    // copies into vectors give terminated, writable buffers.
    const std::string longest(64, 'n');
    const std::string tooLong(65, 'n');
    std::vector<char> name64(longest.begin(), longest.end());
    name64.push_back('\0');
    std::vector<char> name65(tooLong.begin(), tooLong.end());
    name65.push_back('\0');
    char empty[] = "";
    char withSemicolon[] = "a;Cmd.Switch.CancelAdmin";
    char withDot[] = "a.Delete";
    char g1[] = "g1";
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        EXPECT_EQ(zel_secCreateSecuritySet(handle, empty), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secCreateSecuritySet(handle, name65.data()), ZEL_ERR_STRING_TOO_LARGE);
        EXPECT_EQ(zel_secCreateSecuritySet(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(zel_secCreateGroup(handle, group("", ZEL_ST_PORT)), ZEL_ERR_INVALID_VALUE);
        ZEL_SECURITY_GROUP_T unterminated{};
        // The name fills its whole field with no terminator, so the length check has to stop at
        // the end of the field.
        std::memset(unterminated.Name, 'g', sizeof unterminated.Name);
        EXPECT_EQ(zel_secCreateGroup(handle, unterminated), ZEL_ERR_STRING_TOO_LARGE);
        // Both names are null; the trace below names securitySetName, so the set is checked before
        // the group.
        EXPECT_EQ(zel_secAddGroup(handle, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: blank security set name"));
        EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: name"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: blank security group name"));
        EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: group.Name"));
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: securitySetName was NULL"));
    }
    // A ";" would start another command under admin mode, a "." would move the key.
    for (char* bad : {withSemicolon, withDot}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(zel_secCreateSecuritySet(handle, bad), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secDeleteSecuritySet(handle, bad), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secCreateGroup(handle, group(bad, ZEL_ST_PORT)), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secDeleteGroup(handle, bad), ZEL_ERR_INVALID_VALUE);
        // The bad name comes second here and first in the RemoveGroup call below, so both
        // arguments are seen to be checked.
        EXPECT_EQ(zel_secAddGroup(handle, g1, bad), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secRemoveGroup(handle, bad, g1), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secAddMember(handle, bad, member(ZEL_AM_NONE, 0, ZEL_HA_NONE, ZEL_HA_NONE)),
                  ZEL_ERR_INVALID_VALUE);
        // The member ID is all zero, but the refusal is for the group's name.
        EXPECT_EQ(zel_secRemoveMember(handle, bad, ZEL_SECURITY_MEMBER_ID_T{}), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_secActivateSecuritySet(handle, bad), ZEL_ERR_INVALID_VALUE);
    }
    EXPECT_THAT(commands(), IsEmpty());

    // 64 characters pass; an empty name passes outside the creates, for the switch to judge.
    ASSERT_EQ(zel_secCreateSecuritySet(handle, name64.data()), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_secDeleteSecuritySet(handle, empty), ZEL_ERR_SEC_SET_NOT_FOUND);
    EXPECT_THAT(commandsWith("Cmd.Security.SecuritySet"), ElementsAre("Cmd.Security.SecuritySet..Delete"));
}

TEST_F(SecurityEdits, TheFeatureAndAdminModeGateEveryEdit) {
    connectWith(false);
    char set[] = "s1";
    EXPECT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_secDeactivateSecuritySet(handle), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    disconnect();
    connectWith(true);
    // The caller already holds admin mode, so the edit cannot take it and stops before any
    // security command.
    ASSERT_EQ(zel_mgmtRequestAdmin(handle), ZEL_SUCCESS);
    fabric.clearLog();
    EXPECT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_ERR_ADMINMODE_MISMATCH);
    EXPECT_THAT(commandsWith("Cmd.Security"), IsEmpty());
    // The release succeeds, so the refused edit has left the caller's own admin mode in place.
    EXPECT_EQ(zel_mgmtReleaseAdmin(handle), ZEL_SUCCESS);
}

TEST_F(SecurityEdits, InDeferredActivationAnEditTakesEffectAtOnce) {
    connectWith();
    ASSERT_EQ(zel_beginDeferredActivation(handle), ZEL_SUCCESS);
    fabric.clearLog();
    char set[] = "s1";
    ASSERT_EQ(zel_secCreateSecuritySet(handle, set), ZEL_SUCCESS);
    // Inside the deferral the edit sends no ReqAdmin or RelAdmin, but it still opens and saves its
    // own security edit at once.
    EXPECT_THAT(commands(), ElementsAre("Cmd.Security.EditConfig", "Cmd.Security.SecuritySet.s1.Create",
                                        "Cmd.Security.SaveConfig"));
    int count = 0;
    ZEL_SECURITY_SET_NAME_T* names = nullptr;
    // The list is read before the deferral is cancelled, so the set is already on the switch while
    // the deferral is open.
    ASSERT_EQ(zel_secGetSecuritySetList(handle, &count, &names), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "s1");
    zel_libFreeMemory(names);
    ASSERT_EQ(zel_cancelDeferredActivation(handle), ZEL_SUCCESS);
}

// The bytes and the text of every message dump in a trace, each message's rows joined.
struct Dumps {
    std::string bytes;
    std::string text;
};

// Rebuilds the messages from the trace rows. After the four-character direction mark come 5 more
// characters, 72 columns of hexadecimal and then the readable text. Rows are joined with nothing
// between them, so a secret broken across two rows is still found as one string.
Dumps dumpsOf(const std::vector<std::string>& lines) {
    Dumps dumps;
    for (const std::string& line : lines) {
        // Either direction mark will do, so sent commands and received answers both end up in the
        // same strings.
        std::size_t at = line.find(" O> ");
        if (at == std::string::npos) at = line.find(" I< ");
        // Skips trace lines that are not dump rows, and rows too short for the fixed columns,
        // which the substr() calls below rely on.
        if (at == std::string::npos || line.size() < at + 4 + 5 + 72) continue;
        const std::string hex = line.substr(at + 9, 72);
        std::string digits;
        for (char c : hex) {
            // Dropping the blanks makes the grouping of the digits irrelevant, and a partly filled
            // last row adds only the bytes it has.
            if (c != ' ') digits += c;
        }
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
            // Two digits make one byte: "43" becomes 0x43, the letter C.
            dumps.bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
        }
        dumps.text += line.substr(at + 9 + 72);
    }
    return dumps;
}

TEST_F(SecurityEdits, SecretsAndTheirAnswersAreMaskedInMessageDumps) {
    connectWith();
    setAndGroup();
    char g1[] = "g1";
    std::vector<std::string> lines;
    int count = 0;
    ZEL_SECURITY_MEMBER_T* list = nullptr;
    {
        zel::test::TraceCapture trace(ZEL_TRACE_MSGS);
        // The member carries both a SHA-1 and an MD5 secret, so the primary and the secondary key
        // both have to be masked. The read that follows brings the same secrets back in answers.
        ASSERT_EQ(zel_secAddMember(handle, g1, member(ZEL_AM_CHAP, 0, ZEL_HA_SHA1, ZEL_HA_MD5)), ZEL_SUCCESS);
        ASSERT_EQ(zel_secGetGroupMembers(handle, g1, &count, &list), ZEL_SUCCESS);
        lines = trace.lines();
    }
    // The wire and the results carry the secrets unchanged.
    EXPECT_THAT(commands(), testing::Contains(memberKey("Secret.") + kPrimaryText));
    EXPECT_THAT(commands(), testing::Contains(memberKey("SecretSecondary.") + kSecondaryText));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].PrimarySecret.SHA1[0], 0xde);
    EXPECT_EQ(list[0].SecondarySecret.MD5[0], 0xca);
    zel_libFreeMemory(list);

    const Dumps dumps = dumpsOf(lines);
    // The dumps are there: the edit around the member shows.
    EXPECT_THAT(dumps.bytes, HasSubstr("Cmd.Security.EditConfig"));
    EXPECT_THAT(dumps.text, HasSubstr("Cmd.Security.EditConfig"));
    for (const std::string& secretText : {std::string(kPrimaryText), std::string(kSecondaryText)}) {
        // Two pieces of each secret are searched for, since masking only its beginning would hide
        // the first. For the primary they are "deadbeef" and "05060708".
        for (const std::string& piece : {secretText.substr(0, 8), secretText.substr(16, 8)}) {
            SCOPED_TRACE(piece);
            // Both columns of the dump are checked, as masking one would still show the secret in
            // the other.
            EXPECT_THAT(dumps.bytes, Not(HasSubstr(piece)));
            EXPECT_THAT(dumps.text, Not(HasSubstr(piece)));
        }
    }
}

}  // namespace
