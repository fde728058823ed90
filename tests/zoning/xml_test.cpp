// Zone sets as text, without a switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "alloc_failure.h"
#include "zel_api.h"

namespace {

// Tests writing zone sets to XML and building them from it, without a switch. The tests make sets
// through the API or from literal text, pass them through save() and load(), and compare strings,
// bytes and counts. They also fix the contract at the edges: malformed text gives no set at all,
// and a failed save leaves the caller's buffer and size as they were. save() can be told to expect
// a failure and then returns whatever text there is, or an empty string.
std::string save(ZEL_FZS_ZONESET_T set, ZEL_RESULT_T expected = ZEL_SUCCESS) {
    int size = 0;
    char* buffer = nullptr;
    EXPECT_EQ(zel_ZonesetSaveToXML(set, &size, &buffer), expected);
    std::string text = buffer == nullptr ? "" : buffer;
    std::free(buffer);
    return text;
}

ZEL_FZS_ZONESET_T load(const std::string& text) {
    return zel_ZonesetCreateFromXML(static_cast<int>(text.size()), text.data());
}

std::string zoneName(ZEL_FZS_ZONESET_T set, int index) {
    ZEL_FZS_ZONE_NAME_T name{};
    zel_ZoneGetName(zel_ZonesetListZones(set, index), &name);
    return name;
}

TEST(ZonesetText, TheWrittenFormAndItsReadingBack) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("fabricA");
    ZEL_FZS_ZONEALIAS_T hosts = zel_ZoneAliasCreate("hosts");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    // An address is written as its three bytes in order, here 01, 00 and 0e.
    id.NodePortID[0] = 0x01;
    id.NodePortID[2] = 0x0e;
    zel_ZoneAliasAddMember(hosts, zel_MemberCreate(ZEL_ZMT_NODEPORTID, id));
    zel_ZonesetAddAlias(set, hosts);
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z1");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T byPort{};
    byPort.DomainPortID.DomainId = 1;
    byPort.DomainPortID.PortNo = 5;
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, byPort));
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T padded{};
    padded.DomainPortID.DomainId = 2;
    padded.DomainPortID.PortNo = 0x1234;
    const unsigned char padding[3] = {0x77, 0x88, 0x99};
    // The domain fills the first byte and the port starts at the fifth, which leaves three bytes
    // of padding. They are filled by hand because the text carries them: 02, then 778899, then
    // port 00001234.
    std::memcpy(reinterpret_cast<unsigned char*>(&padded) + 1, padding, sizeof padding);
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_DOMAIN_PORT, padded));
    zel_ZoneSetType(zone, ZEL_ZT_HARD_ACL);
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T byAlias{};
    std::strcpy(byAlias.AliasName, "hosts");
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_ALIASNAME, byAlias));
    zel_ZonesetAddZone(set, zone);
    ZEL_FZS_ZONE_T odd = zel_ZoneCreate("z2");
    zel_ZoneSetType(odd, ZEL_ZT_UNKNOWN);
    zel_ZonesetAddZone(set, odd);

    const std::string text = save(set);
    // Aliases come before zones, and a domain and port member is written at full width, padding
    // included, not in the short form 0105 that the switch uses.
    EXPECT_EQ(text,
              "<zoneset><name>fabricA</name>"
              "<zonealias><name>hosts</name><member><type>3</type><id>01000e</id></member></zonealias>"
              "<zone><name>z1</name><type>HardACL</type>"
              "<member><type>2</type><id>0100000000000005</id></member>"
              "<member><type>2</type><id>0277889900001234</id></member>"
              "<member><type>5</type><id>hosts</id></member></zone>"
              "<zone><name>z2</name><type>Invalid</type></zone></zoneset>");

    ZEL_FZS_ZONESET_T back = load(text);
    ASSERT_NE(back, nullptr);
    // The text is stable even though the type of z2 changes on the way: UNKNOWN and OTHER are both
    // written as Invalid.
    EXPECT_EQ(save(back), text);
    ZEL_FZS_ZONE_TYPE_T type{};
    zel_ZoneGetType(zel_ZonesetListZones(back, 1), &type);
    EXPECT_EQ(type, ZEL_ZT_OTHER);  // "Invalid" reads back as OTHER
    ZEL_FZS_ZONEMEMBER_TYPE_T memberType{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T read{};
    zel_MemberGetAttr(zel_ZoneListMembers(zel_ZonesetListZones(back, 0), 0), &memberType, &read);
    EXPECT_EQ(read.DomainPortID.DomainId, 1);
    EXPECT_EQ(read.DomainPortID.PortNo, 5);
    zel_MemberGetAttr(zel_ZoneListMembers(zel_ZonesetListZones(back, 0), 1), &memberType, &read);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): every byte must come back, padding too
    EXPECT_EQ(std::memcmp(&read, &padded, sizeof read), 0);
    zel_ZonesetDestroy(&back);
    zel_ZonesetDestroy(&set);
}

