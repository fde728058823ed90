// Members, zones, aliases and zone sets as objects, without a switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alloc_failure.h"
#include "identifiers.h"
#include "zel_api.h"

namespace {

using zel::test::aliasNamed;
using zel::test::port;
using zel::test::wwn;

// Creating a member checks more than changing one: a port name of zeros or of ones is refused at
// creation, yet zeros are accepted as new attributes. A node name is refused by both.
TEST(Members, CreateRefusesNodeNamesAndTheTwoReservedWwnsButSetAttrAcceptsThem) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T zeros{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T ones;
    // Fills the whole identifier, not just the eight name bytes.
    std::memset(&ones, 0xFF, sizeof ones);
    EXPECT_EQ(zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, zeros), nullptr);
    EXPECT_EQ(zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, ones), nullptr);
    EXPECT_EQ(zel_MemberCreate(ZEL_ZMT_NODENAME, wwn(0x20)), nullptr);

    ZEL_FZS_ZONEMEMBER_T member = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(zel_MemberSetAttr(member, ZEL_ZMT_NODEPORTNAME, zeros), ZEL_SUCCESS);
    EXPECT_EQ(zel_MemberSetAttr(member, ZEL_ZMT_NODENAME, wwn(0x22)), ZEL_ERR_INVALID_VALUE);
    ZEL_FZS_ZONEMEMBER_TYPE_T type{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T got;
    // Reads back the zeros and the port name type, which shows that the refused node name changed
    // neither the type nor the identifier.
    ASSERT_EQ(zel_MemberGetAttr(member, &type, &got), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZMT_NODEPORTNAME);
    EXPECT_TRUE(zel::test::sameBytes(&got, &zeros));

    // The creation checks do not extend to the type's range: a value cast from 7 still gives a
    // member.
    ZEL_FZS_ZONEMEMBER_T odd = zel_MemberCreate(static_cast<ZEL_FZS_ZONEMEMBER_TYPE_T>(7), wwn(0x21));
    EXPECT_NE(odd, nullptr);
    EXPECT_EQ(zel_MemberDestroy(&odd), ZEL_SUCCESS);
    EXPECT_EQ(zel_MemberDestroy(&member), ZEL_SUCCESS);
    EXPECT_EQ(member, nullptr);
    // Destroying sets the caller's handle to null, so a second call finds no object and says
    // ZEL_ERR_INVALID_VALUE. Passing no handle address at all is the other error,
    // ZEL_ERR_INVALID_PARAMETER.
    EXPECT_EQ(zel_MemberDestroy(&member), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_MemberDestroy(nullptr), ZEL_ERR_INVALID_PARAMETER);
}

