/* Fabric routing: what the switch supports, its FSPF link state database and steering table, fabric
 * ping and trace route, FSPF statistics and the FSPF configuration of its ports.
 *
 * Every call here refuses a switch in transparent mode with ZEL_ERR_NOT_SUPPORTED_BY_MODE, except
 * zel_rtGetCapabilities, which reports nothing as supported there. */
#ifndef ZEL_ROUTING_H
#define ZEL_ROUTING_H

#include <stddef.h>

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** Which routing operations the switch supports. */
typedef struct zel_route_caps_s {
    ZEL_BOOLEAN_T GetLSDBSupported;
    ZEL_BOOLEAN_T GetSteeringSupported;
    ZEL_BOOLEAN_T FabricPingSupported;
    ZEL_BOOLEAN_T FabricTraceRouteSupported;
    ZEL_BOOLEAN_T FSPFGetSetSupported;
} ZEL_ROUTE_CAPS_T;

/** One link that a switch of the fabric reports. */
typedef struct zel_lsdb_link_s {
    unsigned int NeighborID;
    unsigned int LocalPort;
    unsigned int RemotePort;
    int LinkCost;
} ZEL_LSDB_LINK_T;

/** One link state record: a switch of the fabric and its links. Links points into the block that holds
 *  the record (NULL when LinkCount is below 1). */
typedef struct zel_lsdb_record_s {
    ZEL_WWN_T SwitchName;
    unsigned char DomainID;
    int PortOut;
    int Hops;
    int Cost;
    int Age;
    int LinkCount;
    ZEL_LSDB_LINK_T* Links;
} ZEL_LSDB_RECORD_T;

/** One ingress port and one egress port for it. */
typedef struct zel_port_route_s {
    int InPort;
    int OutPort;
} ZEL_PORT_ROUTE_T;

/** How traffic for one remote domain leaves the switch. Routes points into the block that holds the
 *  entry (NULL when RouteCount is below 1). */
typedef struct zel_steering_s {
    ZEL_DOMAINID_T RemoteDomainID;
    int DefaultPortNo;
    int RouteCount;
    ZEL_PORT_ROUTE_T* Routes;
} ZEL_STEERING_T;

/** Fills *pCapabilities from what the switch told at login; sends nothing. In transparent mode every
 *  field is ZEL_FALSE; GetSteeringSupported is ZEL_FALSE on the bladed director, which refuses the
 *  steering read. */
ZEL_API ZEL_RESULT_T zel_rtGetCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_ROUTE_CAPS_T* pCapabilities);

/** The switch's link state database: one block holding the records followed by their links, freed
 *  once with zel_libFreeMemory(); never free a record's Links. An empty database, and every failure,
 *  gives 0 and NULL. A switch name other than 16 hexadecimal digits gives ZEL_ERR_INVALID_RESPONSE, and
 *  so do more than 255 records, more than a fabric has domains, and a record of more than 4,096 links,
 *  more than a switch has ports. */
ZEL_API ZEL_RESULT_T zel_rtGetLinkStateDB(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                          ZEL_LSDB_RECORD_T** ppRecords);

/** The steering table of every remote domain (the switch's own domain is left out), in one block as
 *  zel_rtGetLinkStateDB() hands it out. Not available on the bladed director:
 *  ZEL_ERR_COMMAND_NOT_SUPPORTED. A switch answer that cannot be represented (more than 16 distinct
 *  egress ports for one ingress port) gives ZEL_ERR_INVALID_RESPONSE, as do more than 255 domains or
 *  more than 4,096 ingress ports of one domain. */
ZEL_API ZEL_RESULT_T zel_rtGetSteeringTable(ZEL_SWITCH_HANDLE_T hSwitch, int* pRecordCount,
                                            ZEL_STEERING_T** ppRecords);

/** One reply of a fabric ping. */
typedef struct zel_fcping_response_s {
    ZEL_BOOLEAN_T success; /* the reply's status was "Passed" */
    unsigned int counter;  /* the reply's sequence number, from 0 */
    unsigned int time_us;
} ZEL_FCPING_RESPONSE_T;

/** One hop of a route. */
typedef struct zel_traceroute_entry_s {
    ZEL_WWN_T SwitchWwn;
    ZEL_DOMAINID_T DomainID;
    ZEL_WWN_T IngressPortWwn;
    int IngressPortNo;
    ZEL_WWN_T EgressPortWwn;
    int EgressPortNo;
} ZEL_TRACEROUTE_ENTRY_T;

