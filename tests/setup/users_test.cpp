// User accounts: the lists, the changes under admin mode, hashes in place of passwords, and names that
// could change what a command does.
#include <crypt.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "message_dump.h"
#include "setup_fixture.h"
#include "support/zel_test.h"
#include "zel_api.h"
#include "zel_settings.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The MD5-crypt text of a password with the build's salt, from the C library.
std::string hashOf(const char* password) {
    // The zeroed structure is required before the first crypt_r() call. The returned text may lie
    // inside it, so it is copied into a string before the structure goes out of scope.
    crypt_data data{};
    // "$1$" selects MD5-crypt. The salt comes from the library's own settings, so both sides
    // arrive at the same hash for a password.
    const std::string setting = std::string("$1$") + zel::settings::kMd5Salt;
    const char* hash = crypt_r(password, setting.c_str(), &data);
    // A std::string must not be built from a null pointer, so a failed crypt_r() gives an empty
    // text, which then differs from a real hash in the comparisons.
    return hash != nullptr ? hash : "";
}

// Two accounts that differ in every respect the list reports: alice has admin rights and 0 days to
// expire, bob has no rights and 30 days. The switch holds hashes, as it would after an add through
// the library. The accounts exist before the connect, and the log starts empty.
class Users : public zel::test::SetupTest {
  protected:
    void SetUp() override {
        sw.addUser("alice", hashOf("alice-pass1"), true, 0);
        sw.addUser("bob", hashOf("bob-pass22"), false, 30);
        ready();
    }
};

TEST_F(Users, ListWalksTheAccounts) {
    int count = -1;
    ZEL_USER_INFO_T* list = nullptr;
    ASSERT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].Name, "alice");
    EXPECT_EQ(list[0].AdminAccess, ZEL_TRUE);
    EXPECT_EQ(list[0].DaysToExpire, 0);
    EXPECT_STREQ(list[1].Name, "bob");
    EXPECT_EQ(list[1].AdminAccess, ZEL_FALSE);
    EXPECT_EQ(list[1].DaysToExpire, 30);
    // The list belongs to the caller after a successful call and is given back through the
    // library's own function.
    zel_libFreeMemory(list);
    // The walk asks for the first name, then for the right and the expiration of that account, and
    // uses its name to ask for the next one. The request after bob brings no further name and ends
    // the walk.
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Switch.FirstPotentialUser", "Oper.Switch.User.alice.AdminAuthority",
                            "Oper.Switch.User.alice.Expiration", "Oper.Switch.NextPotentialUser.alice",
                            "Oper.Switch.User.bob.AdminAuthority", "Oper.Switch.User.bob.Expiration",
                            "Oper.Switch.NextPotentialUser.bob"));
}

TEST_F(Users, EmptyListAndAListThatDoesNotMove) {
    // Answer 24 means that the list has ended. As the reply to the very first request it gives a
    // successful call with no accounts, not an error.
    sw.answers("Oper.Switch.FirstPotentialUser", {zel::sim::Answer::fail(24)});
    int count = -1;
    // The pointer starts out as something other than null, so the check below proves that the call
    // itself cleared it. It is not dereferenced.
    ZEL_USER_INFO_T* list = reinterpret_cast<ZEL_USER_INFO_T*>(&count);
    ASSERT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    // A switch that names an account as its own successor would be asked the same for ever.
    sw.answers("Oper.Switch.NextPotentialUser.alice", {zel::sim::Answer::of("alice")});
    // The refusal of the first name was used up by the call above, so this walk does reach alice.
    // She has been gathered when her repeated name is noticed, yet the caller gets no partial
    // list.
    EXPECT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(Users, RefusalsInsideTheWalk) {
    int count = -1;
    ZEL_USER_INFO_T* list = nullptr;
    // An expiry the switch does not tell reads as 0, and the account is listed.
    sw.fail("Oper.Switch.User.bob.Expiration", 0x1B);
    ASSERT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[1].DaysToExpire, 0);
    zel_libFreeMemory(list);
    // A refusal set with fail() stays until it is removed, and would otherwise still apply to the
    // walks below.
    sw.unscript("Oper.Switch.User.bob.Expiration");
    // The end of the list in place of the next name ends the walk after the account it follows.
    sw.answers("Oper.Switch.NextPotentialUser.alice", {zel::sim::Answer::fail(24)});
    ASSERT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SUCCESS);
    // The right and the expiration of bob are not needed here: his name was not handed out, so the
    // list closes with alice.
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].Name, "alice");
    zel_libFreeMemory(list);
    // Any other refusal of the next name or of the right fails the whole list.
    for (const char* key : {"Oper.Switch.NextPotentialUser.alice", "Oper.Switch.User.bob.AdminAuthority"}) {
        SCOPED_TRACE(key);
        sw.answers(key, {zel::sim::Answer::fail(0x1B)});
        // The count is still 1 and the pointer still holds the freed list from above on the first
        // pass. Both must be reset by a failing call, or the caller could free the same memory
        // twice.
        EXPECT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(list, nullptr);
    }
    sw.setCurrentUsers({"alice@10.0.0.4", "bob"});
    // The walk over current users follows the same rule. Its key contains the entry as the switch
    // gave it, address included.
    sw.answers("Oper.Switch.NextCurrentUser.alice@10.0.0.4", {zel::sim::Answer::fail(0x1B)});
    ZEL_USERNAME_T* names = nullptr;
    EXPECT_EQ(zel_swCurrUserList(handle, &count, &names), ZEL_SMLERR_ALREADY_IN_CONFIG_MODE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
}

