// A port's transceiver: its identity, its digital diagnostics and the notice that it was removed.
#include <cstring>
#include <string>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "port/zel_port.h"
#include "session/zel_smlsingle.h"
#include "zel/transceiver.h"

ZEL_EXTERN_C_BEGIN
ZEL_RESULT_T zel_smlTransceiverGetAttributes(ZEL_CONNECTION_T* pConnection, int portNo,
                                             ZEL_TRANSCEIVER_ATTRIBUTES_T* pAttributes);
ZEL_EXTERN_C_END

namespace {

using zel::copyText;

using zel::Answer;
using zel::key;
using zel::Query;
using D = ZEL_TRANSCEIVER_DIAGNOSTICS_T;

// Firmware from which a port reports its media module, and then its media's speeds.
constexpr unsigned int kMediaModuleRevision = 0x04010000;
constexpr unsigned int kMediaSpeedsRevision = 0x04020000;

ZEL_RESULT_T transceiverAttributes(ZEL_CONNECTION_T* connection, int portNo,
                                   ZEL_TRANSCEIVER_ATTRIBUTES_T& attrs) {
    const unsigned int revision = zel_connGetRevision(connection);
    // An empty port reports nothing beyond its type; the answers after it are not looked at.
    bool empty = false;
    Query query{connection};
    query.answer(key("Oper.UserPort.0.%d.GBICType", portNo), [&](const Answer& answer) {
        if (answer.result() != ZEL_SUCCESS) return ZEL_SUCCESS;
        copyText(attrs.TransceiverCode, answer.text());
        attrs.TransceiverType = zel_smlCnvGBICTypeToTransType(answer.text());
        empty = attrs.TransceiverType == ZEL_PMT_NOT_INSTALLED;
        return ZEL_SUCCESS;
    });
    const auto unlessEmpty = [&empty](auto reader) {
        return [&empty, reader](const Answer& answer) { return empty ? ZEL_SUCCESS : reader(answer); };
    };
    query.answer(key("Oper.UserPort.0.%d.SFPVendor", portNo), unlessEmpty([&](const Answer& answer) {
                     ZEL_TRY(answer.result());
                     copyText(attrs.Vendor, answer.text());
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.UserPort.0.%d.SFPVendorID", portNo), unlessEmpty([&](const Answer& answer) {
                     ZEL_TRY(answer.result());
                     attrs.VendorID = zel::numbers::scan(answer.text(), 16).asUInt32();
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.UserPort.0.%d.SFPPartNumber", portNo), unlessEmpty([&](const Answer& answer) {
                     if (answer.result() == ZEL_SUCCESS) copyText(attrs.PartNumber, answer.text());
                     return ZEL_SUCCESS;
                 }));
    query.answer(key("Oper.UserPort.0.%d.SFPRev", portNo), unlessEmpty([&](const Answer& answer) {
                     ZEL_TRY(answer.result());
                     copyText(attrs.Revision, answer.text());
                     return ZEL_SUCCESS;
                 }));
    if (revision >= kMediaModuleRevision) {
        query.answer(key("Oper.UserPort.0.%d.MediaModuleType", portNo),
                     unlessEmpty([&](const Answer& answer) {
                         ZEL_TRY(answer.result());
                         attrs.TransceiverType = zel_smlCnvMediaModuleTypeToZELTransType(answer.text());
                         return ZEL_SUCCESS;
                     }));
    }
    if (revision >= kMediaSpeedsRevision) {
        query.answer(key("Oper.UserPort.0.%d.MediaSpeeds", portNo), unlessEmpty([&](const Answer& answer) {
                         return zel::port::readSpeeds(answer, attrs.SupportedSpeeds,
                                                      attrs.SupportedSpeedsCount, {});
                     }));
        query.answer(key("Oper.UserPort.0.%d.EthMediaSpeeds", portNo), unlessEmpty([&](const Answer& answer) {
                         ZEL_TRY(zel::port::readSpeeds(answer, attrs.SupportedEthSpeeds,
                                                       attrs.SupportedEthSpeedsCount, {}));
                         // A module the switch cannot name that runs no FC speed is no module.
                         if (attrs.SupportedSpeedsCount == 0 && attrs.TransceiverType == ZEL_PMT_UNKNOWN) {
                             attrs.TransceiverType = ZEL_PMT_NOT_INSTALLED;
                         }
                         return ZEL_SUCCESS;
                     }));
    }
    return query.run();
}

// One sensor: its keys (valid, reading, the four thresholds, status) and the members they fill.
struct Sensor {
    const char* keys[7];
    ZEL_BOOLEAN_T D::*valid;
    float D::*values[5];  // the reading and the four thresholds, in key order
    ZEL_DDM_SENSOR_STATUS_T D::*status;
};

constexpr Sensor kSensors[] = {
    {{"Oper.UserPort.0.%d.DDM.TempValid", "Oper.UserPort.0.%d.DDM.Temp",
      "Oper.UserPort.0.%d.DDM.TempHighAlarm", "Oper.UserPort.0.%d.DDM.TempLowAlarm",
      "Oper.UserPort.0.%d.DDM.TempHighWarn", "Oper.UserPort.0.%d.DDM.TempLowWarn",
      "Oper.UserPort.0.%d.DDM.TempFlags"},
     &D::TempValid,
     {&D::Temp, &D::TempHighAlarm, &D::TempLowAlarm, &D::TempHighWarn, &D::TempLowWarn},
     &D::TempStatus},
    {{"Oper.UserPort.0.%d.DDM.VccValid", "Oper.UserPort.0.%d.DDM.Vcc", "Oper.UserPort.0.%d.DDM.VccHighAlarm",
      "Oper.UserPort.0.%d.DDM.VccLowAlarm", "Oper.UserPort.0.%d.DDM.VccHighWarn",
      "Oper.UserPort.0.%d.DDM.VccLowWarn", "Oper.UserPort.0.%d.DDM.VccFlags"},
     &D::VoltageValid,
     {&D::Voltage, &D::VoltageHighAlarm, &D::VoltageLowAlarm, &D::VoltageHighWarn, &D::VoltageLowWarn},
     &D::VoltageStatus},
    {{"Oper.UserPort.0.%d.DDM.TxBiasValid", "Oper.UserPort.0.%d.DDM.TxBias",
      "Oper.UserPort.0.%d.DDM.TxBiasHighAlarm", "Oper.UserPort.0.%d.DDM.TxBiasLowAlarm",
      "Oper.UserPort.0.%d.DDM.TxBiasHighWarn", "Oper.UserPort.0.%d.DDM.TxBiasLowWarn",
      "Oper.UserPort.0.%d.DDM.TxBiasFlags"},
     &D::TxBiasValid,
     {&D::TxBias, &D::TxBiasHighAlarm, &D::TxBiasLowAlarm, &D::TxBiasHighWarn, &D::TxBiasLowWarn},
     &D::TxBiasStatus},
    {{"Oper.UserPort.0.%d.DDM.TxPowerValid", "Oper.UserPort.0.%d.DDM.TxPower",
      "Oper.UserPort.0.%d.DDM.TxPowerHighAlarm", "Oper.UserPort.0.%d.DDM.TxPowerLowAlarm",
      "Oper.UserPort.0.%d.DDM.TxPowerHighWarn", "Oper.UserPort.0.%d.DDM.TxPowerLowWarn",
      "Oper.UserPort.0.%d.DDM.TxPowerFlags"},
     &D::TxPowerValid,
     {&D::TxPower, &D::TxPowerHighAlarm, &D::TxPowerLowAlarm, &D::TxPowerHighWarn, &D::TxPowerLowWarn},
     &D::TxPowerStatus},
    {{"Oper.UserPort.0.%d.DDM.RxPowerValid", "Oper.UserPort.0.%d.DDM.RxPower",
      "Oper.UserPort.0.%d.DDM.RxPowerHighAlarm", "Oper.UserPort.0.%d.DDM.RxPowerLowAlarm",
      "Oper.UserPort.0.%d.DDM.RxPowerHighWarn", "Oper.UserPort.0.%d.DDM.RxPowerLowWarn",
      "Oper.UserPort.0.%d.DDM.RxPowerFlags"},
     &D::RxPowerValid,
     {&D::RxPower, &D::RxPowerHighAlarm, &D::RxPowerLowAlarm, &D::RxPowerHighWarn, &D::RxPowerLowWarn},
     &D::RxPowerStatus},
};

void askSensor(Query& query, int portNo, const Sensor& sensor, D& diagnostics) {
    const char* const* format = sensor.keys;
    query.answer(zel::port::portKey(*format++, portNo), [&diagnostics, &sensor](const Answer& answer) {
        const bool valid = answer.result() == ZEL_SUCCESS && std::strcmp(answer.text(), "True") == 0;
        diagnostics.*sensor.valid = valid ? ZEL_TRUE : ZEL_FALSE;
        return ZEL_SUCCESS;
    });
    // A sensor that is not reported is not looked at further, whatever its other keys answer.
    const auto reported = [&diagnostics, &sensor] { return diagnostics.*sensor.valid == ZEL_TRUE; };
    for (float D::*member : sensor.values) {
        query.answer(zel::port::portKey(*format++, portNo),
                     [&diagnostics, reported, member](const Answer& answer) {
                         if (!reported()) return ZEL_SUCCESS;
                         ZEL_TRY(answer.result());
                         diagnostics.*member = zel_libStrToFloat(answer.text(), 0.0F);
                         return ZEL_SUCCESS;
                     });
    }
    query.answer(zel::port::portKey(*format, portNo),
                 [&diagnostics, &sensor, reported](const Answer& answer) {
                     if (!reported()) return ZEL_SUCCESS;
                     ZEL_TRY(answer.result());
                     diagnostics.*sensor.status = zel_smlCnvToZELDDMSensorStatus(answer.text());
                     return ZEL_SUCCESS;
                 });
}

ZEL_RESULT_T transceiverDiagnostics(ZEL_CONNECTION_T* connection, int portNo, D& diagnostics) {
    Query query{connection};
    query.read(key("Oper.UserPort.0.%d.DDM.Calibration", portNo), [&diagnostics](const Answer& answer) {
        diagnostics.CalibrationMethod = zel_smlCnvToZELCalibration(answer.text());
        return ZEL_SUCCESS;
    });
    query.read(key("Oper.UserPort.0.%d.DDM.PowerMeasurementType", portNo),
               [&diagnostics](const Answer& answer) {
                   diagnostics.PowerMeasurementType = zel_smlCnvToZELPowerMeasurementType(answer.text());
                   return ZEL_SUCCESS;
               });
    for (const Sensor& sensor : kSensors) askSensor(query, portNo, sensor, diagnostics);
    return query.run();
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swTransceiverGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                    ZEL_TRANSCEIVER_ATTRIBUTES_T* pAttributes) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pAttributes, "pAttributes"));
        std::memset(pAttributes, 0, sizeof *pAttributes);
        return zel_smlTransceiverGetAttributes(hSwitch, portNo, pAttributes);
    });
}

