// The FCoE side of a converged switch: its VLANs with their member ports and its FCoE forwarders with
// their attributes, VLANs and ENode MACs. Lists are answered in the switch's list syntax; changes need
// admin mode and an open edit of the switch database, and wait in the edit until it is saved.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

struct Context;
struct Outcome;

struct Fcf {
    std::string enforceKeepAlive = "False";
    std::string keepAlive = "8";
    std::string fipPriority = "128";
    std::string vePortCapable = "False";
    std::vector<int> vlans;
    std::vector<std::string> macs;  // 12 lowercase hexadecimal digits each
};

// The VLAN and FCF databases.
struct FcoeConfig {
    std::map<int, std::vector<int>> vlans;  // by VLAN ID, member ports in the order added
    std::map<std::string, Fcf> fcfs;        // by FC-MAP as 6 lowercase hexadecimal digits
};

struct FcoeState {
    FcoeConfig running;  // as saved; an open edit of the switch database changes a copy of its own
    size_t macPage = 0;  // ENode MACs per answer; 0 is all of them
};

// The switch's FCoE error numbers, as it sends them.
namespace fcoeerr {
inline constexpr uint32_t kServerDoesNotExist = 484;
inline constexpr uint32_t kVirtualHostDoesNotExist = 485;
inline constexpr uint32_t kFcfExists = 486;
inline constexpr uint32_t kFcfDoesNotExist = 487;
inline constexpr uint32_t kVlanExists = 488;
inline constexpr uint32_t kVlanDoesNotExist = 489;
inline constexpr uint32_t kPortNotInVlan = 496;
inline constexpr uint32_t kVlanNotInFcf = 497;
inline constexpr uint32_t kMacNotInFcf = 498;
}  // namespace fcoeerr

std::optional<Outcome> fcoeCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
