// What the firmware tests share: a fabric with a switch behind the gateway, a progress callback that
// records and may cancel, and the conversation a switch saw without keep-alives and acknowledgements.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fabric_fixture.h"
#include "zel_api.h"

namespace zel::test {

// What the progress callback saw, and the report from which it cancels (-1: never).
inline std::vector<int> percents;
inline int cancelAtReport = -1;

inline void onProgress(int percent, ZEL_BOOLEAN_T* cancel) {
    percents.push_back(percent);
    if (cancelAtReport >= 0 && static_cast<int>(percents.size()) > cancelAtReport) *cancel = ZEL_TRUE;
}

inline std::vector<std::string> withoutRepeats(const std::vector<std::string>& commands) {
    std::vector<std::string> out;
    std::vector<std::string> registrations;
    for (const std::string& command : commands) {
        if (command == "Oper.Switch.Nop") continue;
        // The session acknowledges an event with the very text of its registration.
        const bool registration = command.ends_with(".Ack.True.Reg.True");
        if (registration) {
            if (std::find(registrations.begin(), registrations.end(), command) != registrations.end())
                continue;
            registrations.push_back(command);
        }
        out.push_back(command);
    }
    return out;
}

class FirmwareTest : public FabricTest {
  protected:
    FirmwareTest() : FabricTest(1) {
        percents.clear();
        cancelAtReport = -1;
    }
    ~FirmwareTest() override {
        if (inband != nullptr) {
            EXPECT_EQ(zel_Disconnect(inband), ZEL_SUCCESS);
        }
    }

    // The switch reached in-band through the gateway.
    ZEL_SWITCH_HANDLE_T connectInband() {
        if (handle == nullptr) connect();
        EXPECT_EQ(zel_FabricConnect(handle, fabric.at(1).wwn().data(), zel::sim::kUser, zel::sim::kPassword,
                                    &inband),
                  ZEL_SUCCESS);
        return inband;
    }

    // The commands `sw` received, without keep-alives and acknowledgements.
    static std::vector<std::string> wire(const zel::sim::Switch& sw) { return withoutRepeats(sw.commands()); }

    static std::string registration(const zel::sim::Switch& sw, const char* key, int code) {
        return std::string(key) + "." + std::to_string(code) + "_" + zel::sim::wwnText(sw.wwn()) +
               ".Ack.True.Reg.True";
    }
    static std::string withdrawal(const zel::sim::Switch& sw, const char* key, int code) {
        return std::string(key) + "." + std::to_string(code) + "_" + zel::sim::wwnText(sw.wwn()) +
               ".Ack.False.Reg.False";
    }
    static std::string unpackRegistration(const zel::sim::Switch& sw) {
        return registration(sw, "Notify.Switch.UnpackComplete", ZEL_EVENT_UNPACK_COMPLETE);
    }
    static std::string unpackWithdrawal(const zel::sim::Switch& sw) {
        return withdrawal(sw, "Notify.Switch.UnpackComplete", ZEL_EVENT_UNPACK_COMPLETE);
    }

    ZEL_SWITCH_HANDLE_T inband = nullptr;
};

}  // namespace zel::test