TEST_F(Users, CurrentUsersAreNamesWithoutWhereTheyComeFrom) {
    // One account is logged in from two places. Both sessions are listed, so the result has three
    // entries and the name appears twice.
    sw.setCurrentUsers({"alice@10.0.0.4", "bob", "alice@10.0.0.9"});
    int count = -1;
    ZEL_USERNAME_T* list = nullptr;
    ASSERT_EQ(zel_swCurrUserList(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(list[0], "alice");
    EXPECT_STREQ(list[1], "bob");
    EXPECT_STREQ(list[2], "alice");
    zel_libFreeMemory(list);
    // The address is cut from the result but kept in the requests. With "alice" alone the two
    // sessions could not be told apart, and the switch could not know which successor is meant.
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Switch.FirstCurrentUser", "Oper.Switch.NextCurrentUser.alice@10.0.0.4",
                            "Oper.Switch.NextCurrentUser.bob", "Oper.Switch.NextCurrentUser.alice@10.0.0.9"));
    sw.setCurrentUsers({"carol"});
    // An entry that names itself as its successor ends this walk with an error too, as in the
    // account list.
    sw.answers("Oper.Switch.NextCurrentUser.carol", {zel::sim::Answer::of("carol")});
    EXPECT_EQ(zel_swCurrUserList(handle, &count, &list), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(list, nullptr);
}

TEST_F(Users, AddSendsTheExpirationAndTheHash) {
    ZEL_NEW_USER_INFO_T user{};
    // The name has 15 characters, the longest that is accepted; ArgumentChecks shows 16 being
    // refused.
    std::strcpy(user.Name, "carol-the-15chr");
    std::strcpy(user.Password, "carol-pass");
    user.AdminAccess = ZEL_TRUE;
    user.DaysToExpire = 90;
    ASSERT_EQ(zel_swUserAddNew(handle, user), ZEL_SUCCESS);
    const std::string hash = hashOf("carol-pass");
    // The expiration is a command of its own that goes ahead of the add, because AddUser has
    // fields for the name, the right and the hash but none for the days.
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.Expiration.90",
                            "Cmd.Switch.AddUser.carol-the-15chr.True." + hash, "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.userHash("carol-the-15chr"), hash);
    // This call takes no expiration, and 0 is sent explicitly. Otherwise the 90 of the add before
    // might still be in force on the switch.
    ASSERT_EQ(zel_swUserAdd(handle, "dave", "dave-pass", ZEL_FALSE), ZEL_SUCCESS);
    // The log still begins with the commands of the first add, so the last three are compared.
    EXPECT_THAT(tail(3),
                ElementsAre("Cmd.Switch.Expiration.0", "Cmd.Switch.AddUser.dave.False." + hashOf("dave-pass"),
                            "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(zel_swUserAdd(handle, "alice", "another-pass", ZEL_FALSE),
              ZEL_ERR_INVALID_VALUE);  // the switch refuses
    // The duplicate was noticed by the switch, which means after admin mode had been taken. It has
    // to be released on that path as well.
    EXPECT_FALSE(sw.adminHeld());
}

TEST_F(Users, PasswordLengthFollowsTheRevision) {
    // Seven characters are too few at the revision the fixture connects with, both for a new
    // account and for the new password of an existing one.
    EXPECT_EQ(zel_swUserAdd(handle, "erin", "short7!", ZEL_FALSE), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swUserChangePW(handle, "bob", "bob-pass22", "short7!"), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();
    // The limit depends on the revision learned at login. At 0x05000000 four characters are enough
    // and three are not.
    sw.setRevision(0x05000000);
    connect();
    EXPECT_EQ(zel_swUserAdd(handle, "erin", "four", ZEL_FALSE), ZEL_SUCCESS);
    EXPECT_EQ(zel_swUserAdd(handle, "fred", "abc", ZEL_FALSE), ZEL_ERR_INVALID_VALUE);
}

TEST_F(Users, PasswordChangeSendsTheNewHashOnlyAfterTheOldOne) {
    ASSERT_EQ(zel_swUserChangePW(handle, "bob", "bob-pass22", "bob-pass33"), ZEL_SUCCESS);
    // The old hash goes first and the new one follows after it was accepted, both within one admin
    // session.
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.OldPassword.bob." + hashOf("bob-pass22"),
                            "Cmd.Switch.NewPassword.bob." + hashOf("bob-pass33"), "Cmd.Switch.RelAdmin"));
    EXPECT_EQ(sw.userHash("bob"), hashOf("bob-pass33"));
    fabric.clearLog();
    // Both passwords are long enough for the local check, so the refusal has to come from the
    // switch. The new hash is then missing from the log, but the release is still sent.
    EXPECT_NE(zel_swUserChangePW(handle, "bob", "wrong-one", "long-enough"), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.OldPassword.bob." + hashOf("wrong-one"),
                            "Cmd.Switch.RelAdmin"));
}

