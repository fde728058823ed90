/* The fabric the connected switch belongs to: its name and its switches. */
#ifndef ZEL_FABRIC_H
#define ZEL_FABRIC_H

#include "zel/base.h"
#include "zel/port_states.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** The FC-4 types of a device: one bit per FC-4 type code. */
typedef unsigned char ZEL_FC4BITMAP_T[32];

/** One switch of the fabric. ManagementID is the switch's management FC address (domain, 00, 00), all
 *  zero when the switch reported none. FabricName is the principal switch's WWN. */
typedef struct zel_fcs_switch_s {
    ZEL_WWN_T Name;
    ZEL_DOMAINID_T DomainID;
    ZEL_FCADDR_T ManagementID;
    ZEL_WWN_T FabricName;
    ZEL_STRING_T LogicalName;
    ZEL_STRING_T MgmtAddress;
} ZEL_FCS_SWITCH_T;

/** The fabric's reachable switches, in the order of the switch's routing database. Free *ppSwitchList
 *  with zel_libFreeMemory(); on failure the count is 0 and the list NULL. */
ZEL_API ZEL_RESULT_T zel_fcsGetSwitchList(ZEL_SWITCH_HANDLE_T hSwitch, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** ppSwitchList);

/** The fabric's name: the WWN of its principal switch. */
ZEL_API ZEL_RESULT_T zel_fcsGetFabricName(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_WWN_T* pName);

/** One user port of a fabric switch. */
typedef struct zel_fcs_port_s {
    ZEL_WWN_T PortName;
    ZEL_PORTTYPE_T Type;
    ZEL_MEDIATYPE_T TxType;
    ZEL_TRANSCEIVERTYPE_T ModuleType;
    int PortNo;
    ZEL_PORTSTATE_T State;
    ZEL_FCADDR_T PortID;
} ZEL_FCS_PORT_T;

/** One remote port attached to a switch port. PortNo is -1 when the switch's firmware does not report
 *  it; RemotePortType is the switch's own text. */
typedef struct zel_fcs_attached_node_s {
    int PortNo;
    ZEL_FCADDR_T PortID;
    ZEL_WWN_T NodeName;
    ZEL_WWN_T PortName;
    ZEL_STRING_T MgmtAddress;
    ZEL_STRING_T RemotePortType;
} ZEL_FCS_ATTACHED_NODE_T;

/** Every user port of the fabric switch named by its WWN, in port order. A switch other than the
 *  connected one is reached in-band for the call only. Free *ppPortList with zel_libFreeMemory(); on
 *  failure the count is 0 and the list NULL. A port count above 4,096, more than any switch has, gives
 *  ZEL_ERR_INVALID_RESPONSE with no port asked. */
ZEL_API ZEL_RESULT_T zel_fcsGetPortList(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* switchName,
                                        int* pPortCount, ZEL_FCS_PORT_T** ppPortList);

/** The remote ports attached to the switch port named by its WWN (whose name must be of a format that
 *  names its switch, else ZEL_ERR_FAILED). A switch other than the connected one is reached in-band for
 *  the call only. Free *ppNodeList with zel_libFreeMemory(); on failure the count is 0 and the list
 *  NULL. More than 32,767 remote ports give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcsGetPortTopology(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* portName,
                                            int* pNodeCount, ZEL_FCS_ATTACHED_NODE_T** ppNodeList);

/* Fabric objects: a fabric, its switch list, each switch and each port, opaque to the client.
 *
 * A count of -1 means never set, 0 set and empty. Getters return the value, or a pointer into the object
 * that stays valid until the object is changed or destroyed. Setters return the object, or NULL with the
 * object unchanged when memory runs out or a value does not fit. Elements live inside their list's
 * arrays: setting a count replaces the array with fresh elements, and re-initialising an element frees
 * what it owns. Index access does not check the index: keep it between 0 and the count less one. */
typedef struct zel_fcs_port_element_s ZEL_FCS_PORT_ELEMENT_T;
typedef struct zel_fcs_switch_element_s ZEL_FCS_SWITCH_ELEMENT_T;
typedef struct zel_fcs_swlist_s ZEL_FCS_SWLIST_T;
typedef struct zel_fcs_fabric_s ZEL_FCS_FABRIC_T;

/** Frees the port's remote ports and sets it to nil (no WWPN, port number -1, no remote ports). */
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementReInit(ZEL_FCS_PORT_ELEMENT_T* port);
/** WWPN: the port's WWN, 8 bytes; the setter copies them and refuses NULL. */
ZEL_API const unsigned char* zel_FCSPortElementWWPN(const ZEL_FCS_PORT_ELEMENT_T* port);
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetWWPN(ZEL_FCS_PORT_ELEMENT_T* port,
                                                          const unsigned char* wwpn);
