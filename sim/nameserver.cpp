/*
 * Answers read commands about registered devices from the switches' in-memory lists.
 * nameServerCommand strips the command's prefix and passes the rest to fabricWide, which picks the
 * switch by domain, or to ofDevice, which searches the switches for a port's WWN. An empty
 * optional means the command is not recognised here, while a failed Answer means it is but cannot
 * be met. Lists go out in pages: a trailing comma tells the caller to ask again with the last item
 * it received.
 */
#include "sim/nameserver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sim/core.h"
#include "sim/sml.h"

namespace zel::sim {

namespace {

constexpr uint32_t kNsDecodeError = 37;  // the entry of an unknown port ID

std::string portIdText(const FcAddr& id) {
    // Six digits and the terminating zero: the bytes 0a, 03 and 00 become "0a0300".
    char text[7];
    std::snprintf(text, sizeof text, "%02x%02x%02x", id[0], id[1], id[2]);
    return text;
}

// A port ID written as six hexadecimal digits.
std::optional<FcAddr> portIdOf(const std::string& text) {
    // The length test keeps the value within 24 bits, so the three shifts lose nothing: "0a0300"
    // is 0x0a0300 and splits into 0a, 03 and 00.
    if (text.size() != 6) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return std::nullopt;
    return FcAddr{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value)};
}

// The devices are kept in port ID order: the first one after `id`, or the one with it.
std::vector<NsDevice>::const_iterator after(const std::vector<NsDevice>& devices, const FcAddr& id) {
    // The search is for the first greater ID, so `id` need not be registered: with 010100 and
    // 010300 in the list, both 010100 and 010200 lead to 010300.
    return std::upper_bound(
        devices.begin(), devices.end(), id,
        [](const FcAddr& wanted, const NsDevice& device) { return wanted < device.portId; });
}

const NsDevice* withPortId(const std::vector<NsDevice>& devices, const FcAddr& id) {
    auto at =
        std::lower_bound(devices.begin(), devices.end(), id,
                         [](const NsDevice& device, const FcAddr& wanted) { return device.portId < wanted; });
    // lower_bound stops at the first ID not below the wanted one, which may be a different device
    // or the end.
    return at != devices.end() && at->portId == id ? &*at : nullptr;
}

const NameServerState* ofDomain(const Core& core, int domain) {
    for (const SwitchState& sw : core.switches) {
        if (sw.domain == domain) return &sw.nameServer;
    }
    return nullptr;
}

const NsDevice* byPortWwn(const Core& core, const std::string& wwn) {
    for (const SwitchState& sw : core.switches) {
        for (const NsDevice& device : sw.nameServer.devices) {
            if (wwnText(device.portWwn) == wwn) return &device;
        }
    }
    return nullptr;
}

// Items after `after` (all when empty), a page at a time; a trailing "," when more follow.
template <typename Items, typename Text>
Answer page(const Items& items, size_t pageSize, const std::string& after, Text text) {
    size_t start = 0;
    // An item that is not in the list leaves start at the end, and the answer is an empty text.
    // With items A, B, C and a page size of 2, the first page is "A,B," and the one after B is
    // "C".
    if (!after.empty()) {
        while (start < items.size() && text(items[start]) != after) ++start;
        if (start < items.size()) ++start;
    }
    std::string value;
    size_t end = start;
    for (; end < items.size() && end - start < pageSize; ++end) {
        if (!value.empty()) value += ',';
        value += text(items[end]);
    }
    if (end < items.size()) value += ',';
    return Answer::of(value);
}

std::optional<Answer> entryAttribute(const NsDevice& device, const std::string& attribute) {
    if (attribute == "PortNumber") return Answer::of(device.portNumber);
    if (attribute == "FabricPortName") return Answer::of(wwnText(device.fabricPortName));
    if (attribute == "PortWwn") return Answer::of(wwnText(device.portWwn));
    if (attribute == "NodeWwn") return Answer::of(wwnText(device.nodeWwn));
    if (attribute == "COSList") return Answer::of(device.classes);
    if (attribute == "NodeIPAddress") return Answer::of(device.ipAddress);
    if (attribute == "FC4TypeBitMap") return Answer::of(device.fc4Types);
    if (attribute == "SymPortName") return Answer::of(device.symPortName);
    if (attribute == "SymNodeName") return Answer::of(device.symNodeName);
    if (attribute == "PortType") return Answer::of(device.portType);
    return std::nullopt;
}

// "Oper.NameServerAll.<domain>.NsEntryList.0[.<port ID>]" and "...<domain>.Entry.<port ID>.<attribute>".
std::optional<Answer> fabricWide(const Core& core, const std::string& rest) {
    char* end = nullptr;
    const long domain = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != '.') return std::nullopt;
    const std::string tail = end + 1;
    const NameServerState* ns = ofDomain(core, static_cast<int>(domain));
    if (sml::startsWith(tail, "NsEntryList.0")) {
        if (ns == nullptr) return Answer::fail(smlerr::kAttributeNotFound);
        auto start = ns->devices.begin();
        // "NsEntryList.0" is 13 characters long, so the dot is at 13 and the port ID starts at 14.
        if (tail.size() > 13) {
            const std::optional<FcAddr> last = portIdOf(tail.substr(14));
            if (!last) return Answer::fail(smlerr::kBadValue);
            start = after(ns->devices, *last);
        }
        std::string value;
        auto last = start;
        // The page size is that of the switch owning the domain, not of the switch that was asked.
        for (; last != ns->devices.end() && static_cast<size_t>(last - start) < ns->pageSize; ++last) {
            if (!value.empty()) value += ',';
            value += portIdText(last->portId);
        }
        if (last != ns->devices.end()) value += ',';
        return Answer::of(value);
    }
    if (!sml::startsWith(tail, "Entry.")) return std::nullopt;
    // After the six characters of "Entry." come six digits, a dot at 12 and the attribute from 13
    // on.
    const std::string pid = tail.substr(6, 6);
    const std::string attribute = tail.size() > 13 ? tail.substr(13) : "";
    const std::optional<FcAddr> id = portIdOf(pid);
    // An unknown domain, a malformed port ID and an unregistered one end alike, in the decode
    // error.
    const NsDevice* device = ns != nullptr && id ? withPortId(ns->devices, *id) : nullptr;
    if (device == nullptr) return Answer::fail(kNsDecodeError);
    if (auto answer = entryAttribute(*device, attribute)) return answer;
    return Answer::fail(smlerr::kAttributeNotFound);
}

