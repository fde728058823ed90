/* One user port at a time: what its settings may be, its configuration, its operational attributes, its
 * counters, the commands it takes and, on an NPIV gateway, its host entries.
 *
 * portNo is the user port number. Records are cleared before they are filled, so a field the switch was
 * not asked for stays zero unless its comment says otherwise. */
#ifndef ZEL_PORT_H
#define ZEL_PORT_H

#include "zel/base.h"
#include "zel/port_states.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** Which values a port's settings may take and which settings may be changed at all. Lists hold at most
 *  as many entries as their arrays; an Edit flag is ZEL_TRUE when the switch offers at least two values. */
typedef struct zel_port_config_caps_s {
    int MaxSymbolicNameLen; /* always 32 */
    ZEL_PORTSTATE_T SupportedStates[8];
    int SupportedStatesCount;
    ZEL_PORTTYPE_T SupportedTypes[16];
    int SupportedTypesCount;
    ZEL_LINKSPEED_T SupportedSpeeds[16]; /* FC speeds; ZEL_LINKSPEED_AUTO last when there are several */
    int SupportedSpeedsCount;
    ZEL_BOOLEAN_T EditExtendedCredit;
    ZEL_BOOLEAN_T EditLCFEnable;
    ZEL_BOOLEAN_T EditVIEnable;
    ZEL_MFS_MODE_T SupportedMFSModes[8];
    int SupportedMFSModesCount;
    ZEL_BOOLEAN_T EditAutoPerfTuning;
    ZEL_IOSG_MODE_T SupportedIOStreamGuardModes[4];
    int SupportedIOStreamGuardModesCount;
    ZEL_BOOLEAN_T EditMSEnable;
    ZEL_BOOLEAN_T EditScanEnable;
    ZEL_BOOLEAN_T EditALFairness;
    ZEL_BOOLEAN_T EditARB_FF;
    ZEL_BOOLEAN_T EditNoClose;
    ZEL_BOOLEAN_T EditPDiscEnable;
    ZEL_BOOLEAN_T EditFANEnable;
    ZEL_BOOLEAN_T EditTFPortMap; /* PrimaryTFMap and BackupTFMap */
    ZEL_LINKSPEED_T SupportedEthSpeeds[16];
    int SupportedEthSpeedsCount;
} ZEL_PORT_CONFIG_CAPS_T;

/** The configuration of a port: the values in force or the factory defaults. */
typedef struct zel_port_config_s {
    ZEL_STRING_T SymbolicName;
    ZEL_PORTSTATE_T State;
    ZEL_PORTTYPE_T Type;
    ZEL_LINKSPEED_T LinkSpeed; /* ZEL_LINKSPEED_AUTO for automatic */
    unsigned int ExtendedCredit;
    unsigned int BBCredit;
    ZEL_ISLSECURITY_T ISLSecurity;
    ZEL_BOOLEAN_T LCFEnable;
    ZEL_BOOLEAN_T VIEnable;
    ZEL_MFS_MODE_T MFSMode;
    unsigned int MFS_TOV;
    ZEL_BOOLEAN_T AutoPerfTuning;
    ZEL_IOSG_MODE_T IOStreamGuardMode;
    ZEL_BOOLEAN_T MSEnable;
    ZEL_BOOLEAN_T ScanEnable;
    ZEL_BOOLEAN_T ALFairness;
    ZEL_BOOLEAN_T ARB_FF;
    ZEL_BOOLEAN_T NoClose;
    ZEL_BOOLEAN_T PDiscEnable;
    ZEL_BOOLEAN_T FANEnable;
    ZEL_BOOLEAN_T CheckAlps;
    ZEL_BOOLEAN_T RSCNEnable;
    int PrimaryTFPortMap; /* always -1 after a read; never sent */
    int BackupTFPortMap;  /* always -1 after a read; never sent */
    uint16_t PrimaryTFMap[45];
    uint16_t PrimaryTFMapCount; /* 0 to 45 */
    uint16_t BackupTFMap[45];
    uint16_t BackupTFMapCount; /* 0 to 45 */
    ZEL_LINKSPEED_T EthLinkSpeed;
    uint8_t PFCPriority; /* 0 to 7; 255 on a switch without FCoE */
    unsigned int MaxNPIVConnections;
    ZEL_TF_BALANCING_T AutoLoadBalance;
} ZEL_PORT_CONFIG_T;