/** Type: the port's type. */
ZEL_API ZEL_PORTTYPE_T zel_FCSPortElementType(const ZEL_FCS_PORT_ELEMENT_T* port);
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetType(ZEL_FCS_PORT_ELEMENT_T* port, ZEL_PORTTYPE_T type);
/** PortNo: the port's number; -1 when unset. */
ZEL_API int16_t zel_FCSPortElementPortNo(const ZEL_FCS_PORT_ELEMENT_T* port);
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetPortNo(ZEL_FCS_PORT_ELEMENT_T* port, int16_t portNo);
/** State: the port's state. */
ZEL_API ZEL_PORTSTATE_T zel_FCSPortElementState(const ZEL_FCS_PORT_ELEMENT_T* port);
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetState(ZEL_FCS_PORT_ELEMENT_T* port,
                                                           ZEL_PORTSTATE_T state);
/** The number of remote ports; -1 when unset. */
ZEL_API int16_t zel_FCSPortElementRemotePortsCount(const ZEL_FCS_PORT_ELEMENT_T* port);
/** Copies count WWNs; a negative count unsets the remote ports. */
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSPortElementSetRemotePorts(ZEL_FCS_PORT_ELEMENT_T* port, int16_t count,
                                                                 const ZEL_WWN_T* wwns);
/** The remote WWN at index; with fewer than two remote ports the single (or empty) one, whatever the
 *  index. */
ZEL_API const unsigned char* zel_FCSPortElementRemotePortByIndex(const ZEL_FCS_PORT_ELEMENT_T* port,
                                                                 int16_t index);
/** Copies the remote WWNs into buffer (room for length of them) and returns the smaller of their count
 *  and length: -1 when unset, and nothing copied for a negative length. */
ZEL_API int16_t zel_FCSPortElementRemotePortsList(const ZEL_FCS_PORT_ELEMENT_T* port, int16_t length,
                                                  ZEL_WWN_T* buffer);