TEST(ZonesetText, ZonesBeforeAliasesAndMissingTypesAreRead) {
    ZEL_FZS_ZONESET_T set = load(
        "<zoneset><name>s</name><zone><name>first</name><member><type>1</type><id>2100aabbccddeeff</id></"
        "member>"
        "</zone><zonealias><name>a</name></zonealias><zone><name>second</name><type>HardVPF</type></zone></"
        "zoneset>");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(zel_ZonesetGetZoneCount(set), 2);
    EXPECT_EQ(zoneName(set, 0), "first");
    EXPECT_EQ(zel_ZonesetGetAliasCount(set), 1);
    // The first zone has no type of its own and falls back to soft. The 1 inside its member must
    // not be taken for it.
    ZEL_FZS_ZONE_TYPE_T type{};
    zel_ZoneGetType(zel_ZonesetListZones(set, 0), &type);
    EXPECT_EQ(type, ZEL_ZT_SOFT);  // the member's type is not the zone's
    EXPECT_EQ(zel_ZoneGetMemberCount(zel_ZonesetListZones(set, 0)), 1);
    zel_ZonesetDestroy(&set);

    // The set's name stands before its first alias or zone, or there is none.
    EXPECT_EQ(load("<zoneset><zone><name>z</name></zone></zoneset>"), nullptr);

    // A zone's or alias's name may stand anywhere in it; its type is the one between name and members.
    set = load(
        "<zoneset><name>s</name><zonealias><member><type>3</type><id>010203</id></member><name>late</name>"
        "</zonealias><zone><type>HardACL</type><name>z</name><member><type>3</type><id>010203</id></member>"
        "</zone></zoneset>");
    ASSERT_NE(set, nullptr);
    ZEL_FZS_ALIAS_NAME_T aliasName{};
    zel_ZoneAliasGetName(zel_ZonesetListAliases(set, 0), &aliasName);
    // The name is found even after a member, and that member is kept.
    EXPECT_STREQ(aliasName, "late");
    EXPECT_EQ(zel_ZoneAliasGetMemberCount(zel_ZonesetListAliases(set, 0)), 1);
    zel_ZoneGetType(zel_ZonesetListZones(set, 0), &type);
    // HardACL stands before the name, outside the stretch that is searched, so the zone reads as
    // if it had no type.
    EXPECT_EQ(type, ZEL_ZT_SOFT);
    zel_ZonesetDestroy(&set);
}

