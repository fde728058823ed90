// The fabric objects: plain memory that the retrieval fills and the client reads, with the unset
// convention (a count of -1 was never set) and the nil value every element starts from and returns to.
#include "fabric/zel_fcsobj.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

using Port = zel_fcs_port_element_s;
using Switch = zel_fcs_switch_element_s;
using SwList = zel_fcs_swlist_s;
using Fabric = zel_fcs_fabric_s;

constexpr std::size_t kMaxNameLength = std::numeric_limits<int16_t>::max() - 1;

// Runs a setter; memory running out leaves the object as it was and gives NULL.
template <typename T, typename Body>
T* change(T* object, Body&& body) noexcept {
    if (object == nullptr) return nullptr;
    try {
        return body() ? object : nullptr;
    } catch (...) {
        return nullptr;
    }
}

bool setName(FcsName& name, const char* text) {
    if (text == nullptr) {
        name = FcsName{};
        return true;
    }
    const std::size_t length = std::strlen(text);
    // The stored size is 16 bits wide.
    if (length > kMaxNameLength) return false;
    std::string copy(text, length);
    name.text.swap(copy);
    name.size = static_cast<int16_t>(length + 1);
    return true;
}

template <std::size_t N>
bool setAddress(std::array<char, N>& field, const char* text) {
    if (text == nullptr || std::strlen(text) > N - 1) return false;
    field.fill('\0');
    std::memcpy(field.data(), text, std::strlen(text));
    return true;
}

// Fresh nil elements for a count above 0, none otherwise; built before the old ones are let go.
template <typename Element>
void replace(std::vector<Element>& elements, int count) {
    std::vector<Element> fresh(count > 0 ? static_cast<std::size_t>(count) : 0);
    elements.swap(fresh);
}

template <typename Element, typename Match>
Element* find(std::vector<Element>& elements, int count, Match&& match) {
    if (count <= 0) return nullptr;
    const auto found = std::find_if(elements.begin(), elements.end(), match);
    return found == elements.end() ? nullptr : &*found;
}

template <typename Element>
Element* at(std::vector<Element>& elements, int count, int index) {
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= elements.size()) return nullptr;
    return &elements[static_cast<std::size_t>(index)];
}

bool sameWwn(const ZelWwn& wwn, const unsigned char* other) {
    return other != nullptr && std::memcmp(wwn.data(), other, wwn.size()) == 0;
}

SwList* listOf(Fabric* fabric) {
    return fabric == nullptr ? nullptr : &fabric->swList;
}

}  // namespace