/** The operational attributes of a port. */
typedef struct zel_port_attributes_s {
    ZEL_WWN_T PortName;
    ZEL_FCADDR_T PortID;
    ZEL_MEDIATYPE_T MediaType;
    ZEL_STRING_T MediaInfo; /* empty */
    ZEL_PORTSTATE_T OperationalState;
    ZEL_PORTTYPE_T OperationalType;
    ZEL_BOOLEAN_T IsLoggedIn;
    ZEL_BOOLEAN_T IsSynchAcquired;
    ZEL_LINKSTATE_T LinkState;
    ZEL_LINKSPEED_T OperationalLinkSpeed; /* ZEL_LINKSPEED_UNKNOWN while sync is not acquired */
    ZEL_EPORT_CONNSTATE_T EportConnState;
    ZEL_ISOLATION_REASON_T EportIsolReason;
    unsigned int Credits;
    unsigned int DonorCredits; /* 11 on firmware up to 0x03FFFFFF */
    int DonatedToPortNo;       /* -1 unless the port runs as a donor */
    int ChassisNo;             /* 0 */
    int SlotNo;                /* the blade slot; 0 on a switch without blades, 255 when no blade holds it */
    ZEL_HW_STATUS_T PortStatus;
    int DonorGroupIndex;
    ZEL_IOSG_MODE_T IOStreamGuardMode;
    ZEL_PERFTUNING_MODE_T PerfTuningMode;
    ZEL_TRANSCEIVERTYPE_T TransType;
    int ActiveTFPortNoMap; /* always -1 */
    uint16_t ActiveTFPortMap[45];
    uint8_t ActiveTFPortCount;
    uint16_t ActiveTHPortList[45];
    uint8_t ActiveTHPortCount;
    ZEL_PORT_HWTYPE_T HWType;
    int LinkedPort; /* on switches with Ethernet pass-through; -1 when not known, else 0 */
    ZEL_WWN_T FabricWWN;
    ZEL_WWN_T NeighborSwitchWWN;
    ZEL_WWN_T ServerWWPN;
    int LoginLimitExceeded;  /* ZEL_TRUE, ZEL_FALSE, or -1 when not read */
    int IsFIPProcessingPort; /* ZEL_TRUE, ZEL_FALSE, or -1 when not read */
} ZEL_PORT_ATTRIBUTES_T;

/** The Fibre Channel counters of a port. Peak rates, DelimiterErrors, BBCredit0 and LossOfSignal are
 *  not reported and stay zero; DecodeErrors and InvalidTxWords are the same counter. */
typedef struct zel_portcounters_s {
    ZEL_INT64 RxFrameRate;
    ZEL_INT64 TxFrameRate;
    ZEL_INT64 RxPeakFrameRate;
    ZEL_INT64 TxPeakFrameRate;
    ZEL_INT64 RxByteRate;
    ZEL_INT64 TxByteRate;
    ZEL_INT64 RxPeakByteRate;
    ZEL_INT64 TxPeakByteRate;
    ZEL_INT64 TotalRxFrames;
    ZEL_INT64 TotalTxFrames;
    ZEL_INT64 AddressErrors;
    ZEL_INT64 Class2RxFrames;
    ZEL_INT64 Class2TxFrames;
    ZEL_INT64 Class3RxFrames;
    ZEL_INT64 Class3TxFrames;
    ZEL_INT64 Class3Discards;
    ZEL_INT64 DelimiterErrors;
    ZEL_INT64 InvalidCRC;
    ZEL_INT64 FramesTooLong;
    ZEL_INT64 FramesTruncated;
    ZEL_INT64 FRJTFrames;
    ZEL_INT64 FBSYFrames;
    ZEL_INT64 TotalRxBytes;
    ZEL_INT64 TotalTxBytes;
    ZEL_INT64 BBCredit0;
    ZEL_INT64 TxWaits;
    ZEL_INT64 BBCreditFrameFailures;
    ZEL_INT64 BBCreditRRDYFailures;
    ZEL_INT64 LinkFailures;
    ZEL_INT64 RxLinkResets;
    ZEL_INT64 TxLinkResets;
    ZEL_INT64 NumberLinkResets;
    ZEL_INT64 LossOfSignal;
    ZEL_INT64 LossOfSynchronization;
    ZEL_INT64 RxOfflineSequences;
    ZEL_INT64 TxOfflineSequences;
    ZEL_INT64 NumberOfflineSequences;
    ZEL_INT64 PrimitiveSequenceProtocolErrors;
    ZEL_INT64 InvalidTxWords;
    ZEL_INT64 SmoothingOverflowErrors;
    ZEL_INT64 AlInitErrors;
    ZEL_INT64 AlInitAttempts;
    ZEL_INT64 LIPCountTotal;
    ZEL_INT64 LIPCountF7F7;
    ZEL_INT64 LIPCountF8F7;
    ZEL_INT64 LIPCountF7ALPS;
    ZEL_INT64 LIPCountF8ALPS;
    ZEL_INT64 LIPCountALPDALPS;
    ZEL_INT64 DecodeErrors;
    ZEL_INT64 TotalErrors;
    ZEL_INT64 Class2RxWords;
    ZEL_INT64 Class2TxWords;
    ZEL_INT64 Class3RxWords;
    ZEL_INT64 Class3TxWords;
    ZEL_INT64 HardZoningViolations;
    ZEL_INT64 HardZoningToss;
} ZEL_PORT_COUNTERS_T;

