/*
 * Derives a switch's identity from an IP address and a domain, then finds switches again by fabric
 * address or by domain. makeSwitch fills a new state; addressOf computes the address from that
 * state on demand, and route compares those computed addresses. fabricAnswer splits a key with
 * domainKey, looks the domain up with byDomain and leaves the attributes of a fabric entry to
 * entryAnswer. Switches are named by their position in core.switches, where position 0 is what
 * route returns for the direct address and -1 stands for no match.
 */
#include "sim/fabric.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

#include "sim/core.h"
#include "sim/keys.h"
#include "sim/sml.h"
#include "sim/wire.h"
#include "zel_settings.h"

namespace zel::sim {

namespace {

constexpr uint32_t kRevision = 0x08010200;
constexpr uint32_t kChassisType = 8;
constexpr uint8_t kInteropOffset = 0x60;

int byDomain(const Core& core, int domain) {
    for (size_t i = 0; i < core.switches.size(); ++i) {
        if (core.switches[i].domain == domain) return static_cast<int>(i);
    }
    return -1;
}

// The decimal domain in "<prefix><domain>.<attribute>".
std::optional<std::pair<int, std::string>> domainKey(const std::string& key, const std::string& prefix) {
    if (!sml::startsWith(key, prefix)) return std::nullopt;
    const char* start = key.c_str() + prefix.size();
    char* end = nullptr;
    long domain = std::strtol(start, &end, 10);
    // At least one digit, a dot right after the number and a value of 0 to 255 are required: with
    // prefix "Oper.Fabric.Entry.", the key "Oper.Fabric.Entry.3.WWN" gives 3 and "WWN".
    if (end == start || *end != '.' || domain < 0 || domain > 255) return std::nullopt;
    return std::make_pair(static_cast<int>(domain), std::string(end + 1));
}

std::optional<Answer> entryAnswer(const Core& core, int domain, const std::string& attribute) {
    int index = byDomain(core, domain);
    if (index < 0) return Answer::fail(smlerr::kAttributeNotFound);
    const SwitchState& sw = core.switches[static_cast<size_t>(index)];
    if (attribute == "WWN") return Answer::of(wwnText(sw.wwn));
    if (attribute == "NodeID") {
        char text[8];
        // Six characters and the terminator fit in the eight bytes; domain 10 gives "fffc0a".
        std::snprintf(text, sizeof text, "fffc%02x", sw.domain);
        return Answer::of(text);
    }
    if (attribute == "SymNodeName") {
        auto name = sw.values.find("Config.Switch.SymName");
        return Answer::of(name == sw.values.end() ? "" : name->second);
    }
    if (attribute == "NodeIPAddress") return Answer::of(addressText(sw, sw.ipText));
    if (attribute == "NodeIPv6Address") return Answer::of("");
    if (attribute == "NodeHostname") return Answer::of("sw" + std::to_string(sw.domain));
    return Answer::fail(smlerr::kAttributeNotFound);
}

}  // namespace

SwitchState makeSwitch(const in_addr& ip, uint8_t domain, bool gateway) {
    uint32_t host = ntohl(ip.s_addr);
    SwitchState sw;
    sw.wwn = {0x10,
              0x00,
              static_cast<uint8_t>(host >> 16),
              static_cast<uint8_t>(host >> 8),
              static_cast<uint8_t>(host),
              0x00,
              0x00,
              domain};
    sw.domain = domain;
    sw.revision = kRevision;
    sw.chassisType = kChassisType;
    char dotted[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &ip, dotted, sizeof dotted);
    sw.ipText = gateway ? dotted : "10.0.0." + std::to_string(domain);
    sw.accounts[kUser] = kPassword;
    sw.accounts[zel::settings::kInternalUser] = zel::settings::kInternalPassword;
    seedKeys(sw);
    return sw;
}

FcAddr addressOf(const SwitchState& sw) {
    auto mode = sw.values.find("Config.Zoning.MergeMode");
    bool interop = mode != sw.values.end() && mode->second == "Interop_2";
    // The mode is read at each call, so a changed merge mode moves the address at once, for route
    // as well; domain 5 becomes 0x65 in Interop_2.
    return {static_cast<uint8_t>(interop ? sw.domain + kInteropOffset : sw.domain), 0, 0};
}

int route(const Core& core, const FcAddr& dest) {
    if (dest == wire::kDirect) return 0;
    for (size_t i = 0; i < core.switches.size(); ++i) {
        if (addressOf(core.switches[i]) == dest) return static_cast<int>(i);
    }
    return -1;
}

std::optional<Answer> fabricAnswer(const Core& core, int self, const std::string& key) {
    if (key == "Oper.Switch.WhoIsPrincipal") {
        return Answer::of(wwnText(core.switches[static_cast<size_t>(core.principal)].wwn));
    }
    if (sml::startsWith(key, "Oper.Eport.LsdbRecordList.")) {
        std::string list;
        for (const SwitchState& sw : core.switches) {
            if (!list.empty()) list += ',';
            list += std::to_string(sw.domain);
        }
        return Answer::of(list);
    }
    // Each other known domain counts as one hop away and the asked switch itself as none.
    // Attributes other than Hops fall through to the final nullopt.
    if (auto record = domainKey(key, "Oper.Eport.LsdbRecord."); record && record->second == "Hops") {
        int index = byDomain(core, record->first);
        if (index < 0) return Answer::fail(smlerr::kEmptyLsdbRecord);
        return Answer::of(index == self ? "0" : "1");
    }
    if (auto entry = domainKey(key, "Oper.Fabric.Entry."))
        return entryAnswer(core, entry->first, entry->second);
    return std::nullopt;
}

}  // namespace zel::sim