TEST_F(Users, SingleCommandChanges) {
    ASSERT_EQ(zel_swUserChangeExpiration(handle, "bob", 12), ZEL_SUCCESS);
    ASSERT_EQ(zel_swUserChangeAdminAccess(handle, "bob", ZEL_TRUE), ZEL_SUCCESS);
    ASSERT_EQ(zel_swUserRemove(handle, "alice"), ZEL_SUCCESS);
    // Each change takes and releases admin mode for itself. There is no edit to open or save, so
    // every command takes effect alone.
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.ExpChange.bob.12", "Cmd.Switch.RelAdmin",
                            "Cmd.Switch.ReqAdmin", "Cmd.Switch.AuthChange.bob.True", "Cmd.Switch.RelAdmin",
                            "Cmd.Switch.ReqAdmin", "Cmd.Switch.DeleteUser.alice", "Cmd.Switch.RelAdmin"));
    EXPECT_THAT(sw.users(), ElementsAre("bob"));
    // The account list is read again to see the effect on bob: his expiration went from 30 to 12
    // and his right from false to true.
    int count = 0;
    ZEL_USER_INFO_T* list = nullptr;
    ASSERT_EQ(zel_swUserGetList(handle, &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0].DaysToExpire, 12);
    EXPECT_EQ(list[0].AdminAccess, ZEL_TRUE);
    zel_libFreeMemory(list);
}

