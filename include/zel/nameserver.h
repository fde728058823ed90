/* The fabric name server: the registered N_Ports of a switch, a domain or the whole fabric, what a device
 * can see, the state of devices and the server's counters. Every call is refused in transparent mode
 * (ZEL_ERR_NOT_SUPPORTED_BY_MODE). */
#ifndef ZEL_NAMESERVER_H
#define ZEL_NAMESERVER_H

#include <stddef.h>

#include "zel/base.h"
#include "zel/fabric.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** One registered N_Port. SwitchName is the WWN of the switch of the port ID's domain; SwitchPort is -1
 *  when the switch could not tell the port. Symbolic names are empty when unknown. */
typedef struct zel_uns_record_s {
    ZEL_WWN_T SwitchName;
    int SwitchPort;
    ZEL_FCADDR_T PortId;
    ZEL_WWN_T PortName;
    ZEL_WWN_T NodeName;
    uint32_t ClassOfService;
    ZEL_STRING_T IPAddress;
    unsigned char InitialProcessAssoc[8];
    ZEL_FC4BITMAP_T Fc4Types;
    ZEL_STRING_T SymbolicPortName;
    ZEL_STRING_T SymbolicNodeName;
    ZEL_PORTTYPE_T PortType;
} ZEL_UNS_RECORD_T;

/** A device's state at the name server: logged in, and registered for state change notifications. */
typedef struct zel_uns_state_s {
    ZEL_WWN_T PortName;
    ZEL_BOOLEAN_T PlogidNS;
    ZEL_BOOLEAN_T ScnReg;
} ZEL_UNS_DEVICE_STATE_T;

typedef struct zel_uns_stats_s {
    uint32_t Requests;
    uint32_t Registrations;
    uint32_t Queries;
    uint32_t Others;
    uint32_t Accepts;
    uint32_t Rejects;
    uint32_t RSCNsSent;
    uint32_t RSCNsRcvd;
    uint32_t SwRSCNsSent;
    uint32_t SwRSCNsRcvd;
} ZEL_UNS_STATISTICS_T;

/* The record lists below are freed with zel_libFreeMemory(); on failure the count is 0 and the list
 * NULL. A port whose entry the switch cannot decode, or whose domain is not in the fabric, is left out.
 * A domain listing more than 65,536 port IDs (its area and port bytes allow no more) gives
 * ZEL_ERR_INVALID_RESPONSE. */

/** The records of the connected switch. */
ZEL_API ZEL_RESULT_T zel_unsGetSwitchNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                                    ZEL_UNS_RECORD_T** ppRecords);

/** The records of every switch of the fabric, in the order of the fabric's switch list. More than 65,536
 *  records in all its domains together, more than a fabric holds, give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_unsGetFabricNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                                    ZEL_UNS_RECORD_T** ppRecords);

/** The records of one domain, or of one area of it (0 to 255; -1 the whole domain, anything else
 *  ZEL_ERR_INVALID_VALUE). A domain not in the fabric has no records. */
ZEL_API ZEL_RESULT_T zel_unsGetDomainNameserverData(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DOMAINID_T domain,
                                                    int16_t area, int* recordCount,
                                                    ZEL_UNS_RECORD_T** records);

/** The records of the given port IDs, in their order. */
ZEL_API ZEL_RESULT_T zel_unsGetFabricNameserverEntryList(ZEL_SWITCH_HANDLE_T hSwitch, size_t portIdCount,
                                                         const ZEL_FCADDR_T* portIds, int* recordCount,
                                                         ZEL_UNS_RECORD_T** records);

/** The port WWNs the device can see. Free *wwpns with zel_libFreeMemory(); on failure the count is 0 and
 *  the list NULL. ZEL_ERR_COMMAND_NOT_SUPPORTED from a switch without visibility lists;
 *  ZEL_ERR_INVALID_RESPONSE for more than 65,536, more than a fabric holds. */
ZEL_API ZEL_RESULT_T zel_unsGetVisibilityList(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* devWwpn,
                                              int* wwpnCount, ZEL_WWN_T** wwpns);

/** The state of wwnCount devices into devState, each device's own result into rcList (the device's
 *  booleans stay as they were when its result is not ZEL_SUCCESS). The call's result is that of the
 *  exchange as a whole. */
ZEL_API ZEL_RESULT_T zel_unsGetNsDeviceState(ZEL_SWITCH_HANDLE_T hSwitch, const ZEL_WWN_T* devWwpn,
                                             unsigned int wwnCount, ZEL_UNS_DEVICE_STATE_T* devState,
                                             ZEL_RESULT_T* rcList);

/** The name server's counters; on failure the record is untouched. */
ZEL_API ZEL_RESULT_T zel_unsGetNsStatistics(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_UNS_STATISTICS_T* nsStats);

ZEL_EXTERN_C_END

#endif
