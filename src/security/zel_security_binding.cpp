// Port binding: the device WWNs bound to a port and whether binding is on. A write reads the current
// binding and sends only the differences, in one configuration transaction of the switch database.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "client/zel_admin.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "foundation/zel_trace.h"
#include "security/zel_security.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "zel/convert.h"

namespace {

using zel::key;
using zel::security::Needs;
using zel::security::securityCall;

constexpr int kMaxDeviceNames = 32;
constexpr std::size_t kWwnDigits = 2 * sizeof(ZEL_WWN_T);
static_assert(sizeof(ZEL_PORTBINDING_CONFIG_T::DeviceNames) /
                  sizeof(ZEL_PORTBINDING_CONFIG_T::DeviceNames[0]) ==
              kMaxDeviceNames);

ZEL_RESULT_T unreadable(const char* what, const char* list) {
    zel::trace::error(ZEL_ERR_INVALID_RESPONSE, "zel_secGetPortBindingConfig", "%s: [%s]", what, list);
    return ZEL_ERR_INVALID_RESPONSE;
}

// The bound WWNs of a "ListWWN" value; a list the record cannot hold whole gives no entries.
ZEL_RESULT_T boundNames(const char* list, ZEL_PORTBINDING_CONFIG_T& config) {
    const std::vector<std::string_view> items = zel::splitItems(list, zel::EmptyItems::kKept);
    if (items.size() > static_cast<std::size_t>(kMaxDeviceNames))
        return unreadable("More than 32 bound WWNs", list);
    for (const std::string_view item : items) {
        if (item.size() > kWwnDigits) return unreadable("A bound WWN of more than 16 digits", list);
    }
    for (const std::string_view item : items) {
        zel_StrToByte(config.DeviceNames[config.DeviceNamesCount++], std::string(item).c_str(),
                      static_cast<int>(item.size()));
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readBinding(ZEL_CONNECTION_T* connection, int port, ZEL_PORTBINDING_CONFIG_T& config) {
    char value[sizeof(ZEL_SML_STR)];
    ZEL_TRY(zel_smlGetAttribute(connection, key("Config.Security.PortBinding.%d.Enable", port).text.c_str(),
                                value));
    config.PortBindingEnabled = zel_smlCnvToZELBoolean(value);
    const ZEL_RESULT_T rc = zel_smlGetAttribute(
        connection, key("Oper.Security.PortBinding.%d.ListWWN", port).text.c_str(), value);
    if (rc == ZEL_ERR_SML_END_OF_LIST) return ZEL_SUCCESS;
    ZEL_TRY(rc);
    return boundNames(value, config);
}

bool contains(const ZEL_PORTBINDING_CONFIG_T& config, const unsigned char* wwn) {
    for (int i = 0; i < config.DeviceNamesCount; ++i) {
        if (std::memcmp(config.DeviceNames[i], wwn, sizeof(ZEL_WWN_T)) == 0) return true;
    }
    return false;
}

// The enable switch, every removal, then every addition, in one transaction; nothing when nothing differs.
ZEL_RESULT_T writeBinding(ZEL_CONNECTION_T* connection, int port, const ZEL_PORTBINDING_CONFIG_T& wanted,
                          const ZEL_PORTBINDING_CONFIG_T& current) {
    zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, 1));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const auto add = [&](const zel::Command& command) {
        return zel_smlMgAddCommand(group.get(), command.text.c_str());
    };
    if (wanted.PortBindingEnabled != current.PortBindingEnabled) {
        ZEL_TRY(add(key("Config.Security.PortBinding.%d.Enable.%s", port,
                        zel_smlCnvFromZELBoolean(wanted.PortBindingEnabled))));
    }
    for (int i = 0; i < current.DeviceNamesCount; ++i) {
        if (contains(wanted, current.DeviceNames[i])) continue;
        ZEL_TRY(add(key("Cmd.Security.PortBinding.%d.RemoveWWN.%s", port,
                        zel::wwnKey(current.DeviceNames[i]).c_str())));
    }
    for (int i = 0; i < wanted.DeviceNamesCount; ++i) {
        if (contains(current, wanted.DeviceNames[i])) continue;
        ZEL_TRY(add(
            key("Cmd.Security.PortBinding.%d.AddWWN.%s", port, zel::wwnKey(wanted.DeviceNames[i]).c_str())));
    }
    if (group->cmdcount == 0) return ZEL_SUCCESS;
    return zel_mgmtConfigTransactionGroup(connection, group.get(), ZEL_MGMT_SWITCH_DB,
                                          zel::security::kTimeoutMs);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_secGetPortBindingConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                 ZEL_PORTBINDING_CONFIG_T* pConfig) {
    return securityCall(__func__, hSwitch, Needs::kPortBinding, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        std::memset(pConfig, 0, sizeof *pConfig);
        const ZEL_RESULT_T rc = readBinding(hSwitch, portNo, *pConfig);
        if (rc != ZEL_SUCCESS) {
            pConfig->DeviceNamesCount = 0;
            std::memset(pConfig->DeviceNames, 0, sizeof pConfig->DeviceNames);
        }
        return rc;
    });
}

ZEL_API ZEL_RESULT_T zel_secSetPortBindingConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                 ZEL_PORTBINDING_CONFIG_T config) {
    return securityCall(__func__, hSwitch, Needs::kPortBinding, [&](zel::Call& call) {
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        // A count the record cannot hold would unbind devices the caller never saw, or leave them bound.
        ZEL_TRY(call.value(config.DeviceNamesCount >= 0 && config.DeviceNamesCount <= kMaxDeviceNames,
                           "DeviceNamesCount out of range"));
        ZEL_PORTBINDING_CONFIG_T current{};
        ZEL_TRY(zel_secGetPortBindingConfig(hSwitch, portNo, &current));
        return writeBinding(hSwitch, portNo, config, current);
    });
}

}  // extern "C"
