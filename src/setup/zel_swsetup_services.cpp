// Setup capabilities, derived from what the session learned at login, and the management services of the
// switch's Services database.
#include <algorithm>
#include <iterator>
#include <memory>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"

namespace {

namespace fields = zel::fields;
using C = ZEL_SERVICES_CONFIG_T;

constexpr unsigned int kTimeoutMs = 5000;
constexpr unsigned int kFirstWithoutSecurityNone = 0x05000000;
constexpr unsigned int kLastWithoutTimeZone = 0x05000000;
constexpr unsigned int kLastWithoutFetch = 0x06000000;
constexpr unsigned int kLastWithoutSystemServices = 0x0400FFFF;
constexpr unsigned int kMajorMinorMask = 0xFFFF0000;
// Releases (revisions with their low 16 bits cleared) that know only the plain interoperability mode
// with the other maker's switches, and releases that know neither of its two modes.
constexpr unsigned int kPlainBrocadeOnly = 0x01030000;
constexpr unsigned int kWithoutBrocade[] = {0x01020000, 0x01040000, 0x01050000};

// The factory values a flag holds until the switch answers for it.
constexpr C kPresets{
    .EmbeddedGUIEnable = ZEL_FALSE,
    .TelnetEnable = ZEL_TRUE,
    .UtilEnable = ZEL_TRUE,
    .SSHEnable = ZEL_FALSE,
    .SSLEnable = ZEL_FALSE,
    .SNMPEnable = ZEL_TRUE,
    .NTPEnable = ZEL_FALSE,
    .CIMAgentEnable = ZEL_FALSE,
    .FTPEnable = ZEL_TRUE,
    .MSEnable = ZEL_TRUE,
};

template <auto kMember>
constexpr fields::Field<C> flag() {
    return fields::boolean<fields::at<kMember>>();
}

constexpr fields::Row<C> kServices[] = {
    {.key = "Config.Services.EmbeddedGUIEnable",
     .defaultKey = "Default.Services.EmbeddedGUIEnable",
     .field = flag<&C::EmbeddedGUIEnable>()},
    {.key = "Config.Services.TelnetEnable",
     .defaultKey = "Default.Services.TelnetEnable",
     .field = flag<&C::TelnetEnable>()},
    {.key = "Config.Services.ExternalGUIEnable",
     .defaultKey = "Default.Services.ExternalGUIEnable",
     .field = flag<&C::UtilEnable>()},
    {.key = "Config.Services.SSHEnable",
     .defaultKey = "Default.Services.SSHEnable",
     .field = flag<&C::SSHEnable>()},
    {.key = "Config.Services.SSLEnable",
     .defaultKey = "Default.Services.SSLEnable",
     .field = flag<&C::SSLEnable>()},
    {.key = "Config.Services.SNMPEnable",
     .defaultKey = "Default.Services.SNMPEnable",
     .field = flag<&C::SNMPEnable>()},
    {.key = "Config.Services.NTPEnable",
     .defaultKey = "Default.Services.NTPEnable",
     .field = flag<&C::NTPEnable>()},
    {.key = "Config.Services.CIMEnable",
     .defaultKey = "Default.Services.CIMEnable",
     .field = flag<&C::CIMAgentEnable>()},
    {.key = "Config.Services.FTPEnable",
     .defaultKey = "Default.Services.FTPEnable",
     .field = flag<&C::FTPEnable>()},
    {.key = "Config.Services.MSEnable",
     .defaultKey = "Default.Services.MSEnable",
     .field = flag<&C::MSEnable>()},
};

// Firmware without a Services database keeps two of the services in its System database.
constexpr fields::Row<C> kSystemServices[] = {
    {.key = "Config.System.NTPClientEnable",
     .defaultKey = "Default.System.NTPClientEnable",
     .field = flag<&C::NTPEnable>()},
    {.key = "Config.System.EmbeddedGUIEnable",
     .defaultKey = "Default.System.EmbeddedGUIEnable",
     .field = flag<&C::EmbeddedGUIEnable>()},
};

ZEL_BOOLEAN_T boolean(bool value) {
    return value ? ZEL_TRUE : ZEL_FALSE;
}

// The interoperability modes the switch can be set to, in the order a client lists them.
void addOperatingModes(const fields::Facts& facts, ZEL_SWITCH_SETUP_CAPS_T& caps) {
    int& count = caps.SupportedOperatingModesCount;
    const auto add = [&](ZEL_OPERATING_MODE_T mode) { caps.SupportedOperatingModes[count++] = mode; };
    add(ZEL_OM_VARNEL);
    if (facts.has(ZEL_SF_HARVON_MODE)) {
        add(ZEL_OM_HARVON);
    } else if (facts.has(ZEL_SF_BROCADE_MODE)) {
        const unsigned int release = facts.revision & kMajorMinorMask;
        if (release == kPlainBrocadeOnly) {
            add(ZEL_OM_BROCADE);
        } else if (std::find(std::begin(kWithoutBrocade), std::end(kWithoutBrocade), release) ==
                   std::end(kWithoutBrocade)) {
            add(ZEL_OM_BROCADE);
            add(ZEL_OM_BROCADE_B);
        }
    }
    if (facts.has(ZEL_SF_TRANSPARENT)) {
        add(ZEL_OM_TRANSPARENT);
        if (facts.has(ZEL_SF_HYBRID)) add(ZEL_OM_HYBRID);
    }
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetSetupCapabilities(ZEL_CONNECTION_T* pConnection,
                                                 ZEL_SWITCH_SETUP_CAPS_T* pCaps) {
    const fields::Facts facts = fields::factsOf(pConnection);
    ZEL_SWITCH_SETUP_CAPS_T& caps = *pCaps;
    caps = ZEL_SWITCH_SETUP_CAPS_T{};
    caps.ReadServices = ZEL_TRUE;
    caps.EditServices = boolean(facts.has(ZEL_SF_SERVICES));
    for (const ZEL_IP_ADDR_MODE_T mode : {ZEL_IAM_STATIC, ZEL_IAM_BOOTP, ZEL_IAM_RARP, ZEL_IAM_DHCP}) {
        caps.SupportedNetworkDiscoveryTypes[caps.SupportedNetworkDiscoveryTypesCount++] = mode;
    }
    caps.SupportedSecurityModes[caps.SupportedSecurityModesCount++] = ZEL_SM_FABRIC;
    if (facts.revision < kFirstWithoutSecurityNone) {
        caps.SupportedSecurityModes[caps.SupportedSecurityModesCount++] = ZEL_SM_NONE;
    }
    addOperatingModes(facts, caps);
    caps.EthernetPortCount = 1;
    caps.ConfigSNMP = ZEL_TRUE;
    caps.ConfigTempMon = boolean(facts.has(ZEL_SF_TEMP_CONFIG));
    caps.ConfigNTPClient = boolean(facts.has(ZEL_SF_NTP));
    caps.ReadDateTime = ZEL_TRUE;
    caps.EditDateTime = ZEL_TRUE;
    caps.ConfigTimeZone = boolean(facts.revision > kLastWithoutTimeZone);
    caps.ConfigRadius = boolean(facts.has(ZEL_SF_RADIUS));
    caps.FirmwareFallbackSupported = boolean(facts.has(ZEL_SF_FALLBACK));
    caps.HotResetSupported = boolean(facts.has(ZEL_SF_HOT_RESET));
    caps.FetchFirmwareSupported = boolean(facts.revision > kLastWithoutFetch);
    caps.Harvon239DomainsSupported = boolean(facts.has(ZEL_SF_HARVON_239_DOMAINS));
    caps.IPV6Supported = boolean(facts.has(ZEL_SF_IPV6));
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlServicesGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                              ZEL_SERVICES_CONFIG_T* pConfig) {
    *pConfig = kPresets;
    const fields::Facts facts = fields::factsOf(pConnection);
    const fields::Source source = defaults == ZEL_TRUE ? fields::Source::kDefaults : fields::Source::kCurrent;
    zel::Query query{pConnection};
    if (facts.has(ZEL_SF_SERVICES)) {
        fields::ask(query, kServices, facts, source, *pConfig);
    } else if (facts.revision > kLastWithoutSystemServices) {
        fields::ask(query, kSystemServices, facts, source, *pConfig);
    } else {
        return ZEL_ERR_COMMAND_NOT_SUPPORTED;
    }
    return query.run(kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_smlServicesSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_SERVICES_CONFIG_T config) {
    ZEL_SERVICES_CONFIG_T current{};
    ZEL_TRY(zel_smlServicesGetConfig(pConnection, ZEL_FALSE, &current));
    const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(std::size(kServices))));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_TRY(fields::addSettings(group.get(), kServices, fields::factsOf(pConnection), config, &current));
    if (group->cmdcount == 0) return ZEL_SUCCESS;
    return zel::setup::activateChange(pConnection, ZEL_MGMT_SERVICES_DB, group.get(), kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_swGetSetupCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_SETUP_CAPS_T* pCaps) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pCaps, "pCaps"));
        *pCaps = ZEL_SWITCH_SETUP_CAPS_T{};
        return zel_smlGetSetupCapabilities(hSwitch, pCaps);
    });
}

ZEL_API ZEL_RESULT_T zel_swServicesGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                             ZEL_SERVICES_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        *pConfig = ZEL_SERVICES_CONFIG_T{};
        return zel_smlServicesGetConfig(hSwitch, defaults, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swServicesSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SERVICES_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_SERVICES, "ZEL_SF_SERVICES"));
        ZEL_TRY(call.notDeferred());
        return zel_smlServicesSetConfig(hSwitch, config);
    });
}

}  // extern "C"
