// The switch's SML texts and error numbers as the library's public values, and back.
//
// Texts are matched whole and case-sensitively. Unless said otherwise a To converter gives the type's
// UNKNOWN (0) for a NULL text and its OTHER (255) for a text it does not know; a From converter gives a
// static text, or copies it into dest (at least 12 bytes) and returns dest, and writes "Other" for a
// value without a text of its own. The converters keep no state.
#pragma once

#include <cstddef>

#include "zel/base.h"
#include "zel/port_states.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

struct zel_connection_s;

/** A switch SML error number as a result: 0 and 0x60 are success; about sixty numbers have results of
 *  their own; any other n from 1 to 545 is ZEL_SMLERR_* (4096 + n); the rest ZEL_ERR_SYSTEM_MGR_ERROR. */
ZEL_API ZEL_RESULT_T zel_smlCnvToZELError(int smlerror);

/** "True" is ZEL_TRUE, anything else (NULL too) ZEL_FALSE. */
ZEL_API ZEL_BOOLEAN_T zel_smlCnvToZELBoolean(const char* smlbool);
ZEL_API const char* zel_smlCnvFromZELBoolean(ZEL_BOOLEAN_T tf);

/** "True", "False", anything else (NULL too) ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_FLAG_T zel_smlCnvToZELFlag(const char* smlbool);
/** -1 "Unknown"; a value outside -1 to 1 "Invalid". */
ZEL_API const char* zel_smlCnvFromZELFlag(ZEL_FLAG_T flag);

ZEL_API ZEL_SWITCHSTATE_T zel_smlCnvToZELSwitchState(const char* state);
ZEL_API char* zel_smlCnvFromZELSwitchState(char* dest, ZEL_SWITCHSTATE_T state);

/** "NotInstalled" and "Unknown" read as ZEL_BLS_UNKNOWN. Only states 1 to 4 have a text to write. */
ZEL_API ZEL_BLADESTATE_T zel_smlCnvToZELBladeState(const char* state);
ZEL_API char* zel_smlCnvFromZELBladeState(char* dest, ZEL_BLADESTATE_T state);

/** "Down" and "Downed" read as ZEL_PS_DOWNED, written "Down"; ZEL_PS_UNKNOWN is written "Unknown". */
ZEL_API ZEL_PORTSTATE_T zel_smlCnvToZELPortState(const char* state);
ZEL_API const char* zel_smlCnvFromZELPortState(ZEL_PORTSTATE_T state);

ZEL_API ZEL_AUTHENTICATION_SERVER_T zel_smlCnvToZELAuthenticationServer(const char* order);
ZEL_API char* zel_smlCnvFromZELAuthenticationServer(char* dest, ZEL_AUTHENTICATION_SERVER_T order);

ZEL_API ZEL_PORTTYPE_T zel_smlCnvToZELPortType(const char* ptype);
ZEL_API const char* zel_smlCnvFromZELPortType(ZEL_PORTTYPE_T ptype);

/** "Unknown", "NotApplicable" and the empty text read as ZEL_LINKSPEED_UNKNOWN. */
ZEL_API ZEL_LINKSPEED_T zel_smlCnvToZELLinkSpeed(const char* speed);
ZEL_API const char* zel_smlCnvFromZELLinkSpeed(ZEL_LINKSPEED_T speed);

ZEL_API ZEL_ISLSECURITY_T zel_smlCnvToZELISLSecurity(const char* mode);
ZEL_API const char* zel_smlCnvFromZELISLSecurity(ZEL_ISLSECURITY_T mode);

ZEL_API ZEL_HW_STATUS_T zel_smlCnvToZELHardwareStatus(const char* status);
/** A diagnostic result: "Passed", "Failed", "NotInstalled", "Compromised"; "NotApplicable" is 0. */
ZEL_API ZEL_HW_STATUS_T zel_smlCnvDiagToZELHardwareStatus(const char* status);

ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvMediaModuleTypeToZELTransType(const char* mmType);
/** "Unknown" 0, "NotInstalled" 254, a text containing "NotApplicable" 2 (embedded), any other 4 (SFP). */
ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvGBICTypeToTransType(const char* gbictype);

