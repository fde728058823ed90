// A chassis's power supplies, fans, slots and backplane; a blade's administrative state, reset and
// beacon.
#include <algorithm>
#include <cstring>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "switch/zel_switch.h"

namespace {

using zel::copyText;
using zel::numbers::decimal;

using zel::Answer;
using zel::key;
using zel::Query;
using zel::sw::get;
using zel::sw::Value;

constexpr unsigned int kTimeoutMs = 5000;
constexpr int kMaxPowerSupplies = 9;
constexpr int kMaxFans = 9;
constexpr int kMaxSlots = 16;

bool bladed(ZEL_CONNECTION_T* connection) {
    return zel_connCheckFeature(connection, ZEL_SF_BLADED) == ZEL_SUCCESS;
}

// The power supplies: a switch that does not count them has one. Only the switch's refusal means that;
// a failed exchange is the result, so that a lost answer cannot hide a failed second supply.
ZEL_RESULT_T readPowerSupplyCount(ZEL_CONNECTION_T* connection, unsigned int chassis, int& count) {
    Query query{connection};
    query.answer(key("Oper.Chassis.%u.PowerSupplies", chassis), [&count](const Answer& answer) {
        count = answer.result() == ZEL_SUCCESS ? decimal(answer.text()) : 1;
        return ZEL_SUCCESS;
    });
    return query.run(kTimeoutMs);
}

ZEL_RESULT_T checkSlot(ZEL_CONNECTION_T* connection, int slotNo) {
    int slots = 0;
    ZEL_TRY(zel_connGetSlotCount(connection, &slots));
    return slotNo >= slots ? ZEL_ERR_INVALID_INSTANCE : ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swChassisGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int chassisNo,
                                                ZEL_CHASSIS_ATTRIBUTES_T* pAttributes) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pAttributes, "pAttributes"));
        ZEL_TRY(call.value(chassisNo == 0 || chassisNo == 1, "bad chassis number"));
        std::memset(pAttributes, 0, sizeof *pAttributes);
        return zel_smlChassisGetAttributes(hSwitch, chassisNo, pAttributes);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults, int slotNo,
                                          ZEL_BLADE_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_BLADED, "ZEL_SF_BLADED"));
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        std::memset(pConfig, 0, sizeof *pConfig);
        return zel_smlBladeGetConfig(hSwitch, defaults, slotNo, pConfig);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                          ZEL_BLADE_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_BLADED, "ZEL_SF_BLADED"));
        return zel_smlBladeSetConfig(hSwitch, slotNo, config);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeForceReset(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_BLADED, "ZEL_SF_BLADED"));
        return zel_smlBladeForceReset(hSwitch, slotNo);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeGetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                          ZEL_BEACON_STATUS_T* pStatus) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetPlatform(hSwitch) == ZEL_PFM_PELLOCK, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: must be KR7300"));
        ZEL_TRY(call.notNull(pStatus, "pStatus"));
        return zel_smlBladeGetBeacon(hSwitch, slotNo, pStatus);
    });
}

ZEL_API ZEL_RESULT_T zel_swBladeSetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                          ZEL_BEACON_STATUS_T status) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(zel_connGetPlatform(hSwitch) == ZEL_PFM_PELLOCK, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: must be KR7300"));
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        return zel_smlBladeSetBeacon(hSwitch, slotNo, status);
    });
}

