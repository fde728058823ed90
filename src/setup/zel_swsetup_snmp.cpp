// The SNMP agent's settings in the switch's SNMP database, and the switch's name in its Switch database.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"
#include "sml/zel_texttable.h"

namespace {

namespace fields = zel::fields;
namespace text = zel::text;
using C = ZEL_SNMP_CONFIG_T;

constexpr unsigned int kTimeoutMs = 5000;
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxContact = 64;
constexpr std::size_t kMaxCommunity = 32;
constexpr int kDetectBase = 0;  // "0x1f" hexadecimal, "017" octal, else decimal
constexpr uint16_t kDefaultTrapVersion = 2;
constexpr unsigned int kLastWithoutTrapVersions = 0x01FFFFFF;
constexpr fields::Gate kWithTrapVersions{.above = kLastWithoutTrapVersions};

constexpr auto kSeverities = text::table<ZEL_SNMP_TRAPSEVERITY_T>(ZEL_STS_OTHER, ZEL_STS_OTHER, "Other",
                                                                  {
                                                                      {"unknown", ZEL_STS_UNKNOWN},
                                                                      {"emergency", ZEL_STS_EMERGENCY},
                                                                      {"alert", ZEL_STS_ALERT},
                                                                      {"critical", ZEL_STS_CRITICAL},
                                                                      {"error", ZEL_STS_ERROR},
                                                                      {"warning", ZEL_STS_WARNING},
                                                                      {"notify", ZEL_STS_NOTIFY},
                                                                      {"info", ZEL_STS_INFO},
                                                                      {"debug", ZEL_STS_DEBUG},
                                                                      {"mark", ZEL_STS_MARK},
                                                                  });

template <typename P>
constexpr fields::Field<C> severity() {
    return fields::enumeration<P, zel_smlCnvToZEL_SNMP_TrapSevLevel, zel_smlCnvFromZEL_SNMP_TrapSevLevel>();
}

// The read, in the order the switch is asked.
constexpr fields::Row<C> kRead[] = {
    {.key = "Config.Switch.SymName",
     .defaultKey = "Default.Switch.SymName",
     .field = fields::text<fields::at<&C::Name>, kMaxName>(),
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.Contact",
     .defaultKey = "Default.Snmp.Contact",
     .field = fields::text<fields::at<&C::Contact>, kMaxContact>()},
    {.key = "Config.Snmp.Location",
     .defaultKey = "Default.Snmp.Location",
     .field = fields::text<fields::at<&C::Location>, kMaxContact>()},
    {.key = "Config.Snmp.ReadComm",
     .defaultKey = "Default.Snmp.ReadComm",
     .field = fields::text<fields::at<&C::ReadCommunity>, kMaxCommunity>(),
     .secret = true},
    {.key = "Config.Snmp.WriteComm",
     .defaultKey = "Default.Snmp.WriteComm",
     .field = fields::text<fields::at<&C::WriteCommunity>, kMaxCommunity>(),
     .secret = true},
    {.key = "Config.Snmp.TrapComm",
     .defaultKey = "Default.Snmp.TrapComm",
     .field = fields::text<fields::at<&C::TrapCommunity>, kMaxCommunity>(),
     .secret = true},
    {.key = "Config.Snmp.TrapAuth",
     .defaultKey = "Default.Snmp.TrapAuth",
     .field = fields::boolean<fields::at<&C::TrapAuthentication>>()},
    {.key = "Config.Snmp.TrapAddr",
     .defaultKey = "Default.Snmp.TrapAddr",
     .field = zel::setup::address<fields::at<&C::TrapAddress, 0>>()},
    {.key = "Config.Snmp.TrapPort",
     .defaultKey = "Default.Snmp.TrapPort",
     .field = fields::number<fields::at<&C::TrapPort, 0>, 0, kDetectBase>()},
    {.key = "Config.Snmp.TrapVersion",
     .defaultKey = "Default.Snmp.TrapVersion",
     .field = fields::number<fields::at<&C::TrapVersion, 0>, kDefaultTrapVersion, kDetectBase>(),
     .write = kWithTrapVersions,
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.TrapSeverity",
     .defaultKey = "Default.Snmp.TrapSeverity",
     .field = severity<fields::at<&C::TrapSeverity, 0>>()},
    {.key = "Config.Snmp.TrapEnable",
     .defaultKey = "Default.Snmp.TrapEnable",
     .field = fields::boolean<fields::at<&C::TrapEnable, 0>>()},
    {.key = "Config.Snmp.TrapAddr1",
     .defaultKey = "Default.Snmp.TrapAddr1",
     .field = zel::setup::address<fields::at<&C::TrapAddress, 1>>()},
    {.key = "Config.Snmp.TrapPort1",
     .defaultKey = "Default.Snmp.TrapPort1",
     .field = fields::number<fields::at<&C::TrapPort, 1>, 0, kDetectBase>()},
    {.key = "Config.Snmp.TrapVersion1",
     .defaultKey = "Default.Snmp.TrapVersion1",
     .field = fields::number<fields::at<&C::TrapVersion, 1>, kDefaultTrapVersion, kDetectBase>(),
     .write = kWithTrapVersions,
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.TrapSeverity1",
     .defaultKey = "Default.Snmp.TrapSeverity1",
     .field = severity<fields::at<&C::TrapSeverity, 1>>()},
    {.key = "Config.Snmp.TrapEnable1",
     .defaultKey = "Default.Snmp.TrapEnable1",
     .field = fields::boolean<fields::at<&C::TrapEnable, 1>>()},
    {.key = "Config.Snmp.TrapAddr2",
     .defaultKey = "Default.Snmp.TrapAddr2",
     .field = zel::setup::address<fields::at<&C::TrapAddress, 2>>()},
    {.key = "Config.Snmp.TrapPort2",
     .defaultKey = "Default.Snmp.TrapPort2",
     .field = fields::number<fields::at<&C::TrapPort, 2>, 0, kDetectBase>()},
    {.key = "Config.Snmp.TrapVersion2",
     .defaultKey = "Default.Snmp.TrapVersion2",
     .field = fields::number<fields::at<&C::TrapVersion, 2>, kDefaultTrapVersion, kDetectBase>(),
     .write = kWithTrapVersions,
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.TrapSeverity2",
     .defaultKey = "Default.Snmp.TrapSeverity2",
     .field = severity<fields::at<&C::TrapSeverity, 2>>()},
    {.key = "Config.Snmp.TrapEnable2",
     .defaultKey = "Default.Snmp.TrapEnable2",
     .field = fields::boolean<fields::at<&C::TrapEnable, 2>>()},
    {.key = "Config.Snmp.TrapAddr3",
     .defaultKey = "Default.Snmp.TrapAddr3",
     .field = zel::setup::address<fields::at<&C::TrapAddress, 3>>()},
    {.key = "Config.Snmp.TrapPort3",
     .defaultKey = "Default.Snmp.TrapPort3",
     .field = fields::number<fields::at<&C::TrapPort, 3>, 0, kDetectBase>()},
    {.key = "Config.Snmp.TrapVersion3",
     .defaultKey = "Default.Snmp.TrapVersion3",
     .field = fields::number<fields::at<&C::TrapVersion, 3>, kDefaultTrapVersion, kDetectBase>(),
     .write = kWithTrapVersions,
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.TrapSeverity3",
     .defaultKey = "Default.Snmp.TrapSeverity3",
     .field = severity<fields::at<&C::TrapSeverity, 3>>()},
    {.key = "Config.Snmp.TrapEnable3",
     .defaultKey = "Default.Snmp.TrapEnable3",
     .field = fields::boolean<fields::at<&C::TrapEnable, 3>>()},
    {.key = "Config.Snmp.TrapAddr4",
     .defaultKey = "Default.Snmp.TrapAddr4",
     .field = zel::setup::address<fields::at<&C::TrapAddress, 4>>()},
    {.key = "Config.Snmp.TrapPort4",
     .defaultKey = "Default.Snmp.TrapPort4",
     .field = fields::number<fields::at<&C::TrapPort, 4>, 0, kDetectBase>()},
    {.key = "Config.Snmp.TrapVersion4",
     .defaultKey = "Default.Snmp.TrapVersion4",
     .field = fields::number<fields::at<&C::TrapVersion, 4>, kDefaultTrapVersion, kDetectBase>(),
     .write = kWithTrapVersions,
     .answer = zel::Query::Policy::kDefault},
    {.key = "Config.Snmp.TrapSeverity4",
     .defaultKey = "Default.Snmp.TrapSeverity4",
     .field = severity<fields::at<&C::TrapSeverity, 4>>()},
    {.key = "Config.Snmp.TrapEnable4",
     .defaultKey = "Default.Snmp.TrapEnable4",
     .field = fields::boolean<fields::at<&C::TrapEnable, 4>>()},
};

// Where the read's rows stand: the name, the contact to the write community, the trap community and the
// authentication traps, then the five destinations.
constexpr std::size_t kFirstSnmpRow = 1;
constexpr std::size_t kTrapCommunityRow = 5;
constexpr std::size_t kFirstDestinationRow = 7;
static_assert(std::string_view(kRead[kFirstSnmpRow].key) == "Config.Snmp.Contact");
static_assert(std::string_view(kRead[kTrapCommunityRow].key) == "Config.Snmp.TrapComm");
static_assert(std::string_view(kRead[kFirstDestinationRow].key) == "Config.Snmp.TrapAddr");

// The write sends the read's rows in the order the switch takes the settings: the trap community and the
// authentication traps after the destinations. The name goes to the Switch database apart.
constexpr auto kWrite = [] {
    std::array<fields::Row<C>, std::size(kRead) - kFirstSnmpRow> rows{};
    auto out = std::copy(kRead + kFirstSnmpRow, kRead + kTrapCommunityRow, rows.begin());
    out = std::copy(kRead + kFirstDestinationRow, std::end(kRead), out);
    std::copy(kRead + kTrapCommunityRow, kRead + kFirstDestinationRow, out);
    return rows;
}();

// The name's change of the Switch database, activated on its own; a failure is the result, with the
// edit cancelled when the name was refused.
ZEL_RESULT_T changeName(ZEL_CONNECTION_T* connection, const char* name) {
    ZEL_TRY(zel::withEdit(connection, ZEL_MGMT_SWITCH_DB, [&] {
        return zel_smlSetAttribute(connection, zel::key("Config.Switch.SymName.%s", name).text.c_str());
    }));
    ZEL_TRY(zel_mgmtRequestSave(connection, ZEL_MGMT_SWITCH_DB));
    return zel_mgmtRequestActivate(connection, ZEL_MGMT_SWITCH_DB);
}

// The SNMP settings inside their edit: saved and activated when all were taken, else cancelled. A failed
// save is not cancelled.
ZEL_RESULT_T sendSettings(ZEL_CONNECTION_T* connection, const C& config) {
    const ZEL_RESULT_T sent = zel::withEdit(connection, ZEL_MGMT_SNMP_DB, [&] {
        const zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(std::size(kWrite))));
        if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        ZEL_TRY(fields::addSettings(group.get(), std::span<const fields::Row<C>>(kWrite),
                                    fields::factsOf(connection), config, nullptr));
        ZEL_TRY(zel_smlMgExchange(connection, group.get(), kTimeoutMs));
        return zel_smlMgVerifyResponseList(group.get());
    });
    ZEL_TRY(sent);
    ZEL_TRY(zel_mgmtRequestSave(connection, ZEL_MGMT_SNMP_DB));
    return zel_mgmtRequestActivate(connection, ZEL_MGMT_SNMP_DB);
}

}  // namespace

