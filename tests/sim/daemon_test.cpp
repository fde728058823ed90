// The simulated switch as a user runs it for a client of their own: the daemon started as a process, and
// the port and transceiver data its switches serve.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>

#include "../bench/simulator.h"
#include "sim/portobj.h"
#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace {

using namespace std::chrono_literals;

constexpr int kDaemonOctet = 76;  // 127.76.0.x: no other test or benchmark listens there
constexpr int kPorts = 20;        // the simulated switches' port count

void ignoreEvent(ZEL_SWITCH_HANDLE_T, ZEL_EVENT_T*, void*) {}

// Started as the README starts it: a client connects, registers for port events and reads a port and
// its transceiver; the daemon ends by itself once its standard input closes, although the client is
// still connected, and the client then finds the link lost.
TEST(SimDaemon, ServesUntilItsInputClosesWithAClientConnected) {
    zel::bench::Simulator daemon(kDaemonOctet, {"1", "--port-events", "1"});
    ZEL_SWITCH_HANDLE_T handle = nullptr;
    ASSERT_EQ(zel_IPConnect(daemon.address().c_str(), zel::sim::kUser, zel::sim::kPassword, &handle),
              ZEL_SUCCESS);
    ZEL_EVENT_REGBLOCK_T blocks[] = {{ZEL_EVENT_PORT_STATE_CHANGE, ZEL_SUCCESS}};
    EXPECT_EQ(zel_enRegisterForEventList(handle, ignoreEvent, nullptr, blocks, 1), ZEL_SUCCESS);
    EXPECT_EQ(blocks[0].result, ZEL_SUCCESS);

    ZEL_PORT_ATTRIBUTES_T port;
    EXPECT_EQ(zel_swPortGetAttributes(handle, 0, &port), ZEL_SUCCESS);
    EXPECT_EQ(port.EportIsolReason, ZEL_IR_NONE);
    ZEL_TRANSCEIVER_ATTRIBUTES_T transceiver;
    EXPECT_EQ(zel_swTransceiverGetAttributes(handle, 0, &transceiver), ZEL_SUCCESS);
    EXPECT_EQ(transceiver.TransceiverType, ZEL_PMT_SFP);

    EXPECT_TRUE(daemon.stop(5000ms));
    char* value = nullptr;
    int smlError = 0;
    EXPECT_TRUE(zel::test::eventually([&] {
        return zel_smlGet(handle, "Oper.Switch.SymbolicName", &value, &smlError) == ZEL_ERR_CONNECTION_LOST;
    }));
    EXPECT_EQ(zel_Disconnect(handle), ZEL_SUCCESS);
}

class SimPorts : public zel::test::FabricTest {
  protected:
    SimPorts() { zel::sim::seedPortAttributes(fabric.gateway(), kPorts); }
};

// The bytes [offset, offset + length) of a page as text.
std::string text(const unsigned char* page, size_t offset, size_t length) {
    return std::string(reinterpret_cast<const char*>(page + offset), length);
}

unsigned word(const unsigned char* page, size_t offset) {
    return static_cast<unsigned>(page[offset] << 8 | page[offset + 1]);
}

// The byte sum of [first, last), as the page's check codes are.
unsigned char byteSum(const unsigned char* page, size_t first, size_t last) {
    unsigned sum = 0;
    for (size_t i = first; i < last; ++i) sum += page[i];
    return static_cast<unsigned char>(sum);
}