/** The Ethernet and FIP counters of an FCoE (EXG) port; the FIP counters stay zero on firmware before
 *  10.1.244.0.16. */
typedef struct zel_eth_portcounters_s {
    ZEL_INT64 Login;
    ZEL_INT64 Logout;
    ZEL_INT64 DecodeErrors;
    ZEL_INT64 LossOfSync;
    ZEL_INT64 InvalidCRC;
    ZEL_INT64 Class3Toss;
    ZEL_INT64 FReject;
    ZEL_INT64 FBusy;
    ZEL_INT64 BadFrames;
    ZEL_INT64 FlowErrors;
    ZEL_INT64 ShortFramesIn;
    ZEL_INT64 LongFramesIn;
    ZEL_INT64 TxPkts;
    ZEL_INT64 TxOctets;
    ZEL_INT64 TxUnicastPkts;
    ZEL_INT64 TxControlPkts;
    ZEL_INT64 TxPausePkts;
    ZEL_INT64 TxFcoePkts;
    ZEL_INT64 TxMgmtPkts;
    ZEL_INT64 RxOctets;
    ZEL_INT64 RxOctetsOK;
    ZEL_INT64 RxPkts;
    ZEL_INT64 RxPktsOK;
    ZEL_INT64 RxUndersizePkts;
    ZEL_INT64 RxOversizePkts;
    ZEL_INT64 RxFCSerrorPkts;
    ZEL_INT64 RxSymbolError;
    ZEL_INT64 RxInternalMACError;
    ZEL_INT64 RxLengthError;
    ZEL_INT64 RxUnicastPkts;
    ZEL_INT64 RxControlPkts;
    ZEL_INT64 RxPausePkts;
    ZEL_INT64 RxFcoePkts;
    ZEL_INT64 RxMgmtPkts;
    ZEL_INT64 TotalTxPkts;
    ZEL_INT64 TotalRxPkts;
    ZEL_INT64 TotalTxOctets;
    ZEL_INT64 TotalRxOctets;
    ZEL_INT64 TotalTxErrors;
    ZEL_INT64 TotalRxErrors;
    ZEL_INT64 TotalErrors;
    ZEL_INT64 SolicitationsReceived;
    ZEL_INT64 UnicastAdvertisementsSent;
    ZEL_INT64 CVLSent;
    ZEL_INT64 FIPFLOGIReceived;
    ZEL_INT64 FIPFLOGIReject;
    ZEL_INT64 FIPFLOGIACCSent;
    ZEL_INT64 FIPFDISCReceived;
    ZEL_INT64 FIPFDISCReject;
    ZEL_INT64 FIPFDISCACCSent;
    ZEL_INT64 FIPLOGOReceived;
    ZEL_INT64 FIPLOGOResponse;
    ZEL_INT64 FIPVlanRequest;
    ZEL_INT64 FIPVlanResponse;
    ZEL_INT64 FIPKeepAliveReceived;
    ZEL_INT64 EnodeFKATOVViolation;
    ZEL_INT64 VNPortFKATOVViolation;
} ZEL_ETH_PORT_COUNTERS_T;

/** Which values the port's settings may take. ZEL_ERR_INVALID_PARAMETER for a NULL pCaps; a refused
 *  admin-state or type list, or a refused speed list, ends the call with what was filled so far. */
