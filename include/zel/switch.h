/* The switch itself: its attributes, features and configuration, faults, the director's CPU
 * interconnect and switch-over, the support file, resets, counters, the beacon, donor groups, and the
 * chassis and blades. */
#ifndef ZEL_SWITCH_H
#define ZEL_SWITCH_H

#include "zel/base.h"
#include "zel/features.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/* ---- Attributes and features ---- */

/** What a switch is and in which state, read by zel_swSwitchGetAttributes(). */
typedef struct zel_switch_attributes_s {
    ZEL_STRING_T Model; /* the SNMP system description; "Unknown" on a switch without SNMP */
    ZEL_WWN_T Name;     /* all zero when the switch's WWN text is not 16 hex digits */
    ZEL_SWITCHSTATE_T SwitchState;
    ZEL_DOMAINID_T DomainID;
    ZEL_FCADDR_T ManagementID; /* domain, 0, 0 */
    ZEL_BOOLEAN_T PrincipalSwitch;
    int UpstreamPrincipalPortNo; /* -1 for none or unknown */
    ZEL_STRING_T MacAddress;
    ZEL_STRING_T SerialNo;
    ZEL_STRING_T FirmwareImageVersion;
    unsigned int FirmwareImageCode; /* the firmware revision word of the connection */
    ZEL_STRING_T PendingImageVersion;
    ZEL_STRING_T FlasherVersion;
    int PortCount;
    int AsicCount; /* over all slots */
    int ChassisCount;
    int BladeCount; /* chassis 0, and chassis 1 when there are two */
    ZEL_HW_STATUS_T SwitchStatus;
    ZEL_LAST_RESET_T LastReset;
    ZEL_PRIMARY_CPU_T PrimaryCPU;            /* two-CPU director only */
    ZEL_SEC_CPU_STATUS_T SecondaryCPUStatus; /* two-CPU director only */
    ZEL_SWITCHOVER_REASON_T SwitchoverReason;
    ZEL_DATETIME_T SwitchoverTimestamp; /* no date (all zero) when there was no switch-over */
    int NumberOfSwitchovers;
    long Uptime; /* as the switch reports it */
} ZEL_SWITCH_ATTRIBUTES_T;

/** The date record with every field zero, `unused` included: no date. An exported constant of the
 *  library (a symbol to link against, not a macro). */
ZEL_API extern const ZEL_DATETIME_T G_NIL_DATETIME;

/** ZEL_TRUE when *dateTime equals G_NIL_DATETIME in every field, `unused` included. A function of the
 *  library despite its name in capitals, not a macro (`#ifdef` does not see it). dateTime must not be
 *  NULL. */
ZEL_API ZEL_BOOLEAN_T ZEL_DATETIME_ISNULL(ZEL_DATETIME_T* dateTime);

/** The optional functions the switch reported at login; sends nothing. ZEL_ERR_SYNCH_FAILURE leaves the
 *  record all ZEL_FALSE. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetSupportedFeatures(ZEL_SWITCH_HANDLE_T hSwitch,
                                                      ZEL_SWITCH_FEATURES_T* pFeatures);

/** Reads the switch's identity and state in two exchanges. The record is cleared first; on failure it
 *  keeps the fields read before the failure. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch,
                                               ZEL_SWITCH_ATTRIBUTES_T* pAttributes);

/* ---- Configuration ---- */

/** The switch's fabric-level settings. Fields a switch does not have read as ZEL_FALSE or 0, except
 *  DNSRouteDelay (-1) and MACRedirectMode (ZEL_MAC_REDIRECT_UNKNOWN). */
typedef struct zel_switch_config_s {
    char SymbolicName[33]; /* at most 32 characters */
    ZEL_SWITCHSTATE_T SwitchState;
    unsigned int RATimeout;
    unsigned int RTTimeout;
    unsigned int EDTimeout;
    unsigned int FSTimeout;
    unsigned int DSTimeout;
    ZEL_DOMAINID_T DomainID;
    ZEL_BOOLEAN_T DomainIDLocked;
    unsigned char PriPriority;
    ZEL_BOOLEAN_T BroadcastEnable;
    ZEL_BOOLEAN_T MFSHardEnable;
    ZEL_BOOLEAN_T FDMIEnable;
    ZEL_BOOLEAN_T LegacyAddrEnable;
    ZEL_BOOLEAN_T AutoLoopInhibit;
    int DNSRouteDelay;
    ZEL_BOOLEAN_T EnforceTransceiverSpeeds;
    unsigned int AutoBalanceTOV;
    ZEL_BOOLEAN_T RequireEnodeMacConfig; /* FCoE switches */
    ZEL_MAC_REDIRECT_T MACRedirectMode;  /* FCoE switches */
} ZEL_SWITCH_CONFIG_T;

