/* The transceiver in a user port: its identity, its digital diagnostics and the raw bytes of its memory
 * pages A0 and A2. */
#ifndef ZEL_TRANSCEIVER_H
#define ZEL_TRANSCEIVER_H

#include "zel/base.h"
#include "zel/port_states.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** What the switch knows of a port's transceiver. A port without one (ZEL_PMT_NOT_INSTALLED) reports
 *  only TransceiverCode and TransceiverType. */
typedef struct zel_transceiver_attributes_s {
    ZEL_STRING_T TransceiverCode; /* the switch's text of the transceiver type */
    ZEL_TRANSCEIVERTYPE_T TransceiverType;
    ZEL_LINKSPEED_T SupportedSpeeds[16]; /* FC speeds, read from firmware 0x04020000 */
    int SupportedSpeedsCount;
    ZEL_STRING_T Vendor;
    unsigned int VendorID;
    ZEL_STRING_T PartNumber;
    ZEL_STRING_T Revision;
    ZEL_LINKSPEED_T SupportedEthSpeeds[16];
    int SupportedEthSpeedsCount;
} ZEL_TRANSCEIVER_ATTRIBUTES_T;

/** The digital diagnostics of a transceiver: for each of the five sensors whether the switch reports it,
 *  its reading, where the reading stands and its four thresholds, in the units of the switch's texts. A
 *  sensor that is not reported has its Valid field ZEL_FALSE and every other field 0. */
typedef struct zel_transceiver_diagnostics_s {
    ZEL_DDM_CALIBRATION_T CalibrationMethod;
    ZEL_DDM_POWER_MEASUREMENT_TYPE_T PowerMeasurementType;

    ZEL_BOOLEAN_T TempValid;
    float Temp;
    ZEL_DDM_SENSOR_STATUS_T TempStatus;
    float TempHighAlarm;
    float TempLowAlarm;
    float TempHighWarn;
    float TempLowWarn;

    ZEL_BOOLEAN_T VoltageValid;
    float Voltage;
    ZEL_DDM_SENSOR_STATUS_T VoltageStatus;
    float VoltageHighAlarm;
    float VoltageLowAlarm;
    float VoltageHighWarn;
    float VoltageLowWarn;

    ZEL_BOOLEAN_T TxBiasValid;
    float TxBias;
    ZEL_DDM_SENSOR_STATUS_T TxBiasStatus;
    float TxBiasHighAlarm;
    float TxBiasLowAlarm;
    float TxBiasHighWarn;
    float TxBiasLowWarn;

    ZEL_BOOLEAN_T TxPowerValid;
    float TxPower;
    ZEL_DDM_SENSOR_STATUS_T TxPowerStatus;
    float TxPowerHighAlarm;
    float TxPowerLowAlarm;
    float TxPowerHighWarn;
    float TxPowerLowWarn;

    ZEL_BOOLEAN_T RxPowerValid;
    float RxPower;
    ZEL_DDM_SENSOR_STATUS_T RxPowerStatus;
    float RxPowerHighAlarm;
    float RxPowerLowAlarm;
    float RxPowerHighWarn;
    float RxPowerLowWarn;
} ZEL_TRANSCEIVER_DIAGNOSTICS_T;

/** The transceiver's identity. ZEL_ERR_INVALID_PARAMETER for a NULL pAttributes; a failure after the
 *  type leaves the fields read so far. */
ZEL_API ZEL_RESULT_T zel_swTransceiverGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                    ZEL_TRANSCEIVER_ATTRIBUTES_T* pAttributes);

/** The transceiver's diagnostics. ZEL_ERR_COMMAND_NOT_SUPPORTED when the switch or the port has none
 *  (checked before pDiagnostics). */
ZEL_API ZEL_RESULT_T zel_swTransceiverGetDiagnostics(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                                     ZEL_TRANSCEIVER_DIAGNOSTICS_T* pDiagnostics);

/** The first 128 bytes of memory page A0 (zel_swPortGetSFPData) or A2 (zel_swPortGetSFPA2Data) into buf,
 *  followed by zeros up to buflen. Each page is read twice and returned only when both reads agree;
 *  ZEL_ERR_INVALID_RESPONSE after five reads that did not, or when a read could not be exchanged, and buf
 *  untouched. ZEL_ERR_INVALID_PARAMETER for a NULL handle or buf, a negative port or a buflen below 128;
 *  ZEL_ERR_NO_DATA for an empty chunk. */
ZEL_API ZEL_RESULT_T zel_swPortGetSFPData(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned char* buf,
                                          int buflen);
/** Memory page A2, as zel_swPortGetSFPData() reads page A0. */
ZEL_API ZEL_RESULT_T zel_swPortGetSFPA2Data(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, unsigned char* buf,
                                            int buflen);

/** Writes the first 128 bytes of buf to memory page A0, on switches with writable transceiver data. A
 *  refused chunk cancels the write on the switch and is the result. ZEL_ERR_BUFFER_TOO_SMALL for a
 *  buflen below 128. */
ZEL_API ZEL_RESULT_T zel_swPortSetSFPData(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, const unsigned char* buf,
                                          int buflen);

/** Tells a switch with writable transceiver data that the port's transceiver was removed. */
ZEL_API ZEL_RESULT_T zel_swTransceiverRemoved(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);

ZEL_EXTERN_C_END

#endif
