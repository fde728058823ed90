/* FCoE on converged switches: limits, VLANs, FCoE forwarders (FCFs) and virtual links.
 *
 * Every call but the free functions needs a switch with FCoE (ZEL_ERR_COMMAND_NOT_SUPPORTED otherwise,
 * before the arguments are looked at); zel_fcoeFcfRename alone has no such check. Changes go through a
 * transaction on the switch's configuration database and also run in deferred activation, except
 * zel_fcoeClearVirtualLinks. Outputs are written only on success, unless a call's comment says otherwise.
 *
 * The record arrays have free functions of their own: zel_fcoeVlanFree, zel_fcoeFcfFree,
 * zel_fcoeFreeVirtualLinks and zel_fcoeFreeVLinks. The plain VLAN ID and FC-MAP arrays are freed with
 * zel_libFreeMemory(). An empty list is handed out as NULL.
 *
 * VLAN IDs are valid from 1 to 4094; FC-MAPs from 0E FC 00 to 0E FC FF.
 */
#ifndef ZEL_FCOE_H
#define ZEL_FCOE_H

#include <stddef.h>

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** An FC-MAP, first byte most significant. */
typedef unsigned char ZEL_FCMAP_T[3];

/** The switch's FCoE limits. */
typedef struct zel_fcoe_limits_s {
    uint16_t MaxVlansAllowed;
    uint32_t MaxFcfsAllowed;
    uint32_t MaxMacsPerFcf;
    uint32_t MaxVlansPerFcf;
} ZEL_FCOE_LIMITS_T;

/** One VLAN: its ID and its member ports (NULL when PortCount is 0). */
typedef struct zel_sw_vlan_s {
    uint16_t Id;
    uint32_t PortCount;
    uint16_t* Ports;
} ZEL_FCOE_VLAN_T;

/** An FCF's attributes. As read, the two flags are 1 or 0 (VEPortCapable 0 on a switch without VE_Port
 *  support). To set, -1 in a field leaves that attribute as it is; VEPortCapable is sent only to a switch
 *  that supports VE_Ports. */
typedef struct zel_fcf_attrs_s {
    int32_t EnforceKeepAliveTOV;
    int16_t KeepAliveTOV;
    int16_t FIPPriority;
    int32_t VEPortCapable;
} ZEL_FCF_ATTRS_T;

/** One FCF with its VLAN IDs and ENode MACs, in the switch's order (NULL when the count is 0). */
typedef struct zel_fcf_s {
    ZEL_FCMAP_T FCMap;
    ZEL_FCF_ATTRS_T Attrs;
    uint32_t VLANCount;
    uint16_t* VLANs;
    uint32_t MACCount;
    ZEL_MAC_T* MACs;
} ZEL_FCF_T;

typedef enum zel_host_login_method_e ZEL_ENUM_BASE {
    ZEL_HOST_LOGIN_UNKNOWN = 0,
    ZEL_HOST_LOGIN_FLOGI = 1,
    ZEL_HOST_LOGIN_FDISC = 2,
    ZEL_HOST_LOGIN_OTHER = 3
} ZEL_HOST_LOGIN_METHOD_T;

typedef enum zel_vhost_state_e ZEL_ENUM_BASE {
    ZEL_VHOST_STATE_UNKNOWN = 0,
    ZEL_VHOST_STATE_INIT = 1,
    ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC = 2,
    ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_SWITCH_MAC = 3,
    ZEL_VHOST_STATE_RECEIVE_FIP_FLOGI = 4,
    ZEL_VHOST_STATE_RECEIVE_FIP_FDISC = 5,
    ZEL_VHOST_STATE_LOGGED_IN = 6,
    ZEL_VHOST_STATE_PENDING_LOGO = 7,
    ZEL_VHOST_STATE_ZOMBIE = 8,
    ZEL_VHOST_STATE_OTHER = 9
} ZEL_VHOST_STATE_T;