extern "C" {

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementReInit(ZEL_FCS_PORT_ELEMENT_T* port) {
    if (port != nullptr) *port = Port{};
    return port;
}

ZEL_API const unsigned char* zel_FCSPortElementWWPN(const ZEL_FCS_PORT_ELEMENT_T* port) {
    return port == nullptr ? nullptr : port->wwpn.data();
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetWWPN(ZEL_FCS_PORT_ELEMENT_T* port,
                                                          const unsigned char* wwpn) {
    return change(port, [&] {
        if (wwpn == nullptr) return false;
        std::memcpy(port->wwpn.data(), wwpn, port->wwpn.size());
        return true;
    });
}

ZEL_API ZEL_PORTTYPE_T zel_FCSPortElementType(const ZEL_FCS_PORT_ELEMENT_T* port) {
    return port == nullptr ? ZEL_PORTTYPE_T{} : port->type;
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetType(ZEL_FCS_PORT_ELEMENT_T* port, ZEL_PORTTYPE_T type) {
    return change(port, [&] { return port->type = type, true; });
}

ZEL_API int16_t zel_FCSPortElementPortNo(const ZEL_FCS_PORT_ELEMENT_T* port) {
    return port == nullptr ? int16_t{-1} : port->portNo;
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetPortNo(ZEL_FCS_PORT_ELEMENT_T* port, int16_t portNo) {
    return change(port, [&] { return port->portNo = portNo, true; });
}

ZEL_API ZEL_PORTSTATE_T zel_FCSPortElementState(const ZEL_FCS_PORT_ELEMENT_T* port) {
    return port == nullptr ? ZEL_PORTSTATE_T{} : port->state;
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetState(ZEL_FCS_PORT_ELEMENT_T* port,
                                                           ZEL_PORTSTATE_T state) {
    return change(port, [&] { return port->state = state, true; });
}

ZEL_API int16_t zel_FCSPortElementRemotePortsCount(const ZEL_FCS_PORT_ELEMENT_T* port) {
    return port == nullptr ? int16_t{-1} : port->remotePortsCount;
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetRemotePorts(ZEL_FCS_PORT_ELEMENT_T* port, int16_t count,
                                                                 const ZEL_WWN_T* wwns) {
    return change(port, [&] {
        const int16_t n = count < 0 ? int16_t{-1} : count;
        if (n > 0 && wwns == nullptr) return false;
        std::vector<ZelWwn> copies;
        ZelWwn single{};
        if (n >= 2) {
            copies.resize(static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < copies.size(); ++i)
                std::memcpy(copies[i].data(), wwns[i], single.size());
        } else if (n == 1) {
            std::memcpy(single.data(), wwns[0], single.size());
        }
        port->remotePorts.swap(copies);
        // A count of 0 or -1 copies nothing: the inline WWN keeps what it held.
        if (n == 1) port->single = single;
        port->remotePortsCount = n;
        return true;
    });
}

ZEL_API const unsigned char* zel_FCSPortElementRemotePortByIndex(const ZEL_FCS_PORT_ELEMENT_T* port,
                                                                 int16_t index) {
    if (port == nullptr) return nullptr;
    if (port->remotePortsCount < 2) return port->single.data();
    if (index < 0 || index >= port->remotePortsCount) return nullptr;
    return port->remotePorts[static_cast<std::size_t>(index)].data();
}

ZEL_API int16_t zel_FCSPortElementRemotePortsList(const ZEL_FCS_PORT_ELEMENT_T* port, int16_t length,
                                                  ZEL_WWN_T* buffer) {
    if (port == nullptr) return -1;
    const int16_t n = std::min(port->remotePortsCount, length);
    if (buffer == nullptr || n <= 0) return n;
    if (port->remotePortsCount >= 2) {
        for (int16_t i = 0; i < n; ++i) {
            std::memcpy(buffer[i], port->remotePorts[static_cast<std::size_t>(i)].data(), sizeof(ZEL_WWN_T));
        }
    } else {
        std::memcpy(buffer[0], port->single.data(), sizeof(ZEL_WWN_T));
    }
    return n;
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementReInit(ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    if (sw != nullptr) *sw = Switch{};
    return sw;
}

ZEL_API void zel_FCSSwitchElementDestroy(ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    zel_FCSSwitchElementReInit(sw);
}

ZEL_API const unsigned char* zel_FCSSwitchElementWWNN(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->wwnn.data();
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetWWNN(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                              const unsigned char* wwnn) {
    return change(sw, [&] {
        if (wwnn == nullptr) return false;
        std::memcpy(sw->wwnn.data(), wwnn, sw->wwnn.size());
        return true;
    });
}

ZEL_API ZEL_DOMAINID_T zel_FCSSwitchElementDomainID(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? ZEL_DOMAINID_T{0} : sw->domainId;
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetDomainID(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                  ZEL_DOMAINID_T domainID) {
    return change(sw, [&] {
        sw->domainId = domainID;
        sw->mgmtId[0] = domainID;
        return true;
    });
}

ZEL_API const unsigned char* zel_FCSSwitchElementMgmtID(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->mgmtId.data();
}

ZEL_API const char* zel_FCSSwitchElementLogicalName(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->logicalName.text.c_str();
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetLogicalName(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                     const char* name) {
    return change(sw, [&] { return setName(sw->logicalName, name); });
}

ZEL_API const char* zel_FCSSwitchElementIPv4MgmtAddr(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->ipv4.data();
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetIPv4MgmtAddr(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* address) {
    return change(sw, [&] { return setAddress(sw->ipv4, address); });
}

ZEL_API const char* zel_FCSSwitchElementIPv6MgmtAddr(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->ipv6.data();
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetIPv6MgmtAddr(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* address) {
    return change(sw, [&] { return setAddress(sw->ipv6, address); });
}

ZEL_API const char* zel_FCSSwitchElementMgmtHostname(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? nullptr : sw->mgmtHostname.text.c_str();
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetMgmtHostname(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* name) {
    return change(sw, [&] { return setName(sw->mgmtHostname, name); });
}

ZEL_API int zel_FCSSwitchElementPortsCount(const ZEL_FCS_SWITCH_ELEMENT_T* sw) {
    return sw == nullptr ? -1 : sw->portsCount;
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetPortsCount(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                    int16_t count) {
    return change(sw, [&] {
        replace(sw->ports, count);
        sw->portsCount = count < 0 ? -1 : count;
        return true;
    });
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByIndex(ZEL_FCS_SWITCH_ELEMENT_T* sw, int index) {
    return sw == nullptr ? nullptr : at(sw->ports, sw->portsCount, index);
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByPortNo(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                 int16_t portNo) {
    if (sw == nullptr) return nullptr;
    return find(sw->ports, sw->portsCount, [portNo](const Port& port) { return port.portNo == portNo; });
}

ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByWWPN(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                               const unsigned char* wwpn) {
    if (sw == nullptr) return nullptr;
    return find(sw->ports, sw->portsCount, [wwpn](const Port& port) { return sameWwn(port.wwpn, wwpn); });
}

ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListCreate(void) {
    return new (std::nothrow) SwList{};
}

ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListReInit(ZEL_FCS_SWLIST_T* list) {
    if (list == nullptr) return nullptr;
    for (Switch& sw : list->switches) sw = Switch{};
    return list;
}

ZEL_API void zel_FCSSwListDestroy(ZEL_FCS_SWLIST_T* list) {
    delete list;
}

ZEL_API int16_t zel_FCSSwListSwitchesCount(const ZEL_FCS_SWLIST_T* list) {
    return list == nullptr ? int16_t{-1} : list->switchesCount;
}

ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListSetSwitchesCount(ZEL_FCS_SWLIST_T* list, int count) {
    return change(list, [&] {
        // The stored count is 16 bits wide: a larger one would disagree with the array.
        if (count < std::numeric_limits<int16_t>::min() || count > std::numeric_limits<int16_t>::max())
            return false;
        replace(list->switches, count);
        list->switchesCount = static_cast<int16_t>(count);
        return true;
    });
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByIndex(ZEL_FCS_SWLIST_T* list, int16_t index) {
    return list == nullptr ? nullptr : at(list->switches, list->switchesCount, index);
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByDomainID(ZEL_FCS_SWLIST_T* list,
                                                                ZEL_DOMAINID_T domainID) {
    if (list == nullptr) return nullptr;
    return find(list->switches, list->switchesCount,
                [domainID](const Switch& sw) { return sw.domainId == domainID; });
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByWWNN(ZEL_FCS_SWLIST_T* list,
                                                            const unsigned char* wwnn) {
    if (list == nullptr) return nullptr;
    return find(list->switches, list->switchesCount,
                [wwnn](const Switch& sw) { return sameWwn(sw.wwnn, wwnn); });
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByWWPN(ZEL_FCS_SWLIST_T* list,
                                                            const unsigned char* wwpn) {
    if (list == nullptr) return nullptr;
    return find(list->switches, list->switchesCount,
                [wwpn](Switch& sw) { return zel_FCSSwitchElementPortByWWPN(&sw, wwpn) != nullptr; });
}

ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricCreate(void) {
    return new (std::nothrow) Fabric{};
}

ZEL_API void zel_FCSFabricDestroy(ZEL_FCS_FABRIC_T* fabric) {
    delete fabric;
}

ZEL_API const unsigned char* zel_FCSFabricName(const ZEL_FCS_FABRIC_T* fabric) {
    return fabric == nullptr ? nullptr : fabric->name.data();
}

ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricSetName(ZEL_FCS_FABRIC_T* fabric, const unsigned char* name) {
    return change(fabric, [&] {
        if (name == nullptr) return false;
        std::memcpy(fabric->name.data(), name, fabric->name.size());
        return true;
    });
}

ZEL_API int16_t zel_FCSFabricSwitchesCount(const ZEL_FCS_FABRIC_T* fabric) {
    return fabric == nullptr ? int16_t{-1} : fabric->swList.switchesCount;
}

ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricSetSwitchesCount(ZEL_FCS_FABRIC_T* fabric, int16_t count) {
    return zel_FCSSwListSetSwitchesCount(listOf(fabric), count) == nullptr ? nullptr : fabric;
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByIndex(ZEL_FCS_FABRIC_T* fabric, int16_t index) {
    return zel_FCSSwListSwitchByIndex(listOf(fabric), index);
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByDomainID(ZEL_FCS_FABRIC_T* fabric,
                                                                ZEL_DOMAINID_T domainID) {
    return zel_FCSSwListSwitchByDomainID(listOf(fabric), domainID);
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByWWNN(ZEL_FCS_FABRIC_T* fabric,
                                                            const unsigned char* wwnn) {
    return zel_FCSSwListSwitchByWWNN(listOf(fabric), wwnn);
}

ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByWWPN(ZEL_FCS_FABRIC_T* fabric,
                                                            const unsigned char* wwpn) {
    return zel_FCSSwListSwitchByWWPN(listOf(fabric), wwpn);
}

ZEL_API ZEL_FCS_SWLIST_T* zel_FCSFabricSwList(ZEL_FCS_FABRIC_T* fabric) {
    return listOf(fabric);
}

}  // extern "C"