/** Reads the configured values, or their defaults when `defaults` is ZEL_TRUE (any other value reads
 *  the configuration). The settings without a default read as 0, ZEL_FALSE and -1 then. On failure the
 *  record holds the fields read before the failure and zero elsewhere. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                           ZEL_SWITCH_CONFIG_T* pConfig);

/** Sends the settings of `config` that differ from the switch's current configuration, in one
 *  transaction; nothing when none differs. A change the switch cannot take is refused before anything
 *  is sent: ZEL_ERR_STRING_TOO_LARGE for a name of more than 32 characters, ZEL_ERR_INVALID_VALUE for a
 *  name holding ';' or for a setting this switch's firmware or features lack (unless it is the value the
 *  switch reads without the setting), ZEL_ERR_NOT_SUPPORTED_BY_MODE for a fabric setting in transparent
 *  mode. FCoE settings are ignored on other switches. */
ZEL_API ZEL_RESULT_T zel_swSwitchSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_CONFIG_T config);

/* ---- Faults, the CPU interconnect and switch-over ---- */

/** One active fault. */
typedef struct zel_fault_record_s {
    ZEL_DATETIME_T TimeStamp;
    ZEL_STRING_T FaultName;
    ZEL_STRING_T Description;
} ZEL_FAULT_RECORD_T;

/** One interconnect link of a CPU blade of the two-CPU director. */
typedef struct zel_interconnect_status_e {
    int slotNo;   /* 8 or 9 */
    int ICCIndex; /* from 0 on its blade */
    ZEL_PELLOCK_CPU_ICC_STATE_T ICCState;
    int LSDBID;
    ZEL_PELLOCK_CPU_ICC_ISOREASON_T IsoReason;
} ZEL_INTERCONNECT_STATUS_T;

/** The switch's active faults (switches with enhanced fault monitoring). Free *pFaultList with
 *  zel_libFreeMemory(); on failure the count is 0 and the list NULL, and with no fault the list may be
 *  NULL. A count above 65,536 gives ZEL_ERR_INVALID_RESPONSE with no fault asked. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetFaultList(ZEL_SWITCH_HANDLE_T hSwitch, int* pFaultCount,
                                              ZEL_FAULT_RECORD_T** pFaultList);

/** The active faults of the blade in `slotNo` (bladed switches with enhanced fault monitoring); as
 *  zel_swSwitchGetFaultList(). */
ZEL_API ZEL_RESULT_T zel_swBladeGetFaultList(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo, int* pFaultCount,
                                             ZEL_FAULT_RECORD_T** pFaultList);

/** The interconnect links of both CPU blades, those of slot 8 first. Free *pStatus with
 *  zel_libFreeMemory(); on failure the count is 0 and the list NULL. Counts above 1,024 links together
 *  give ZEL_ERR_INVALID_RESPONSE with no link asked. */
ZEL_API ZEL_RESULT_T zel_swGetInterconnectStatus(ZEL_SWITCH_HANDLE_T hSwitch,
                                                 ZEL_INTERCONNECT_STATUS_T** pStatus, int* pCnt);

/** Makes the standby CPU the active one. The switch then drops the session; on success the connection
 *  is unprivileged without a release being sent. */
ZEL_API ZEL_RESULT_T zel_swSwitchOver(ZEL_SWITCH_HANDLE_T hSwitch);

/* ---- The support file ---- */

/** Download progress: `percent` received so far; set *cancel to ZEL_TRUE to stop the download. Called a
 *  last time with 100 after a good download. */
typedef void ZEL_DUMPSUPPORT_CALLBACK_T(int percent, ZEL_BOOLEAN_T* cancel);

