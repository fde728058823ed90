// The refusals the port calls make before they ask the switch anything, each with its result and the
// warning that names the call and says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "port/port_fixture.h"
#include "support/zel_test.h"

namespace {

using testing::IsEmpty;
using zel::test::Mode;
using zel::test::TraceCapture;

// One call that must be refused. The name in call has to appear in the warning as well as in the
// test's own messages, and warning is a part of the expected line, not all of it. The handle is a
// parameter of run, so a row holds none of its own.
struct Refusal {
    const char* call;
    std::function<ZEL_RESULT_T(ZEL_SWITCH_HANDLE_T)> run;
    ZEL_RESULT_T rc;
    const char* warning;
};

class PortRefusals : public zel::test::PortTest {
  protected:
    // Runs the rows in order on the open handle. Each call gets a trace capture of its own, so a
    // warning left by one row cannot satisfy the next, and the lines are copied out before that
    // capture ends.
    void expectEach(const std::vector<Refusal>& refusals) {
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.call);
            std::vector<std::string> lines;
            {
                TraceCapture trace(ZEL_TRACE_WARNINGS);
                EXPECT_EQ(refusal.run(handle), refusal.rc);
                lines = trace.lines();
            }
            // A single line must hold the level, the call's name and the reason. The three spread
            // over several lines do not count, while further lines beside the matching one do no
            // harm.
            const bool warned = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find("[WARNING]") != std::string::npos &&
                       line.find(refusal.call) != std::string::npos &&
                       line.find(refusal.warning) != std::string::npos;
            });
            EXPECT_TRUE(warned) << refusal.warning;
        }
    }

    // Outputs and input for the calls. The lambdas reach them by reference through the fixture,
    // and the tests check none of their contents, since the calls are expected to fail.
    unsigned int incarnation = 0;
    unsigned int count = 0;
    ZEL_WWN_T* entries = nullptr;
    ZEL_ETH_PORT_COUNTERS_T eth{};
    ZEL_TRANSCEIVER_DIAGNOSTICS_T diagnostics{};
    unsigned char page[128] = {};
};

TEST_F(PortRefusals, FirmwareModeAndFeaturesOfTheSwitch) {
    // One below the revision the first two calls need, with Native mode and the three features
    // off, so that some calls have more than one reason to refuse.
    sw.setRevision(0x08FFFFFF);
    setMode(Mode::Native);
    feature("FCOE", false);
    feature("MediaDDM", false);
    feature("WritableSFPData", false);
    open();
    // The first two calls would fail on the mode too, but name the firmware, which is checked
    // first. A missing feature returns the same code as old firmware, so the warning text is what
    // tells the two apart.
    expectEach({
        {"zel_swPortClearLoginLimitExceeded", [](auto h) { return zel_swPortClearLoginLimitExceeded(h, 3); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x09000000"},
        {"zel_swPortGetHostEntries",
         [&](auto h) { return zel_swPortGetHostEntries(h, 3, &incarnation, &count, &entries); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x09000000"},
        {"zel_swPortForceLoadBalance", [](auto h) { return zel_swPortForceLoadBalance(h, 3); },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: not in transparent or hybrid"},
        {"zel_swPortGetEthCounters", [&](auto h) { return zel_swPortGetEthCounters(h, 3, &eth); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ERROR: ZEL_SF_FCOE not supported"},
        {"zel_swTransceiverGetDiagnostics",
         [&](auto h) { return zel_swTransceiverGetDiagnostics(h, 3, &diagnostics); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ERROR: ZEL_SF_MEDIA_DDM not supported"},
        {"zel_swPortSetSFPData", [&](auto h) { return zel_swPortSetSFPData(h, 3, page, sizeof page); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ERROR: ZEL_SF_WRITABLE_SFP_DATA not supported"},
        {"zel_swTransceiverRemoved", [](auto h) { return zel_swTransceiverRemoved(h, 3); },
         ZEL_ERR_COMMAND_NOT_SUPPORTED, "ERROR: ZEL_SF_WRITABLE_SFP_DATA not supported"},
    });
    EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(PortRefusals, ModeOfTheGatewayCallsAndTheCallersArguments) {
    // Exactly the lowest revision accepted. With the features on as well, the calls get past those
    // checks and reach the mode and their arguments.
    sw.setRevision(0x09000000);
    setMode(Mode::Native);
    feature("MediaDDM");
    feature("WritableSFPData");
    sw.set("Oper.UserPort.0.3.DDM.Supported", "False");
    open();
    // The two SFP rows spoil one argument each: port -1 with a full page, then port 3 with a
    // length of 127, one byte short.
    expectEach({
        {"zel_swPortGetHostEntries",
         [&](auto h) { return zel_swPortGetHostEntries(h, 3, &incarnation, &count, &entries); },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: not in an NPIV-gw mode"},
        {"zel_swPortClearLoginLimitExceeded", [](auto h) { return zel_swPortClearLoginLimitExceeded(h, 3); },
         ZEL_ERR_NOT_SUPPORTED_BY_MODE, "ZEL_ERR_NOT_SUPPORTED_BY_MODE: must be in an NPIV-gw mode"},
        {"zel_swPortSetSFPData", [&](auto h) { return zel_swPortSetSFPData(h, -1, page, sizeof page); },
         ZEL_ERR_INVALID_VALUE, "ZEL_ERR_INVALID_VALUE: portNo < 0"},
        {"zel_swPortSetSFPData", [&](auto h) { return zel_swPortSetSFPData(h, 3, page, sizeof page - 1); },
         ZEL_ERR_BUFFER_TOO_SMALL, "ZEL_ERR_BUFFER_TOO_SMALL: buflen < 128"},
    });
    EXPECT_THAT(commands(), IsEmpty());
    // The port's own answer comes last: it takes an exchange.
    expectEach({{"zel_swTransceiverGetDiagnostics",
                 [&](auto h) { return zel_swTransceiverGetDiagnostics(h, 3, &diagnostics); },
                 ZEL_ERR_COMMAND_NOT_SUPPORTED, "ZEL_ERR_COMMAND_NOT_SUPPORTED: port doesn't support DDM"}});
}

}  // namespace
