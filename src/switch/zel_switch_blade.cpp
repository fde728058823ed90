// A blade's attributes: one group for the blade, then one for its temperature and voltage sensors.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "sml/zel_smlcnv.h"
#include "switch/zel_switch.h"

namespace {

using zel::numbers::decimal;

using zel::copyText;

using zel::Answer;
using zel::Command;
using zel::key;
using zel::Query;

constexpr unsigned int kTimeoutMs = 5000;
constexpr unsigned int kSensorKeysRevision = 0x0601FFFF;  // FRU type, primary CPU and per-sensor keys above
constexpr unsigned int kStateRevision = 0x0103FFFF;       // sensor count and operational state above
constexpr int kMaxSensors = 9;
constexpr int kDefaultTempSensors = 2;
constexpr int kTemperatureNotApplicable = -99;
constexpr double kVoltageNotApplicable = 9999.99;

// What a refused answer of one blade key leads to.
enum class Refused { kFails, kEmpty, kEmptyWhenUnknown };

// A sensor count in C notation, kept within the record's arrays.
int sensorCount(const char* value) {
    return std::min(zel::numbers::scan(value, 0).asInt32(), kMaxSensors);
}

// As the C library reads a floating-point number at the front of a text, in no locale but "C".
double floating(const char* value) {
    double result = 0.0;
    const char* start = value;
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '+') ++start;
    std::from_chars(start, start + std::strlen(start), result);
    return result;
}

bool isNotApplicable(const char* value) {
    return std::strcmp(value, "NotApplicable") == 0;
}

// The blade's group, read in the order of its keys. Values that need no answer are filled in their turn
// among the answers, so that a failed read leaves zero in every field after the failure.
struct BladeRead {
    ZEL_BLADE_ATTRIBUTES_T& a;
    Query& query;
    bool notInstalled = false;
    std::vector<std::function<void()>> pending;  // steps between the last key added and the next

    // A blade key whose answer counts unless the blade turned out not to be there.
    void row(Command command, Refused refused, std::function<void(const char*)> reader) {
        query.answer(std::move(command), [this, refused, reader = std::move(reader),
                                          steps = std::exchange(pending, {})](const Answer& answer) {
            if (notInstalled) return ZEL_SUCCESS;
            for (const std::function<void()>& step : steps) step();
            const ZEL_RESULT_T mapped = answer.result();
            if (mapped != ZEL_SUCCESS) {
                if (refused == Refused::kEmpty) return ZEL_SUCCESS;
                if (refused == Refused::kEmptyWhenUnknown && mapped == ZEL_ERR_BAD_SML_CMD)
                    return ZEL_SUCCESS;
                return mapped;
            }
            reader(answer.text());
            return ZEL_SUCCESS;
        });
    }

    // A value that takes its turn after the answers of the keys added so far.
    void then(std::function<void()> step) { pending.push_back(std::move(step)); }

    // Exchanges the group and reads it; the steps after the last key follow a complete read.
    ZEL_RESULT_T run() {
        ZEL_TRY(query.run(kTimeoutMs));
        if (notInstalled) {
            markNotInstalled();
            return ZEL_SUCCESS;
        }
        for (const std::function<void()>& step : std::exchange(pending, {})) step();
        return ZEL_SUCCESS;
    }

    void markNotInstalled() {
        a.HWVersion[0] = '\0';
        a.Model[0] = '\0';
        a.FRUType = ZEL_BFT_UNKNOWN;
        a.TempSensorCount = 0;
        a.TempStatus = ZEL_TEMP_UNKNOWN;
        a.VoltageSensorCount = 0;
        a.BladeState = ZEL_BLS_UNKNOWN;
        a.CreditPool = 0;
        a.PortCount = 0;
        a.IPortCount = 0;
        a.FirstPortNo = -1;
        a.FirstIPortNo = -1;
        a.IsPrimary = ZEL_FALSE;
    }
};