/** Makes the switch build its support file and waits until it reports the build, up to six minutes;
 *  the file stays on the switch. ZEL_ERR_FAILED when the switch reports a failed build, ZEL_ERR_NO_DATA
 *  when it reports nothing in time, ZEL_ERR_SYNCH_FAILURE (nothing sent) while another operation of
 *  this handle waits for a switch event. */
ZEL_API ZEL_RESULT_T zel_swCreateSupportFile(ZEL_SWITCH_HANDLE_T hSwitch);

/** As zel_swCreateSupportFile(), then downloads the file by FTP into a new buffer of *imageSize bytes;
 *  free *imageBuf with zel_libFreeMemory(). ZEL_ERR_CREATE_SUPPORT_FAILED when the switch reports a
 *  failed build; ZEL_ERR_CONN_NOT_OUT_OF_BAND over an in-band handle. On failure *imageBuf is NULL and
 *  *imageSize 0. `callback` may be NULL. */
ZEL_API ZEL_RESULT_T zel_swGetSupportFile(ZEL_SWITCH_HANDLE_T hSwitch, char** imageBuf, int* imageSize,
                                          ZEL_DUMPSUPPORT_CALLBACK_T* callback);

/* ---- Resets, counters, the beacon and donor groups ---- */

/** A locator beacon's state. */
typedef enum zel_beacon_status_e ZEL_ENUM_BASE {
    ZEL_BS_UNKNOWN = 0,
    ZEL_BS_ON = 1,
    ZEL_BS_OFF = 2
} ZEL_BEACON_STATUS_T;

/** Switch-wide counters. */
typedef struct zel_switch_counters_s {
    unsigned int Resets;
} ZEL_SWITCH_COUNTERS;

/** A buffer-credit pool and the slot of the blade that holds it. */
typedef struct zel_donor_group_s {
    int Credits;
    int SlotNo;
} ZEL_DONOR_GROUP_T;

/* After a reset, a factory reset, a hot reset or a shutdown that the switch accepts, the switch drops
 * the session, and the connection is already unprivileged; a refused one releases admin mode. */

/** Resets the switch. */
ZEL_API ZEL_RESULT_T zel_swSwitchForceReset(ZEL_SWITCH_HANDLE_T hSwitch);
/** Resets the switch with its power-on self test. */
ZEL_API ZEL_RESULT_T zel_swSwitchForcePostReset(ZEL_SWITCH_HANDLE_T hSwitch);
/** Resets the switch to its factory settings. */
ZEL_API ZEL_RESULT_T zel_swResetFactory(ZEL_SWITCH_HANDLE_T hSwitch);
/** Restarts the switch's firmware without disturbing traffic. An answer that never comes, or a dropped
 *  connection, counts as success; the switch's reasons for refusing are ZEL_ERR_HOTRESET_*. */
ZEL_API ZEL_RESULT_T zel_swSwitchForceHotReset(ZEL_SWITCH_HANDLE_T hSwitch);
/** Shuts the switch down; not in deferred activation (ZEL_ERR_DEFERRED_MODE_ACTIVE). */
ZEL_API ZEL_RESULT_T zel_swSwitchForceShutdown(ZEL_SWITCH_HANDLE_T hSwitch);

/** The switch's reset count; 0 on failure. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetCounters(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_COUNTERS* pCounters);
/** The switch beacon; ZEL_BS_OFF when the read fails. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BEACON_STATUS_T* pStatus);
/** Turns the switch beacon on for ZEL_BS_ON and off for any other value. */
ZEL_API ZEL_RESULT_T zel_swSwitchSetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BEACON_STATUS_T status);

/** The switch's donor groups; not in transparent mode. Free *pGroupList with zel_libFreeMemory(); on
 *  failure the count is 0 and the list NULL, and with no group the list may be NULL. */
ZEL_API ZEL_RESULT_T zel_swSwitchGetDonorGroups(ZEL_SWITCH_HANDLE_T hSwitch, int* pGroupCount,
                                                ZEL_DONOR_GROUP_T** pGroupList);

/* ---- Chassis and blades ---- */

/** One chassis: power supplies, fans, slots and backplane. Counts beyond an array are stored as its
 *  size. */
