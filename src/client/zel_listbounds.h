// The most entries a list of each kind holds on a real fabric: the bounds of the paged lists, the
// First/Next walks, the counted reads (zel_pager.h, zel::readEntries) and the lists read in batches until
// the switch answers that the next entry does not exist (the FCoE server tree).
//
// A switch that goes on past a bound does not end its list, and would fill the client's memory page by
// page, so the list ends there with ZEL_ERR_INVALID_RESPONSE. Each bound stands far above what a real
// switch returns; the public header of every call that reads such a list names its bound.
#pragma once

#include <cstddef>

namespace zel::most {

// Switches of a fabric: a domain ID is one byte.
inline constexpr std::size_t kDomains = 255;
// Ports of one switch, and so its links and the ingress ports of one steering entry; the largest chassis
// has some hundreds.
inline constexpr std::size_t kSwitchPorts = 4096;
// Devices behind one port: the port record counts its remote ports in 16 signed bits.
inline constexpr std::size_t kPortDevices = 32767;
// Devices of one domain: an N_Port ID leaves 16 bits (area and port) below the domain. Also the bound of
// every fabric-wide device list (visibility, FDMI, security members, the name server's records of all
// domains together): fabrics hold some thousands.
inline constexpr std::size_t kDevices = 65536;
// Zone sets, zones or aliases of a zoning database; older firmware holds 256 zone sets and 256 zones.
inline constexpr std::size_t kZoningNames = 65536;
// Members of one zone or alias, and of all the zones and aliases of a zone set read whole: older firmware
// holds 2,000 in the whole database, and so many member texts would fill megabytes.
inline constexpr std::size_t kZoneMembers = 262144;
// Security sets or groups of a security database.
inline constexpr std::size_t kSecurityNames = 65536;
// Accounts of one switch, or logins listed at once.
inline constexpr std::size_t kAccounts = 4096;
// Time zone identifiers; the time zone database has some hundreds.
inline constexpr std::size_t kTimeZones = 16384;
// ENode MACs of one FCoE forwarder, above the forwarder's own limit that the switch gives, which comes
// first. Also the servers of the server tree of older firmware: each is an ENode, known by its MAC.
inline constexpr std::size_t kEnodeMacs = 65536;
// Virtual links of one switch, all its FCoE forwarders together: each virtual host holds an N_Port ID of
// the switch's domain (kDevices), each virtual inter-switch link one of its ports (kSwitchPorts). Also the
// virtual hosts of the server tree, all its servers together, so that both forms of the links have one
// bound.
inline constexpr std::size_t kVirtualLinks = kDevices + kSwitchPorts;
// Active faults of the switch or one blade.
inline constexpr std::size_t kFaults = 65536;
// Interconnect links of one CPU blade.
inline constexpr std::size_t kInterconnectLinks = 1024;
}  // namespace zel::most