ZEL_RESULT_T readBlade(ZEL_CONNECTION_T* connection, unsigned int slot, bool bladed, bool envMon,
                       unsigned int revision, ZEL_BLADE_ATTRIBUTES_T& a, bool& notInstalled) {
    const bool io = a.Type == ZEL_BLADETYPE_IO;
    const bool cpu = a.Type == ZEL_BLADETYPE_CPU;
    const bool monitored = (io || cpu) && envMon;
    Query query{connection};
    BladeRead blade{.a = a, .query = query, .notInstalled = false, .pending = {}};
    // Known once the exchange has succeeded.
    blade.then([&a, slot, bladed, cpu] {
        a.ChassisNo = 0;
        a.SlotNo = static_cast<int>(slot);
        a.FieldReplaceable = bladed ? ZEL_TRUE : ZEL_FALSE;
        a.HotSwappable = bladed && !cpu ? ZEL_TRUE : ZEL_FALSE;
    });
    blade.row(key("Oper.Blade.%u.DiagStatus", slot), Refused::kFails, [&](const char* value) {
        a.BladeStatus = zel_smlCnvDiagToZELHardwareStatus(value);
        blade.notInstalled = a.BladeStatus == ZEL_HS_NOTINSTALLED;
    });
    blade.row(key("Oper.Blade.%u.HwVersion", slot), Refused::kEmpty,
              [&](const char* value) { copyText(a.HWVersion, value); });
    if (bladed && revision > kSensorKeysRevision) {
        blade.row(key("Oper.Blade.%u.FRUType", slot), Refused::kFails, [&](const char* value) {
            copyText(a.Model, value);
            a.FRUType = zel_smlCnvFRUTypeToZELFRUType(value, a.Type);
        });
    }
    if (monitored) {
        if (revision > kStateRevision) {
            blade.row(key("Oper.Blade.%u.TempSensors", slot), Refused::kFails,
                      [&](const char* value) { a.TempSensorCount = sensorCount(value); });
        } else {
            blade.then([&a] { a.TempSensorCount = kDefaultTempSensors; });
        }
        blade.row(key("Oper.Blade.%u.TempStatus", slot), Refused::kEmpty,
                  [&](const char* value) { a.TempStatus = zel_smlCnvToZELTempStatus(value); });
        blade.row(key("Oper.Blade.%u.VoltageSensors", slot), Refused::kEmptyWhenUnknown,
                  [&](const char* value) { a.VoltageSensorCount = sensorCount(value); });
    }
    if ((io || cpu) && revision > kStateRevision) {
        blade.row(key("Oper.Blade.%u.OperState", slot), Refused::kFails,
                  [&](const char* value) { a.BladeState = zel_smlCnvToZELBladeState(value); });
    }
    if (io) {
        blade.row(key("Oper.Blade.%u.CreditPool", slot), Refused::kFails,
                  [&](const char* value) { a.CreditPool = decimal(value); });
        blade.row(key("Oper.Blade.%u.UserPorts", slot), Refused::kFails,
                  [&](const char* value) { a.PortCount = decimal(value); });
        blade.row(key("Oper.Blade.%u.FirstUserPort", slot), Refused::kFails,
                  [&](const char* value) { a.FirstPortNo = decimal(value); });
    } else {
        blade.then([&a] { a.FirstPortNo = -1; });
    }
    blade.then([&a] {
        a.IPortCount = 0;
        a.FirstIPortNo = -1;
    });
    if (cpu && revision > kSensorKeysRevision) {
        blade.row(key("Oper.Switch.PrimaryCPU"), Refused::kFails, [&](const char* value) {
            a.IsPrimary = decimal(value) == static_cast<int>(slot) ? ZEL_TRUE : ZEL_FALSE;
        });
    } else if (cpu) {
        // Older firmware has one CPU blade, always the active one.
        blade.then([&a] { a.IsPrimary = ZEL_TRUE; });
    }
    ZEL_TRY(blade.run());
    notInstalled = blade.notInstalled;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readSensors(ZEL_CONNECTION_T* connection, unsigned int slot, bool bladed, unsigned int revision,
                         ZEL_BLADE_ATTRIBUTES_T& a) {
    const int temperatures = std::max(a.TempSensorCount, 0);
    const int voltages = std::max(a.VoltageSensorCount, 0);
    Query query{connection};
    for (int i = 0; i < temperatures; ++i) {
        const auto sensor = static_cast<unsigned int>(i);
        const auto readValue = [&a, i](const Answer& answer) {
            a.Temperature[i] =
                isNotApplicable(answer.value) ? kTemperatureNotApplicable : decimal(answer.value);
            return ZEL_SUCCESS;
        };
        if (revision > kSensorKeysRevision) {
            query.read(key("Oper.Blade.%u.TempSensor.%u.Value", slot, sensor), readValue);
            if (bladed) {
                query
                    .read(key("Oper.Blade.%u.TempSensor.%u.Status", slot, sensor),
                          [&a, i](const Answer& answer) {
                              a.TempSensorStatus[i] = zel_smlCnvToZELTempStatus(answer.value);
                              return ZEL_SUCCESS;
                          })
                    .orElse([&a, i] { a.TempSensorStatus[i] = ZEL_TEMP_UNKNOWN; });
            }
        } else {
            query.read(key("Oper.Blade.%u.BoardTemp.%u", slot, sensor), readValue);
        }
    }
    for (int i = 0; i < voltages; ++i) {
        const auto sensor = static_cast<unsigned int>(i);
        query.read(key("Oper.Blade.%u.VoltageSensor.%u.Value", slot, sensor), [&a, i](const Answer& answer) {
            a.Voltage[i] = isNotApplicable(answer.value) ? kVoltageNotApplicable : floating(answer.value);
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.Blade.%u.VoltageSensor.%u.Status", slot, sensor), [&a, i](const Answer& answer) {
            a.VoltageStatus[i] = zel_smlCnvToZELVoltageStatus(answer.value);
            return ZEL_SUCCESS;
        });
    }
    if (query.size() == 0) return ZEL_SUCCESS;
    return query.run(kTimeoutMs);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swBladeGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                              ZEL_BLADE_ATTRIBUTES_T* pAttributes) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pAttributes, "pAttributes"));
        ZEL_TRY(call.value(slotNo >= 0, "slotNo < 0"));
        std::memset(pAttributes, 0, sizeof *pAttributes);
        return zel_smlBladeGetAttributes(hSwitch, slotNo, pAttributes);
    });
}