ZEL_RESULT_T zel_smlTransceiverGetAttributes(ZEL_CONNECTION_T* pConnection, int portNo,
                                             ZEL_TRANSCEIVER_ATTRIBUTES_T* pAttributes) {
    return zel::guarded([&] { return transceiverAttributes(pConnection, portNo, *pAttributes); });
}

ZEL_API ZEL_RESULT_T zel_swTransceiverGetDiagnostics(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                     ZEL_TRANSCEIVER_DIAGNOSTICS_T* pDiagnostics) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_MEDIA_DDM, "ZEL_SF_MEDIA_DDM"));
        char supported[sizeof(ZEL_SML_STR)];
        ZEL_TRY(zel_smlGetAttribute(hSwitch, key("Oper.UserPort.0.%d.DDM.Supported", portNo).text.c_str(),
                                    supported));
        ZEL_TRY(call.check(std::strcmp(supported, "True") == 0, ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: port doesn't support DDM"));
        ZEL_TRY(call.notNull(pDiagnostics, "pDiagnostics"));
        std::memset(pDiagnostics, 0, sizeof *pDiagnostics);
        return transceiverDiagnostics(hSwitch, portNo, *pDiagnostics);
    });
}

ZEL_API ZEL_RESULT_T zel_swTransceiverRemoved(ZEL_SWITCH_HANDLE_T hSwitch, int portNo) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_WRITABLE_SFP_DATA, "ZEL_SF_WRITABLE_SFP_DATA"));
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        return zel::commandUnderAdmin(hSwitch, key("Cmd.UserPort.0.%d.SFPRemoved", portNo).text.c_str());
    });
}

}  // extern "C"