/** Sends requestCount echo requests to the node targetWwn (8 bytes) and waits timeout_s seconds and
 *  100 ms for all replies together. Succeeds only when every reply came: *ppResponses then holds
 *  *pResponseCount replies in arrival order (free it with zel_libFreeMemory()); a reply the switch
 *  wrote unreadably is all zero. Fewer replies give ZEL_ERR_NO_DATA, 0 and NULL. Needs the
 *  connection's one event listener: ZEL_ERR_SYNCH_FAILURE while another waiting operation holds it. */
ZEL_API ZEL_RESULT_T zel_rtFabricPing(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* targetWwn,
                                      int requestCount, int timeout_s, int* pResponseCount,
                                      ZEL_FCPING_RESPONSE_T** ppResponses);

/** The hops from the port sourcePortName to the port destPortName (8 bytes each), waiting up to 60 s.
 *  Free *ppRouteEntries with zel_libFreeMemory(). A route that ended at maxHops gives
 *  ZEL_SMLERR_TR_MAX_HOP_COUNT_REACHED together with its hops (none when they cannot be read); every
 *  other failure 0 and NULL: ZEL_ERR_FAILED when no answer came (also while another waiting operation
 *  holds the connection's event listener), the switch's error as ZEL_SMLERR_*, ZEL_ERR_FAILED or
 *  ZEL_ERR_INVALID_RESPONSE for an unreadable route. */
ZEL_API ZEL_RESULT_T zel_rtGetTraceRoute(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* sourcePortName,
                                         const unsigned char* destPortName, int maxHops,
                                         int* pRouteEntryCount, ZEL_TRACEROUTE_ENTRY_T** ppRouteEntries);

/** FSPF packet counters of a port, or of the whole switch. */
typedef struct zel_fspf_portcounters_s {
    unsigned int LsuSendCnt;
    unsigned int LsuRecvCnt;
    unsigned int LsuRetransCnt;
    unsigned int LsaSendCnt;
    unsigned int LsaRecvCnt;
    unsigned int HelloSendCnt;
    unsigned int HelloRecvCnt;
    unsigned int BadPacketCnt;
    unsigned int BadChecksumCnt;
} ZEL_FSPF_PORT_COUNTERS_T;

/** The switch-wide FSPF timers and counters. */
typedef struct zel_fspf_stats_s {
    unsigned int MinLSArrival;
    unsigned int MinLSInterval;
    unsigned int MaxAge;
    unsigned int LSRefreshTime;
    unsigned int NumLSRs;
    unsigned int LsrMaxAgeCnt;
    unsigned int SpfComputeCnt;
    ZEL_FSPF_PORT_COUNTERS_T GlobalCounters;
} ZEL_FSPF_STATS_T;

/** The FSPF state and counters of one port. */
typedef struct zel_fspf_portstats_s {
    unsigned int LinkCost;
    ZEL_STRING_T State;
    ZEL_STRING_T NeighborState;
    unsigned int NeighborDomain;
    unsigned int NeighborPort;
    ZEL_FSPF_PORT_COUNTERS_T PortCounters;
} ZEL_FSPF_PORT_STATS_T;

/** Reads the switch-wide FSPF statistics into *fspfStats. The record is not cleared first: after a
 *  failure the fields before the refused one hold new values. A counters text shorter than its layout
 *  gives ZEL_ERR_INVALID_RESPONSE with the counters untouched. */
ZEL_API ZEL_RESULT_T zel_rtFspfGetStats(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FSPF_STATS_T* fspfStats);

/** Reads the FSPF statistics of port portNo, as zel_rtFspfGetStats() does. */
ZEL_API ZEL_RESULT_T zel_rtFspfPortGetStats(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                            ZEL_FSPF_PORT_STATS_T* fspfStats);

/** Resets the switch's FSPF counters, under admin mode. */
ZEL_API ZEL_RESULT_T zel_rtFspfClearCounters(ZEL_SWITCH_HANDLE_T hSwitch);

/** Resets the FSPF counters of port portNo, under admin mode. */
ZEL_API ZEL_RESULT_T zel_rtFspfPortClearCounters(ZEL_SWITCH_HANDLE_T hSwitch, int portNo);

/** The FSPF configuration of one port: an opaque object. A parameter of -1 is left unchanged when
 *  writing and was not read when reading; the port's own nil value is 65535. */
typedef struct ZEL_FSPF_PORTCFG_T ZEL_FSPF_PORTCFG_T;