ZEL_API ZEL_RESULT_T zel_smlBladeGetAttributes(ZEL_CONNECTION_T* pConnection, int slotNo,
                                               ZEL_BLADE_ATTRIBUTES_T* pAttributes) {
    return zel::guarded([&] {
        ZEL_BLADE_ATTRIBUTES_T& a = *pAttributes;
        const auto slot = static_cast<unsigned int>(slotNo);
        const bool bladed = zel_connCheckFeature(pConnection, ZEL_SF_BLADED) == ZEL_SUCCESS;
        const bool envMon = zel_connCheckFeature(pConnection, ZEL_SF_ENH_ENV_MON) == ZEL_SUCCESS;
        const unsigned int revision = zel_connGetRevision(pConnection);
        a.Type = ZEL_BLADETYPE_IO;
        if (bladed) {
            zel::sw::Value value;
            ZEL_TRY(zel::sw::get(pConnection, key("Oper.Blade.%u.Type", slot).text.c_str(), value));
            a.Type = zel_smlCnvToZELBladeType(value.text);
        }
        bool notInstalled = false;
        ZEL_TRY(readBlade(pConnection, slot, bladed, envMon, revision, a, notInstalled));
        if (notInstalled) return ZEL_SUCCESS;
        return readSensors(pConnection, slot, bladed, revision, a);
    });
}

}  // extern "C"
