/* Switch events: their codes and names. The text of a code, as zel_streventcode() gives it, is the name of
 * its enumerator. */
#ifndef ZEL_EVENTS_H
#define ZEL_EVENTS_H

#include "zel/base.h"
#include "zel/result.h"

/** The event codes as rows X(value, enumerator), in value order. */
/* clang-format off */
#define ZEL_EVENT_CODES(X) \
    X(0, ZEL_EVENT_UNKNOWN) \
    X(1, ZEL_EVENT_FABRIC_CHANGE) \
    X(2, ZEL_EVENT_SWITCHTOPO_CHANGE) \
    X(3, ZEL_EVENT_ZONE_CHANGE) \
    X(4, ZEL_EVENT_ZONE_MODE_CHANGE) \
    X(5, ZEL_EVENT_ZONEDB_MERGE) \
    X(6, ZEL_EVENT_NS_CHANGE) \
    X(7, ZEL_EVENT_LSDB_CHANGE) \
    X(8, ZEL_EVENT_SWITCH_ATTR_CHANGE) \
    X(9, ZEL_EVENT_SWITCH_CFG_CHANGE) \
    X(10, ZEL_EVENT_SWITCH_RESET) \
    X(11, ZEL_EVENT_CHASSIS_ATTR_CHANGE) \
    X(12, ZEL_EVENT_BLADE_ATTR_CHANGE) \
    X(13, ZEL_EVENT_PORT_STATE_CHANGE) \
    X(14, ZEL_EVENT_PORT_ATTR_CHANGE) \
    X(15, ZEL_EVENT_PORT_CFG_CHANGE) \
    X(16, ZEL_EVENT_NETWORK_CFG_CHANGE) \
    X(17, ZEL_EVENT_SNMP_CFG_CHANGE) \
    X(19, ZEL_EVENT_PORT_TEST_COMPLETE) \
    X(20, ZEL_EVENT_PORT_TOPO_CHANGE) \
    X(21, ZEL_EVENT_ZONEDB_MERGE_FAILED) \
    X(22, ZEL_EVENT_EPORT_CONVERGE_ALARM) \
    X(23, ZEL_EVENT_SWITCH_ACCESS_ALARM) \
    X(24, ZEL_EVENT_FABRIC_NS_CHANGE) \
    X(25, ZEL_EVENT_GENERIC_ALARM) \
    X(26, ZEL_EVENT_GENERIC_USER_EVENT) \
    X(27, ZEL_EVENT_BLADE_CFG_CHANGE) \
    X(28, ZEL_EVENT_BLADE_INSERTED) \
    X(29, ZEL_EVENT_BLADE_REMOVED) \
    X(30, ZEL_EVENT_PORT_COUNTERS_ZERO) \
    X(31, ZEL_EVENT_SWITCH_OPERCHANGE) \
    X(32, ZEL_EVENT_SWITCH_STATE_CHANGE) \
    X(33, ZEL_EVENT_CHASSIS_OPERCHANGE) \
    X(34, ZEL_EVENT_PWR_SPLY_BAD_ALARM) \
    X(35, ZEL_EVENT_PWR_SPLY_OK_ALARM) \
    X(36, ZEL_EVENT_FAN_BAD_ALARM) \
    X(37, ZEL_EVENT_FAN_OK_ALARM) \
    X(38, ZEL_EVENT_BLADE_OPERCHANGE) \
    X(39, ZEL_EVENT_BLADE_STATE_CHANGE) \
    X(40, ZEL_EVENT_OVERHEAT_ALARM) \
    X(41, ZEL_EVENT_OVERWARM_ALARM) \
    X(42, ZEL_EVENT_TEMP_OK_ALARM) \
    X(43, ZEL_EVENT_SECURITY_CHANGE) \
    X(44, ZEL_EVENT_SECURITY_CFG_CHANGE) \
    X(45, ZEL_EVENT_FDMI_CLEARED) \
    X(46, ZEL_EVENT_FDMI_HBA_ADD) \
    X(47, ZEL_EVENT_FDMI_HBA_MODIFY) \
    X(48, ZEL_EVENT_FDMI_HBA_DELETE) \
    X(49, ZEL_EVENT_DOMAINID_CHANGE) \
    X(50, ZEL_EVENT_USER_ACL_CHANGE) \
    X(51, ZEL_EVENT_TIMEZONE_CHANGE) \
    X(53, ZEL_EVENT_CLI_COMMAND_DONE) \
    X(54, ZEL_EVENT_CREATE_SUPPORT_DONE) \
    X(55, ZEL_EVENT_MEDIA_SPEED_ALARM) \
    X(56, ZEL_EVENT_RADIUS_CFG_CHANGE) \
    X(57, ZEL_EVENT_SERVICES_CFG_CHANGE) \
    X(58, ZEL_EVENT_FCPING_RESPONSE) \
    X(59, ZEL_EVENT_TRACEROUTE_COMPLETE) \
    X(60, ZEL_EVENT_PORT_TEST_COMPLETE_2) \
    X(61, ZEL_EVENT_BLADE_TEST_COMPLETE) \
    X(62, ZEL_EVENT_SWITCH_TEST_COMPLETE) \
    X(63, ZEL_EVENT_IPORT_CFG_CHANGE) \
    X(64, ZEL_EVENT_IPORT_OPERCHANGE) \
    X(65, ZEL_EVENT_IPORT_PING_RESPONSE) \
    X(66, ZEL_EVENT_CPU_SWITCHOVER) \
    X(67, ZEL_EVENT_SWITCH_FAULT) \
    X(68, ZEL_EVENT_IP_ADDRESS_CHANGE) \
    X(69, ZEL_EVENT_IPV6_ADDRESS_CHANGE) \
    X(70, ZEL_EVENT_USERLOG_UPDATE) \
    X(71, ZEL_EVENT_USERLOG_CLEAR) \
    X(72, ZEL_EVENT_USER_PASSWORD_CHANGED) \
    X(73, ZEL_EVENT_USER_LOGIN_FAILURE) \
    X(74, ZEL_EVENT_BLADE_VOLTAGE_HI_ALARM) \
    X(75, ZEL_EVENT_BLADE_VOLTAGE_LO_ALARM) \
    X(76, ZEL_EVENT_PORT_MEDIA_INSERTED) \
    X(77, ZEL_EVENT_PORT_MEDIA_REMOVED) \
    X(78, ZEL_EVENT_CIM_CFG_CHANGE) \
    X(79, ZEL_EVENT_NS_ENTRYADDED) \
    X(80, ZEL_EVENT_NS_ENTRYDELETED) \
    X(81, ZEL_EVENT_BLADE_STATUS_CHANGE) \
    X(82, ZEL_EVENT_SWITCH_FAULT_CHANGE) \
    X(83, ZEL_EVENT_FCF_CHANGE) \
    X(84, ZEL_EVENT_FCF_CFG_CHANGE) \
    X(85, ZEL_EVENT_VLAN_CFG_CHANGE) \
    X(86, ZEL_EVENT_LOGIN_INCARNATION_CHANGE) \
    X(87, ZEL_EVENT_NS_PORTVISIBILITY_CHANGE) \
    X(88, ZEL_EVENT_FABRIC_NS_ENTRY_ADDED) \
    X(89, ZEL_EVENT_FABRIC_NS_ENTRY_DELETED) \
    X(90, ZEL_EVENT_VLINK_OPER_CHANGE) \
    X(91, ZEL_EVENT_TFTP_COMPLETE) \
    X(92, ZEL_EVENT_UNPACK_COMPLETE) \
    X(93, ZEL_EVENT_HZ_ACL_DISABLED) \
    X(94, ZEL_EVENT_HZ_ACL_CHANGE) \
    X(95, ZEL_EVENT_ZONESET_MODIFIED) \
    X(96, ZEL_EVENT_ZONESET_ADDED) \
    X(97, ZEL_EVENT_ZONE_MODIFIED) \
    X(98, ZEL_EVENT_ZONE_ADDED) \
    X(99, ZEL_EVENT_FSPF_CHANGE) \
    X(100, ZEL_EVENT_BLADE_VOLTAGE_NORMAL) \
    X(101, ZEL_EVENT_SWITCH_ADMIN) \
    X(102, ZEL_EVENT_SNMP_PRIVATE) \
    X(103, ZEL_EVENT_VPD_CHANGE) \
    X(104, ZEL_EVENT_SWITCH_NS_ENTRY_ADDED) \
    X(105, ZEL_EVENT_SWITCH_NS_ENTRY_DELETED) \
    X(106, ZEL_EVENT_ACTIVE_ZONING_CHANGED) \
    X(107, ZEL_EVENT_PORT_TOPO_ADD) \
    X(108, ZEL_EVENT_PORT_TOPO_REMOVE) \
    X(109, ZEL_EVENT_LSR_CHANGE) \
    X(110, ZEL_EVENT_TOPO_DOMAINS) \
    X(253, ZEL_EVENT_CONNECTION_LOST) \
    X(254, ZEL_EVENT_CONNECTION_RESTORED) \
    X(255, ZEL_EVENT_OTHER)