TEST(Members, CompareIgnoresDomainPortPaddingAndHandlesWrongObjects) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T padded = port(1, 5);
    // Byte 1 lies between the one-byte domain and the aligned port number. It belongs to neither,
    // so a comparison of raw bytes would wrongly tell a and b apart.
    reinterpret_cast<unsigned char*>(&padded)[1] = 0x77;
    ZEL_FZS_ZONEMEMBER_T a = zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, 5));
    ZEL_FZS_ZONEMEMBER_T b = zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, padded);
    ZEL_FZS_ZONEMEMBER_T c = zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, 6));
    // The handle types convert to one another without a cast, so the compiler accepts a zone where
    // a member is expected and the library has to tell the kinds apart at run time.
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    EXPECT_EQ(zel_MemberCompare(nullptr, nullptr), 0);
    EXPECT_NE(zel_MemberCompare(a, nullptr), 0);
    EXPECT_EQ(zel_MemberCompare(a, b), 0);
    EXPECT_NE(zel_MemberCompare(a, c), 0);
    EXPECT_NE(zel_MemberCompare(a, zone), 0);
    ZEL_FZS_ZONEMEMBER_T low = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21, 0x01));
    ZEL_FZS_ZONEMEMBER_T high = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21, 0x02));
    EXPECT_LT(zel_MemberCompare(low, high), 0);  // WWNs compare as bytes, in order
    EXPECT_GT(zel_MemberCompare(high, low), 0);
    zel_MemberDestroy(&low);
    zel_MemberDestroy(&high);
    // Missing outputs are reported before the kind of object is looked at: the same zone handle
    // gives ZEL_ERR_INVALID_VALUE once both outputs are there. Setting attributes on it reports
    // ZEL_ERR_INVALID_PARAMETER instead.
    EXPECT_EQ(zel_MemberGetAttr(zone, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
    ZEL_FZS_ZONEMEMBER_TYPE_T type{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    EXPECT_EQ(zel_MemberGetAttr(zone, &type, &id), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_MemberSetAttr(zone, ZEL_ZMT_DOMAIN_PORT, id), ZEL_ERR_INVALID_PARAMETER);
    for (ZEL_FZS_ZONEMEMBER_T* m : {&a, &b, &c}) zel_MemberDestroy(m);
    zel_ZoneDestroy(&zone);
}

// The type fixes the form of the text: exactly 16, 4 or 6 hex digits with no separators or prefix,
// or a valid name for an alias. "0x1f" has the right length for a domain and port but fails on the
// x. Node names and the unknown type are refused whatever the text.
TEST(Members, IdentifierTextsByType) {
    struct Case {
        const char* text;
        ZEL_FZS_ZONEMEMBER_TYPE_T type;
        ZEL_RESULT_T rc;
    };
    const Case cases[] = {
        {"2100aabbccddeeff", ZEL_ZMT_NODEPORTNAME, ZEL_SUCCESS},
        {"21:00:aa:bb:cc:dd:ee:ff", ZEL_ZMT_NODEPORTNAME, ZEL_ERR_INVALID_PARAMETER},
        {"21OOaabbccddeeff", ZEL_ZMT_NODEPORTNAME, ZEL_ERR_INVALID_PARAMETER},  // letter O for zero
        {"0a1f", ZEL_ZMT_DOMAIN_PORT, ZEL_SUCCESS},
        {"0a1", ZEL_ZMT_DOMAIN_PORT, ZEL_ERR_INVALID_PARAMETER},
        {"0x1f", ZEL_ZMT_DOMAIN_PORT, ZEL_ERR_INVALID_PARAMETER},
        {"010203", ZEL_ZMT_NODEPORTID, ZEL_SUCCESS},
        {"01020g", ZEL_ZMT_NODEPORTID, ZEL_ERR_INVALID_PARAMETER},
        {"hosts_A", ZEL_ZMT_ALIASNAME, ZEL_SUCCESS},
        {"a.b", ZEL_ZMT_ALIASNAME, ZEL_ERR_INVALID_PARAMETER},
        {"2100aabbccddeeff", ZEL_ZMT_NODENAME, ZEL_ERR_INVALID_PARAMETER},
        {"2100aabbccddeeff", ZEL_ZMT_UNKNOWN, ZEL_ERR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id;
        // A known pattern in each byte, padding included, lets the comparison below show that a
        // refused text leaves the output untouched.
        std::memset(&id, 0x5a, sizeof id);
        const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T before = id;
        EXPECT_EQ(zel_strToMemberIdentifier(c.text, c.type, &id), c.rc) << c.text;
        if (c.rc != ZEL_SUCCESS) {
            EXPECT_TRUE(zel::test::sameBytes(&id, &before)) << c.text;
        }
    }
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    ASSERT_EQ(zel_strToMemberIdentifier("0a1f", ZEL_ZMT_DOMAIN_PORT, &id), ZEL_SUCCESS);
    // The first two digits are the domain and the last two the port, both hex: 0a1f is domain 10,
    // port 31.
    EXPECT_EQ(id.DomainPortID.DomainId, 0x0a);
    EXPECT_EQ(id.DomainPortID.PortNo, 0x1f);
    ASSERT_EQ(zel_strToMemberIdentifier("2100aabbccddeeff", ZEL_ZMT_NODEPORTNAME, &id), ZEL_SUCCESS);
    const unsigned char expected[8] = {0x21, 0x00, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(std::memcmp(id.NodePortName, expected, 8), 0);
    EXPECT_EQ(zel_strToMemberIdentifier(nullptr, ZEL_ZMT_NODEPORTID, &id), ZEL_ERR_INVALID_PARAMETER);
}

TEST(Names, TheRuleForZonesAliasesAndZoneSets) {
    const std::string longest(64, 'a');
    // The three functions are held to one rule: 1 to 64 characters, where a leading digit and the
    // signs $ ^ - _ are allowed and a dot is not. A null pointer is a parameter error rather than
    // a bad name.
    for (auto test : {zel_ZoneTestName, zel_ZoneAliasTestName, zel_ZonesetTestName}) {
        EXPECT_EQ(test("9$^-_"), ZEL_SUCCESS);
        EXPECT_EQ(test(longest.c_str()), ZEL_SUCCESS);
        EXPECT_EQ(test((longest + "a").c_str()), ZEL_ERR_INVALID_NAME);
        EXPECT_EQ(test("a.b"), ZEL_ERR_INVALID_NAME);
        EXPECT_EQ(test(""), ZEL_ERR_INVALID_NAME);
        EXPECT_EQ(test(nullptr), ZEL_ERR_INVALID_PARAMETER);
    }
    EXPECT_EQ(zel_ZoneCreate((longest + "a").c_str()), nullptr);
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate(longest.c_str());
    ASSERT_NE(zone, nullptr);
    // Renaming reports an overlong name with its own code, while the test functions call the same
    // name invalid.
    EXPECT_EQ(zel_ZoneSetName(zone, (longest + "a").c_str()), ZEL_ERR_STRING_TOO_LARGE);
    EXPECT_EQ(zel_ZoneSetName(zone, "a;b"), ZEL_ERR_INVALID_NAME);
    zel_ZoneDestroy(&zone);
}

// Whether a zone already holds an equal member follows what it holds now: a held member given new
// attributes, a deleted one, and the padding of a domain and port, which is no part of its identity.
TEST(Zones, TheDuplicateTestFollowsTheMembersAsTheyAreNow) {
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z1");
    ZEL_FZS_ZONEMEMBER_T held = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    ASSERT_EQ(zel_ZoneAddMember(zone, held), ZEL_SUCCESS);
    // The zone holds this very object, not a copy, so the change takes effect inside the zone
    // without adding the member again.
    ASSERT_EQ(zel_MemberSetAttr(held, ZEL_ZMT_DOMAIN_PORT, port(1, 2)), ZEL_SUCCESS);

    ZEL_FZS_ZONEMEMBER_T oldIdentity = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    // Succeeds because the port name 21 that the zone was first given is no longer held by any
    // member.
    EXPECT_EQ(zel_ZoneAddMember(zone, oldIdentity), ZEL_SUCCESS);
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T padded = port(1, 2);
    // Starts one byte in, after the domain, and covers the three bytes before the port number.
    std::memset(reinterpret_cast<unsigned char*>(&padded.DomainPortID) + 1, 0xAB, 3);
    ZEL_FZS_ZONEMEMBER_T newIdentity = zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, padded);
    EXPECT_EQ(zel_ZoneAddMember(zone, newIdentity), ZEL_ERR_MEMBER_ALREADY_EXISTS);

    // Takes domain 1, port 2 out of the zone, which frees that identity for the member refused
    // just above.
    ASSERT_EQ(zel_ZoneDeleteMember(zone, &held), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZoneAddMember(zone, newIdentity), ZEL_SUCCESS);
    ZEL_FZS_ZONEMEMBER_T third = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    EXPECT_EQ(zel_ZoneAddMember(zone, third), ZEL_ERR_MEMBER_ALREADY_EXISTS);
    // Deleting the first member moved the second down to index 0, and the later addition went to
    // the end.
    EXPECT_EQ(zel_ZoneListMembers(zone, 0), oldIdentity);
    EXPECT_EQ(zel_ZoneListMembers(zone, 1), newIdentity);
    // The refused member never became the zone's, so it is destroyed separately; the two that were
    // added go with the zone.
    zel_MemberDestroy(&third);
    zel_ZoneDestroy(&zone);
}

TEST(Zones, MembersTypesAndRenames) {
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z1");
    ZEL_FZS_ZONEMEMBER_T byPort = zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, port(1, 2));
    ASSERT_EQ(zel_ZoneAddMember(zone, byPort), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZoneSetType(zone, ZEL_ZT_HARD_ACL), ZEL_SUCCESS);
    ZEL_FZS_ZONEMEMBER_T byWwn = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    EXPECT_EQ(zel_ZoneAddMember(zone, byWwn), ZEL_SUCCESS);  // the type is not looked at when adding
    // Once a port name is among the members, a hard type can no longer be set. The refusal leaves
    // the earlier type in place, as the read below shows.
    EXPECT_EQ(zel_ZoneSetType(zone, ZEL_ZT_HARD_VPF), ZEL_ERR_INVALID_VALUE);
    ZEL_FZS_ZONE_TYPE_T type{};
    ASSERT_EQ(zel_ZoneGetType(zone, &type), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZT_HARD_ACL);

    ZEL_FZS_ZONEMEMBER_T twin = zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, wwn(0x21));
    EXPECT_EQ(zel_ZoneAddMember(zone, twin), ZEL_ERR_MEMBER_ALREADY_EXISTS);
    EXPECT_EQ(zel_ZoneGetMemberCount(zone), 2);
    // Deleting goes by the object and not by its value: the twin equals a held member but is not
    // itself in the zone. Finding, on the next line, does go by type and identifier.
    EXPECT_EQ(zel_ZoneDeleteMember(zone, &twin), ZEL_ERR_MEMBER_NOT_FOUND);
    EXPECT_EQ(zel_ZoneFindMember(zone, ZEL_ZMT_NODEPORTNAME, wwn(0x21)), byWwn);
    EXPECT_EQ(zel_ZoneListMembers(zone, 2), nullptr);
    EXPECT_EQ(zel_ZoneDeleteMember(zone, &byWwn), ZEL_SUCCESS);
    EXPECT_EQ(byWwn, nullptr);
    zel_MemberDestroy(&twin);

    ZEL_FZS_ZONEALIAS_T group = zel_ZoneAliasCreate("a1");
    ZEL_FZS_ZONEMEMBER_T nested = zel_MemberCreate(ZEL_ZMT_ALIASNAME, aliasNamed("a2"));
    // An alias may not contain another alias, though a zone may. The refused member still belongs
    // to the caller, which is why it can be added to the zone next.
    EXPECT_EQ(zel_ZoneAliasAddMember(group, nested), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_ZoneAddMember(zone, nested), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZoneAliasAddMember(zone, nested), ZEL_ERR_INVALID_VALUE);  // a zone is no alias

    EXPECT_EQ(zel_ZoneSetName(zone, "z1"), ZEL_SUCCESS);  // free: its own name is no clash
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("s1");
    ZEL_FZS_ZONE_T other = zel_ZoneCreate("z2");
    ASSERT_EQ(zel_ZonesetAddZone(set, zone), ZEL_SUCCESS);
    ASSERT_EQ(zel_ZonesetAddZone(set, other), ZEL_SUCCESS);
    // Within a set, even a zone's own present name counts as taken, unlike for the free zone
    // above.
    EXPECT_EQ(zel_ZoneSetName(zone, "z1"), ZEL_ERR_ZONE_ALREADY_EXISTS);
    EXPECT_EQ(zel_ZoneSetName(zone, "z2"), ZEL_ERR_ZONE_ALREADY_EXISTS);
    EXPECT_EQ(zel_ZoneSetName(zone, "z3"), ZEL_SUCCESS);
    // The set finds the zone by its new name at once and no longer by the old one.
    EXPECT_EQ(zel_ZonesetFindZone(set, "z3"), zone);
    EXPECT_EQ(zel_ZonesetFindZone(set, "z1"), nullptr);

    // A copy may not take the name of its source.
    ZEL_FZS_ZONE_T copy = zel_ZoneCreateCopy(zone, "z3");
    EXPECT_EQ(copy, nullptr);
    copy = zel_ZoneCreateCopy(zone, "z4");
    ASSERT_NE(copy, nullptr);
    // The port member and the alias member; the port name was deleted earlier. The copy has member
    // objects of its own, so changing one does not change the source.
    EXPECT_EQ(zel_ZoneGetMemberCount(copy), 2);
    EXPECT_NE(zel_ZoneListMembers(copy, 0), zel_ZoneListMembers(zone, 0));
    EXPECT_EQ(zel_ZonesetAddZone(set, copy), ZEL_SUCCESS);  // a copy belongs to no set
    // The set now holds the zone, z2 and the copy, so none of them is destroyed separately here.
    // The alias was never added and is.
    zel_ZonesetDestroy(&set);
    zel_ZoneAliasDestroy(&group);
}

// A zone can be in several sets at once. It outlives one of them as long as another holds it,
// removal hands it back to the caller, and destroying it takes it out of its sets.
TEST(Zonesets, SharingDecidesLifetimes) {
    ZEL_FZS_ZONESET_T first = zel_ZonesetCreate("s1");
    ZEL_FZS_ZONESET_T second = zel_ZonesetCreate("s2");
    ZEL_FZS_ZONE_T shared = zel_ZoneCreate("z");
    ZEL_FZS_ZONE_T sameName = zel_ZoneCreate("z");
    ASSERT_EQ(zel_ZonesetAddZone(first, shared), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetAddZone(first, shared), ZEL_ERR_ZONE_ALREADY_EXISTS);
    EXPECT_EQ(zel_ZonesetAddZone(first, sameName), ZEL_ERR_ZONE_ALREADY_EXISTS);
    ASSERT_EQ(zel_ZonesetAddZone(second, shared), ZEL_SUCCESS);
    // A name too long to exist is simply not found; the lookup reports no separate error.
    EXPECT_EQ(zel_ZonesetFindZone(first, std::string(65, 'z').c_str()), nullptr);

    ASSERT_EQ(zel_ZonesetDestroy(&first), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(second), 1);
    EXPECT_EQ(zel_ZonesetListZones(second, 0), shared);
    EXPECT_EQ(zel_ZonesetRemoveZone(second, shared), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetRemoveZone(second, shared), ZEL_ERR_MEMBER_NOT_FOUND);
    EXPECT_EQ(zel_ZoneGetMemberCount(shared), 0);  // removal does not free
    EXPECT_EQ(zel_ZonesetAddZone(second, shared), ZEL_SUCCESS);

    // A zone destroyed directly leaves every set that held it.
    ZEL_FZS_ZONESET_T third = zel_ZonesetCreateCopy(second, "s3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(zel_ZonesetCreateCopy(second, "s2"), nullptr);
    ASSERT_EQ(zel_ZoneDestroy(&shared), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(second), 0);
    EXPECT_EQ(zel_ZonesetGetZoneCount(third), 0);
    EXPECT_EQ(zel_ZonesetDestroy(&third), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetDestroy(&second), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZoneDestroy(&sameName), ZEL_SUCCESS);

    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    // A destroy call for the wrong kind refuses and leaves the object whole, which the last call
    // relies on.
    EXPECT_EQ(zel_ZonesetDestroy(&zone), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ZoneAliasDestroy(&zone), ZEL_ERR_INVALID_VALUE);
    EXPECT_EQ(zel_ZoneDestroy(&zone), ZEL_SUCCESS);
}

TEST(Zonesets, ACopySharesAliasesAndZonesAndOutlivesItsSource) {
    ZEL_FZS_ZONESET_T source = zel_ZonesetCreate("s1");
    // The new handles are not kept, so from here on the set is the only way to reach these zones
    // and aliases.
    for (const char* name : {"z1", "z2", "z3"}) zel_ZonesetAddZone(source, zel_ZoneCreate(name));
    for (const char* name : {"a1", "a2"}) zel_ZonesetAddAlias(source, zel_ZoneAliasCreate(name));
    ZEL_FZS_ZONEALIAS_T a1 = zel_ZonesetFindAlias(source, "a1");
    ZEL_FZS_ZONESET_T copy = zel_ZonesetCreateCopy(source, "s2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(zel_ZonesetGetZoneCount(copy), 3);
    // The same handle in both sets: copying a set shares its aliases and zones, whereas copying a
    // zone duplicates its members.
    EXPECT_EQ(zel_ZonesetListAliases(copy, 0), a1);
    EXPECT_EQ(zel_ZonesetAddAlias(copy, zel_ZonesetListAliases(source, 1)),
              ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS);
    // Renaming a shared alias is seen, and checked, in both sets.
    EXPECT_EQ(zel_ZoneAliasSetName(a1, "a2"), ZEL_ERR_ZONE_ALIAS_ALREADY_EXISTS);
    ASSERT_EQ(zel_ZoneAliasSetName(a1, "a3"), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetFindAlias(copy, "a3"), a1);
    EXPECT_EQ(zel_ZonesetFindAlias(source, "a1"), nullptr);

    ASSERT_EQ(zel_ZonesetDestroy(&source), ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetGetZoneCount(copy), 3);
    EXPECT_EQ(zel_ZonesetGetAliasCount(copy), 2);
    ZEL_FZS_ALIAS_NAME_T name{};
    // The source is gone, but the copy still holds the alias, so the handle obtained through the
    // source remains usable.
    EXPECT_EQ(zel_ZoneAliasGetName(a1, &name), ZEL_SUCCESS);
    EXPECT_STREQ(name, "a3");
    EXPECT_EQ(zel_ZonesetDestroy(&copy), ZEL_SUCCESS);
}

TEST(Zonesets, RunningOutOfMemoryChangesNothing) {
    const std::string longName(64, 'z');  // too long to be stored without allocating
    const std::string otherName(64, 'y');
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("s");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate(longName.c_str());
    // The start values here and below are the opposite of what is expected, so a result that was
    // never assigned would fail the test.
    ZEL_RESULT_T added = ZEL_SUCCESS;
    ZEL_FZS_ZONE_T found = nullptr;
    {
        // Inside this block the calls only store their results. The expectations come after it,
        // because the test framework may itself allocate.
        const zel::test::FailAllocations outOfMemory(1);
        added = zel_ZonesetAddZone(set, zone);
        found = zel_ZonesetFindZone(set, longName.c_str());
    }
    EXPECT_EQ(added, ZEL_ERR_FAILED);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(zel_ZonesetGetZoneCount(set), 0);

    // The same addition now succeeds, so the failed one left no trace of the zone or its name in
    // the set.
    ASSERT_EQ(zel_ZonesetAddZone(set, zone), ZEL_SUCCESS);
    ZEL_RESULT_T renamed = ZEL_SUCCESS;
    ZEL_RESULT_T removed = ZEL_ERR_FAILED;
    {
        const zel::test::FailAllocations outOfMemory(1);
        renamed = zel_ZoneSetName(zone, otherName.c_str());
        // After the failed rename the zone must still be listed under its old name. Were the old
        // entry dropped before the new one was ready, this lookup would find nothing.
        found = zel_ZonesetFindZone(set, longName.c_str());
        removed = zel_ZonesetRemoveZone(set, zone);
    }
    EXPECT_EQ(renamed, ZEL_ERR_MEMORY_ALLOC_ERROR);
    EXPECT_EQ(found, zone);
    EXPECT_EQ(removed, ZEL_SUCCESS);
    EXPECT_EQ(zel_ZonesetFindZone(set, longName.c_str()), nullptr);
    EXPECT_EQ(zel_ZonesetDestroy(&set), ZEL_SUCCESS);
    // Removal gave the zone back to the caller, so destroying the set did not destroy it.
    EXPECT_EQ(zel_ZoneDestroy(&zone), ZEL_SUCCESS);
}

}  // namespace