ZEL_API ZEL_LAST_RESET_T zel_smlCnvResetReasonToZELLastReset(const char* reason);
/** Slot 8 is CPU0, slot 9 CPU1, any other ZEL_PCPU_UNKNOWN. */
ZEL_API ZEL_PRIMARY_CPU_T zel_smlCnvSlotNoToZELPrimaryCPU(int slotNo);
ZEL_API ZEL_SEC_CPU_STATUS_T zel_smlCnvSecCPUStatusToZELSecCPUStatus(const char* status);
ZEL_API ZEL_SWITCHOVER_REASON_T zel_smlCnvSOReasonToZELSOReason(const char* reason);
ZEL_API ZEL_PELLOCK_CPU_ICC_STATE_T zel_smlCnvICCStateToZELICCState(const char* reason);
/** A text it does not know gives ZEL_PELLOCK_CPU_ICC_ISOREASON_OTHER (37). */
ZEL_API ZEL_PELLOCK_CPU_ICC_ISOREASON_T zel_smlCnvICCIsoReasonToZELICCIsoReason(const char* reason);

/** "FrontToBack" is ZEL_FD_BACKTOFRONT and "BackToFront" ZEL_FD_FRONTOBACK. */
ZEL_API ZEL_FAN_DIRECTION_T zel_smlCnvToZELFanDirection(const char* fandir);
ZEL_API ZEL_TEMP_STATUS_T zel_smlCnvToZELTempStatus(const char* status);
ZEL_API ZEL_VOLTAGE_STATUS_T zel_smlCnvToZELVoltageStatus(const char* status);
ZEL_API ZEL_BLADETYPE_T zel_smlCnvToZELBladeType(const char* bladetype);

/** "Unknown", "NotInstalled" and "NotApplicable" are 0; otherwise the first of "LL", "LC", "SN" or
 *  "SL", "EL", "SA", "LA" found anywhere in the text, then "xxx-xx-xx-x" (0). */
ZEL_API ZEL_MEDIATYPE_T zel_smlCnvToZELMediaType(const char* gbictype);

ZEL_API ZEL_LINKSTATE_T zel_smlCnvToZELLinkState(const char* state);
ZEL_API ZEL_EPORT_CONNSTATE_T zel_smlCnvToZELConnState(const char* state);
/** "NotApplicable" is ZEL_IR_NONE. */
ZEL_API ZEL_ISOLATION_REASON_T zel_smlCnvToZELIsoReason(const char* reason);
ZEL_API ZEL_PORTTEST_STATUS_T zel_smlCnvToZELPortTestStatus(const char* status);
ZEL_API ZEL_TEST_STATUS_T zel_smlCnvToZELTestStatus(const char* status);

/** Each of the characters 1, 2, 3, 4, 6 and F (or f) adds its class's bit (0x02, 0x04, 0x08, 0x10,
 *  0x40, 0x01); others are ignored. 0 for NULL. */
ZEL_API unsigned int zel_smlCnvToZELClassOfService(const char* COSList);

/** For the key "RSCNEnable", whose sense is the inverse of the guard: "False" is ZEL_IOSG_ENABLE,
 *  "True" ZEL_IOSG_DISABLE, "Auto" ZEL_IOSG_AUTO. */
ZEL_API ZEL_IOSG_MODE_T zel_smlCnvRSCNToZELIOStreamGuardMode(const char* mode);
ZEL_API const char* zel_smlCnvRSCNFromZELIOStreamGuardMode(ZEL_IOSG_MODE_T mode);
/** For the key "IOStreamGuardMode". */
ZEL_API ZEL_IOSG_MODE_T zel_smlCnvToZELIOStreamGuardMode(const char* mode);

/** A text it does not know gives ZEL_PTM_UNKNOWN. */
ZEL_API ZEL_PERFTUNING_MODE_T zel_smlCnvToZELPerfTuningMode(const char* mode);

/** "SW2" ZEL_OM_VARNEL; "NonSW2" or "Brocade" ZEL_OM_BROCADE_B when legacyAddr is "True", else
 *  ZEL_OM_BROCADE; "Interop_2" ZEL_OM_HARVON; any other ZEL_OM_OTHER; NULL ZEL_OM_UNKNOWN. */
