// A detail record of the device management database is never left half filled: when memory runs out
// at any allocation of the read, the whole record is zero, its identifier included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "faults/fault_cases.h"
#include "faults/nth_allocation.h"
#include "zel_api.h"

namespace zel::test {
namespace {

constexpr size_t kAllocationLimit = 100000;
const unsigned char kHba[8] = {0x10, 0, 0, 0, 0, 0xaa, 0, 1};
const unsigned char kPort[8] = {0x21, 0, 0, 0, 0, 0xaa, 0, 1};

// One HBA with one port, every detail given.
void seed(sim::Switch& sw) {
    for (const char* key : {"Manufacturer", "SerialNumber", "Model", "ModelDescr", "HardwareVer", "DriverVer",
                            "OptionROMVer", "FirmwareVer", "OSSystemName"}) {
        sw.set(std::string("Oper.Fdmi.Hba.IdWwn.1000000000aa0001.") + key, "x");
    }
    sw.set("Oper.Fdmi.Hba.IdWwn.1000000000aa0001.NodeWwn", "2000000000aa0001");
    sw.set("Oper.Fdmi.Hba.IdWwn.1000000000aa0001.MaxCTPayload", "2048");
    sw.set("Oper.Fdmi.Hba.IdWwn.1000000000aa0001.PortEntries", "1");
    const std::string port = "Oper.Fdmi.Hba.PortWwn.2100000000aa0001.";
    sw.set(port + "SupportedFC4Bitmap", std::string(62, '0') + "01");
    sw.set(port + "SupportedSpeed", "1Gb/s,2Gb/s");
    sw.set(port + "CurrentSpeed", "2Gb/s");
    sw.set(port + "MaxFrameSize", "2112");
    sw.set(port + "OSDeviceName", "/dev/fc0");
    sw.set(port + "HostName", "host");
}

template <typename Record>
bool allZero(const Record& record) {
    const Record zero{};
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

// Runs `read` with its Nth allocation failing, for every N it reaches.
template <typename Record, typename Read>
void everyAllocationFails(Read read) {
    Attempt run(FaultCase{.name = "Fdmi", .prepare = seed});
    ASSERT_NE(run.handle, nullptr);
    size_t n = 1;
    for (; n < kAllocationLimit; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        Record record;
        std::memset(&record, 0x5a, sizeof record);
        ZEL_RESULT_T rc = ZEL_SUCCESS;
        bool reached = false;
        {
            FailNthAllocation failure(n);
            rc = read(run.handle, &record);
            reached = failure.failed();
        }
        if (!reached) {
            EXPECT_EQ(rc, ZEL_SUCCESS);
            break;
        }
        EXPECT_EQ(rc, ZEL_ERR_MEMORY_ALLOC_ERROR);
        EXPECT_TRUE(allZero(record)) << "a record left half filled";
    }
    EXPECT_GT(n, 1U);
}

TEST(FdmiRecords, AreAllZeroWhenMemoryRunsOut) {
    everyAllocationFails<ZEL_FDMI_HBA_ENTRY_T>([](ZEL_SWITCH_HANDLE_T handle, ZEL_FDMI_HBA_ENTRY_T* entry) {
        return zel_fdmiGetHBAEntry(handle, kHba, entry);
    });
    everyAllocationFails<ZEL_FDMI_PORT_ENTRY_T>([](ZEL_SWITCH_HANDLE_T handle, ZEL_FDMI_PORT_ENTRY_T* entry) {
        return zel_fdmiGetHBAPortEntry(handle, kPort, entry);
    });
}

}  // namespace
}  // namespace zel::test
