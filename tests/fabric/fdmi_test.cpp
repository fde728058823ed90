#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using zel::sim::Switch;

constexpr const char* kHbaKeys[] = {"Manufacturer", "SerialNumber", "Model",        "ModelDescr",
                                    "NodeWwn",      "HardwareVer",  "DriverVer",    "OptionROMVer",
                                    "FirmwareVer",  "OSSystemName", "MaxCTPayload", "PortEntries"};

const std::string kHbaA = "1000000000aa0001";
const std::string kHbaB = "1000000000aa0002";
const std::string kHbaC = "1000000000aa0003";

class Fdmi : public zel::test::FabricTest {
  protected:
    void hba(const std::string& id) {
        for (const char* attribute : kHbaKeys) sw.set("Oper.Fdmi.Hba.IdWwn." + id + "." + attribute, "x");
        sw.set("Oper.Fdmi.Hba.IdWwn." + id + ".Manufacturer", "Maker " + id);
        sw.set("Oper.Fdmi.Hba.IdWwn." + id + ".NodeWwn", "2000" + id.substr(4));
        sw.set("Oper.Fdmi.Hba.IdWwn." + id + ".MaxCTPayload", "2048");
        sw.set("Oper.Fdmi.Hba.IdWwn." + id + ".PortEntries", "2");
    }
    void port(const std::string& wwn) {
        const std::string at = "Oper.Fdmi.Hba.PortWwn." + wwn + ".";
        sw.set(at + "SupportedFC4Bitmap", std::string(62, '0') + "01");
        sw.set(at + "SupportedSpeed", "1Gb/s,2Gb/s,4Gb/s");
        sw.set(at + "CurrentSpeed", "4Gb/s");
        sw.set(at + "MaxFrameSize", "2112");
        sw.set(at + "OSDeviceName", "/dev/fc0");
        sw.set(at + "HostName", "host-" + wwn);
    }
    // Three HBAs over three pages, the last empty.
    void seedList() {
        for (const std::string& id : {kHbaA, kHbaB, kHbaC}) hba(id);
        sw.set("Oper.Fdmi.Hba.HbaEntryList.20", kHbaA + "," + kHbaB);
        sw.set("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaB, kHbaC + ",");
        sw.set("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaC, "");
    }
    ZEL_RESULT_T readHbas() {
        unsigned int count = 99;
        ZEL_FDMI_HBA_ENTRY_T* list = reinterpret_cast<ZEL_FDMI_HBA_ENTRY_T*>(1);
        const ZEL_RESULT_T rc = zel_fdmiGetHBAEntries(handle, &count, &list);
        hbas.assign(list, list + (list == nullptr ? 0 : count));
        if (rc != ZEL_SUCCESS) {
            EXPECT_EQ(count, 0U);
            EXPECT_EQ(list, nullptr);
        }
        zel_libFreeMemory(list);
        return rc;
    }
    static std::vector<unsigned char> wwn(const std::string& text) {
        std::vector<unsigned char> bytes(8);
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
        return bytes;
    }

    Switch sw = fabric.gateway();
    std::vector<ZEL_FDMI_HBA_ENTRY_T> hbas;
};

TEST_F(Fdmi, EveryHbaPageByPageWithItsDetails) {
    seedList();
    sw.set("Oper.Fdmi.Hba.IdWwn." + kHbaB + ".MaxCTPayload", "");
    sw.set("Oper.Fdmi.Hba.IdWwn." + kHbaC + ".NodeWwn", "2000");
    connect();
    ASSERT_EQ(readHbas(), ZEL_SUCCESS);
    ASSERT_EQ(hbas.size(), 3U);
    EXPECT_EQ(hbas[2].HBAIdentifier[7], 0x03);
    EXPECT_EQ(hbas[0].NodeName[0], 0x20);
    EXPECT_EQ(hbas[0].NodeName[7], 0x01);
    EXPECT_STREQ(hbas[1].Manufacturer, ("Maker " + kHbaB).c_str());
    EXPECT_EQ(hbas[0].MaximumCTPayload, 2048U);
    EXPECT_EQ(hbas[1].MaximumCTPayload, 0xFFFFFFFFU);
    EXPECT_EQ(hbas[2].PortCount, 2U);
    // Only the digits the switch sent.
    const unsigned char shortName[8] = {0x20, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(hbas[2].NodeName, shortName, 8), 0);
    EXPECT_THAT(commands(), Contains("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaC));
}

TEST_F(Fdmi, LaterPagesAndDetailsThatFail) {
    seedList();
    connect();
    // A refusal of a later page may be the switch's end of the list.
    sw.fail("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaB, 4);
    ASSERT_EQ(readHbas(), ZEL_SUCCESS);
    EXPECT_EQ(hbas.size(), 2U);
    sw.unscript("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaB);

    // A detail failure fails the whole list.
    sw.fail("Oper.Fdmi.Hba.IdWwn." + kHbaC + ".OSSystemName", 4);
    EXPECT_EQ(readHbas(), ZEL_ERR_BAD_SML_CMD);
    ZEL_FDMI_HBA_ENTRY_T entry;
    std::memset(&entry, 0x5a, sizeof entry);
    EXPECT_EQ(zel_fdmiGetHBAEntry(handle, wwn(kHbaC).data(), &entry), ZEL_ERR_BAD_SML_CMD);
    const ZEL_FDMI_HBA_ENTRY_T zero{};
    EXPECT_EQ(std::memcmp(&entry, &zero, sizeof entry), 0);
    sw.unscript("Oper.Fdmi.Hba.IdWwn." + kHbaC + ".OSSystemName");

    // A page that never comes back is no end of the list.
    sw.fault(zel::sim::Match::sml("Oper.Fdmi.Hba.HbaEntryList.20." + kHbaB), zel::sim::Fault::close());
    EXPECT_EQ(readHbas(), ZEL_ERR_CONNECTION_LOST);
}

TEST_F(Fdmi, PortsOfAnHbaWithTheirTypesAndSpeeds) {
    const std::string p1 = "2100000000aa0001";
    const std::string p2 = "2100000000aa0002";
    port(p1);
    port(p2);
    sw.set("Oper.Fdmi.Hba.PortWwn." + p2 + ".SupportedFC4Bitmap", "");
    sw.set("Oper.Fdmi.Hba.PortWwn." + p2 + ".MaxFrameSize", "");
    sw.set("Oper.Fdmi.Hba.PortWwn." + p2 + ".SupportedSpeed",
           "1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,1Gb/s,2Gb/"
           "s,4Gb/s");
    sw.set("Oper.Fdmi.Hba.IdWwn." + kHbaA + ".PortEntryList.20", p1 + "," + p2);
    sw.set("Oper.Fdmi.Hba.IdWwn." + kHbaA + ".PortEntryList.20." + p2, "");
    sw.setRevision(0x04010001);
    connect();
    unsigned int count = 0;
    ZEL_FDMI_PORT_ENTRY_T* list = nullptr;
    ASSERT_EQ(zel_fdmiGetHBAPortEntries(handle, wwn(kHbaA).data(), &count, &list), ZEL_SUCCESS);
    ASSERT_EQ(count, 2U);
    EXPECT_EQ(list[0].PortName[7], 0x01);
    EXPECT_EQ(list[0].Fc4Types[31], 0x01);
    EXPECT_EQ(list[0].Fc4Types[0], 0x00);
    const ZEL_LINKSPEED_T speeds[4] = {ZEL_LINKSPEED_1GIG, ZEL_LINKSPEED_2GIG, ZEL_LINKSPEED_4GIG,
                                       ZEL_LINKSPEED_UNKNOWN};
    EXPECT_EQ(std::memcmp(list[0].SupportedSpeeds, speeds, sizeof speeds), 0);
    EXPECT_EQ(list[0].SupportedSpeeds[15], ZEL_LINKSPEED_UNKNOWN);
    EXPECT_EQ(list[0].CurrentSpeed, ZEL_LINKSPEED_4GIG);
    EXPECT_EQ(list[0].MaximumFrameSize, 2112U);
    EXPECT_STREQ(list[0].OSDeviceName, "/dev/fc0");
    EXPECT_STREQ(list[0].HostName, ("host-" + p1).c_str());
    // Not registered, and more speeds than the record holds.
    for (unsigned char byte : list[1].Fc4Types) EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(list[1].MaximumFrameSize, 0xFFFFFFFFU);
    EXPECT_EQ(list[1].SupportedSpeeds[14], ZEL_LINKSPEED_1GIG);
    EXPECT_EQ(list[1].SupportedSpeeds[15], ZEL_LINKSPEED_2GIG);
    zel_libFreeMemory(list);
}

TEST_F(Fdmi, TheHostNameWaitsForFirmwareAboveFourOne) {
    const std::string p1 = "2100000000aa0001";
    port(p1);
    sw.setRevision(0x04010000);
    connect();
    fabric.clearLog();
    ZEL_FDMI_PORT_ENTRY_T entry{};
    ASSERT_EQ(zel_fdmiGetHBAPortEntry(handle, wwn(p1).data(), &entry), ZEL_SUCCESS);
    EXPECT_STREQ(entry.HostName, "");
    EXPECT_THAT(commands(), Not(Contains("Oper.Fdmi.Hba.PortWwn." + p1 + ".HostName")));
}

TEST_F(Fdmi, ASwitchWithoutTheFeatureOrInTransparentModeIsAskedNothing) {
    sw.set("Oper.Switch.FDMIFeature", "False");
    connect();
    fabric.clearLog();
    unsigned int count = 0;
    ZEL_FDMI_HBA_ENTRY_T* hbaList = nullptr;
    ZEL_FDMI_PORT_ENTRY_T* portList = nullptr;
    ZEL_FDMI_HBA_ENTRY_T hbaEntry{};
    ZEL_FDMI_PORT_ENTRY_T portEntry{};
    const unsigned char id[8] = {0x10};
    // The feature comes before the arguments.
    EXPECT_EQ(zel_fdmiGetHBAEntries(handle, nullptr, &hbaList), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fdmiGetHBAEntry(handle, id, &hbaEntry), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fdmiGetHBAPortEntries(handle, id, &count, &portList), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_EQ(zel_fdmiGetHBAPortEntry(handle, id, &portEntry), ZEL_ERR_COMMAND_NOT_SUPPORTED);
    EXPECT_THAT(commands(), IsEmpty());
    disconnect();

    sw.set("Oper.Switch.FDMIFeature", "True");
    sw.set("Config.Switch.TransparentMode", "True");
    connect();
    fabric.clearLog();
    EXPECT_EQ(zel_fdmiGetHBAEntries(handle, &count, &hbaList), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_EQ(zel_fdmiGetHBAPortEntry(handle, id, &portEntry), ZEL_ERR_NOT_SUPPORTED_BY_MODE);
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(Fdmi, MissingArguments) {
    connect();
    unsigned int count = 0;
    ZEL_FDMI_PORT_ENTRY_T* portList = nullptr;
    ZEL_FDMI_HBA_ENTRY_T hbaEntry{};
    EXPECT_EQ(zel_fdmiGetHBAEntries(handle, &count, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fdmiGetHBAEntry(handle, nullptr, &hbaEntry), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fdmiGetHBAPortEntries(handle, nullptr, &count, &portList), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_fdmiGetHBAPortEntry(handle, nullptr, nullptr), ZEL_ERR_INVALID_PARAMETER);
}

}  // namespace
