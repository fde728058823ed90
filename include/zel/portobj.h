/* Port objects: one user port's configuration, configuration capabilities or operational attributes,
 * read and written through functions, and filled or applied by the batched port calls of the switch.
 *
 * Every field has a nil value. A new or re-initialised object holds nil in every field but Port; a
 * field still holding its nil value has never been set or read, and its ReadOK function gives 0 (1
 * once it holds anything else). A batched read fills only what the switch answered, so a missing
 * answer can be told from any real value. Some attribute fields have no value that could serve as
 * nil: each has a read flag of its own, set and read unchanged by its SetXReadOK and XReadOK functions.
 *
 * Lists: a setter takes a count and that many items, copied; a negative count makes the list nil
 * (count -1, getter NULL, ReadOK 0) and 0 an empty list (count 0, getter non-NULL, ReadOK 1). The
 * getter's pointer stays valid until the list is set again or the object is re-initialised or
 * destroyed; it may be passed back to the setter, to shorten the list, say. The symbolic name is
 * kept the same way. A list or name setter returns NULL when memory runs out, and the object then
 * holds what it held before; so does Copy. Short lists and names of up to 15 characters need no
 * memory beyond the object's own.
 *
 * No function checks obj for NULL, except Destroy. An object is used by one thread at a time. */
#ifndef ZEL_PORTOBJ_H
#define ZEL_PORTOBJ_H

#include <stddef.h>

#include "zel/base.h"
#include "zel/port_states.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** One port's configuration. */
typedef struct zel_portcfg_s ZEL_PORTCFG_T;
/** What of one port's configuration the user may change. */
typedef struct zel_portcaps_s ZEL_PORTCAPS_T;
/** One port's operational attributes. */
typedef struct zel_portattrs_s ZEL_PORTATTRS_T;

/* ---- Configuration ---- */

/** A new configuration object for `port`, every other field nil; NULL when memory runs out. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgCreate(uint16_t port);
/** Releases the object and its heap storage; NULL does nothing. */
ZEL_API void zel_PortCfgDestroy(ZEL_PORTCFG_T* obj);
/** Back to nil (its heap storage released), keeping its Port; returns obj. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgInit(ZEL_PORTCFG_T* obj);
/** Port: the user port number the object describes (nil 0xFFFF). */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetPort(ZEL_PORTCFG_T* obj, uint16_t port);
ZEL_API uint16_t zel_PortCfgPort(const ZEL_PORTCFG_T* obj);

