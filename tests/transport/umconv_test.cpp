#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "transport/zel_utmsg.h"

namespace {

// Every one-byte code: the listed ones give their value, all others `other`.
template <typename Value, typename Convert>
void expectCodeTable(const std::map<int, Value>& listed, Value other, Convert convert) {
    for (int code = 0; code <= 255; ++code) {
        const auto it = listed.find(code);
        EXPECT_EQ(convert(static_cast<unsigned char>(code)), it == listed.end() ? other : it->second)
            << "code " << code;
    }
}

// The listed enumeration values give their code, the others (named or not) `other`.
template <typename Enum, typename Code, typename Convert>
void expectEnumTable(const std::map<int, Code>& listed, Code other, Convert convert) {
    for (int value : {-1, 0, 1, 2, 3, 4, 5, 6, 9, 254, 255, 256, 0x7FFFFFFF}) {
        const auto it = listed.find(value);
        EXPECT_EQ(convert(static_cast<Enum>(value)), it == listed.end() ? other : it->second)
            << "value " << value;
    }
}

TEST(UmConvert, PortState) {
    expectCodeTable<ZEL_PORTSTATE_T>(
        {{1, ZEL_PS_ONLINE}, {2, ZEL_PS_OFFLINE}, {3, ZEL_PS_DIAGNOSTICS}, {4, ZEL_PS_DOWNED}}, ZEL_PS_OTHER,
        zel_umCnvToZELPortState);
    expectEnumTable<ZEL_PORTSTATE_T, unsigned char>({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 255,
                                                    zel_umCnvFromZELPortState);
}

TEST(UmConvert, SwitchStateGives0ForOtherValues) {
    expectCodeTable<ZEL_SWITCHSTATE_T>(
        {{1, ZEL_SS_ONLINE}, {2, ZEL_SS_OFFLINE}, {3, ZEL_SS_DIAGNOSTICS}, {4, ZEL_SS_DOWNED}}, ZEL_SS_OTHER,
        zel_umCnvToZELSwitchState);
    expectEnumTable<ZEL_SWITCHSTATE_T, unsigned char>({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0,
                                                      zel_umCnvFromZELSwitchState);
}

// One row of the port type table: the kind while not logged in (loop allowed, loop disabled), and
// while logged in.
struct PortTypeRow {
    ZEL_PORTTYPE_T idle;
    ZEL_PORTTYPE_T idleLoopDisabled;
    ZEL_PORTTYPE_T loggedIn;
};

TEST(UmConvert, PortTypeByLoginAndLoopSetting) {
    const PortTypeRow asForOne{ZEL_PORTTYPE_GL, ZEL_PORTTYPE_G, ZEL_PORTTYPE_OTHER};
    const std::map<int, PortTypeRow> rows = {
        {1, {ZEL_PORTTYPE_GL, ZEL_PORTTYPE_G, ZEL_PORTTYPE_F}},
        {2, {ZEL_PORTTYPE_GL, ZEL_PORTTYPE_GL, ZEL_PORTTYPE_FL}},
        {3, {asForOne.idle, asForOne.idleLoopDisabled, ZEL_PORTTYPE_E}},
        {6, {ZEL_PORTTYPE_Donor, ZEL_PORTTYPE_Donor, ZEL_PORTTYPE_Donor}},
        {7, {asForOne.idle, asForOne.idleLoopDisabled, ZEL_PORTTYPE_E}},
        {8, {asForOne.idle, asForOne.idleLoopDisabled, ZEL_PORTTYPE_OTHER}},
        {9, {ZEL_PORTTYPE_GL, ZEL_PORTTYPE_GL, ZEL_PORTTYPE_OTHER}},
    };
    const PortTypeRow other{ZEL_PORTTYPE_OTHER, ZEL_PORTTYPE_OTHER, ZEL_PORTTYPE_OTHER};
    for (int type = 0; type <= 255; ++type) {
        const auto it = rows.find(type);
        const PortTypeRow& row = it == rows.end() ? other : it->second;
        const auto code = static_cast<unsigned char>(type);
        for (unsigned char loggedIn : {1, 0x80}) {
            for (unsigned char loopDisabled : {0, 1}) {
                EXPECT_EQ(zel_umCnvToZELPortType(code, loggedIn, loopDisabled), row.loggedIn) << type;
            }
        }
        EXPECT_EQ(zel_umCnvToZELPortType(code, 0, 0), row.idle) << type;
        EXPECT_EQ(zel_umCnvToZELPortType(code, 0, 1), row.idleLoopDisabled) << type;
        EXPECT_EQ(zel_umCnvToZELPortType(code, 0, 0xFF), row.idleLoopDisabled) << type;
    }
}

TEST(UmConvert, IsolationReason) {
    expectCodeTable<ZEL_ISOLATION_REASON_T>({{0, ZEL_IR_NONE},
                                             {1, ZEL_IR_RDIREJECT},
                                             {2, ZEL_IR_RDIBADDOMAIN},
                                             {3, ZEL_IR_ESCINCOMPATABILITY},
                                             {4, ZEL_IR_EFPDOMAINOVERLAP},
                                             {5, ZEL_IR_EFPBADDOMAIN},
                                             {6, ZEL_IR_ELPINCOMPATABILITY},
                                             {7, ZEL_IR_ZONEMERGEFAILURE},
                                             {8, ZEL_IR_DOMAINLOCKED}},
                                            ZEL_IR_OTHER, zel_umCnvToZELIsoReason);
}

TEST(UmConvert, MediaType) {
    expectCodeTable<ZEL_MEDIATYPE_T>(
        {{1, ZEL_MEDIA_LL}, {2, ZEL_MEDIA_SN}, {3, ZEL_MEDIA_EL}, {5, ZEL_MEDIA_EL}, {7, ZEL_MEDIA_UNKNOWN}},
        ZEL_MEDIA_OTHER, zel_umCnvToZELMediaType);
}

TEST(UmConvert, NameServerPortType) {
    expectCodeTable<ZEL_PORTTYPE_T>({{0x01, ZEL_PORTTYPE_N},
                                     {0x02, ZEL_PORTTYPE_NL},
                                     {0x03, ZEL_PORTTYPE_F},
                                     {0x81, ZEL_PORTTYPE_F},
                                     {0x82, ZEL_PORTTYPE_FL},
                                     {0x84, ZEL_PORTTYPE_E}},
                                    ZEL_PORTTYPE_OTHER, zel_umCnvNSToZELPortType);
}

TEST(UmConvert, ChassisModelNameWithItsTerminatorOnly) {
    const std::map<int, std::string> names = {{0, "Vantix K"},   {1, "Vantix 20KM"}, {2, "Vantix 20P"},
                                              {3, "Vantix 20R"}, {4, "Tarsel 1"},    {64, "Vantix 90"}};
    for (int model = 0; model <= 255; ++model) {
        const auto it = names.find(model);
        const std::string expected = it == names.end() ? "Other" : it->second;
        char dest[16];
        std::memset(dest, 'x', sizeof dest);
        EXPECT_EQ(zel_umCnvFromUMChassisModel(dest, static_cast<unsigned char>(model)), dest);
        EXPECT_EQ(std::string(dest), expected) << model;
        EXPECT_EQ(dest[expected.size() + 1], 'x') << model;
    }
    EXPECT_EQ(zel_umCnvFromUMChassisModel(nullptr, 1), nullptr);
}

TEST(UmConvert, HardwareStatusRenumberedAtFlashRevision40119) {
    const std::map<int, ZEL_HW_STATUS_T> before = {
        {0, ZEL_HS_UNKNOWN}, {1, ZEL_HS_NOTINSTALLED}, {2, ZEL_HS_GOOD}, {3, ZEL_HS_GOOD}, {4, ZEL_HS_BAD}};
    const std::map<int, ZEL_HW_STATUS_T> from = {{0, ZEL_HS_UNKNOWN}, {1, ZEL_HS_NOTINSTALLED},
                                                 {2, ZEL_HS_OTHER},   {3, ZEL_HS_GOOD},
                                                 {4, ZEL_HS_GOOD},    {5, ZEL_HS_BAD}};
    for (uint32_t revision : {0U, 0x40118U}) {
        expectCodeTable<ZEL_HW_STATUS_T>(before, ZEL_HS_UNKNOWN, [&](unsigned char s) {
            return zel_umCnvToZELHardwareStatus(revision, s);
        });
    }
    for (uint32_t revision : {0x40119U, 0x50000U, 0xFFFFFFFFU}) {
        expectCodeTable<ZEL_HW_STATUS_T>(
            from, ZEL_HS_UNKNOWN, [&](unsigned char s) { return zel_umCnvToZELHardwareStatus(revision, s); });
    }
}

TEST(UmConvert, MfsMode) {
    expectCodeTable<ZEL_MFS_MODE_T>({{0, ZEL_MFS_NORMAL}, {1, ZEL_MFS_FULL_LOCK}, {2, ZEL_MFS_PARTIAL_LOCK}},
                                    ZEL_MFS_OTHER, zel_umCnvToZELMFSMode);
    expectEnumTable<ZEL_MFS_MODE_T, unsigned char>({{1, 0}, {2, 1}, {3, 2}}, 9, zel_umCnvFromZELMFSMode);
}

TEST(UmConvert, IpAddressMode) {
    for (uint32_t mode : {0U, 1U, 2U, 3U, 4U, 255U, 0x100U, 0xFFFFFFFFU}) {
        const ZEL_IP_ADDR_MODE_T expected = mode == 0   ? ZEL_IAM_STATIC
                                            : mode == 1 ? ZEL_IAM_BOOTP
                                            : mode == 2 ? ZEL_IAM_RARP
                                                        : ZEL_IAM_OTHER;
        EXPECT_EQ(zel_umCnvToZELIPAddrMode(mode), expected) << mode;
    }
    const std::map<int, uint32_t> codes = {{ZEL_IAM_STATIC, 0}, {ZEL_IAM_BOOTP, 1}, {ZEL_IAM_RARP, 2}};
    for (int value : {-1, 0, 1, 2, 3, 4, 255, 256}) {
        uint32_t dest = 0xCAFE;
        const auto it = codes.find(value);
        const ZEL_RESULT_T rc = zel_umCnvFromZELIPAddrMode(&dest, static_cast<ZEL_IP_ADDR_MODE_T>(value));
        if (it == codes.end()) {
            EXPECT_EQ(rc, ZEL_ERR_INVALID_VALUE) << value;
            EXPECT_EQ(dest, 0xCAFEU) << value;
        } else {
            EXPECT_EQ(rc, ZEL_SUCCESS) << value;
            EXPECT_EQ(dest, it->second) << value;
        }
    }
    EXPECT_EQ(zel_umCnvFromZELIPAddrMode(nullptr, ZEL_IAM_STATIC), ZEL_ERR_INVALID_PARAMETER);
}

TEST(UmConvert, CleanRevisionDropsALetterDigitAndKeeps20Bits) {
    EXPECT_EQ(zel_umCleanRevision(0x0401234AU), 0x1234U);
    EXPECT_EQ(zel_umCleanRevision(0x04012345U), 0x12345U);
    EXPECT_EQ(zel_umCleanRevision(0x00040119U), 0x40119U);
    EXPECT_EQ(zel_umCleanRevision(0x0004011FU), 0x4011U);
    EXPECT_EQ(zel_umCleanRevision(0xFFFFFFF9U), 0xFFFF9U);
    EXPECT_EQ(zel_umCleanRevision(0xFFFFFFFFU), 0xFFFFFU);
}

}  // namespace
