// Security capabilities, fabric binding and auto-save, and the texts of the security values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "security/security_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs the security configuration calls and the text converters, and compares result codes, output
// fields and the commands the simulated switch received. The SecurityConfig tests script values
// with sw().set(), connect, call the library and then read commands(), so an empty log shows that
// a call was answered or refused without traffic. The SecurityTexts tests need no connection: they
// call the converters directly in both directions, including null text and null storage.
class SecurityConfig : public zel::test::SecurityTest {};

TEST_F(SecurityConfig, CapabilitiesComeFromTheFeaturesAlone) {
    sw().set("Oper.Switch.PortBindingFeature", "True");
    // The next test connects with these same arguments and has zel_secGetConfig refused for the
    // mode, so the capabilities are answered even where the configuration is not.
    connectWith(false, true);
    ZEL_SECURITY_CAPS_T caps;
    // A field the call left unwritten would keep its 0x55 bytes and match neither ZEL_FALSE nor
    // ZEL_TRUE.
    std::memset(&caps, 0x55, sizeof caps);
    ASSERT_EQ(zel_secGetCapabilities(handle, &caps), ZEL_SUCCESS);
    EXPECT_EQ(caps.SecuritySetSupported, ZEL_FALSE);
    EXPECT_EQ(caps.FabricBindingSupported, ZEL_FALSE);
    EXPECT_EQ(caps.PortBindingSupported, ZEL_TRUE);
    EXPECT_EQ(zel_secGetCapabilities(handle, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();
    sw().set("Oper.Switch.PortBindingFeature", "False");
    // Both inputs are now reversed, so each capability is seen to follow its own feature: fabric
    // binding goes with the security feature, port binding with its own key.
    connectWith(true);
    ASSERT_EQ(zel_secGetCapabilities(handle, &caps), ZEL_SUCCESS);
    EXPECT_EQ(caps.SecuritySetSupported, ZEL_TRUE);
    EXPECT_EQ(caps.FabricBindingSupported, ZEL_TRUE);
    EXPECT_EQ(caps.PortBindingSupported, ZEL_FALSE);
}

TEST_F(SecurityConfig, TheModeComesBeforeTheFeatureAndTheFeatureBeforeThePointer) {
    connectWith(false, true);
    // Mode, feature and pointer are all wrong here, so the code returned shows which check runs
    // first. The two connections below remove one cause at a time.
    EXPECT_EQ(zel_secGetConfig(handle, ZEL_FALSE, nullptr), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    disconnect();
    connectWith(false, false);
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        EXPECT_EQ(zel_secGetConfig(handle, ZEL_FALSE, nullptr), ZEL_ERR_COMMAND_NOT_SUPPORTED);
        EXPECT_TRUE(trace.has("zel_secGetConfig: ERROR: ZEL_SF_SECURITY not supported"));
    }
    disconnect();
    connectWith(true);
    {
        zel::test::TraceCapture trace(ZEL_TRACE_WARNINGS);
        EXPECT_EQ(zel_secGetConfig(handle, ZEL_FALSE, nullptr), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_TRUE(trace.has("ZEL_ERR_INVALID_PARAMETER: pConfig was NULL"));
    }
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(SecurityConfig, AWriteSendsBothSettingsInATransactionAndReadsBack) {
    // The Config and Default values are opposite for both settings, so a read from the wrong
    // branch would fail on both fields.
    sw().set("Config.Security.FabricBinding", "False");
    sw().set("Config.Security.AutoSave", "True");
    sw().set("Default.Security.FabricBinding", "True");
    sw().set("Default.Security.AutoSave", "False");
    connectWith();
    ZEL_SECURITY_CONFIG_T config{};
    ASSERT_EQ(zel_secGetConfig(handle, ZEL_TRUE, &config), ZEL_SUCCESS);
    EXPECT_EQ(config.FabricBindingEnabled, ZEL_TRUE);
    EXPECT_EQ(config.AutoSaveEnabled, ZEL_FALSE);
    ASSERT_EQ(zel_secGetConfig(handle, ZEL_FALSE, &config), ZEL_SUCCESS);
    EXPECT_EQ(config.FabricBindingEnabled, ZEL_FALSE);
    EXPECT_EQ(config.AutoSaveEnabled, ZEL_TRUE);
    EXPECT_THAT(commands(), ElementsAre("Default.Security.FabricBinding", "Default.Security.AutoSave",
                                        "Config.Security.FabricBinding", "Config.Security.AutoSave"));

    fabric.clearLog();
    // 2 is neither ZEL_FALSE nor ZEL_TRUE; it is sent as "True" and reads back as ZEL_TRUE below.
    // AutoSaveEnabled keeps the value just read, and it is sent although it has not changed.
    config.FabricBindingEnabled = static_cast<ZEL_BOOLEAN_T>(2);
    ASSERT_EQ(zel_secSetConfig(handle, config), ZEL_SUCCESS);
    EXPECT_THAT(commands(),
                ElementsAre("Cmd.Switch.ReqAdmin", "Cmd.Switch.EditConfig",
                            "Config.Security.FabricBinding.True", "Config.Security.AutoSave.True",
                            "Cmd.Switch.SaveConfig", "Cmd.Switch.ActConfig", "Cmd.Switch.RelAdmin"));
    ZEL_SECURITY_CONFIG_T read{};
    ASSERT_EQ(zel_secGetConfig(handle, ZEL_FALSE, &read), ZEL_SUCCESS);
    EXPECT_EQ(read.FabricBindingEnabled, ZEL_TRUE);

    // A refused second query leaves its field as it was.
    sw().fail("Config.Security.AutoSave", 4);
    // The first field starts opposite to the switch's value and the second holds 7, a value no
    // answer gives. Afterwards the first has changed and the second is still 7, so fields are
    // stored one by one as their answers arrive.
    ZEL_SECURITY_CONFIG_T kept{ZEL_FALSE, static_cast<ZEL_BOOLEAN_T>(7)};
    EXPECT_EQ(zel_secGetConfig(handle, ZEL_FALSE, &kept), ZEL_ERR_BAD_SML_CMD);
    EXPECT_EQ(kept.FabricBindingEnabled, ZEL_TRUE);
    EXPECT_EQ(kept.AutoSaveEnabled, 7);
}

TEST(SecurityTexts, EnumerationsBothWays) {
    char text[16];
    // One number is cast to all three enumerations, so a row holds three texts. 3 is "MS" as a
    // type and "MD5" as a hash but "Other" as a mode, and 4 is "Other" in all three.
    struct Case {
        int value;
        const char* type;
        const char* mode;
        const char* hash;
    };
    for (const Case& c : {Case{0, "Other", "Other", "Other"}, Case{1, "Port", "None", "None"},
                          Case{2, "ISL", "Chap", "SHA-1"}, Case{3, "MS", "Other", "MD5"},
                          Case{0x99, "Other", "Other", "Other"}, Case{4, "Other", "Other", "Other"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_STREQ(zel_smlCnvFromZELSecurityType(text, static_cast<ZEL_SECURITY_TYPE_T>(c.value)), c.type);
        EXPECT_STREQ(zel_smlCnvFromZELAuthentMode(text, static_cast<ZEL_AUTHENTICATION_MODE_T>(c.value)),
                     c.mode);
        EXPECT_STREQ(zel_smlCnvFromZELHash(text, static_cast<ZEL_HASH_ALGORITHM_T>(c.value)), c.hash);
    }
    char isl[] = "ISL", lower[] = "port", other[] = "Other", chap[] = "Chap", md5[] = "MD5", sha[] = "SHA-1";
    EXPECT_EQ(zel_smlCnvToZELSecurityType(isl), ZEL_ST_ISL);
    // The match is case-sensitive: "port" is not "Port". Unrecognised text gives the OTHER value,
    // while null gives UNKNOWN.
    EXPECT_EQ(zel_smlCnvToZELSecurityType(lower), ZEL_ST_OTHER);
    EXPECT_EQ(zel_smlCnvToZELSecurityType(other), ZEL_ST_OTHER);
    EXPECT_EQ(zel_smlCnvToZELSecurityType(nullptr), ZEL_ST_UNKNOWN);
    EXPECT_EQ(zel_smlCnvToZELAuthentMode(chap), ZEL_AM_CHAP);
    EXPECT_EQ(zel_smlCnvToZELAuthentMode(nullptr), ZEL_AM_UNKNOWN);
    EXPECT_EQ(zel_smlCnvToZELHash(md5), ZEL_HA_MD5);
    EXPECT_EQ(zel_smlCnvToZELHash(sha), ZEL_HA_SHA1);
    EXPECT_EQ(zel_smlCnvToZELHash(lower), ZEL_HA_OTHER);
}

TEST(SecurityTexts, SecretsByTheirAlgorithm) {
    ZEL_AUTHENTICATION_SECRET_T secret;
    // Bytes 0xa0 to 0xb3 are written through SHA1 alone. The MD5 text expected below is their
    // first 16, because both members share the same storage.
    for (int i = 0; i < 20; ++i) secret.SHA1[i] = static_cast<unsigned char>(0xa0 + i);
    // Room for the longest secret: 20 bytes as 40 hex digits, and the terminator.
    char text[41];
    EXPECT_STREQ(zel_smlCnvFromZELSecret(text, ZEL_HA_SHA1, secret),
                 "a0d2eebaa5bcf54bff675019b79e54f3b0b1b2b3");
    EXPECT_STREQ(zel_smlCnvFromZELSecret(text, ZEL_HA_MD5, secret), "a0d2eebaa5bcf54bff675019b79e54f3");
    EXPECT_STREQ(zel_smlCnvFromZELSecret(text, ZEL_HA_NONE, secret), "0");
    EXPECT_STREQ(zel_smlCnvFromZELSecret(text, ZEL_HA_UNKNOWN, secret), "Other");

    char md5[] = "a0d2eebaa5bcf54bff675019b79e54f3";
    ZEL_AUTHENTICATION_SECRET_T read;
    // The 0xff fill shows that a 16-byte secret also clears bytes 16 to 19, so nothing old is left
    // behind an MD5 secret.
    std::memset(&read, 0xff, sizeof read);
    zel_smlCnvToZELSecret(ZEL_HA_MD5, md5, &read);
    EXPECT_EQ(std::memcmp(read.MD5, secret.MD5, 16), 0);
    for (int i = 16; i < 20; ++i) EXPECT_EQ(read.SHA1[i], 0) << i;
    // These 44 digits would make 22 bytes; the field holds 20, so the final "ffff" must be
    // dropped.
    char sha[] = "a0d2eebaa5bcf54bff675019b79e54f3b0b1b2b3ffff";
    zel_smlCnvToZELSecret(ZEL_HA_MD5, sha, &read);  // the length is not the algorithm's
    EXPECT_EQ(std::memcmp(read.SHA1, secret.SHA1, 20), 0);
    const unsigned char zero[20] = {};
    // The first three hashes get valid text and must ignore it; SHA-1 gets null text. All four
    // must leave 20 zero bytes over the 0xff fill.
    for (const ZEL_HASH_ALGORITHM_T hash : {ZEL_HA_NONE, ZEL_HA_UNKNOWN, ZEL_HA_OTHER, ZEL_HA_SHA1}) {
        std::memset(&read, 0xff, sizeof read);
        zel_smlCnvToZELSecret(hash, hash == ZEL_HA_SHA1 ? nullptr : sha, &read);
        EXPECT_EQ(std::memcmp(read.SHA1, zero, 20), 0) << hash;
    }
}

// The converters take no handle, so nothing before them has looked at their pointers.
TEST(SecurityTexts, MissingStorageIsLeftAlone) {
    EXPECT_EQ(zel_smlCnvFromZELSecurityType(nullptr, ZEL_ST_PORT), nullptr);
    EXPECT_EQ(zel_smlCnvFromZELAuthentMode(nullptr, ZEL_AM_CHAP), nullptr);
    EXPECT_EQ(zel_smlCnvFromZELHash(nullptr, ZEL_HA_MD5), nullptr);
    const ZEL_AUTHENTICATION_SECRET_T secret{};
    // Null storage gives null for the hashes that print digits and also for those that print a
    // fixed word.
    for (const ZEL_HASH_ALGORITHM_T hash : {ZEL_HA_SHA1, ZEL_HA_MD5, ZEL_HA_NONE, ZEL_HA_OTHER}) {
        EXPECT_EQ(zel_smlCnvFromZELSecret(nullptr, hash, secret), nullptr) << hash;
    }
    char text[] = "a0a1a2a3";
    // There is no result to compare: the test passes if the call returns without writing through
    // the null pointer.
    zel_smlCnvToZELSecret(ZEL_HA_SHA1, text, nullptr);
}

}  // namespace