typedef enum zel_visl_state_e ZEL_ENUM_BASE {
    ZEL_VISL_STATE_UNKNOWN = 0,
    ZEL_VISL_STATE_INIT = 1,
    ZEL_VISL_STATE_ADVERTISE_SENT = 2,
    ZEL_VISL_STATE_SENT_FIP_ELP = 3,
    ZEL_VISL_STATE_RECEIVE_FIP_ELP = 4,
    ZEL_VISL_STATE_FIP_COMPLETE = 5,
    ZEL_VISL_STATE_EPORT_LOGGED_IN = 6,
    ZEL_VISL_STATE_PENDING_LOGO = 7,
    ZEL_VISL_STATE_ZOMBIE = 8,
    ZEL_VISL_STATE_OTHER = 9
} ZEL_VISL_STATE_T;

/** A virtual host of the server tree. State holds the switch's text, VHostState its meaning. */
typedef struct zel_fcoe_virtual_host_s {
    uint16_t Port;
    uint16_t Vlan;
    ZEL_MAC_T FcoeMac;
    ZEL_FCADDR_T PortId;
    ZEL_WWN_T PortWWN;
    ZEL_HOST_LOGIN_METHOD_T LoginMethod; /* UNKNOWN on firmware that does not report it */
    uint32_t LoggedInTime;
    char State[51];
    ZEL_VHOST_STATE_T VHostState;
} ZEL_FCOE_VIRTUAL_HOST_T;

/** A server (an ENode's port, VLAN and MAC) of the server tree, with its virtual hosts (NULL when
 *  VHostCount is 0). */
typedef struct zel_fcoe_server_s {
    uint16_t Port;
    uint16_t Vlan;
    ZEL_MAC_T CnaMac;
    uint32_t VHostCount;
    ZEL_FCOE_VIRTUAL_HOST_T* VHosts;
} ZEL_FCOE_SERVER_T;

typedef enum zel_vlink_type_e ZEL_ENUM_BASE {
    ZEL_VLINK_TYPE_UNKNOWN = 0,
    ZEL_VLINK_TYPE_VHOST = 1,
    ZEL_VLINK_TYPE_VISL = 2,
    ZEL_VLINK_TYPE_VHOST_OLD = 3
} ZEL_VLINK_TYPE_T;

/** A virtual host of the virtual-link list. */
typedef struct zel_vhost_s {
    ZEL_MAC_T EnodeMac;
    uint16_t FipVlan;
    uint16_t FipPort;
    ZEL_MAC_T VnportMac;
    ZEL_FCADDR_T VnportId;
    uint16_t FcoeVlan;
    uint16_t FcoePort;
    int16_t RouteToPort;
    ZEL_WWN_T Wwnn;
    ZEL_WWN_T Wwpn;
    ZEL_HOST_LOGIN_METHOD_T LoginMethod;
    uint32_t LoggedInTime;
    char State[51];
    ZEL_VHOST_STATE_T VHostState;
} ZEL_VHOST_T;

/** A virtual inter-switch link. */
typedef struct zel_visl_s {
    ZEL_MAC_T Mac;
    uint16_t LocalPort;
    uint16_t RemotePort;
    uint16_t Vlan;
    ZEL_WWN_T Wwnn;
    ZEL_WWN_T Wwpn;
    ZEL_DOMAINID_T DomainId;
    uint32_t LoggedInTime;
    char State[51];
    ZEL_VISL_STATE_T VISLState;
} ZEL_VISL_T;

/** A virtual host flattened from the server tree, on switches without the virtual-link list. */
typedef struct zel_vhost_old_s {
    ZEL_MAC_T EnodeMac;
    uint16_t FipVlan;
    uint16_t FipPort;
    ZEL_MAC_T VnportMac;
    ZEL_FCADDR_T VnportId;
    uint16_t FcoeVlan;
    uint16_t FcoePort;
    ZEL_WWN_T Wwpn;
    ZEL_HOST_LOGIN_METHOD_T LoginMethod;
    uint32_t LoggedInTime;
    char State[51];
    ZEL_VHOST_STATE_T VHostState;
} ZEL_VHOST_OLD_T;

typedef union zel_vlink_type_u {
    ZEL_VHOST_T Vhost;
    ZEL_VISL_T Visl;
    ZEL_VHOST_OLD_T VhostOld;
} ZEL_VLINK_VAL_T;