// A "." would shift the fields after the name, a ";" start a further command under admin mode.
TEST_F(Users, NamesThatWouldChangeTheCommandAreRefused) {
    // Both names fit the 15 characters, so their length cannot be the reason for the refusal. With
    // the first one an expiration change would read Cmd.Switch.ExpChange.bob.True.3, with "True"
    // where the days belong.
    for (const char* name : {"bob.True", "b;Cmd.Sw.Reset"}) {
        SCOPED_TRACE(name);
        ZEL_NEW_USER_INFO_T user{};
        std::strcpy(user.Name, name);
        std::strcpy(user.Password, "long-enough");
        EXPECT_EQ(zel_swUserAddNew(handle, user), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_swUserAdd(handle, name, "long-enough", ZEL_FALSE), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_swUserRemove(handle, name), ZEL_ERR_INVALID_VALUE);
        // The passwords are acceptable here and in the adds, which leaves the name as the only
        // thing to refuse.
        EXPECT_EQ(zel_swUserChangePW(handle, name, "long-enough", "long-enough"), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_swUserChangeExpiration(handle, name, 3), ZEL_ERR_INVALID_VALUE);
        EXPECT_EQ(zel_swUserChangeAdminAccess(handle, name, ZEL_TRUE), ZEL_ERR_INVALID_VALUE);
    }
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Users, ArgumentChecks) {
    zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
    // The name has 16 characters. Removing reports it as too large, whereas zel_swUserAdd() below
    // answers the same name with ZEL_ERR_INVALID_VALUE, so callers cannot expect one code for
    // both.
    EXPECT_EQ(zel_swUserRemove(handle, "sixteen-chars-xx"), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_swUserRemove(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swUserAdd(handle, "sixteen-chars-xx", "long-enough", ZEL_FALSE), ZEL_ERR_INVALID_VALUE);
    // The password has 21 characters. Here too the add reports an invalid value, while the
    // password change further down calls it too large.
    EXPECT_EQ(zel_swUserAdd(handle, "erin", "twenty-one-characters", ZEL_FALSE), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_swUserAdd(handle, nullptr, "long-enough", ZEL_FALSE), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swUserChangePW(handle, "bob", "twenty-one-characters", "long-enough"),
              ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_swUserChangePW(handle, "bob", nullptr, "long-enough"), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_swUserChangeExpiration(handle, "bob", -1), ZEL_ERR_INVALID_VALUE);
    ZEL_NEW_USER_INFO_T user{};
    // The name fills its array without a terminator, so the check has to stop at the end of the
    // field.
    std::memset(user.Name, 'n', sizeof user.Name);
    std::strcpy(user.Password, "long-enough");
    EXPECT_EQ(zel_swUserAddNew(handle, user), ZEL_ERR_STRING_TOO_LARGE);
    // The copy brings its own terminator and makes the name valid again, which leaves the negative
    // expiration as the one fault in the record.
    std::strcpy(user.Name, "erin");
    user.DaysToExpire = -2;
    EXPECT_EQ(zel_swUserAddNew(handle, user), ZEL_ERR_INVALID_VALUE);
    // One capture covers all calls above. The messages name the argument as the caller knows it:
    // daysToExpire is the parameter of the single change, DaysToExpire the field of the record.
    EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: name"));
    EXPECT_TRUE(trace.has("ZEL_ERR_STRING_TOO_LARGE: oldPassword"));
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: oldPassword was NULL"));
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: daysToExpire negative"));
    EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_VALUE: DaysToExpire negative"));
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Users, NoPasswordOrHashReachesTheTrace) {
    zel::test::TraceCapture trace(ZEL_TRACE_MSGS);
    ASSERT_EQ(zel_swUserAdd(handle, "gina", "gina-secret1", ZEL_FALSE), ZEL_SUCCESS);
    ASSERT_EQ(zel_swUserChangePW(handle, "gina", "gina-secret1", "gina-secret2"), ZEL_SUCCESS);
    const std::string dumped = zel::test::dumpedText(trace.lines());
    // Makes sure that the dump could be read at all, since every search in an empty text would
    // succeed.
    ASSERT_NE(dumped.find("Cmd.Switch.ReqAdmin"), std::string::npos) << "no readable dump";
    const std::string text = trace.text();
    // "gina-secret" is the common start of both passwords, so one search covers the two.
    for (const std::string& secret :
         {std::string("gina-secret"), hashOf("gina-secret1"), hashOf("gina-secret2")}) {
        EXPECT_EQ(dumped.find(secret), std::string::npos) << secret;
        // The unconverted trace is searched as well, for a secret written in plain text outside a
        // message dump.
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    // The salt is no secret: only what a hash adds to it.
    for (const char* password : {"gina-secret1", "gina-secret2"}) {
        // The hash has the form $1$salt$digest. Cutting after the last "$" leaves the digest,
        // which would give the password's hash away even if the dump had hidden the part in front
        // of it.
        const std::string hash = hashOf(password);
        EXPECT_EQ(dumped.find(hash.substr(hash.rfind('$') + 1)), std::string::npos) << hash;
    }
    // Confirms that the second hash was really sent and stored, so the searches above looked at
    // messages that had carried it.
    EXPECT_EQ(sw.userHash("gina"), hashOf("gina-secret2"));
}

}  // namespace