/** Makes `to` a copy of `from` but for its own Port, sharing no storage with it; returns to. When
 *  memory runs out the result is NULL and `to` is unchanged. A copy onto itself changes nothing. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgCopy(ZEL_PORTCFG_T* to, const ZEL_PORTCFG_T* from);

/** The symbolic port name; NULL makes it nil. The getter gives NULL for a nil name. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetSymbolicName(ZEL_PORTCFG_T* obj, const char* name);
ZEL_API const char* zel_PortCfgSymbolicName(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgSymbolicNameReadOK(const ZEL_PORTCFG_T* obj);

/** State: administrative state; nil ZEL_PS_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetState(ZEL_PORTCFG_T* obj, ZEL_PORTSTATE_T value);
ZEL_API ZEL_PORTSTATE_T zel_PortCfgState(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgStateReadOK(const ZEL_PORTCFG_T* obj);
/** Type: configured port type; nil ZEL_PORTTYPE_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetType(ZEL_PORTCFG_T* obj, ZEL_PORTTYPE_T value);
ZEL_API ZEL_PORTTYPE_T zel_PortCfgType(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgTypeReadOK(const ZEL_PORTCFG_T* obj);
/** LinkSpeed: configured link speed; nil ZEL_LINKSPEED_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetLinkSpeed(ZEL_PORTCFG_T* obj, ZEL_LINKSPEED_T value);
ZEL_API ZEL_LINKSPEED_T zel_PortCfgLinkSpeed(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgLinkSpeedReadOK(const ZEL_PORTCFG_T* obj);
/** ExtendedCredit: extended credits; nil -1. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetExtendedCredit(ZEL_PORTCFG_T* obj, int value);
ZEL_API int zel_PortCfgExtendedCredit(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgExtendedCreditReadOK(const ZEL_PORTCFG_T* obj);
/** BBCredit: buffer-to-buffer credits; nil -1. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetBBCredit(ZEL_PORTCFG_T* obj, int value);
ZEL_API int zel_PortCfgBBCredit(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgBBCreditReadOK(const ZEL_PORTCFG_T* obj);
/** ISLSecurity: which switches may form an ISL through the port; nil ZEL_IS_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetISLSecurity(ZEL_PORTCFG_T* obj, ZEL_ISLSECURITY_T value);
ZEL_API ZEL_ISLSECURITY_T zel_PortCfgISLSecurity(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgISLSecurityReadOK(const ZEL_PORTCFG_T* obj);
/** LCFEnable: link control frame preference; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetLCFEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgLCFEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgLCFEnableReadOK(const ZEL_PORTCFG_T* obj);
/** VIEnable: VI preference; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetVIEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgVIEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgVIEnableReadOK(const ZEL_PORTCFG_T* obj);
/** MFSMode: MFS mode; nil ZEL_MFS_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetMFSMode(ZEL_PORTCFG_T* obj, ZEL_MFS_MODE_T value);
ZEL_API ZEL_MFS_MODE_T zel_PortCfgMFSMode(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgMFSModeReadOK(const ZEL_PORTCFG_T* obj);
/** MFS_TOV: MFS time-out value; nil -1. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetMFS_TOV(ZEL_PORTCFG_T* obj, int value);
ZEL_API int zel_PortCfgMFS_TOV(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgMFS_TOVReadOK(const ZEL_PORTCFG_T* obj);
/** AutoPerfTuning: automatic performance tuning; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetAutoPerfTuning(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgAutoPerfTuning(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgAutoPerfTuningReadOK(const ZEL_PORTCFG_T* obj);
/** IOStreamGuardMode: I/O stream guard; nil ZEL_IOSG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetIOStreamGuardMode(ZEL_PORTCFG_T* obj, ZEL_IOSG_MODE_T value);
ZEL_API ZEL_IOSG_MODE_T zel_PortCfgIOStreamGuardMode(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgIOStreamGuardModeReadOK(const ZEL_PORTCFG_T* obj);
/** MSEnable: management server enable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetMSEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgMSEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgMSEnableReadOK(const ZEL_PORTCFG_T* obj);
/** ScanEnable: device scan; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetScanEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgScanEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgScanEnableReadOK(const ZEL_PORTCFG_T* obj);
/** ALFairness: arbitrated-loop fairness; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetALFairness(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgALFairness(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgALFairnessReadOK(const ZEL_PORTCFG_T* obj);
/** ARB_FF: ARB(FF) fill word; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetARB_FF(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgARB_FF(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgARB_FFReadOK(const ZEL_PORTCFG_T* obj);
/** NoClose: loop no-close; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetNoClose(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgNoClose(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgNoCloseReadOK(const ZEL_PORTCFG_T* obj);
/** PDiscEnable: PDISC ping; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetPDiscEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgPDiscEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgPDiscEnableReadOK(const ZEL_PORTCFG_T* obj);
/** FANEnable: fabric address notification; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetFANEnable(ZEL_PORTCFG_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCfgFANEnable(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgFANEnableReadOK(const ZEL_PORTCFG_T* obj);

/** PrimaryTFMap: primary TF port map; a list (see above), held in the object up to 6 items. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetPrimaryTFMap(ZEL_PORTCFG_T* obj, int count, const uint16_t* items);
ZEL_API const uint16_t* zel_PortCfgPrimaryTFMap(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgPrimaryTFMapCount(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgPrimaryTFMapReadOK(const ZEL_PORTCFG_T* obj);
/** BackupTFMap: backup TF port map; a list (see above), held in the object up to 2 items. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetBackupTFMap(ZEL_PORTCFG_T* obj, int count, const uint16_t* items);
ZEL_API const uint16_t* zel_PortCfgBackupTFMap(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgBackupTFMapCount(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgBackupTFMapReadOK(const ZEL_PORTCFG_T* obj);

/** EthLinkSpeed: Ethernet link speed; nil ZEL_LINKSPEED_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetEthLinkSpeed(ZEL_PORTCFG_T* obj, ZEL_LINKSPEED_T value);
ZEL_API ZEL_LINKSPEED_T zel_PortCfgEthLinkSpeed(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgEthLinkSpeedReadOK(const ZEL_PORTCFG_T* obj);
/** PFCPriority: PFC priority; nil -1. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetPFCPriority(ZEL_PORTCFG_T* obj, int value);
ZEL_API int zel_PortCfgPFCPriority(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgPFCPriorityReadOK(const ZEL_PORTCFG_T* obj);
/** MaxNPIVConnections: NPIV login limit; nil -1. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetMaxNPIVConnections(ZEL_PORTCFG_T* obj, int value);
ZEL_API int zel_PortCfgMaxNPIVConnections(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgMaxNPIVConnectionsReadOK(const ZEL_PORTCFG_T* obj);
/** AutoLoadBalance: TF load balancing; nil ZEL_TFB_UNKNOWN. */
ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetAutoLoadBalance(ZEL_PORTCFG_T* obj, ZEL_TF_BALANCING_T value);
ZEL_API ZEL_TF_BALANCING_T zel_PortCfgAutoLoadBalance(const ZEL_PORTCFG_T* obj);
ZEL_API int zel_PortCfgAutoLoadBalanceReadOK(const ZEL_PORTCFG_T* obj);