/** One virtual link; Type names the member of Val that holds it. */
typedef struct zel_fcoe_vlink_s {
    ZEL_VLINK_TYPE_T Type;
    ZEL_VLINK_VAL_T Val;
} ZEL_VLINK_T;

/* Limits. */

/** Reads the switch's FCoE limits; a field the switch answers with no number fails the call with
 *  ZEL_ERR_INVALID_RESPONSE, the fields after it staying 0. */
ZEL_API ZEL_RESULT_T zel_fcoeGetLimits(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCOE_LIMITS_T* limits);

/* VLANs. */

/** The default VLAN ID; an answer without a number gives ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcoeVlanGetDefaultVid(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* vid);
/** Removes every VLAN. */
ZEL_API ZEL_RESULT_T zel_fcoeVlanClearDb(ZEL_SWITCH_HANDLE_T hSwitch);
/** Creates VLAN vid unless it exists, and makes its member ports equal to ports (portCount may be 0). */
ZEL_API ZEL_RESULT_T zel_fcoeVlanCreate(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                        unsigned short portCount, const unsigned short* ports);
/** The IDs of all VLANs; free *vids with zel_libFreeMemory(). */
ZEL_API ZEL_RESULT_T zel_fcoeVlanGetVids(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* vidCount,
                                         unsigned short** vids);
/** One record per requested VLAN ID, in the given order; a VLAN the switch does not hold fails the call
 *  (ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST). vids is required even when vidCount is 0. Free *vlans
 *  with zel_fcoeVlanFree(vidCount, *vlans). */
ZEL_API ZEL_RESULT_T zel_fcoeVlanGetList(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vidCount,
                                         const unsigned short* vids, ZEL_FCOE_VLAN_T** vlans);
/** The record of one VLAN; free it with zel_fcoeVlanFree(1, *vlan). */
ZEL_API ZEL_RESULT_T zel_fcoeVlanGet(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid, ZEL_FCOE_VLAN_T** vlan);
/** Deletes VLAN vid; the switch refuses to delete the default VLAN. */
ZEL_API ZEL_RESULT_T zel_fcoeVlanDelete(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid);
/** Frees the records and their port lists; NULL is allowed. Always ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_fcoeVlanFree(unsigned short vlanCount, ZEL_FCOE_VLAN_T* vlans);
/** Adds the ports to VLAN vid, one command each, as given; ports is required even when portCount is 0. */
ZEL_API ZEL_RESULT_T zel_fcoeVlanAddPorts(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                          unsigned int portCount, const unsigned short* ports);
/** Removes the ports from VLAN vid; as zel_fcoeVlanAddPorts(). */
ZEL_API ZEL_RESULT_T zel_fcoeVlanRemovePorts(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                             unsigned int portCount, const unsigned short* ports);

/* FCoE forwarders. */

/** Removes every FCF. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfClearDb(ZEL_SWITCH_HANDLE_T hSwitch);
/** Creates the FCF unless it exists, sets the attributes of attrs (may be NULL) and makes its VLAN and
 *  ENode MAC lists equal to the given ones. Lists longer than the switch's limits give
 *  ZEL_ERR_INVALID_VALUE. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfCreate(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                       const ZEL_FCF_ATTRS_T* attrs, unsigned short vidCount,
                                       const unsigned short* vids, unsigned short macCount,
                                       const ZEL_MAC_T* macs);
/** Sets the attributes that are not -1; the switch judges the values. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfSetAttrs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         const ZEL_FCF_ATTRS_T* attrs);
/** Deletes the FCF; one the switch does not hold counts as deleted. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfDelete(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap);
/** Gives the FCF the FC-MAP newFcmap, which the switch judges. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfRename(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                       const unsigned char* newFcmap);
/** Adds VLAN IDs to the FCF; an invalid ID gives ZEL_ERR_INVALID_PARAMETER with nothing sent. A count of 0
 *  succeeds at once. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfAddVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         unsigned int vidCount, const unsigned short* vids);
/** Removes VLAN IDs from the FCF; as zel_fcoeFcfAddVlans(). */
ZEL_API ZEL_RESULT_T zel_fcoeFcfRemoveVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                            unsigned int vidCount, const unsigned short* vids);
/** Makes an existing FCF's VLAN list equal to vids (ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST otherwise). */
ZEL_API ZEL_RESULT_T zel_fcoeFcfSetVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         unsigned int vlanCount, const unsigned short* vids);
/** Adds ENode MACs to the FCF. A count of 0 succeeds at once. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfAddMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                        unsigned int macCount, const ZEL_MAC_T* macAddrs);
/** Removes ENode MACs from the FCF; as zel_fcoeFcfAddMacs(). */
ZEL_API ZEL_RESULT_T zel_fcoeFcfRemoveMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                           unsigned int macCount, const ZEL_MAC_T* macAddrs);
/** Makes an existing FCF's ENode MAC list equal to macAddrs. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfSetMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                        unsigned int macCount, const ZEL_MAC_T* macAddrs);
/** The FC-MAPs of all FCFs; free *fcmaps with zel_libFreeMemory(). */
ZEL_API ZEL_RESULT_T zel_fcoeFcfGetFcMaps(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* fcmapCount,
                                          ZEL_FCMAP_T** fcmaps);