// "Oper.NameServer.PortWwn.<wwn>.DeviceState" and "....VisibilityList.99[.<wwn>]".
std::optional<Answer> ofDevice(const Core& core, size_t pageSize, const std::string& rest) {
    // The WWN takes positions 0 to 15 and the dot position 16. byPortWwn compares text, so the
    // spelling has to be exactly what wwnText writes.
    if (rest.size() < 17 || rest[16] != '.') return std::nullopt;
    const NsDevice* device = byPortWwn(core, rest.substr(0, 16));
    const std::string tail = rest.substr(17);
    if (tail == "DeviceState") {
        if (device == nullptr) return Answer::fail(smlerr::kAttributeNotFound);
        return Answer::of(std::string(device->loggedIn ? "True" : "False") + "," +
                          (device->scnRegistered ? "True" : "False"));
    }
    if (!sml::startsWith(tail, "VisibilityList.99")) return std::nullopt;
    if (device == nullptr) return Answer::fail(smlerr::kAttributeNotFound);
    // The prefix is 17 characters, so a WWN to continue after starts at 18.
    const std::string after = tail.size() > 17 ? tail.substr(18) : "";
    return page(device->visible, pageSize, after, [](const Wwn& wwn) { return wwnText(wwn); });
}

}  // namespace

std::optional<Outcome> nameServerCommand(Context& ctx, const std::string& command, bool set) {
    if (set) return std::nullopt;
    std::optional<Answer> answer;
    if (sml::startsWith(command, "Oper.NameServerAll.")) {
        answer = fabricWide(ctx.core, command.substr(19));
    } else if (sml::startsWith(command, "Oper.NameServer.PortWwn.")) {
        answer = ofDevice(ctx.core, ctx.sw.nameServer.pageSize, command.substr(24));
    }
    if (!answer) return std::nullopt;
    return Outcome{*answer, {}};
}

}  // namespace zel::sim