/* ---- Capabilities ---- */

/** A new capabilities object for `port`, every other field nil; NULL when memory runs out. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsCreate(uint16_t port);
/** Releases the object and its heap storage; NULL does nothing. */
ZEL_API void zel_PortCapsDestroy(ZEL_PORTCAPS_T* obj);
/** Back to nil (its heap storage released), keeping its Port; returns obj. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsInit(ZEL_PORTCAPS_T* obj);
/** Port: the user port number the object describes (nil 0xFFFF). */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetPort(ZEL_PORTCAPS_T* obj, uint16_t port);
ZEL_API uint16_t zel_PortCapsPort(const ZEL_PORTCAPS_T* obj);

/** MaxSymbolicNameLen: longest symbolic name the port takes; nil -1. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetMaxSymbolicNameLen(ZEL_PORTCAPS_T* obj, int value);
ZEL_API int zel_PortCapsMaxSymbolicNameLen(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsMaxSymbolicNameLenReadOK(const ZEL_PORTCAPS_T* obj);
/** States: administrative states the user may set; a list (see above), held in the object up to 4 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetStates(ZEL_PORTCAPS_T* obj, int count, const ZEL_PORTSTATE_T* items);
ZEL_API const ZEL_PORTSTATE_T* zel_PortCapsStates(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsStatesCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsStatesReadOK(const ZEL_PORTCAPS_T* obj);
/** Types: port types the user may set; a list (see above), held in the object up to 6 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetTypes(ZEL_PORTCAPS_T* obj, int count, const ZEL_PORTTYPE_T* items);
ZEL_API const ZEL_PORTTYPE_T* zel_PortCapsTypes(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsTypesCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsTypesReadOK(const ZEL_PORTCAPS_T* obj);
/** Speeds: link speeds the user may set; a list (see above), held in the object up to 5 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetSpeeds(ZEL_PORTCAPS_T* obj, int count, const ZEL_LINKSPEED_T* items);
ZEL_API const ZEL_LINKSPEED_T* zel_PortCapsSpeeds(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsSpeedsCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsSpeedsReadOK(const ZEL_PORTCAPS_T* obj);
/** EditExtendedCredit: extended credits changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditExtendedCredit(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditExtendedCredit(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditExtendedCreditReadOK(const ZEL_PORTCAPS_T* obj);
/** EditLCFEnable: LCF preference changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditLCFEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditLCFEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditLCFEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** EditVIEnable: VI preference changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditVIEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditVIEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditVIEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** MFSModes: MFS modes the user may set; a list (see above), held in the object up to 4 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetMFSModes(ZEL_PORTCAPS_T* obj, int count, const ZEL_MFS_MODE_T* items);
ZEL_API const ZEL_MFS_MODE_T* zel_PortCapsMFSModes(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsMFSModesCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsMFSModesReadOK(const ZEL_PORTCAPS_T* obj);
/** EditAutoPerfTuning: performance tuning changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditAutoPerfTuning(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditAutoPerfTuning(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditAutoPerfTuningReadOK(const ZEL_PORTCAPS_T* obj);
/** IOStreamGuardModes: I/O stream guard modes the user may set; a list (see above), held in the object up to
 * 4 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetIOStreamGuardModes(ZEL_PORTCAPS_T* obj, int count,
                                                          const ZEL_IOSG_MODE_T* items);
ZEL_API const ZEL_IOSG_MODE_T* zel_PortCapsIOStreamGuardModes(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsIOStreamGuardModesCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsIOStreamGuardModesReadOK(const ZEL_PORTCAPS_T* obj);
/** EditMSEnable: management server enable changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditMSEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditMSEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditMSEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** EditScanEnable: device scan changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditScanEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditScanEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditScanEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** EditALFairness: loop fairness changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditALFairness(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditALFairness(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditALFairnessReadOK(const ZEL_PORTCAPS_T* obj);
/** EditARB_FF: ARB(FF) fill word changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditARB_FF(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditARB_FF(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditARB_FFReadOK(const ZEL_PORTCAPS_T* obj);
/** EditNoClose: loop no-close changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditNoClose(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditNoClose(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditNoCloseReadOK(const ZEL_PORTCAPS_T* obj);
/** EditPDiscEnable: PDISC ping changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditPDiscEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditPDiscEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditPDiscEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** EditFANEnable: fabric address notification changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditFANEnable(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditFANEnable(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditFANEnableReadOK(const ZEL_PORTCAPS_T* obj);
/** EditTFPortMap: TF port maps changeable; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEditTFPortMap(ZEL_PORTCAPS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortCapsEditTFPortMap(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEditTFPortMapReadOK(const ZEL_PORTCAPS_T* obj);
/** EthSpeeds: Ethernet speeds the user may set; a list (see above), held in the object up to 2 items. */
ZEL_API ZEL_PORTCAPS_T* zel_PortCapsSetEthSpeeds(ZEL_PORTCAPS_T* obj, int count,
                                                 const ZEL_LINKSPEED_T* items);