/** One record per requested FC-MAP, in the given order; an FC-MAP that is invalid or that the switch does
 *  not hold fails the call. A count of 0 succeeds at once and writes nothing. Free *fcfs with
 *  zel_fcoeFcfFree(fcmapCount, *fcfs). An FCF listing more ENode MACs than the switch's own limit
 *  (MaxMacsPerFcf of zel_fcoeGetLimits()), or than 65,536, gives ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfGetList(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short fcmapCount,
                                        ZEL_FCMAP_T* fcmaps, ZEL_FCF_T** fcfs);
/** The record of one FCF; free it with zel_fcoeFcfFree(1, *fcf). More ENode MACs than the switch's own
 *  limit, or than 65,536, give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfGet(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap, ZEL_FCF_T** fcf);
/** Frees the records and their lists; NULL is allowed. Always ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_fcoeFcfFree(unsigned short fcfCount, ZEL_FCF_T* fcfs);

/* Virtual links. */

/** The server tree with its virtual hosts. On failure *fcoeServers is NULL and *fcoeServerCount 0.
 *  Free it with zel_fcoeFreeVirtualLinks(). A tree of more than 65,536 servers (an ENode each), or of more
 *  than 69,632 virtual hosts in all its servers together (as many as the switch's virtual links), gives
 *  ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcoeGetVirtualLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCOE_SERVER_T** fcoeServers,
                                             int* fcoeServerCount);
/** Frees the first fcoeServerCount servers' hosts and the array *fcoeServers (which is not cleared);
 *  NULL is allowed. Always ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_fcoeFreeVirtualLinks(ZEL_FCOE_SERVER_T** fcoeServers, int fcoeServerCount);
/** All virtual links: from the virtual-link list where the switch offers it (VHOST and VISL records),
 *  else from the server tree (VHOST_OLD records). Free *vlinks with zel_fcoeFreeVLinks(). More than 69,632
 *  links (an N_Port ID of the switch's domain for each virtual host, a port for each virtual
 *  inter-switch link), in either form, or a server tree of more than 65,536 servers, give
 *  ZEL_ERR_INVALID_RESPONSE: from the list with *vlinks NULL and *vlinkCount 0, from the tree with both as
 *  they were. */
ZEL_API ZEL_RESULT_T zel_fcoeGetVLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks, size_t* vlinkCount);
/** Frees the array; NULL is allowed. Always ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_fcoeFreeVLinks(ZEL_VLINK_T* vlinks, size_t vlinkCount);
/** Resets the virtual links of the given WWNs under admin mode. Refused in deferred activation
 *  (ZEL_ERR_DEFERRED_MODE_ACTIVE); a count of 0 sends nothing. */
ZEL_API ZEL_RESULT_T zel_fcoeClearVirtualLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_WWN_T* virtualLinks,
                                               unsigned int virtualLinkCount);

ZEL_EXTERN_C_END

#endif
