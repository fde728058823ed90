/*
 * Fills a switch with stored keys for its user ports, one pass per port. The port number yields
 * the WWN, the port ID and whether the port is online; that last choice then decides the state
 * texts and which of the two transceiver seeders runs.
 */
#include "sim/portobj.h"

#include <cstdio>
#include <string>

#include "sim/transceiver.h"

namespace zel::sim {

namespace {

constexpr uint32_t kOperationNotAllowed = 0x53;

}  // namespace

void seedPortAttributes(Switch sw, int ports) {
    // The cap keeps the number within the two hexadecimal digits it gets below: the last port,
    // 255, is ff.
    for (int port = 0; port < ports && port < kMostAttributePorts; ++port) {
        const std::string stem = "Oper.UserPort.0." + std::to_string(port) + ".";
        // Room for eight bytes as 23 characters and the terminating zero; port 10 gives
        // 20:0a:00:c0:dd:0a:0b:0c.
        char wwn[24];
        std::snprintf(wwn, sizeof wwn, "20:%02x:00:c0:dd:0a:0b:0c", port);
        char id[16];
        // Port 10 becomes 0x0a0a00: the number is the middle byte.
        std::snprintf(id, sizeof id, "0x0a%02x00", port);
        // Ports 0, 1 and 2 are online, 3 is not, and the pattern repeats from 4.
        const bool online = port % 4 != 3;
        sw.set(stem + "WWN", wwn);
        sw.set(stem + "PortID", id);
        sw.set(stem + "GBICType", online ? "8G-SW" : "NotInstalled");
        sw.set(stem + "OperState", online ? "Online" : "Offline");
        sw.set(stem + "RunningType", online ? "F" : "GL");
        sw.set(stem + "LoginStatus", online ? "LoggedIn" : "NotLoggedIn");
        sw.set(stem + "SyncStatus", online ? "SyncAcquired" : "SyncLost");
        sw.set(stem + "LinkState", online ? "Active" : "Inactive");
        sw.set(stem + "LinkSpeed", online ? "8Gb/s" : "Auto");
        sw.set(stem + "EpConnState", "None");
        // The single-port read asks the E_Port's isolation reason under this key, the batched one under
        // IsoReason.
        sw.set(stem + "EpIsoReason", "NotApplicable");
        sw.set(stem + "IsoReason", "NotApplicable");
        sw.set(stem + "MaxCredit", "16");
        sw.set(stem + "DonatedToPort", "None");
        sw.set("Config.UserPort.0." + std::to_string(port) + ".RSCNEnable", "False");
        sw.set(stem + "DiagStatus", "Passed");
        sw.set(stem + "DonorGroup", "0");
        sw.set(stem + "CreditsToDonate", "0");
        sw.set(stem + "PerfTuningMode", "Normal");
        sw.set(stem + "IOStreamGuardMode", "Disable");
        sw.set(stem + "HWType", "GL");
        // A port without a pass-through partner: the operation is not allowed on it.
        sw.fail(stem + "LinkedPort", kOperationNotAllowed);
        sw.set(stem + "MediaModuleType", online ? "SFPWithSerialID" : "NotInstalled");
        if (online) {
            seedTransceiver(sw, port);
        } else {
            seedEmptyCage(sw, port);
        }
    }
}

}  // namespace zel::sim
