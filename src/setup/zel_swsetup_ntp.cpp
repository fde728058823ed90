// The NTP client and the temperature monitor, two settings of the switch's System database.
#include <memory>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "setup/zel_swsetup.h"

namespace {

namespace fields = zel::fields;
using N = ZEL_NTP_CONFIG_T;
using T = ZEL_TEMP_MON_CONFIG_T;

constexpr unsigned int kTimeoutMs = 5000;
constexpr int kDetectBase = 0;  // "0x3c" hexadecimal, "074" octal, else decimal

constexpr fields::Row<N> kNtp[] = {
    {.key = "Config.System.NTPServerIP",
     .defaultKey = "Default.System.NTPServerIP",
     .field = zel::setup::address<fields::at<&N::IPAddress>>()},
    {.key = "Config.System.NTPClientEnable",
     .defaultKey = "Default.System.NTPClientEnable",
     .field = fields::boolean<fields::at<&N::ClientEnabled>>()},
};

constexpr fields::Row<T> kTemperature[] = {
    {.key = "Config.System.TempWarning",
     .defaultKey = "Default.System.TempWarning",
     .field = fields::number<fields::at<&T::TempWarning>, 0, kDetectBase>()},
    {.key = "Config.System.TempFailure",
     .defaultKey = "Default.System.TempFailure",
     .field = fields::number<fields::at<&T::TempFailure>, 0, kDetectBase>()},
    {.key = "Config.System.TempMonEnable",
     .defaultKey = "Default.System.TempMonEnable",
     .field = fields::boolean<fields::at<&T::TempMonEnable>>()},
};

fields::Source sourceOf(ZEL_BOOLEAN_T defaults) {
    return defaults == ZEL_TRUE ? fields::Source::kDefaults : fields::Source::kCurrent;
}

template <typename R, std::size_t N>
ZEL_RESULT_T read(ZEL_CONNECTION_T* connection, const fields::Row<R> (&rows)[N], ZEL_BOOLEAN_T defaults,
                  R& record) {
    const fields::Facts facts = fields::factsOf(connection);
    zel::Query query{connection};
    fields::ask(query, rows, facts, sourceOf(defaults), record);
    return query.run(kTimeoutMs);
}

// The group of every field of `record`, changed or not.
template <typename R, std::size_t N>
ZEL_RESULT_T settings(ZEL_CONNECTION_T* connection, const fields::Row<R> (&rows)[N], const R& record,
                      zel::sml::GroupPtr& group) {
    group.reset(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(N)));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    return fields::addSettings(group.get(), rows, fields::factsOf(connection), record, nullptr);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlNTPGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                         ZEL_NTP_CONFIG_T* pConfig) {
    return read(pConnection, kNtp, defaults, *pConfig);
}

ZEL_API ZEL_RESULT_T zel_smlNTPSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_NTP_CONFIG_T config) {
    zel::sml::GroupPtr group;
    ZEL_TRY(settings(pConnection, kNtp, config, group));
    return zel::setup::activateChange(pConnection, ZEL_MGMT_SYSTEM_DB, group.get(), kTimeoutMs);
}

ZEL_API ZEL_RESULT_T zel_smlTempMonGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                             ZEL_TEMP_MON_CONFIG_T* pConfig) {
    return read(pConnection, kTemperature, defaults, *pConfig);
}

ZEL_API ZEL_RESULT_T zel_smlTempMonSetConfig(ZEL_CONNECTION_T* pConnection, ZEL_TEMP_MON_CONFIG_T config) {
    // The switch is read first, although what it answers is not needed.
    ZEL_TEMP_MON_CONFIG_T current{};
    ZEL_TRY(zel_smlTempMonGetConfig(pConnection, ZEL_FALSE, &current));
    zel::sml::GroupPtr group;
    ZEL_TRY(settings(pConnection, kTemperature, config, group));
    return zel::setup::activateChange(pConnection, ZEL_MGMT_SYSTEM_DB, group.get(), kTimeoutMs,
                                      {.failedSaveCancels = false});
}

ZEL_API ZEL_RESULT_T zel_swNTPGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                        ZEL_NTP_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_NTP, "ZEL_SF_NTP"));
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        *pConfig = ZEL_NTP_CONFIG_T{};
        return zel_smlNTPGetConfig(hSwitch, defaults, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swNTPSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_NTP_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_NTP, "ZEL_SF_NTP"));
        ZEL_TRY(call.notDeferred());
        return zel_smlNTPSetConfig(hSwitch, config);
    });
}

ZEL_API ZEL_RESULT_T zel_swTempMonGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                            ZEL_TEMP_MON_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_TEMP_CONFIG, "ZEL_SF_TEMP_CONFIG"));
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        *pConfig = ZEL_TEMP_MON_CONFIG_T{};
        return zel_smlTempMonGetConfig(hSwitch, defaults, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swTempMonSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEMP_MON_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_TEMP_CONFIG, "ZEL_SF_TEMP_CONFIG"));
        ZEL_TRY(call.value(config.TempFailure > config.TempWarning, "TempFailure <= TempWarning"));
        ZEL_TRY(call.notDeferred());
        return zel_smlTempMonSetConfig(hSwitch, config);
    });
}

}  // extern "C"