ZEL_API ZEL_RESULT_T zel_swPortGetConfigCaps(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORT_CONFIG_CAPS_T* pCaps);

/** The port's configuration: the values in force, or with defaults ZEL_TRUE the factory defaults.
 *  ZEL_ERR_FAILED when a TF map lists more than 45 ports (its count then 45). */
ZEL_API ZEL_RESULT_T zel_swPortGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, ZEL_BOOLEAN_T defaults,
                                         ZEL_PORT_CONFIG_T* pConfig);

/** Sends the fields of config that differ from the port's configuration, in one transaction on the
 *  switch database; a record equal to it sends nothing. A refused change sends nothing at all:
 *  ZEL_ERR_NOT_SUPPORTED_BY_MODE for a setting the operating mode does not have,
 *  ZEL_ERR_COMMAND_NOT_SUPPORTED for extended credits on a switch without them,
 *  ZEL_ERR_NOT_ALLOWED_FOR_PORT_TYPE for a TF map on a port of another type, ZEL_ERR_INVALID_VALUE for a
 *  value the port does not offer, a count above 45 or a name holding ';', ZEL_ERR_STRING_TOO_LARGE for a
 *  name without its terminator. The two int TF fields are not compared. */
ZEL_API ZEL_RESULT_T zel_swPortSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, ZEL_PORT_CONFIG_T config);

/** The port's operational attributes. ZEL_ERR_INVALID_VALUE for a port outside the switch's port count;
 *  ZEL_ERR_INVALID_INSTANCE when a bladed switch has fewer ports. */
ZEL_API ZEL_RESULT_T zel_swPortGetAttributes(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                             ZEL_PORT_ATTRIBUTES_T* pAttributes);

/** Forces a loop initialisation on the port (firmware from 0x01020009). */
ZEL_API ZEL_RESULT_T zel_swPortForceLip(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);
/** Resets the port. */
ZEL_API ZEL_RESULT_T zel_swPortForceReset(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);
/** Balances the logins of a TF port again; only in the NPIV-gateway modes and not in deferred
 *  activation. */
ZEL_API ZEL_RESULT_T zel_swPortForceLoadBalance(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);
/** Clears the port's login-limit-exceeded state; only in the NPIV-gateway modes, firmware from
 *  0x09000000. */
ZEL_API ZEL_RESULT_T zel_swPortClearLoginLimitExceeded(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);

/** The port's Fibre Channel counters. ZEL_ERR_INVALID_PARAMETER for a NULL pCounters. */
ZEL_API ZEL_RESULT_T zel_swPortGetCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                           ZEL_PORT_COUNTERS_T* pCounters);
/** The Ethernet and FIP counters of an FCoE port: ZEL_ERR_COMMAND_NOT_SUPPORTED on a switch without
 *  FCoE, ZEL_SMLERR_PORT_OPER_NOT_ALLOWED for a port that is not EXG, ZEL_ERR_INVALID_RESPONSE for a
 *  truncated counter text. */
ZEL_API ZEL_RESULT_T zel_swPortGetEthCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              ZEL_ETH_PORT_COUNTERS_T* pCounters);
/** Resets the port's counters on the switch. */
ZEL_API ZEL_RESULT_T zel_swPortClearCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);
/** The rate counters' interval is fixed at 1 second: 1 is accepted, anything else is
 *  ZEL_ERR_INVALID_VALUE. Nothing is sent. */
ZEL_API ZEL_RESULT_T zel_swSetRateInterval(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int interval);
/** Stores the rate counters' interval, 1 second. Nothing is sent. */
ZEL_API ZEL_RESULT_T zel_swGetRateInterval(ZEL_SWITCH_HANDLE_T hSwitch, unsigned int* pInterval);

/** The WWPNs of the hosts reached through the port of an NPIV gateway (firmware from 0x09000000), with
 *  the incarnation they belong to. Free *hostEntries with zel_libFreeMemory(). ZEL_ERR_INCARNATION_CHANGED
 *  when the list kept changing while it was read; call again. The outputs are written only on success;
 *  a port without entries gives the count 0 and NULL. A count above 32,767, more hosts than a port has,
 *  gives ZEL_ERR_INVALID_RESPONSE with no entry asked. */
ZEL_API ZEL_RESULT_T zel_swPortGetHostEntries(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              unsigned int* incarnation, unsigned int* hostEntryCount,
                                              ZEL_WWN_T** hostEntries);

ZEL_EXTERN_C_END

#endif