/* clang-format on */

ZEL_EXTERN_C_BEGIN

#define ZEL_EVENT_ENUMERATOR_(value, name) name = value,
/** The code of a switch event, listed at the top of this page; zel_streventcode() gives the enumerator's
 *  name as its text. */
typedef enum zel_eventcode_e ZEL_ENUM_BASE { ZEL_EVENT_CODES(ZEL_EVENT_ENUMERATOR_) } ZEL_EVENTCODE_T;
#undef ZEL_EVENT_ENUMERATOR_

/** Where on the switch an event arose; 0 in events the library makes itself. */
typedef struct zel_eventsource_s {
    int Chassis;
    int Blade;
    int Port;
} ZEL_EVENTSOURCE_T;

/** One switch event. Text holds at most 1396 characters; it is empty in events the library makes
 *  (ZEL_EVENT_CONNECTION_LOST, ZEL_EVENT_CONNECTION_RESTORED, ZEL_EVENT_CPU_SWITCHOVER and the attribute
 *  changes). */
typedef struct zel_event_s {
    ZEL_EVENTCODE_T Code;
    ZEL_EVENTSOURCE_T Source;
    char Text[1397];
} ZEL_EVENT_T;

/** The client's event callback, called on a thread of the library that serves this handle alone. The
 *  event is valid during the call only. On its own handle the callback must not call zel_Disconnect()
 *  or zel_enDeregisterForEvents(): both are refused there with ZEL_ERR_FAILED. */
