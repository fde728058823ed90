// The layout of the fabric objects, private to the fabric services: the client sees only their names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zel/fabric.h"

using ZelWwn = std::array<unsigned char, sizeof(ZEL_WWN_T)>;

// Nil: no WWPN, port number -1, type and state 0, remote ports unset.
struct zel_fcs_port_element_s {
    ZelWwn wwpn{};
    int16_t portNo = -1;
    ZEL_PORTTYPE_T type{};
    ZEL_PORTSTATE_T state{};
    int16_t remotePortsCount = -1;
    // The one remote port, or what a count below two reads; the rest of a longer list is in `remotePorts`.
    ZelWwn single{};
    std::vector<ZelWwn> remotePorts;
};

// A name with its storage size (length plus one), -1 when unset.
struct FcsName {
    int16_t size = -1;
    std::string text;
};

// Nil: no WWNN, domain or management address, names and addresses unset or empty, ports unset.
struct zel_fcs_switch_element_s {
    ZelWwn wwnn{};
    ZEL_DOMAINID_T domainId = 0;
    std::array<unsigned char, sizeof(ZEL_FCADDR_T)> mgmtId{};
    FcsName logicalName;
    std::array<char, 16> ipv4{};
    std::array<char, 40> ipv6{};
    FcsName mgmtHostname;
    int portsCount = -1;
    std::vector<zel_fcs_port_element_s> ports;
};

// Nil: count unset, no switches.
struct zel_fcs_swlist_s {
    int16_t switchesCount = -1;
    std::vector<zel_fcs_switch_element_s> switches;
};

struct zel_fcs_fabric_s {
    ZelWwn name{};
    zel_fcs_swlist_s swList;
};