/** A new object for the port with every parameter at -1; NULL when memory runs out. Free it with
 *  zel_rtFspfPortCfgDestroy(). */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgCreate(unsigned short port);
/** Frees the object; NULL is allowed. */
ZEL_API void zel_rtFspfPortCfgDestroy(ZEL_FSPF_PORTCFG_T* cfg);
/** Sets the four parameters back to -1; the port stays. Returns cfg. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgInit(ZEL_FSPF_PORTCFG_T* cfg);
/** Copies the four parameters of from into to; to keeps its port. Returns to. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgCopy(ZEL_FSPF_PORTCFG_T* to, const ZEL_FSPF_PORTCFG_T* from);

/** Port: the user port the object describes. The setters store any value, -1 included, and return cfg;
 *  the getters return the value. For a NULL object the setters, Init and Copy change nothing and return
 *  their first argument, the getters return the nil value (65535 for the port, else -1) and the ReadOK
 *  tests 0; Copy from NULL leaves to as it is. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetPort(ZEL_FSPF_PORTCFG_T* cfg, unsigned short port);
/** LinkCost: the port's FSPF link cost; -1 when not read or not to be written. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetLinkCost(ZEL_FSPF_PORTCFG_T* cfg, int cost);
/** HelloInterval: the FSPF hello interval; -1 when not read or not to be written. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetHelloInterval(ZEL_FSPF_PORTCFG_T* cfg, int hello);
/** DeadHello: the FSPF dead-hello value; -1 when not read or not to be written. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetDeadHello(ZEL_FSPF_PORTCFG_T* cfg, int deadHello);
/** RetransmitInterval: the FSPF retransmit interval; -1 when not read or not to be written. */
ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetRetransmitInterval(ZEL_FSPF_PORTCFG_T* cfg,
                                                                   int retransmitInterval);
/** The user port the object describes. */
ZEL_API int zel_rtFspfPortCfgPort(const ZEL_FSPF_PORTCFG_T* cfg);
/** The link cost, or -1. */
ZEL_API int zel_rtFspfPortCfgLinkCost(const ZEL_FSPF_PORTCFG_T* cfg);
/** The hello interval, or -1. */
ZEL_API int zel_rtFspfPortCfgHelloInterval(const ZEL_FSPF_PORTCFG_T* cfg);
/** The dead-hello value, or -1. */
ZEL_API int zel_rtFspfPortCfgDeadHello(const ZEL_FSPF_PORTCFG_T* cfg);
/** The retransmit interval, or -1. */
ZEL_API int zel_rtFspfPortCfgRetransmitInterval(const ZEL_FSPF_PORTCFG_T* cfg);
/** 1 when the link cost is not -1 (it was read, or is to be written), else 0. */
ZEL_API int zel_rtFspfPortCfgLinkCostReadOK(const ZEL_FSPF_PORTCFG_T* cfg);
/** 1 when the hello interval is not -1, else 0. */
ZEL_API int zel_rtFspfPortCfgHelloIntervalReadOK(const ZEL_FSPF_PORTCFG_T* cfg);
/** 1 when the dead-hello value is not -1, else 0. */
ZEL_API int zel_rtFspfPortCfgDeadHelloReadOK(const ZEL_FSPF_PORTCFG_T* cfg);
/** 1 when the retransmit interval is not -1, else 0. */
ZEL_API int zel_rtFspfPortCfgRetransmitIntervalReadOK(const ZEL_FSPF_PORTCFG_T* cfg);

/** Writes every parameter of 0 or more of the count objects in one configuration transaction of the
 *  switch database (in deferred activation, into its open edit). rcList receives one result per object:
 *  the first refusal of a command for that object's port, ZEL_SUCCESS otherwise, even when the call
 *  failed on another port. Count 0 does nothing. ZEL_ERR_ADMINMODE_MISMATCH, with nothing sent, when the
 *  handle already holds admin mode. */
ZEL_API ZEL_RESULT_T zel_rtFspfPortCfgSet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count,
                                          ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList);

/** Reads the four parameters of each object's port: the switch's defaults when defaults is nonzero, else
 *  the configuration. A parameter that could not be read stays -1 and its object's rcList entry holds the
 *  failure; the call returns the first entry that is not ZEL_SUCCESS. */
ZEL_API ZEL_RESULT_T zel_rtFspfPortCfgGet(ZEL_SWITCH_HANDLE_T hSwitch, int defaults, size_t count,
                                          ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList);

ZEL_EXTERN_C_END

#endif
