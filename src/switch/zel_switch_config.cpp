// The switch's fabric-level settings, read as configured or as defaults, and written back as only the
// settings that differ from the switch's current configuration, in one transaction.
#include <cstring>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "switch/zel_switch.h"

namespace {

namespace fields = zel::fields;
using C = ZEL_SWITCH_CONFIG_T;
using fields::at;
using fields::Closed;

constexpr unsigned int kTimeoutMs = 5000;
constexpr unsigned int kMaxSymbolicName = 32;
constexpr int kSettingsRoom = 21;  // the record's twenty settings, with room to spare

// The firmware revisions above which a setting exists.
constexpr unsigned int kBroadcastRevision = 0x0102FFFF;
constexpr unsigned int kMfsHardReadRevision = 0x01040029;
constexpr unsigned int kMfsHardWriteRevision = 0x01040034;
constexpr unsigned int kLegacyAddrRevision = 0x010500FF;
constexpr unsigned int kAutoLoopInhibitRevision = 0x03FFFFFF;
constexpr unsigned int kRouteDelayRevision = 0x0400FFFF;
constexpr unsigned int kMediaSpeedsRevision = 0x0401FFFF;
constexpr unsigned int kAutoBalanceRevision = 0x08FFFFFF;
constexpr unsigned int kMacRedirectRevision = 0x09000BFF;

// One row a member, in the order the keys travel; the read and the write walk the same rows. A fabric
// setting cannot change in transparent mode, and a setting the firmware lacks can only keep the value
// the switch reads without it.
constexpr fields::Row<C> kConfig[] = {
    {.key = "Config.Switch.SymName",
     .defaultKey = "Default.Switch.SymName",
     .field = fields::text<at<&C::SymbolicName>, kMaxSymbolicName>()},
    {.key = "Config.Switch.AdminState",
     .defaultKey = "Default.Switch.AdminState",
     .field = fields::enumeration<at<&C::SwitchState>, &zel_smlCnvToZELSwitchState,
                                  &zel_smlCnvFromZELSwitchState>()},
    {.key = "Config.Switch.R_A_TOV",
     .defaultKey = "Default.Switch.R_A_TOV",
     .field = fields::number<at<&C::RATimeout>>()},
    {.key = "Config.Switch.R_T_TOV",
     .defaultKey = "Default.Switch.R_T_TOV",
     .field = fields::number<at<&C::RTTimeout>>()},
    {.key = "Config.Switch.E_D_TOV",
     .defaultKey = "Default.Switch.E_D_TOV",
     .field = fields::number<at<&C::EDTimeout>>()},
    {.key = "Config.Switch.FS_TOV",
     .defaultKey = "Default.Switch.FS_TOV",
     .field = fields::number<at<&C::FSTimeout>>()},
    {.key = "Config.Switch.DS_TOV",
     .defaultKey = "Default.Switch.DS_TOV",
     .field = fields::number<at<&C::DSTimeout>>()},
    {.key = "Config.Switch.DomainID",
     .defaultKey = "Default.Switch.DomainID",
     .field = fields::number<at<&C::DomainID>>(),
     .mode = fields::notTransparent},
    {.key = "Config.Switch.DomainIDLock",
     .defaultKey = "Default.Switch.DomainIDLock",
     .field = fields::boolean<at<&C::DomainIDLocked>>(),
     .mode = fields::notTransparent},
    {.key = "Config.Switch.PriPriority",
     .defaultKey = "Default.Switch.PriPriority",
     .field = fields::number<at<&C::PriPriority>>(),
     .mode = fields::notTransparent},
    {.key = "Config.Switch.FdmiEnable",
     .defaultKey = "Default.Switch.FdmiEnable",
     .field = fields::boolean<at<&C::FDMIEnable>>(),
     .read = {.feature = ZEL_SF_FDMI},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    {.key = "Config.Switch.BcastEnable",
     .defaultKey = "Default.Switch.BcastEnable",
     .field = fields::boolean<at<&C::BroadcastEnable>>(),
     .read = {.above = kBroadcastRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    // Read on the one platform that has it, written from a later firmware on any.
    {.key = "Config.Switch.MFSHardEnable",
     .defaultKey = "Default.Switch.MFSHardEnable",
     .field = fields::boolean<at<&C::MFSHardEnable>>(),
     .read = {.above = kMfsHardReadRevision, .platform = ZEL_PFM_BREMOR},
     .write = fields::Gate{.above = kMfsHardWriteRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    // The switch names the opposite: non-legacy addressing.
    {.key = "Config.Switch.NonSW2Legacy",
     .defaultKey = "Default.Switch.NonSW2Legacy",
     .field = fields::inverted<at<&C::LegacyAddrEnable>>(),
     .read = {.above = kLegacyAddrRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    {.key = "Config.Switch.AutoLoopInhibit",
     .defaultKey = "Default.Switch.AutoLoopInhibit",
     .field = fields::boolean<at<&C::AutoLoopInhibit>>(),
     .read = {.above = kAutoLoopInhibitRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    {.key = "Config.Switch.DNSRouteDelay",
     .defaultKey = "Default.Switch.DNSRouteDelay",
     .field = fields::number<at<&C::DNSRouteDelay>, -1, 10, fields::Written::kUnsigned>(),
     .read = {.above = kRouteDelayRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = fields::notTransparent},
    {.key = "Config.Switch.EnforceMediaSpeeds",
     .defaultKey = "Default.Switch.EnforceMediaSpeeds",
     .field = fields::boolean<at<&C::EnforceTransceiverSpeeds>>(),
     .read = {.above = kMediaSpeedsRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent},
    {.key = "Config.Switch.AutoBalanceTOV",
     .defaultKey = nullptr,
     .field = fields::number<at<&C::AutoBalanceTOV>>(),
     .read = {.above = kAutoBalanceRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent},
    {.key = "Config.Switch.RequireEnodeMacConfig",
     .defaultKey = nullptr,
     .field = fields::boolean<at<&C::RequireEnodeMacConfig>>(),
     .read = {.feature = ZEL_SF_FCOE}},
    {.key = "Config.Switch.MACRedirectMode",
     .defaultKey = nullptr,
     .field = fields::enumeration<at<&C::MACRedirectMode>, &zel_smlCnvToMACRedirectMode,
                                  &zel_smlCnvFromMACRedirectMode, ZEL_MAC_REDIRECT_UNKNOWN>(),
     .read = {.above = kMacRedirectRevision, .feature = ZEL_SF_FCOE}},
};

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swSwitchGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                           ZEL_SWITCH_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        return zel_smlSwitchGetConfig(hSwitch, defaults, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swSwitchSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_CONFIG_T config) {
    return zel::entry(__func__, hSwitch,
                      [&](zel::Call&) { return zel_smlSwitchSetConfig(hSwitch, &config); });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                            ZEL_SWITCH_CONFIG_T* pConfig) {
    return zel::guarded([&] {
        std::memset(pConfig, 0, sizeof *pConfig);
        const fields::Facts facts = fields::factsOf(pConnection);
        const fields::Source source =
            defaults == ZEL_TRUE ? fields::Source::kDefaults : fields::Source::kCurrent;
        zel::Query query{pConnection};
        // A failed read leaves zero after the failure, also where a setting the switch lacks would read -1.
        fields::ask(query, kConfig, facts, source, *pConfig, {}, fields::Absent::kInTurn);
        return query.run(kTimeoutMs);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSwitchSetConfig(ZEL_CONNECTION_T* pConnection,
                                            const ZEL_SWITCH_CONFIG_T* config) {
    return zel::guarded([&] {
        ZEL_SWITCH_CONFIG_T current{};
        ZEL_TRY(zel_smlSwitchGetConfig(pConnection, ZEL_FALSE, &current));
        const fields::Facts facts = fields::factsOf(pConnection);
        const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, kSettingsRoom));
        if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        ZEL_TRY(fields::addSettings(group.get(), kConfig, facts, *config, &current));
        if (group->cmdcount == 0) return ZEL_SUCCESS;
        return zel_smlConfigTransaction(pConnection, group.get(), kTimeoutMs);
    });
}

}  // extern "C"