TEST(ZonesetText, WhatCannotBeBuiltFailsTheWholeRead) {
    // Each text breaks one rule. In order: a repeated zone name, a member type that is not
    // accepted, an all-zero port name, a missing id, letters O in place of zeros, an address that
    // is too short, a domain and port in the short form, an illegal alias name, an alias inside an
    // alias, a zone without a name, a dot in a zone's and in a set's name, and no zone set
    // element.
    const char* broken[] = {
        "<zoneset><name>s</name><zone><name>z</name></zone><zone><name>z</name></zone></zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>4</type><id>2100aabbccddeeff</id></member>"
        "</zone></zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>1</type><id>0000000000000000</id></member>"
        "</zone></zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>1</type></member></zone></zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>1</type><id>21OOaabbccddeeff</id></member>"
        "</zone></zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>3</type><id>0102</id></member></zone></"
        "zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>2</type><id>0105</id></member></zone></"
        "zoneset>",
        "<zoneset><name>s</name><zone><name>z</name><member><type>5</type><id>x;y</id></member></zone></"
        "zoneset>",
        "<zoneset><name>s</name><zonealias><name>a</name><member><type>5</type><id>b</id></member></"
        "zonealias>"
        "</zoneset>",
        "<zoneset><name>s</name><zone><member><type>1</type><id>2100aabbccddeeff</id></member></zone></"
        "zoneset>",
        "<zoneset><name>s</name><zone><name>bad.name</name></zone></zoneset>",
        "<zoneset><name>s.t</name></zoneset>",
        "<zone><name>z</name></zone>",
    };
    // One bad element is enough to get null; there is no partly filled set to receive. The text is
    // printed to tell which case failed.
    for (const char* text : broken) EXPECT_EQ(load(text), nullptr) << text;
}

TEST(ZonesetText, UnknownMembersWriteTheirIdentifierAndLongIdsStillLoad) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("s");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id;
    // Fills the whole identifier, since for an unknown type no field can be singled out and all
    // bytes are written.
    std::memset(&id, 0xab, sizeof id);
    zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_UNKNOWN, id));
    zel_ZonesetAddZone(set, zone);
    const std::string text = save(set);
    std::string hex;
    // The identifier has 68 bytes, written as 136 hex digits.
    for (int i = 0; i < 68; ++i) hex += "ab";
    EXPECT_NE(text.find("<id>" + hex + "</id>"), std::string::npos);
    // Files of the 80-byte form keep loading.
    std::string longer = text;
    // Adds 24 zeros, which is 12 bytes, and so brings 68 up to 80. The surplus must neither stop
    // the load nor disturb the first 68 bytes.
    longer.replace(longer.find(hex), hex.size(), hex + std::string(24, '0'));
    ZEL_FZS_ZONESET_T back = load(longer);
    ASSERT_NE(back, nullptr);
    ZEL_FZS_ZONEMEMBER_TYPE_T type{};
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T read{};
    zel_MemberGetAttr(zel_ZoneListMembers(zel_ZonesetListZones(back, 0), 0), &type, &read);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): every byte must come back, padding too
    EXPECT_EQ(std::memcmp(&read, &id, sizeof id), 0);
    zel_ZonesetDestroy(&back);
    zel_ZonesetDestroy(&set);
}

TEST(ZonesetText, TheCallersBufferIsGrownToFitOrKept) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("empty");
    const std::string expected = "<zoneset><name>empty</name></zoneset>";
    EXPECT_EQ(save(set), expected);

    int size = 4;
    // The buffer must come from malloc, because the library may replace it with a larger one that
    // the caller later releases with free.
    auto* buffer = static_cast<char*>(std::malloc(4));
    ASSERT_EQ(zel_ZonesetSaveToXML(set, &size, &buffer), ZEL_SUCCESS);
    // The new size counts the terminating null: 37 characters give 38.
    EXPECT_EQ(size, static_cast<int>(expected.size() + 1));
    // Compared with a std::string, this checks the content; the comparison with held further down
    // checks the address.
    EXPECT_EQ(buffer, expected);
    std::free(buffer);

    size = 200;
    buffer = static_cast<char*>(std::malloc(200));
    char* const held = buffer;
    ASSERT_EQ(zel_ZonesetSaveToXML(set, &size, &buffer), ZEL_SUCCESS);
    // A buffer that is large enough stays in place, and size keeps its capacity of 200 and is not
    // cut to the length of the text.
    EXPECT_EQ(size, 200);
    EXPECT_EQ(buffer, held);
    std::free(buffer);

    EXPECT_EQ(zel_ZonesetSaveToXML(nullptr, &size, &buffer), ZEL_ERR_INVALID_PARAMETER);
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    // A zone handle compiles where a set is expected, so the kind of object has to be checked at
    // run time.
    EXPECT_EQ(zel_ZonesetSaveToXML(zone, &size, &buffer), ZEL_ERR_INVALID_VALUE);

    // An alias member whose name breaks the rule is never written as markup.
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T bad{};
    std::strcpy(bad.AliasName, "ok");
    // The member starts out with a legal name and receives the bad one through zel_MemberSetAttr,
    // so that it is the writer that has to refuse it.
    ZEL_FZS_ZONEMEMBER_T member = zel_MemberCreate(ZEL_ZMT_ALIASNAME, bad);
    std::strcpy(bad.AliasName, "</id><x>");
    zel_MemberSetAttr(member, ZEL_ZMT_ALIASNAME, bad);
    zel_ZoneAddMember(zone, member);
    zel_ZonesetAddZone(set, zone);
    size = 0;
    buffer = nullptr;
    EXPECT_EQ(zel_ZonesetSaveToXML(set, &size, &buffer), ZEL_ERR_INVALID_VALUE);
    // The caller passed no buffer and must not be left with half a text to free.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    // The zone and its member were handed to the set and go with it.
    zel_ZonesetDestroy(&set);

    // A set without zones or aliases is valid text and loads as an empty set, not as null.
    ZEL_FZS_ZONESET_T empty = load(expected);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(zel_ZonesetGetZoneCount(empty), 0);
    zel_ZonesetDestroy(&empty);
}