typedef void ZEL_EVENT_CALLBACK_T(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_EVENT_T* event, void* pAuxData);

/** One code of a registration list. result: 0 registered, 1 not available on this switch, otherwise the
 *  switch's own SML error number for it. */
typedef struct zel_event_regblock_s {
    ZEL_EVENTCODE_T eventCode;
    ZEL_RESULT_T result;
} ZEL_EVENT_REGBLOCK_T;

/** Registers for every event the switch offers. Registering again replaces the earlier registration and
 *  callback. Before a switch, chassis or blade operational, state or alarm event the attribute-change
 *  event of the same kind is delivered, when it is registered too.
 *  At most 4,096 events wait for a handle's callback; past that each new event drops the oldest one
 *  waiting, which is traced at level 1. An event identical to one still waiting is not queued again. */
ZEL_API ZEL_RESULT_T zel_enRegisterForEvents(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_EVENT_CALLBACK_T* handler,
                                             void* pAuxData);

/** Registers for the listed codes and fills each block's result. Codes the switch lacks do not fail the
 *  call. The events wait for the callback as with zel_enRegisterForEvents(), at most 4,096 of them. */
ZEL_API ZEL_RESULT_T zel_enRegisterForEventList(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_EVENT_CALLBACK_T* handler,
                                                void* pAuxData, ZEL_EVENT_REGBLOCK_T* eventBlock,
                                                int eventBlockCount);

/** Ends the handle's event registrations; events stop at once, also those still queued. Refused with
 *  ZEL_ERR_FAILED from inside the handle's own callback. While the handle's login is lost or being
 *  re-opened the switch cannot be told: the call then gives ZEL_ERR_CONNECTION_LOST, yet the handle's
 *  events stop all the same and its registrations are dropped, so that none is renewed when the login
 *  comes back and the callback is never called again. */
ZEL_API ZEL_RESULT_T zel_enDeregisterForEvents(ZEL_SWITCH_HANDLE_T hSwitch);

/** The enumerator's own name of an event code ("ZEL_EVENT_FABRIC_CHANGE" for 1), or
 *  "Unrecognized event code". The text is static. */
ZEL_API const char* zel_streventcode(ZEL_EVENTCODE_T eventcode);

ZEL_EXTERN_C_END

#endif