/** Frees the switch's names and ports and sets it to nil. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementReInit(ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** Re-initialises the element. It lives in its list's array, so the element itself is not freed. */
ZEL_API void zel_FCSSwitchElementDestroy(ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** WWNN: the switch's node WWN, 8 bytes; the setter copies them and refuses NULL. */
ZEL_API const unsigned char* zel_FCSSwitchElementWWNN(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetWWNN(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                              const unsigned char* wwnn);
/** The switch's domain. */
ZEL_API ZEL_DOMAINID_T zel_FCSSwitchElementDomainID(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** Sets the domain, and with it the first byte of the management FC address. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetDomainID(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                  ZEL_DOMAINID_T domainID);
/** The switch's management FC address; its first byte is the domain. */
ZEL_API const unsigned char* zel_FCSSwitchElementMgmtID(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** The empty text when unset. */
ZEL_API const char* zel_FCSSwitchElementLogicalName(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** NULL clears the name; NULL is returned for a text of 32767 characters or more. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetLogicalName(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                     const char* name);
/** The switch's IPv4 management address as text. */
ZEL_API const char* zel_FCSSwitchElementIPv4MgmtAddr(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** At most 15 characters; NULL is refused. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetIPv4MgmtAddr(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* address);
/** The switch's IPv6 management address as text. */
ZEL_API const char* zel_FCSSwitchElementIPv6MgmtAddr(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** At most 39 characters; NULL is refused. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetIPv6MgmtAddr(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* address);
/** The switch's management host name; the empty text when unset. */
ZEL_API const char* zel_FCSSwitchElementMgmtHostname(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** As zel_FCSSwitchElementSetLogicalName(). */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetMgmtHostname(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                      const char* name);
/** The number of ports; -1 when unset. */
ZEL_API int zel_FCSSwitchElementPortsCount(const ZEL_FCS_SWITCH_ELEMENT_T* sw);
/** Replaces the ports with count nil ports; a negative count unsets them. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwitchElementSetPortsCount(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                    int16_t count);
/** The port at index, which is not checked. */
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByIndex(ZEL_FCS_SWITCH_ELEMENT_T* sw, int index);
/** The first port with that number, or NULL; likewise by WWPN. */
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByPortNo(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                                 int16_t portNo);
/** The first port with that WWPN, or NULL. */
ZEL_API ZEL_FCS_PORT_ELEMENT_T* zel_FCSSwitchElementPortByWWPN(ZEL_FCS_SWITCH_ELEMENT_T* sw,
                                                               const unsigned char* wwpn);

/** A new switch list with the count unset; NULL when memory runs out. Free it with
 *  zel_FCSSwListDestroy(). */
ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListCreate(void);
/** Re-initialises every switch; the count and the array stay. */
ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListReInit(ZEL_FCS_SWLIST_T* list);
/** Frees the list and everything below it; NULL is allowed. */
ZEL_API void zel_FCSSwListDestroy(ZEL_FCS_SWLIST_T* list);
/** The number of switches; -1 when unset. */
ZEL_API int16_t zel_FCSSwListSwitchesCount(const ZEL_FCS_SWLIST_T* list);
/** Replaces the switches with count nil switches; NULL, with the list unchanged, for a count outside
 *  -32768 to 32767. */
ZEL_API ZEL_FCS_SWLIST_T* zel_FCSSwListSetSwitchesCount(ZEL_FCS_SWLIST_T* list, int count);
/** The switch at index, which is not checked. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByIndex(ZEL_FCS_SWLIST_T* list, int16_t index);
/** The first switch with that domain, node WWN or port WWN, or NULL. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByDomainID(ZEL_FCS_SWLIST_T* list,
                                                                ZEL_DOMAINID_T domainID);
/** The first switch with that node WWN, or NULL. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByWWNN(ZEL_FCS_SWLIST_T* list,
                                                            const unsigned char* wwnn);
/** The first switch with a port of that WWN, or NULL. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSSwListSwitchByWWPN(ZEL_FCS_SWLIST_T* list,
                                                            const unsigned char* wwpn);

/** A new fabric with no name and its switch count unset; NULL when memory runs out. Free it with
 *  zel_FCSFabricDestroy(). */
ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricCreate(void);
/** Frees the fabric and everything below it; NULL is allowed. */
ZEL_API void zel_FCSFabricDestroy(ZEL_FCS_FABRIC_T* fabric);
/** Name: the fabric's name, 8 bytes; the setter copies them and refuses NULL. */
ZEL_API const unsigned char* zel_FCSFabricName(const ZEL_FCS_FABRIC_T* fabric);
ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricSetName(ZEL_FCS_FABRIC_T* fabric, const unsigned char* name);
/** SwitchesCount: as zel_FCSSwListSwitchesCount() and zel_FCSSwListSetSwitchesCount() for the fabric's
 *  switch list. */
ZEL_API int16_t zel_FCSFabricSwitchesCount(const ZEL_FCS_FABRIC_T* fabric);
ZEL_API ZEL_FCS_FABRIC_T* zel_FCSFabricSetSwitchesCount(ZEL_FCS_FABRIC_T* fabric, int16_t count);
/** As zel_FCSSwListSwitchByIndex(), for the fabric's switch list. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByIndex(ZEL_FCS_FABRIC_T* fabric, int16_t index);
/** As zel_FCSSwListSwitchByDomainID(), for the fabric's switch list. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByDomainID(ZEL_FCS_FABRIC_T* fabric,
                                                                ZEL_DOMAINID_T domainID);
/** As zel_FCSSwListSwitchByWWNN(), for the fabric's switch list. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByWWNN(ZEL_FCS_FABRIC_T* fabric,
                                                            const unsigned char* wwnn);
/** As zel_FCSSwListSwitchByWWPN(), for the fabric's switch list. */
ZEL_API ZEL_FCS_SWITCH_ELEMENT_T* zel_FCSFabricSwitchByWWPN(ZEL_FCS_FABRIC_T* fabric,
                                                            const unsigned char* wwpn);
/** The fabric's own switch list, freed with the fabric. */
ZEL_API ZEL_FCS_SWLIST_T* zel_FCSFabricSwList(ZEL_FCS_FABRIC_T* fabric);

/** The whole fabric as the connected switch sees it: its name, and every reachable switch with its ports
 *  and the remote ports attached to them. Needs firmware 9.7.2.0.196 or later (else
 *  ZEL_ERR_COMMAND_NOT_SUPPORTED, *fabric untouched). Free *fabric with zel_FCSFabricDestroy(); on other
 *  failures it is NULL. A switch of more than 4,096 ports, more than any switch has, and more than
 *  32,767 remote ports of one port, more than its element can count, give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_fcsGetFCSFabric(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCS_FABRIC_T** fabric);

/** The switches of the given domains (at most 32767), in the order given, as zel_fcsGetFCSFabric()
 *  describes them; a domain not in the fabric fails the call. Free *swList with zel_FCSSwListDestroy();
 *  on failures after the firmware check it is NULL. */
ZEL_API ZEL_RESULT_T zel_fcsGetFCSSwList(ZEL_SWITCH_HANDLE_T hSwitch, uint16_t domainsCount,
                                         const uint16_t* domains, ZEL_FCS_SWLIST_T** swList);

ZEL_EXTERN_C_END

#endif