// Every port answers the single attribute read; an online port has a transceiver with an identity, five
// sensors between their warning thresholds and memory pages that tell the same; an offline port has an
// empty cage.
TEST_F(SimPorts, OnlinePortsHaveTransceiversAndEveryPortItsAttributes) {
    connect();
    std::set<std::string> serials;
    for (int portNo = 0; portNo < kPorts; ++portNo) {
        SCOPED_TRACE("port " + std::to_string(portNo));
        ZEL_PORT_ATTRIBUTES_T port;
        ASSERT_EQ(zel_swPortGetAttributes(handle, portNo, &port), ZEL_SUCCESS);
        EXPECT_EQ(port.EportIsolReason, ZEL_IR_NONE);
        const bool online = port.OperationalState == ZEL_PS_ONLINE;
        EXPECT_EQ(online, portNo % 4 != 3);

        ZEL_TRANSCEIVER_ATTRIBUTES_T transceiver;
        ASSERT_EQ(zel_swTransceiverGetAttributes(handle, portNo, &transceiver), ZEL_SUCCESS);
        ZEL_TRANSCEIVER_DIAGNOSTICS_T ddm;
        unsigned char a0[128] = {};
        unsigned char a2[128] = {};
        if (!online) {
            EXPECT_EQ(transceiver.TransceiverType, ZEL_PMT_NOT_INSTALLED);
            EXPECT_STREQ(transceiver.TransceiverCode, "NotInstalled");
            EXPECT_EQ(zel_swTransceiverGetDiagnostics(handle, portNo, &ddm), ZEL_ERR_COMMAND_NOT_SUPPORTED);
            continue;
        }
        EXPECT_EQ(transceiver.TransceiverType, ZEL_PMT_SFP);
        EXPECT_STREQ(transceiver.Vendor, "SIMOPTIX");
        EXPECT_EQ(transceiver.VendorID, 0x0a0b0cu);
        EXPECT_STREQ(transceiver.PartNumber, "SX8-SFP-850");
        EXPECT_STREQ(transceiver.Revision, "A1");
        ASSERT_EQ(transceiver.SupportedSpeedsCount, 3);
        EXPECT_EQ(transceiver.SupportedSpeeds[0], ZEL_LINKSPEED_2GIG);
        EXPECT_EQ(transceiver.SupportedSpeeds[1], ZEL_LINKSPEED_4GIG);
        EXPECT_EQ(transceiver.SupportedSpeeds[2], ZEL_LINKSPEED_8GIG);
        EXPECT_EQ(transceiver.SupportedEthSpeedsCount, 0);

        ASSERT_EQ(zel_swTransceiverGetDiagnostics(handle, portNo, &ddm), ZEL_SUCCESS);
        EXPECT_EQ(ddm.CalibrationMethod, ZEL_DDMC_INTERNAL);
        EXPECT_EQ(ddm.PowerMeasurementType, ZEL_DDMP_AVERAGE);
        struct Reading {
            const char* name;
            ZEL_BOOLEAN_T valid;
            float value;
            ZEL_DDM_SENSOR_STATUS_T status;
            float lowAlarm, lowWarn, highWarn, highAlarm;
            size_t a2Offset;  // of the reading on page A2
            float a2Unit;     // of page A2, in the unit of the switch's text
        };
        const Reading readings[] = {
            {"Temp", ddm.TempValid, ddm.Temp, ddm.TempStatus, ddm.TempLowAlarm, ddm.TempLowWarn,
             ddm.TempHighWarn, ddm.TempHighAlarm, 96, 1.0f / 256},
            {"Voltage", ddm.VoltageValid, ddm.Voltage, ddm.VoltageStatus, ddm.VoltageLowAlarm,
             ddm.VoltageLowWarn, ddm.VoltageHighWarn, ddm.VoltageHighAlarm, 98, 0.0001f},
            {"TxBias", ddm.TxBiasValid, ddm.TxBias, ddm.TxBiasStatus, ddm.TxBiasLowAlarm, ddm.TxBiasLowWarn,
             ddm.TxBiasHighWarn, ddm.TxBiasHighAlarm, 100, 0.002f},
            {"TxPower", ddm.TxPowerValid, ddm.TxPower, ddm.TxPowerStatus, ddm.TxPowerLowAlarm,
             ddm.TxPowerLowWarn, ddm.TxPowerHighWarn, ddm.TxPowerHighAlarm, 102, 0.1f},
            {"RxPower", ddm.RxPowerValid, ddm.RxPower, ddm.RxPowerStatus, ddm.RxPowerLowAlarm,
             ddm.RxPowerLowWarn, ddm.RxPowerHighWarn, ddm.RxPowerHighAlarm, 104, 0.1f},
        };

        ASSERT_EQ(zel_swPortGetSFPData(handle, portNo, a0, sizeof a0), ZEL_SUCCESS);
        ASSERT_EQ(zel_swPortGetSFPA2Data(handle, portNo, a2, sizeof a2), ZEL_SUCCESS);
        EXPECT_EQ(a0[0], 0x03);  // an SFP
        EXPECT_EQ(text(a0, 20, 16), "SIMOPTIX        ");
        EXPECT_EQ(a0[37] << 16 | a0[38] << 8 | a0[39], 0x0a0b0c);
        EXPECT_EQ(text(a0, 40, 16), "SX8-SFP-850     ");
        EXPECT_EQ(text(a0, 56, 4), "A1  ");
        EXPECT_EQ(word(a0, 60), 850u);  // nanometres
        EXPECT_EQ(a0[63], byteSum(a0, 0, 63));
        EXPECT_EQ(a0[95], byteSum(a0, 64, 95));
        EXPECT_EQ(a2[95], byteSum(a2, 0, 95));
        const std::string serial = text(a0, 68, 16);
        EXPECT_NE(serial.find_first_not_of(' '), std::string::npos);
        serials.insert(serial);

        for (const Reading& r : readings) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(r.valid, ZEL_TRUE);
            EXPECT_EQ(r.status, ZEL_DDMS_NORMAL);
            EXPECT_LT(r.lowAlarm, r.lowWarn);
            EXPECT_LT(r.lowWarn, r.value);
            EXPECT_LT(r.value, r.highWarn);
            EXPECT_LT(r.highWarn, r.highAlarm);
            EXPECT_NEAR(static_cast<float>(word(a2, r.a2Offset)) * r.a2Unit, r.value, r.a2Unit);
        }
        // The high alarm of the transmit power and the low alarm of the temperature (signed) on page A2.
        EXPECT_NEAR(static_cast<float>(word(a2, 24)) * 0.1f, ddm.TxPowerHighAlarm, 0.1f);
        EXPECT_NEAR(static_cast<float>(static_cast<int16_t>(word(a2, 2))) / 256, ddm.TempLowAlarm,
                    1.0f / 256);
    }
    EXPECT_EQ(serials.size(), 15u);  // one for each online port
}

}  // namespace