ZEL_API ZEL_OPERATING_MODE_T zel_smlCnvToZELOperatingMode(const char* mergeMode, const char* legacyAddr);

ZEL_API ZEL_DDM_CALIBRATION_T zel_smlCnvToZELCalibration(const char* sml);
ZEL_API ZEL_DDM_POWER_MEASUREMENT_TYPE_T zel_smlCnvToZELPowerMeasurementType(const char* sml);
ZEL_API ZEL_DDM_SENSOR_STATUS_T zel_smlCnvToZELDDMSensorStatus(const char* sml);

/** 0 for NULL or an I/O blade (bladeType ZEL_BLADETYPE_IO). */
ZEL_API ZEL_BLADE_FRU_TYPE_T zel_smlCnvFRUTypeToZELFRUType(const char* sml, ZEL_BLADETYPE_T bladeType);

ZEL_API ZEL_PORT_HWTYPE_T zel_smlCnvToPortHWType(const char* sml);
ZEL_API ZEL_TF_BALANCING_T zel_smlCnvToTFBalancing(const char* sml);
ZEL_API const char* zel_smlCnvFromTFBalancing(ZEL_TF_BALANCING_T mode);

/** NULL gives ZEL_MAC_REDIRECT_UNKNOWN (-1). */
ZEL_API ZEL_MAC_REDIRECT_T zel_smlCnvToMACRedirectMode(const char* sml);
ZEL_API const char* zel_smlCnvFromMACRedirectMode(ZEL_MAC_REDIRECT_T mode);

/** A text it does not know gives ZEL_SCONTEXT_OTHER (4). */
ZEL_API ZEL_SWITCH_CONTEXT_T zel_smlCnvToZELSwitchContext(const char* str);
ZEL_API const char* zel_smlCnvFromZELSwitchContext(ZEL_SWITCH_CONTEXT_T context);

/** A text it does not know gives ZEL_ZCONTEXT_OTHER (5). */
ZEL_API ZEL_ZONING_CONTEXT_T zel_smlCnvToZELZoningContext(const char* str);
ZEL_API const char* zel_smlCnvFromZELZoningContext(ZEL_ZONING_CONTEXT_T context);

/** A hexadecimal port ID ("0x" allowed) into the 3 bytes of dest, most significant first; a NULL
 *  text leaves dest unchanged. */
ZEL_API void zel_smlCnvToZELFCAddr(ZEL_FCADDR_T* dest, const char* portID);

/** A switch address ("1-" and 8 hexadecimal digits, "2-" and 32, or the digits alone) as printable
 *  text in dest; any other text is copied, cut to destSz - 1 characters. Returns dest, or NULL when
 *  the address does not fit (16 bytes suffice for IPv4, 46 for IPv6) or an argument is NULL or 0. */
ZEL_API char* zel_smlCnvToIPString(char* dest, size_t destSz, const char* smladdr);

/** An IPv4 or IPv6 address or a host name as the switch writes an address into dest (35 bytes),
 *  prefixed "1-" or "2-" when the switch of pConnection has the feature ZEL_SF_IPV6, the digits alone
 *  otherwise. dest is empty when the text is no address. Returns dest. */
ZEL_API char* zel_smlCnvFromIPString(struct zel_connection_s* pConnection, char* dest, const char* addrstr);

/** A text "Www Mmm dd hh:mm:ss yyyy" (24 characters, any separators) into the weekday, month, day,
 *  hour, minute, second and year fields of dtime, which keeps its other fields and the fields stored
 *  before a failing one. ZEL_ERR_INVALID_VALUE for another length or an unknown weekday or month. */
ZEL_API ZEL_RESULT_T zel_smlCnvTimestampToZELTime(ZEL_DATETIME_T* dtime, const char* sTime);

ZEL_EXTERN_C_END

struct tm;

namespace zel::sml {

// The size of the buffer zel_smlCnvFromIPString writes: "2-", 32 hexadecimal digits and the terminator.
inline constexpr std::size_t kAddressSize = 35;

// A calendar time in the C library's asctime form without its newline ("Wed Jun 30 21:49:08 1993"),
// written without the locale or a shared buffer, cut to fit destSz (25 bytes hold it whole).
void asctimeText(char* dest, std::size_t destSz, const struct tm& time);

}  // namespace zel::sml
