// Zone types and members as the switch's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zoning/zel_fzs_wire.h"

namespace {

// Checks how zone types and members turn into the switch's strings and back, with no connection
// needed. Members appear in three forms: a bare hex value, a list item with a type digit in front,
// and a value whose type is told by its length. Bad input is part of the contract, answered with
// the word Invalid, a fallback type or an error code.
TEST(ZoningTexts, ZoneTypesBothWays) {
    EXPECT_STREQ(zel_smlCnvFromZELZoneType(ZEL_ZT_HARD_VPF), "HardVPF");
    EXPECT_STREQ(zel_smlCnvFromZELZoneType(ZEL_ZT_OTHER), "Invalid");
    EXPECT_STREQ(zel_smlCnvFromZELZoneType(ZEL_ZT_UNKNOWN), "Invalid");
    EXPECT_EQ(zel_smlCnvToZELZoneType("HardACL"), ZEL_ZT_HARD_ACL);
    // Case counts: soft is not Soft and falls to OTHER, while a null text gives UNKNOWN.
    EXPECT_EQ(zel_smlCnvToZELZoneType("soft"), ZEL_ZT_OTHER);
    EXPECT_EQ(zel_smlCnvToZELZoneType(nullptr), ZEL_ZT_UNKNOWN);
}

TEST(ZoningTexts, MemberValuesAndListItems) {
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
    id.DomainPortID.DomainId = 1;
    id.DomainPortID.PortNo = 5;
    char text[65];
    EXPECT_STREQ(zel_smlCnvFromZELZoneMember(text, ZEL_ZMT_DOMAIN_PORT, id), "0105");
    // The port takes at least two hex digits and grows as needed: 5 is 05, 300 is 12c.
    id.DomainPortID.PortNo = 300;
    EXPECT_STREQ(zel_smlCnvFromZELZoneMember(text, ZEL_ZMT_DOMAIN_PORT, id), "0112c");
    EXPECT_STREQ(zel_smlCnvFromZELZoneMember(text, ZEL_ZMT_NODENAME, id), "Invalid");
    zel::fzs::MemberText checked;
    id.DomainPortID.PortNo = 4096;  // would read as the FC address 011000
    EXPECT_EQ(zel::fzs::memberText(ZEL_ZMT_DOMAIN_PORT, id, checked, "test"), ZEL_ERR_INVALID_VALUE);
    // The largest port accepted: fff with the domain's two digits makes five characters, one short
    // of an address.
    id.DomainPortID.PortNo = 4095;
    EXPECT_EQ(zel::fzs::memberText(ZEL_ZMT_DOMAIN_PORT, id, checked, "test"), ZEL_SUCCESS);

    const unsigned char wwn[8] = {0x21, 0x00, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    // A colon and a dot both separate the type digit from the value.
    for (const char* item : {"1:2100aabbccddeeff", "1.2100aabbccddeeff"}) {
        ZEL_FZS_ZONEMEMBER_TYPE_T type{};
        ZEL_FZS_ZONEMEMBER_IDENTIFIER_T read{};
        ASSERT_EQ(zel_smlCnvToZELZoneMember(&type, &read, item), ZEL_SUCCESS) << item;
        EXPECT_EQ(type, ZEL_ZMT_NODEPORTNAME);
        EXPECT_EQ(std::memcmp(read.NodePortName, wwn, 8), 0);
    }
    ZEL_FZS_ZONEMEMBER_TYPE_T type = ZEL_ZMT_UNKNOWN;
    ZEL_FZS_ZONEMEMBER_IDENTIFIER_T read{};
    EXPECT_EQ(zel_smlCnvToZELZoneMember(&type, &read, "5:2100aabbccddeeff"), ZEL_ERR_INVALID_PARAMETER);
    // List items have their own numbering: an alias is 4 here but 5 in a saved zone set.
    EXPECT_EQ(zel_smlCnvToZELZoneMember(&type, &read, "4:al_x"), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZMT_ALIASNAME);
    EXPECT_STREQ(read.AliasName, "al_x");
    type = ZEL_ZMT_UNKNOWN;
    // No type has five characters, and the failed call must leave the caller's type alone.
    EXPECT_EQ(zel_smlCnvToZELZoneMemberByLen(&type, &read, "0105f"), ZEL_ERR_FAILED);
    EXPECT_EQ(type, ZEL_ZMT_UNKNOWN);
    EXPECT_EQ(zel_smlCnvToZELZoneMemberByLen(&type, &read, "0105"), ZEL_SUCCESS);
    EXPECT_EQ(type, ZEL_ZMT_DOMAIN_PORT);
    EXPECT_EQ(read.DomainPortID.PortNo, 5);
}

}  // namespace