ZEL_API const ZEL_LINKSPEED_T* zel_PortCapsEthSpeeds(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEthSpeedsCount(const ZEL_PORTCAPS_T* obj);
ZEL_API int zel_PortCapsEthSpeedsReadOK(const ZEL_PORTCAPS_T* obj);

/* ---- Attributes ---- */

/** A new attributes object for `port`, every other field nil; NULL when memory runs out. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsCreate(uint16_t port);
/** Releases the object and its heap storage; NULL does nothing. */
ZEL_API void zel_PortAttrsDestroy(ZEL_PORTATTRS_T* obj);
/** Back to nil (its heap storage released), keeping its Port; returns obj. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsInit(ZEL_PORTATTRS_T* obj);
/** Port: the user port number the object describes (nil 0xFFFF). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPort(ZEL_PORTATTRS_T* obj, uint16_t port);
ZEL_API uint16_t zel_PortAttrsPort(const ZEL_PORTATTRS_T* obj);

/** WWPN: port WWN, 8 bytes copied in, read in place; nil all zero, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetWWPN(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsWWPN(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetWWPNReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsWWPNReadOK(const ZEL_PORTATTRS_T* obj);
/** PortID: port FC address, 3 bytes copied in, read in place; nil all zero, with its own read flag (nil 0).
 */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPortID(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsPortID(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPortIDReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsPortIDReadOK(const ZEL_PORTATTRS_T* obj);
/** MediaType: transceiver media code; nil ZEL_MEDIA_UNKNOWN, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetMediaType(ZEL_PORTATTRS_T* obj, ZEL_MEDIATYPE_T value);
ZEL_API ZEL_MEDIATYPE_T zel_PortAttrsMediaType(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetMediaTypeReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsMediaTypeReadOK(const ZEL_PORTATTRS_T* obj);
/** MediaModuleType: transceiver package; nil ZEL_PMT_UNKNOWN, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetMediaModuleType(ZEL_PORTATTRS_T* obj, ZEL_TRANSCEIVERTYPE_T value);
ZEL_API ZEL_TRANSCEIVERTYPE_T zel_PortAttrsMediaModuleType(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetMediaModuleTypeReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsMediaModuleTypeReadOK(const ZEL_PORTATTRS_T* obj);
/** State: operational state; nil ZEL_PS_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetState(ZEL_PORTATTRS_T* obj, ZEL_PORTSTATE_T value);
ZEL_API ZEL_PORTSTATE_T zel_PortAttrsState(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsStateReadOK(const ZEL_PORTATTRS_T* obj);
/** Type: running port type; nil ZEL_PORTTYPE_UNKNOWN, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetType(ZEL_PORTATTRS_T* obj, ZEL_PORTTYPE_T value);
ZEL_API ZEL_PORTTYPE_T zel_PortAttrsType(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetTypeReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsTypeReadOK(const ZEL_PORTATTRS_T* obj);
/** IsLoggedIn: a device is logged in; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIsLoggedIn(ZEL_PORTATTRS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortAttrsIsLoggedIn(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsIsLoggedInReadOK(const ZEL_PORTATTRS_T* obj);
/** IsSyncAcquired: link synchronisation acquired; nil ZEL_FLAG_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIsSyncAcquired(ZEL_PORTATTRS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortAttrsIsSyncAcquired(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsIsSyncAcquiredReadOK(const ZEL_PORTATTRS_T* obj);
/** LinkState: link state; nil ZEL_LINKSTATE_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetLinkState(ZEL_PORTATTRS_T* obj, ZEL_LINKSTATE_T value);
ZEL_API ZEL_LINKSTATE_T zel_PortAttrsLinkState(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsLinkStateReadOK(const ZEL_PORTATTRS_T* obj);
/** LinkSpeed: running link speed; nil ZEL_LINKSPEED_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetLinkSpeed(ZEL_PORTATTRS_T* obj, ZEL_LINKSPEED_T value);
ZEL_API ZEL_LINKSPEED_T zel_PortAttrsLinkSpeed(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsLinkSpeedReadOK(const ZEL_PORTATTRS_T* obj);
/** EPortConnState: E_Port connection state; nil ZEL_ECS_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetEPortConnState(ZEL_PORTATTRS_T* obj, ZEL_EPORT_CONNSTATE_T value);
ZEL_API ZEL_EPORT_CONNSTATE_T zel_PortAttrsEPortConnState(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsEPortConnStateReadOK(const ZEL_PORTATTRS_T* obj);
/** IsolationReason: why an E_Port is isolated; nil ZEL_IR_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIsolationReason(ZEL_PORTATTRS_T* obj, ZEL_ISOLATION_REASON_T value);
ZEL_API ZEL_ISOLATION_REASON_T zel_PortAttrsIsolationReason(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsIsolationReasonReadOK(const ZEL_PORTATTRS_T* obj);
/** Credits: buffer credits of the port; nil -1. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetCredits(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsCredits(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsCreditsReadOK(const ZEL_PORTATTRS_T* obj);
/** DonorCredits: credits the port can donate; nil -1. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetDonorCredits(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsDonorCredits(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsDonorCreditsReadOK(const ZEL_PORTATTRS_T* obj);
/** DonatedToPort: port the credits went to; -1 none; nil INT_MIN; nil INT32_MIN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetDonatedToPort(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsDonatedToPort(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsDonatedToPortReadOK(const ZEL_PORTATTRS_T* obj);
/** Chassis: chassis number; nil -1. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetChassis(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsChassis(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsChassisReadOK(const ZEL_PORTATTRS_T* obj);
/** Slot: blade slot of the port; 255 when no IO blade holds it; nil -1. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetSlot(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsSlot(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsSlotReadOK(const ZEL_PORTATTRS_T* obj);
/** POSTStatus: power-on self test result; nil ZEL_HS_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPOSTStatus(ZEL_PORTATTRS_T* obj, ZEL_HW_STATUS_T value);
ZEL_API ZEL_HW_STATUS_T zel_PortAttrsPOSTStatus(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsPOSTStatusReadOK(const ZEL_PORTATTRS_T* obj);
/** DonorGroupIndex: credit donor group; nil -1. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetDonorGroupIndex(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsDonorGroupIndex(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsDonorGroupIndexReadOK(const ZEL_PORTATTRS_T* obj);
/** IOStreamGuardMode: I/O stream guard in effect; nil ZEL_IOSG_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIOStreamGuardMode(ZEL_PORTATTRS_T* obj, ZEL_IOSG_MODE_T value);
ZEL_API ZEL_IOSG_MODE_T zel_PortAttrsIOStreamGuardMode(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsIOStreamGuardModeReadOK(const ZEL_PORTATTRS_T* obj);
/** PerfTuningMode: performance tuning in effect; nil ZEL_PTM_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPerfTuningMode(ZEL_PORTATTRS_T* obj, ZEL_PERFTUNING_MODE_T value);
ZEL_API ZEL_PERFTUNING_MODE_T zel_PortAttrsPerfTuningMode(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsPerfTuningModeReadOK(const ZEL_PORTATTRS_T* obj);
/** ActiveTFPorts: active TF ports; a list (see above), held in the object up to 4 items. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetActiveTFPorts(ZEL_PORTATTRS_T* obj, int count,
                                                       const uint16_t* items);
ZEL_API const uint16_t* zel_PortAttrsActiveTFPorts(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsActiveTFPortCount(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsActiveTFPortsReadOK(const ZEL_PORTATTRS_T* obj);
/** ActiveTHPorts: active TH ports; a list (see above), held in the object up to 4 items. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetActiveTHPorts(ZEL_PORTATTRS_T* obj, int count,
                                                       const uint16_t* items);
ZEL_API const uint16_t* zel_PortAttrsActiveTHPorts(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsActiveTHPortCount(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsActiveTHPortsReadOK(const ZEL_PORTATTRS_T* obj);
/** HWType: port hardware class; nil ZEL_PHWT_UNKNOWN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetHWType(ZEL_PORTATTRS_T* obj, ZEL_PORT_HWTYPE_T value);
ZEL_API ZEL_PORT_HWTYPE_T zel_PortAttrsHWType(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsHWTypeReadOK(const ZEL_PORTATTRS_T* obj);
/** PTPartner: linked pass-through partner port; -1 none; nil INT_MIN; nil INT32_MIN. */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetPTPartner(ZEL_PORTATTRS_T* obj, int value);
ZEL_API int zel_PortAttrsPTPartner(const ZEL_PORTATTRS_T* obj);
ZEL_API int zel_PortAttrsPTPartnerReadOK(const ZEL_PORTATTRS_T* obj);
/** FabricWWN: fabric WWN seen by the port, 8 bytes copied in, read in place; nil all zero, with its own read
 * flag (nil 1). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetFabricWWN(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsFabricWWN(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetFabricWWNReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsFabricWWNReadOK(const ZEL_PORTATTRS_T* obj);
/** NeighborSwitchWWN: WWN of the neighbouring switch, 8 bytes copied in, read in place; nil all zero, with
 * its own read flag (nil 1). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetNeighborSwitchWWN(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsNeighborSwitchWWN(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetNeighborSwitchWWNReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsNeighborSwitchWWNReadOK(const ZEL_PORTATTRS_T* obj);
/** ServerWWPN: WWPN of the server behind the port, 8 bytes copied in, read in place; nil all zero, with its
 * own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetServerWWPN(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsServerWWPN(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetServerWWPNReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsServerWWPNReadOK(const ZEL_PORTATTRS_T* obj);
/** LoginLimitExceeded: NPIV login limit exceeded; nil ZEL_FLAG_UNKNOWN, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetLoginLimitExceeded(ZEL_PORTATTRS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortAttrsLoginLimitExceeded(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetLoginLimitExceededReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsLoginLimitExceededReadOK(const ZEL_PORTATTRS_T* obj);
/** IsFIPProcessingPort: the port processes FIP; nil ZEL_FLAG_UNKNOWN, with its own read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIsFIPProcessingPort(ZEL_PORTATTRS_T* obj, ZEL_FLAG_T value);
ZEL_API ZEL_FLAG_T zel_PortAttrsIsFIPProcessingPort(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetIsFIPProcessingPortReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsIsFIPProcessingPortReadOK(const ZEL_PORTATTRS_T* obj);
/** EthMAC: Ethernet MAC address of the port, 6 bytes copied in, read in place; nil all zero, with its own
 * read flag (nil 0). */
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetEthMAC(ZEL_PORTATTRS_T* obj, const unsigned char* value);
ZEL_API const unsigned char* zel_PortAttrsEthMAC(const ZEL_PORTATTRS_T* obj);
ZEL_API ZEL_PORTATTRS_T* zel_PortAttrsSetEthMACReadOK(ZEL_PORTATTRS_T* obj, int readOK);
ZEL_API int zel_PortAttrsEthMACReadOK(const ZEL_PORTATTRS_T* obj);

/* ---- Batched port calls ----
 *
 * Each takes `count` objects and a caller array of `count` results, entry i belonging to object i. The
 * objects name their ports by their Port field; one message group serves all of them. Each port's own
 * failure goes into its entry; the call's result is its own failure, or else the first nonzero entry in
 * list order. A count of 0 returns ZEL_SUCCESS and touches nothing. ZEL_ERR_INVALID_PARAMETER for a
 * NULL list, a NULL entry in the object list or a NULL result list, before anything is touched. */

/** Fills each object with what the switch lets the user change on its port. Every object is reset
 *  first and every entry set to ZEL_ERR_FAILED, which stays when the group could not be exchanged. */
ZEL_API ZEL_RESULT_T zel_swPortCapsGet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count, ZEL_PORTCAPS_T** capsList,
                                       ZEL_RESULT_T* rcList);

/** Fills each object with its port's configuration: the values in force, or with nonzero `defaults`
 *  the factory defaults. Objects are reset and entries set as by zel_swPortCapsGet. */
ZEL_API ZEL_RESULT_T zel_swPortCfgGet(ZEL_SWITCH_HANDLE_T hSwitch, int defaults, size_t count,
                                      ZEL_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList);

/** Sends every field the objects hold (nil fields are left alone) in one configuration transaction of
 *  the switch database; in deferred activation the changes join the open edit. A field the switch or
 *  the library refuses before anything is sent (a feature, revision or value check) puts its code into
 *  its object's entry and nothing is sent for any object. When the switch refuses a command, each
 *  object whose command was refused holds that refusal; the others keep 0. A symbolic name may not
 *  hold ";" (ZEL_ERR_INVALID_VALUE) nor make its command longer than 1395 characters
 *  (ZEL_ERR_INVALID_SML_CMD_LEN; it is never cut). ZEL_ERR_ADMINMODE_MISMATCH, with nothing sent, while
 *  another operation of the connection holds admin mode. The objects are not changed. */
ZEL_API ZEL_RESULT_T zel_swPortCfgSet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count, ZEL_PORTCFG_T** cfgList,
                                      ZEL_RESULT_T* rcList);

/** Fills each object with its port's operational attributes and its blade slot (255 when no IO blade
 *  holds it). Objects are reset and entries set as by zel_swPortCapsGet. A failure of the slot lookup
 *  is the call's result, ahead of the entries, and leaves every Slot nil: on a bladed switch
 *  ZEL_ERR_INVALID_INSTANCE for a port at or past the switch's port count, or above 255. */
ZEL_API ZEL_RESULT_T zel_swPortAttrsGet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count,
                                        ZEL_PORTATTRS_T** attrsList, ZEL_RESULT_T* rcList);

ZEL_EXTERN_C_END

#endif