TEST(ZonesetText, RunningOutOfMemoryLeavesTheCallersBufferAndFreesWhatWasRead) {
    ZEL_FZS_ZONESET_T set = zel_ZonesetCreate("large");
    ZEL_FZS_ZONE_T zone = zel_ZoneCreate("z");
    constexpr int kMembers = 2000;  // some 100 KiB of text
    for (int i = 0; i < kMembers; ++i) {
        ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
        id.NodePortName[0] = 0x21;
        // The index is spread over two bytes because 2000 does not fit in one: 300 becomes 01 2c.
        // Every name is therefore different and no member is refused as a duplicate.
        id.NodePortName[6] = static_cast<unsigned char>(i >> 8);
        id.NodePortName[7] = static_cast<unsigned char>(i);
        ASSERT_EQ(zel_ZoneAddMember(zone, zel_MemberCreate(ZEL_ZMT_NODEPORTNAME, id)), ZEL_SUCCESS);
    }
    zel_ZonesetAddZone(set, zone);
    // Lies below the size of the text, so the save must fail, while smaller allocations still
    // succeed.
    constexpr std::size_t kLimit = 64 * 1024;

    int size = 4;
    auto* buffer = static_cast<char*>(std::malloc(4));
    std::memcpy(buffer, "old", 4);
    // Remembers the address, so that a buffer moved or replaced on the failing path is noticed.
    char* const held = buffer;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    {
        // The inner block ends the shortage before the checks below run, as they may need memory
        // themselves. This is why rc is declared outside it.
        const zel::test::FailAllocations outOfMemory(kLimit);
        rc = zel_ZonesetSaveToXML(set, &size, &buffer);
    }
    EXPECT_EQ(rc, ZEL_ERR_MEMORY_ALLOC_ERROR);
    // Address, size and content must all be unchanged: the caller still owns the old buffer and
    // frees it.
    EXPECT_EQ(buffer, held);
    EXPECT_EQ(size, 4);
    EXPECT_STREQ(buffer, "old");
    std::free(buffer);

    const std::string text = save(set);
    // Guards the premise of the failed save above: with a text shorter than the limit, that part
    // would test nothing.
    ASSERT_GT(text.size(), kLimit);
    ZEL_FZS_ZONESET_T back = nullptr;
    {
        // A much lower limit than before, since a list of 2000 handles takes far less room than
        // the text. The read breaks off with part of the members already built.
        const zel::test::FailAllocations outOfMemory(4096);  // the zone's member list cannot grow
        back = load(text);
    }
    EXPECT_EQ(back, nullptr);
    // The same text loads once memory is available, so the null above came from the shortage and
    // not from the text.
    back = load(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zel_ZoneGetMemberCount(zel_ZonesetListZones(back, 0)), kMembers);
    zel_ZonesetDestroy(&back);
    zel_ZonesetDestroy(&set);
}

}  // namespace