ZEL_API ZEL_RESULT_T zel_smlChassisGetAttributes(ZEL_CONNECTION_T* pConnection, int chassisNo,
                                                 ZEL_CHASSIS_ATTRIBUTES_T* pAttributes) {
    return zel::guarded([&] {
        ZEL_CHASSIS_ATTRIBUTES_T& a = *pAttributes;
        const auto c = static_cast<unsigned int>(chassisNo);
        const bool withBlades = bladed(pConnection);
        // Each count is kept within its array as it is stored: a caller that walks the arrays by the
        // counts stays inside them also when a later read fails.
        int powerSupplies = 0;
        ZEL_TRY(readPowerSupplyCount(pConnection, c, powerSupplies));
        a.PowerSupplyCount = std::min(powerSupplies, kMaxPowerSupplies);
        Value value;
        ZEL_TRY(get(pConnection, key("Oper.Chassis.%u.Fans", c).text.c_str(), value));
        a.FanCount = std::min(decimal(value.text), kMaxFans);
        if (withBlades) {
            ZEL_TRY(get(pConnection, key("Oper.Chassis.%u.MaxSlots", c).text.c_str(), value));
            a.SlotCount = std::min(decimal(value.text), kMaxSlots);
        } else {
            a.SlotCount = 1;
        }

        Query query{pConnection};
        query
            .read(key("Oper.Chassis.%u.BackplaneVersion", c),
                  [&a](const Answer& answer) {
                      copyText(a.BackPlaneVersion, answer.value);
                      return ZEL_SUCCESS;
                  })
            .orElse([&a] { copyText(a.BackPlaneVersion, "N/A"); });
        for (int i = 0; i < a.PowerSupplyCount; ++i) {
            query.read(key("Oper.Chassis.%u.PowerSupply.%u", c, static_cast<unsigned int>(i)),
                       [&a, i](const Answer& answer) {
                           a.PowerSupplyStatus[i] = zel_smlCnvToZELHardwareStatus(answer.value);
                           return ZEL_SUCCESS;
                       });
        }
        for (int i = 0; i < a.FanCount; ++i) {
            const auto fan = static_cast<unsigned int>(i);
            query.read(key("Oper.Chassis.%u.Fan.%u", c, fan), [&a, i](const Answer& answer) {
                a.FanStatus[i] = zel_smlCnvToZELHardwareStatus(answer.value);
                return ZEL_SUCCESS;
            });
            query
                .read(key("Oper.Chassis.%u.FanDirection.%u", c, fan),
                      [&a, i](const Answer& answer) {
                          a.FanDirection[i] = zel_smlCnvToZELFanDirection(answer.value);
                          return ZEL_SUCCESS;
                      })
                .orElse([&a, i] { a.FanDirection[i] = ZEL_FD_UNKNOWN; });
        }
        if (!withBlades) {
            query.read(key("Oper.Switch.OperState"), [&a](const Answer& answer) {
                a.BladeStatus[0] = std::strcmp(answer.value, "Downed") == 0 ? ZEL_HS_BAD : ZEL_HS_GOOD;
                return ZEL_SUCCESS;
            });
        } else {
            for (int i = 0; i < a.SlotCount; ++i) {
                query.read(key("Oper.Blade.%u.DiagStatus", static_cast<unsigned int>(i)),
                           [&a, i](const Answer& answer) {
                               a.BladeStatus[i] = zel_smlCnvDiagToZELHardwareStatus(answer.value);
                               return ZEL_SUCCESS;
                           });
            }
        }
        return query.run(kTimeoutMs);
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults, int slotNo,
                                           ZEL_BLADE_CONFIG_T* pConfig) {
    return zel::guarded([&] {
        ZEL_TRY(checkSlot(pConnection, slotNo));
        const zel::Command setting = defaults == ZEL_TRUE ? key("Default.Blade.%d.AdminState", slotNo)
                                                          : key("Config.Blade.%d.AdminState", slotNo);
        Value value;
        ZEL_TRY(get(pConnection, setting.text.c_str(), value));
        pConfig->BladeState = zel_smlCnvToZELBladeState(value.text);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeSetConfig(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BLADE_CONFIG_T config) {
    return zel::guarded([&] {
        ZEL_TRY(checkSlot(pConnection, slotNo));
        char state[64] = {};
        zel_smlCnvFromZELBladeState(state, config.BladeState);
        const std::string command = key("Config.Blade.%d.AdminState.%s", slotNo, state).text;
        return zel_mgmtConfigTransactionSingle(pConnection, command.c_str(), ZEL_MGMT_SWITCH_DB, kTimeoutMs);
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeForceReset(ZEL_CONNECTION_T* pConnection, int slotNo) {
    return zel::guarded([&] {
        ZEL_TRY(checkSlot(pConnection, slotNo));
        ZEL_BLADETYPE_T type = ZEL_BLADETYPE_IO;
        if (bladed(pConnection)) {
            Value value;
            ZEL_TRY(get(pConnection,
                        key("Oper.Blade.%u.Type", static_cast<unsigned int>(slotNo)).text.c_str(), value));
            type = zel_smlCnvToZELBladeType(value.text);
        }
        if (type != ZEL_BLADETYPE_IO && type != ZEL_BLADETYPE_CPU) return ZEL_ERR_NOT_SUPPORTED_BY_BLADE;
        return zel::commandUnderAdmin(pConnection, key("Cmd.Blade.%d.Reset", slotNo).text.c_str());
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeGetBeacon(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BEACON_STATUS_T* pStatus) {
    return zel::guarded([&] {
        Value value;
        ZEL_TRY(get(pConnection, key("Oper.Blade.%d.IsBeaconOn", slotNo).text.c_str(), value));
        *pStatus = zel_smlCnvToZELBoolean(value.text) == ZEL_TRUE ? ZEL_BS_ON : ZEL_BS_OFF;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeSetBeacon(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BEACON_STATUS_T status) {
    return zel::guarded([&] {
        const zel::Command command = status == ZEL_BS_ON ? key("Cmd.Blade.%d.Beacon.True", slotNo)
                                                         : key("Cmd.Blade.%d.Beacon.False", slotNo);
        return zel::commandUnderAdmin(pConnection, command.text.c_str());
    });
}

}  // extern "C"