typedef struct zel_chassis_attributes_s {
    int PowerSupplyCount;
    ZEL_HW_STATUS_T PowerSupplyStatus[9];
    int FanCount;
    ZEL_HW_STATUS_T FanStatus[9];
    ZEL_FAN_DIRECTION_T FanDirection[9];
    int SlotCount; /* 1 on a switch without blades */
    ZEL_HW_STATUS_T BladeStatus[16];
    ZEL_STRING_T BackPlaneVersion; /* "N/A" when the switch gives none */
} ZEL_CHASSIS_ATTRIBUTES_T;

/** A blade's administrative setting. FRUType is neither read nor written. */
typedef struct zel_blade_config_s {
    ZEL_BLADESTATE_T BladeState;
    ZEL_BLADE_FRU_TYPE_T FRUType;
} ZEL_BLADE_CONFIG_T;

/** One blade and its sensors. */
typedef struct zel_blade_attributes_s {
    ZEL_BLADETYPE_T Type; /* ZEL_BLADETYPE_IO on a switch without blades */
    ZEL_STRING_T HWVersion;
    ZEL_STRING_T Model; /* the FRU type text */
    ZEL_BLADE_FRU_TYPE_T FRUType;
    ZEL_BOOLEAN_T FieldReplaceable;
    ZEL_BOOLEAN_T HotSwappable;
    ZEL_HW_STATUS_T BladeStatus;
    int TempSensorCount;
    int Temperature[9]; /* -99 when not applicable */
    ZEL_TEMP_STATUS_T TempSensorStatus[9];
    ZEL_TEMP_STATUS_T TempStatus;
    int VoltageSensorCount;
    double Voltage[9]; /* 9999.99 when not applicable */
    ZEL_VOLTAGE_STATUS_T VoltageStatus[9];
    ZEL_BLADESTATE_T BladeState; /* operational */
    int CreditPool;
    int PortCount;
    int FirstPortNo; /* -1 on a blade without user ports */
    int IPortCount;
    int FirstIPortNo;
    ZEL_BOOLEAN_T IsPrimary; /* a CPU blade that is the active CPU */
    int ChassisNo;
    int SlotNo;
} ZEL_BLADE_ATTRIBUTES_T;

/** Chassis 0 or 1 (ZEL_ERR_INVALID_VALUE otherwise). A chassis whose switch refuses to count its power
 *  supplies has one. The record is cleared first; on failure it keeps what was read before. */
ZEL_API ZEL_RESULT_T zel_swChassisGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int chassisNo,
                                                ZEL_CHASSIS_ATTRIBUTES_T* pAttributes);

/** A blade's administrative state, configured or (for ZEL_TRUE) default; bladed switches only.
 *  ZEL_ERR_INVALID_INSTANCE for a slot beyond the switch's. */
ZEL_API ZEL_RESULT_T zel_swBladeGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults, int slotNo,
                                          ZEL_BLADE_CONFIG_T* pConfig);
/** Sets a blade's administrative state in one transaction; bladed switches only.
 *  ZEL_ERR_INVALID_INSTANCE for a slot beyond the switch's. */
ZEL_API ZEL_RESULT_T zel_swBladeSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo, ZEL_BLADE_CONFIG_T config);
/** Resets an I/O or CPU blade (ZEL_ERR_NOT_SUPPORTED_BY_BLADE for others); bladed switches only.
 *  ZEL_ERR_INVALID_INSTANCE for a slot beyond the switch's. */
ZEL_API ZEL_RESULT_T zel_swBladeForceReset(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo);
/** A blade's beacon; two-CPU director only. */
ZEL_API ZEL_RESULT_T zel_swBladeGetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                          ZEL_BEACON_STATUS_T* pStatus);
/** Turns a blade's beacon on for ZEL_BS_ON and off for any other value; two-CPU director only. */
ZEL_API ZEL_RESULT_T zel_swBladeSetBeacon(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                          ZEL_BEACON_STATUS_T status);
/** A blade's attributes and sensor readings. The record is cleared first; on failure it keeps what was
 *  read before. */
ZEL_API ZEL_RESULT_T zel_swBladeGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int slotNo,
                                              ZEL_BLADE_ATTRIBUTES_T* pAttributes);

ZEL_EXTERN_C_END

#endif