extern "C" {

ZEL_API char* zel_smlCnvFromZEL_SNMP_TrapSevLevel(char* dest, ZEL_SNMP_TRAPSEVERITY_T level) {
    std::snprintf(dest, 10, "%s", text::write(kSeverities, level));
    return dest;
}

ZEL_API ZEL_SNMP_TRAPSEVERITY_T zel_smlCnvToZEL_SNMP_TrapSevLevel(const char* level) {
    return text::read(kSeverities, level);
}

ZEL_API ZEL_RESULT_T zel_smlSnmpGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                          ZEL_SNMP_CONFIG_T* pConfig) {
    const fields::Facts facts = fields::factsOf(pConnection);
    zel::Query query{pConnection};
    fields::ask(query, kRead, facts,
                defaults == ZEL_TRUE ? fields::Source::kDefaults : fields::Source::kCurrent, *pConfig);
    return query.run(kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_smlSnmpSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_SNMP_CONFIG_T config) {
    if (zel_connGetRevision(pConnection) <= kLastWithoutTrapVersions) {
        for (const uint16_t version : config.TrapVersion) {
            if (version != kDefaultTrapVersion) return ZEL_ERR_INVALID_VALUE;
        }
    }
    char current[sizeof(ZEL_SML_STR)] = {};
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Config.Switch.SymName", current));
    return zel::withAdmin(pConnection, [&] {
        if (std::strcmp(current, config.Name) != 0) ZEL_TRY(changeName(pConnection, config.Name));
        return sendSettings(pConnection, config);
    });
}

ZEL_API ZEL_RESULT_T zel_swSnmpGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                         ZEL_SNMP_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_SNMP, "ZEL_SF_SNMP"));
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        *pConfig = ZEL_SNMP_CONFIG_T{};
        return zel_smlSnmpGetConfig(hSwitch, defaults, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swSnmpSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SNMP_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_SNMP, "ZEL_SF_SNMP"));
        ZEL_TRY(call.text(config.Contact, sizeof config.Contact, "config.Contact", kMaxContact));
        ZEL_TRY(call.text(config.Location, sizeof config.Location, "config.Location", kMaxContact));
        ZEL_TRY(call.text(config.ReadCommunity, sizeof config.ReadCommunity, "config.ReadCommunity",
                          kMaxCommunity));
        ZEL_TRY(call.text(config.WriteCommunity, sizeof config.WriteCommunity, "config.WriteCommunity",
                          kMaxCommunity));
        ZEL_TRY(call.text(config.TrapCommunity, sizeof config.TrapCommunity, "config.TrapCommunity",
                          kMaxCommunity));
        // The name and the trap addresses have no limit of their own but their fields.
        ZEL_TRY(call.text(config.Name, sizeof config.Name, "config.Name", kMaxName));
        for (const auto& address : config.TrapAddress) {
            ZEL_TRY(call.text(address, sizeof address, "config.TrapAddress", sizeof address - 1));
        }
        // Each text is the last component of its setting: a ';' would start a command under admin mode.
        constexpr auto kLast = zel::Call::KeyPlace::kLast;
        ZEL_TRY(call.keyComponent(config.Name, "config.Name", kLast));
        ZEL_TRY(call.keyComponent(config.Contact, "config.Contact", kLast));
        ZEL_TRY(call.keyComponent(config.Location, "config.Location", kLast));
        ZEL_TRY(call.keyComponent(config.ReadCommunity, "config.ReadCommunity", kLast));
        ZEL_TRY(call.keyComponent(config.WriteCommunity, "config.WriteCommunity", kLast));
        ZEL_TRY(call.keyComponent(config.TrapCommunity, "config.TrapCommunity", kLast));
        ZEL_TRY(call.notDeferred());
        return zel_smlSnmpSetConfig(hSwitch, config);
    });
}

}  // extern "C"
