// The IP settings of a switch's Ethernet management ports in its System database, and the connection
// that follows a changed address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "session/zel_connection.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_texttable.h"

namespace {

namespace fields = zel::fields;
namespace text = zel::text;
using C = ZEL_NETWORK_CONFIG_T;

constexpr unsigned int kTimeoutMs = 5000;
constexpr unsigned int kArpTimeoutMs = 30000;
constexpr unsigned int kLastSinglePortRevision = 0x06020000;
constexpr std::size_t kMinModeText = 7;

constexpr auto kAddressModes = text::table<ZEL_IP_ADDR_MODE_T>(ZEL_IAM_OTHER, ZEL_IAM_OTHER, "Other",
                                                               {
                                                                   {"Static", ZEL_IAM_STATIC},
                                                                   {"Bootp", ZEL_IAM_BOOTP},
                                                                   {"Rarp", ZEL_IAM_RARP},
                                                                   {"Dhcp", ZEL_IAM_DHCP},
                                                               });

constexpr auto kSecurityModes = text::table<ZEL_SECURITYMODE_T>(ZEL_SM_OTHER, ZEL_SM_OTHER, "Other",
                                                                {
                                                                    {"False", ZEL_SM_NONE},
                                                                    {"True", ZEL_SM_FABRIC},
                                                                });

template <auto kMember>
constexpr fields::Field<C> addressOf() {
    return zel::setup::address<fields::at<kMember>>();
}

constexpr auto kDiscovery = fields::enumeration<fields::at<&C::NetworkDiscovery>, zel_smlCnvToZELAddrResMode,
                                                zel_smlCnvFromZELAddrResMode>();
constexpr auto kSecurity = fields::enumeration<fields::at<&C::SecurityMode>, zel_smlCnvToZELSecurityMode,
                                               zel_smlCnvFromZELAddrSecurityMode>();

// The two-CPU director from firmware above 6.2 keys its ports by number, with a front-port setting each.
constexpr fields::Row<C> kPerPort[] = {
    {.key = "Config.System.Eth.%d.IPAddress",
     .defaultKey = "Default.System.Eth.%d.IPAddress",
     .field = addressOf<&C::IPAddress>()},
    {.key = "Config.System.Eth.%d.IPMask",
     .defaultKey = "Default.System.Eth.%d.IPMask",
     .field = addressOf<&C::NetworkMask>()},
    {.key = "Config.System.Eth.%d.GatewayAddr",
     .defaultKey = "Default.System.Eth.%d.GatewayAddr",
     .field = addressOf<&C::GatewayAddress>()},
    {.key = "Config.System.Eth.%d.Discovery",
     .defaultKey = "Default.System.Eth.%d.Discovery",
     .field = kDiscovery},
    {.key = "Config.System.Eth.%d.UseFrontPort",
     .defaultKey = "Default.System.Eth.%d.UseFrontPort",
     .field = fields::boolean<fields::at<&C::UseFrontPort>>()},
    {.key = "Config.System.OBSecEnable", .defaultKey = "Default.System.OBSecEnable", .field = kSecurity},
};

constexpr fields::Row<C> kSinglePort[] = {
    {.key = "Config.System.IPAddress",
     .defaultKey = "Default.System.IPAddress",
     .field = addressOf<&C::IPAddress>()},
    {.key = "Config.System.IPMask",
     .defaultKey = "Default.System.IPMask",
     .field = addressOf<&C::NetworkMask>()},
    {.key = "Config.System.GatewayAddr",
     .defaultKey = "Default.System.GatewayAddr",
     .field = addressOf<&C::GatewayAddress>()},
    {.key = "Config.System.Discovery", .defaultKey = "Default.System.Discovery", .field = kDiscovery},
    {.key = "Config.System.OBSecEnable", .defaultKey = "Default.System.OBSecEnable", .field = kSecurity},
};

// Several management ports, each with its own keys and front-port setting. At exactly 6.2 the director
// still answers only the unnumbered keys, so a port above 0 would overwrite port 0: it counts as a
// switch with one port.
bool severalPorts(const fields::Facts& facts) {
    return facts.platform == ZEL_PFM_PELLOCK && facts.revision > kLastSinglePortRevision;
}

std::span<const fields::Row<C>> rowsFor(const fields::Facts& facts) {
    if (severalPorts(facts)) return kPerPort;
    return kSinglePort;
}

// The printable address `text` as a socket address: IPv4 first, then IPv6.
bool parseAddress(const char* text, sockaddr_storage& address) {
    address = sockaddr_storage{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        return true;
    }
    return false;
}

bool sameHost(const sockaddr_storage& left, const sockaddr_storage& right) {
    if (left.ss_family != right.ss_family) return false;
    if (left.ss_family == AF_INET) {
        return std::memcmp(&reinterpret_cast<const sockaddr_in&>(left).sin_addr,
                           &reinterpret_cast<const sockaddr_in&>(right).sin_addr, sizeof(in_addr)) == 0;
    }
    return left.ss_family == AF_INET6 &&
           std::memcmp(&reinterpret_cast<const sockaddr_in6&>(left).sin6_addr,
                       &reinterpret_cast<const sockaddr_in6&>(right).sin6_addr, sizeof(in6_addr)) == 0;
}

// Points the connection at the port's new address, so that it reconnects there. A port other than the
// first moves the connection only when the connection runs over it.
void followAddress(ZEL_CONNECTION_T* connection, int ethIndex, const char* oldAddress,
                   const char* newAddress) {
    char oldSml[zel::sml::kAddressSize] = {};
    char newSml[zel::sml::kAddressSize] = {};
    zel_smlCnvFromIPString(connection, oldSml, oldAddress);
    zel_smlCnvFromIPString(connection, newSml, newAddress);
    if (std::strcmp(oldSml, newSml) == 0) return;
    if (ethIndex > 0) {
        sockaddr_storage old{};
        if (!parseAddress(oldAddress, old) || !sameHost(old, zel_connGetIPAddr(connection))) return;
    }
    sockaddr_storage address{};
    if (parseAddress(newAddress, address)) zel_connSetIPAddr(connection, address);
}

ZEL_RESULT_T checkPort(const fields::Facts& facts, int ethIndex) {
    return ethIndex > 0 && !severalPorts(facts) ? ZEL_ERR_INVALID_INSTANCE : ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API char* zel_smlCnvFromZELAddrResMode(char* dest, ZEL_IP_ADDR_MODE_T mode) {
    std::snprintf(dest, kMinModeText, "%s", text::write(kAddressModes, mode));
    return dest;
}

ZEL_API char* zel_smlCnvFromZELAddrSecurityMode(char* dest, ZEL_SECURITYMODE_T mode) {
    std::snprintf(dest, kMinModeText, "%s", text::write(kSecurityModes, mode));
    return dest;
}

ZEL_API ZEL_IP_ADDR_MODE_T zel_smlCnvToZELAddrResMode(const char* mode) {
    return text::read(kAddressModes, mode);
}

ZEL_API ZEL_SECURITYMODE_T zel_smlCnvToZELSecurityMode(const char* outband) {
    return text::read(kSecurityModes, outband);
}

ZEL_API ZEL_RESULT_T zel_smlNetworkGetSettings(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                               int ethIndex, ZEL_NETWORK_CONFIG_T* pConfig) {
    const fields::Facts facts = fields::factsOf(pConnection);
    ZEL_TRY(checkPort(facts, ethIndex));
    *pConfig = ZEL_NETWORK_CONFIG_T{};
    pConfig->UseFrontPort = ZEL_TRUE;
    pConfig->ARPTimeout = kArpTimeoutMs;
    zel::Query query{pConnection};
    fields::ask(query, rowsFor(facts), facts,
                defaults == ZEL_TRUE ? fields::Source::kDefaults : fields::Source::kCurrent, *pConfig,
                {ethIndex});
    return query.run(kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_smlNetworkSetSettings(ZEL_CONNECTION_T* pConnection, int ethIndex,
                                               ZEL_NETWORK_CONFIG_T config) {
    const fields::Facts facts = fields::factsOf(pConnection);
    ZEL_TRY(checkPort(facts, ethIndex));
    if (config.UseFrontPort != ZEL_TRUE && !severalPorts(facts)) return ZEL_ERR_INVALID_VALUE;
    ZEL_NETWORK_CONFIG_T current{};
    ZEL_TRY(zel_smlNetworkGetSettings(pConnection, ZEL_FALSE, ethIndex, &current));
    const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(std::size(kPerPort))));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_TRY(fields::addSettings(group.get(), rowsFor(facts), facts, config, nullptr, {ethIndex}));
    bool activated = false;
    const ZEL_RESULT_T rc =
        zel::setup::activateChange(pConnection, ZEL_MGMT_SYSTEM_DB, group.get(), kTimeoutMs,
                                   {.failedActivationCancels = true}, &activated);
    // A link lost before the activation leaves the switch at its old address.
    if (activated && (rc == ZEL_SUCCESS || rc == ZEL_ERR_CONNECTION_LOST)) {
        followAddress(pConnection, ethIndex, current.IPAddress, config.IPAddress);
    }
    return rc;
}

ZEL_API ZEL_RESULT_T zel_swNetworkGetSettings(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                              int ethIndex, ZEL_NETWORK_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        return zel_smlNetworkGetSettings(hSwitch, defaults, ethIndex, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swNetworkSetSettings(ZEL_SWITCH_HANDLE_T hSwitch, int ethIndex,
                                              ZEL_NETWORK_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notDeferred());
        // An address that fills its field is refused rather than cut.
        ZEL_TRY(call.text(config.IPAddress, sizeof config.IPAddress, "config.IPAddress",
                          sizeof config.IPAddress - 1));
        ZEL_TRY(call.text(config.NetworkMask, sizeof config.NetworkMask, "config.NetworkMask",
                          sizeof config.NetworkMask - 1));
        ZEL_TRY(call.text(config.GatewayAddress, sizeof config.GatewayAddress, "config.GatewayAddress",
                          sizeof config.GatewayAddress - 1));
        return zel_smlNetworkSetSettings(hSwitch, ethIndex, config);
    });
}

}  // extern "C"
