/* Switch setup: what a switch lets a client set up, and its management services. */
#ifndef ZEL_SETUP_H
#define ZEL_SETUP_H

#include "zel/base.h"
#include "zel/result.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** A switch's out-of-band management security. */
typedef enum zel_securitymode_e ZEL_ENUM_BASE {
    ZEL_SM_UNKNOWN = 0, /* a cleared record */
    ZEL_SM_NONE = 1,
    ZEL_SM_FABRIC = 2,
    ZEL_SM_SWITCH = 3,
    ZEL_SM_OTHER = 255
} ZEL_SECURITYMODE_T;

typedef char ZEL_CONTACT_T[65];   /* at most 64 characters */
typedef char ZEL_LOCATION_T[65];  /* at most 64 characters */
typedef char ZEL_COMMUNITY_T[33]; /* at most 32 characters */

/** The least severity of the events an SNMP trap destination is sent. */
typedef enum zel_snmp_trapseverity_e ZEL_ENUM_BASE {
    ZEL_STS_UNKNOWN = 0,
    ZEL_STS_EMERGENCY = 1,
    ZEL_STS_ALERT = 2,
    ZEL_STS_CRITICAL = 3,
    ZEL_STS_ERROR = 4,
    ZEL_STS_WARNING = 5,
    ZEL_STS_NOTIFY = 6,
    ZEL_STS_INFO = 7,
    ZEL_STS_DEBUG = 8,
    ZEL_STS_MARK = 9,
    ZEL_STS_OTHER = 255
} ZEL_SNMP_TRAPSEVERITY_T;

/** The SNMP agent's settings. Index 0 of the trap destination arrays is the switch's first
 *  destination, 1 to 4 its further ones. Texts placed in settings may not hold ';'. */
typedef struct zel_snmp_config_s {
    ZEL_STRING_T Name; /* the switch's symbolic name */
    ZEL_CONTACT_T Contact;
    ZEL_LOCATION_T Location;
    ZEL_COMMUNITY_T ReadCommunity;
    ZEL_COMMUNITY_T WriteCommunity;
    ZEL_COMMUNITY_T TrapCommunity;
    char TrapAddress[5][256]; /* printable IPv4 or IPv6 */
    uint16_t TrapPort[5];
    uint16_t TrapVersion[5];
    ZEL_SNMP_TRAPSEVERITY_T TrapSeverity[5];
    ZEL_BOOLEAN_T TrapEnable[5];
    ZEL_BOOLEAN_T TrapAuthentication;
} ZEL_SNMP_CONFIG_T;

/** The IP settings of one Ethernet management port. ARPTimeout always reads 30000 and is never sent.
 *  UseFrontPort is the port's own setting on switches with several management ports, else ZEL_TRUE. */
typedef struct zel_network_config_s {
    ZEL_STRING_T IPAddress;
    ZEL_STRING_T NetworkMask;
    ZEL_STRING_T GatewayAddress;
    ZEL_IP_ADDR_MODE_T NetworkDiscovery;
    unsigned int ARPTimeout;
    ZEL_SECURITYMODE_T SecurityMode; /* out-of-band security: ZEL_SM_FABRIC on, ZEL_SM_NONE off */
    ZEL_BOOLEAN_T UseFrontPort;
} ZEL_NETWORK_CONFIG_T;

/** The switch's NTP client. */
typedef struct zel_ntp_config_s {
    ZEL_STRING_T IPAddress; /* the time server, printable IPv4 or IPv6 */
    ZEL_BOOLEAN_T ClientEnabled;
} ZEL_NTP_CONFIG_T;

/** The switch's temperature monitor; TempFailure must be greater than TempWarning. */
typedef struct zel_temp_mon_config_s {
    unsigned int TempWarning;
    unsigned int TempFailure;
    ZEL_BOOLEAN_T TempMonEnable;
} ZEL_TEMP_MON_CONFIG_T;

/** A user name of at most 15 characters, and a password in the clear of at most 20. */
typedef char ZEL_USERNAME_T[16];
typedef char ZEL_PASSWORD_T[21];

/** One account of the switch. */
typedef struct zel_user_info_s {
    ZEL_USERNAME_T Name;
    ZEL_BOOLEAN_T AdminAccess;
    int DaysToExpire;
} ZEL_USER_INFO_T;

/** A new account. */
typedef struct zel_new_user_info_s {
    ZEL_USERNAME_T Name;
    ZEL_PASSWORD_T Password;
    ZEL_BOOLEAN_T AdminAccess;
    int DaysToExpire;
} ZEL_NEW_USER_INFO_T;

/** A RADIUS server's shared secret. */
typedef unsigned char ZEL_RADIUS_SERVER_SECRET_T[16];

/** One RADIUS server; an empty address marks an unused slot. */
typedef struct zel_radius_server_config_s {
    ZEL_STRING_T ServerIPAddress;
    unsigned short ServerUDPPort; /* 1812 unless set */
    int Timeout;                  /* as the switch counts it; 2 unless set */
    int Retries;
    ZEL_BOOLEAN_T DeviceAuthentication;
    ZEL_BOOLEAN_T UserAuthentication;
    ZEL_BOOLEAN_T SignPackets; /* the secret is sent only for a server that signs */
    ZEL_RADIUS_SERVER_SECRET_T Secret;
} ZEL_RADIUS_SERVER_CONFIG_T;

/** The switch's RADIUS configuration: the authentication sources and up to five servers. */
typedef struct zel_radius_config_s {
    ZEL_AUTHENTICATION_SERVER_T DeviceAuthenticationServer;
    ZEL_AUTHENTICATION_SERVER_T UserAuthenticationServer;
    ZEL_RADIUS_SERVER_CONFIG_T RadiusServers[5];
} ZEL_RADIUS_CONFIG_T;

/** The setup settings a switch accepts, from what the library learned at login. Slots past each count
 *  are zero. */
typedef struct zel_switch_setup_caps_s {
    ZEL_BOOLEAN_T ReadServices;
    ZEL_BOOLEAN_T EditServices;
    ZEL_IP_ADDR_MODE_T SupportedNetworkDiscoveryTypes[8];
    int SupportedNetworkDiscoveryTypesCount;
    ZEL_SECURITYMODE_T SupportedSecurityModes[8];
    int SupportedSecurityModesCount;
    ZEL_OPERATING_MODE_T SupportedOperatingModes[8];
    int SupportedOperatingModesCount;
    int EthernetPortCount;
    ZEL_BOOLEAN_T ConfigSNMP;
    ZEL_BOOLEAN_T ConfigTempMon;
    ZEL_BOOLEAN_T ConfigNTPClient;
    ZEL_BOOLEAN_T ReadDateTime;
    ZEL_BOOLEAN_T EditDateTime;
    ZEL_BOOLEAN_T ConfigTimeZone;
    ZEL_BOOLEAN_T ConfigRadius;
    ZEL_BOOLEAN_T FirmwareFallbackSupported;
    ZEL_BOOLEAN_T HotResetSupported;
    ZEL_BOOLEAN_T FetchFirmwareSupported;
    ZEL_BOOLEAN_T Harvon239DomainsSupported;
    ZEL_BOOLEAN_T IPV6Supported;
} ZEL_SWITCH_SETUP_CAPS_T;

/** The switch's management services, each on or off. UtilEnable is the interface that management
 *  applications such as this library use. */
typedef struct zel_services_config_e {
    ZEL_BOOLEAN_T EmbeddedGUIEnable;
    ZEL_BOOLEAN_T TelnetEnable;
    ZEL_BOOLEAN_T UtilEnable;
    ZEL_BOOLEAN_T SSHEnable;
    ZEL_BOOLEAN_T SSLEnable;
    ZEL_BOOLEAN_T SNMPEnable;
    ZEL_BOOLEAN_T NTPEnable;
    ZEL_BOOLEAN_T CIMAgentEnable;
    ZEL_BOOLEAN_T FTPEnable;
    ZEL_BOOLEAN_T MSEnable;
} ZEL_SERVICES_CONFIG_T;

/** What the switch lets a client set up; no traffic. */
ZEL_API ZEL_RESULT_T zel_swGetSetupCapabilities(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SWITCH_SETUP_CAPS_T* pCaps);

/** The services settings, the factory defaults when `defaults` is ZEL_TRUE. A switch without a Services
 *  database answers for the NTP client and the embedded GUI only (firmware above 4.0), or not at all
 *  (ZEL_ERR_COMMAND_NOT_SUPPORTED); the other flags then hold the usual factory values. */
ZEL_API ZEL_RESULT_T zel_swServicesGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                             ZEL_SERVICES_CONFIG_T* pConfig);

/** Changes the services that differ from the switch's current settings and activates them; sends
 *  nothing further when none differs. Refused in deferred activation. */
ZEL_API ZEL_RESULT_T zel_swServicesSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SERVICES_CONFIG_T config);

/** The SNMP agent's settings, the factory defaults when `defaults` is ZEL_TRUE; needs ZEL_SF_SNMP. */
ZEL_API ZEL_RESULT_T zel_swSnmpGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                         ZEL_SNMP_CONFIG_T* pConfig);

/** Sets every SNMP setting and, when it differs, the switch's name, which is activated on its own first
 *  and stays changed when the SNMP part fails. Needs ZEL_SF_SNMP; refused in deferred activation.
 *  ZEL_ERR_STRING_TOO_LARGE for a text beyond its limit, ZEL_ERR_INVALID_VALUE for a ';' in the name,
 *  contact, location or a community. */
ZEL_API ZEL_RESULT_T zel_swSnmpSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SNMP_CONFIG_T config);

/** The IP settings of management port `ethIndex`, the factory defaults when `defaults` is ZEL_TRUE.
 *  A port above 0 exists only on the two-CPU director with firmware above 6.2; elsewhere it gives
 *  ZEL_ERR_INVALID_INSTANCE. */
ZEL_API ZEL_RESULT_T zel_swNetworkGetSettings(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                              int ethIndex, ZEL_NETWORK_CONFIG_T* pConfig);

/** Sets and activates every IP setting of management port `ethIndex`. UseFrontPort must be ZEL_TRUE
 *  where the switch has one management port (else ZEL_ERR_INVALID_VALUE). When the address of the port
 *  the handle runs over changes, the handle follows it at its next reconnect; the switch may drop the
 *  link while it answers, which gives ZEL_ERR_CONNECTION_LOST although the settings were applied.
 *  Refused in deferred activation. */
ZEL_API ZEL_RESULT_T zel_swNetworkSetSettings(ZEL_SWITCH_HANDLE_T hSwitch, int ethIndex,
                                              ZEL_NETWORK_CONFIG_T config);

/** The NTP client's settings, the factory defaults when `defaults` is ZEL_TRUE; needs ZEL_SF_NTP. */
ZEL_API ZEL_RESULT_T zel_swNTPGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                        ZEL_NTP_CONFIG_T* pConfig);

/** Sets and activates the NTP client's settings; needs ZEL_SF_NTP; refused in deferred activation. */
ZEL_API ZEL_RESULT_T zel_swNTPSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_NTP_CONFIG_T config);

/** The temperature monitor's settings, the factory defaults when `defaults` is ZEL_TRUE; needs
 *  ZEL_SF_TEMP_CONFIG. */
ZEL_API ZEL_RESULT_T zel_swTempMonGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T defaults,
                                            ZEL_TEMP_MON_CONFIG_T* pConfig);

/** Sets and activates the temperature monitor's settings; needs ZEL_SF_TEMP_CONFIG; ZEL_ERR_INVALID_VALUE
 *  unless TempFailure is above TempWarning; refused in deferred activation. */
ZEL_API ZEL_RESULT_T zel_swTempMonSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_TEMP_MON_CONFIG_T config);

/** The switch's operating (interoperability) mode, read from its settings. */
ZEL_API ZEL_RESULT_T zel_swGetOperatingMode(ZEL_SWITCH_HANDLE_T hSwitch,
                                            ZEL_OPERATING_MODE_T* pOperatingMode);

/** Changes the operating mode to one of the setup capabilities' list (else ZEL_ERR_INVALID_VALUE),
 *  taking the switch offline around the change and back to its earlier administrative state. In
 *  deferred activation the handle works in the new mode at once and returns to the earlier one when the
 *  deferred edit is cancelled. */
ZEL_API ZEL_RESULT_T zel_swSetOperatingMode(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_OPERATING_MODE_T operatingMode);

/** Whether 239-domain interoperability is on; needs ZEL_SF_HARVON_239_DOMAINS. */
ZEL_API ZEL_RESULT_T zel_swGetHarvon239DomainsEnabled(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T* pEnabled);

/** Turns 239-domain interoperability on or off; needs ZEL_SF_HARVON_239_DOMAINS, refused in transparent
 *  mode with ZEL_ERR_NOT_SUPPORTED_BY_MODE. */
ZEL_API ZEL_RESULT_T zel_swSetHarvon239DomainsEnabled(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_BOOLEAN_T enabled);

/* User accounts. Names may not hold ';' or '.'. Passwords travel only as their MD5-crypt hashes and
 * need 8 characters from firmware above 5.0, 4 before. None of these calls is refused in deferred
 * activation. */

/** Lists the switch's accounts. Free *ppUserList with zel_libFreeMemory(); on failure the count is 0
 *  and the list NULL. More than 4,096 accounts give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_swUserGetList(ZEL_SWITCH_HANDLE_T hSwitch, int* pUserCount,
                                       ZEL_USER_INFO_T** ppUserList);

/** Adds an account. ZEL_ERR_INVALID_VALUE for a password below the minimum or a negative DaysToExpire. */
ZEL_API ZEL_RESULT_T zel_swUserAddNew(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_NEW_USER_INFO_T newUser);

/** Adds an account as zel_swUserAddNew() does, with DaysToExpire 0. ZEL_ERR_INVALID_VALUE for a name of
 *  more than 15 or a password of more than 20 characters. */
ZEL_API ZEL_RESULT_T zel_swUserAdd(ZEL_SWITCH_HANDLE_T hSwitch, const char* name, const char* password,
                                   ZEL_BOOLEAN_T adminAccess);

/** Removes an account. */
ZEL_API ZEL_RESULT_T zel_swUserRemove(ZEL_SWITCH_HANDLE_T hSwitch, const char* name);

/** Changes a password; the switch checks the old one. */
ZEL_API ZEL_RESULT_T zel_swUserChangePW(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                        const char* oldPassword, const char* newPassword);

/** Changes the days until an account expires; needs firmware 4.0 or later. ZEL_ERR_INVALID_VALUE for a
 *  negative count. */
ZEL_API ZEL_RESULT_T zel_swUserChangeExpiration(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                                int daysToExpire);

/** Gives an account the administrator right or takes it away; needs firmware 4.0 or later. */
ZEL_API ZEL_RESULT_T zel_swUserChangeAdminAccess(ZEL_SWITCH_HANDLE_T hSwitch, const char* name,
                                                 ZEL_BOOLEAN_T adminAccess);

/** The names of the users logged in now, as often as the switch lists each. Free *ppUserList with
 *  zel_libFreeMemory(); on failure the count is 0 and the list NULL. More than 4,096 give
 *  ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_swCurrUserList(ZEL_SWITCH_HANDLE_T hSwitch, int* pUserCount,
                                        ZEL_USERNAME_T** ppUserList);

/* The switch's clock and time zone; seconds are never set. */

/** The switch's clock as a calendar time of the host's local time, from the switch's 24-character date
 *  text (ZEL_ERR_INVALID_VALUE for another length or a month name it does not know). */
ZEL_API ZEL_RESULT_T zel_swGetSwitchDate(ZEL_SWITCH_HANDLE_T hSwitch, long* pDate);

/** Sets the switch's clock from a calendar time, broken down in the host's local time. */
ZEL_API ZEL_RESULT_T zel_swSetSwitchDate(ZEL_SWITCH_HANDLE_T hSwitch, long newDate);

/** The switch's clock, weekday included, from the switch's 28-character date text (ZEL_ERR_INVALID_VALUE
 *  for another length or a weekday or month name it does not know). */
ZEL_API ZEL_RESULT_T zel_swGetSwitchDateTime(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DATETIME_T* pDateTime);

/** Sets the switch's clock from the record's fields as they are. */
ZEL_API ZEL_RESULT_T zel_swSetSwitchDateTime(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_DATETIME_T newDateTime);

/** The switch's time zone; needs firmware 5.0 or later. */
ZEL_API ZEL_RESULT_T zel_swGetSwitchTimeZoneID(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_STRING_T* pTimeZoneID);

/** Sets the switch's time zone, one of its identifiers (no ';'); needs firmware 5.0 or later. */
ZEL_API ZEL_RESULT_T zel_swSetSwitchTimeZoneID(ZEL_SWITCH_HANDLE_T hSwitch, const char* timeZoneID);

/** The time-zone identifiers the switch knows; needs firmware 5.0 or later. Free *ppIdentifiers with
 *  zel_libFreeMemory(); on failure the count is 0 and the list NULL. More than 16,384, far more than
 *  the time zones there are, give ZEL_ERR_INVALID_RESPONSE. */
ZEL_API ZEL_RESULT_T zel_swGetTimeZoneIdentifiers(ZEL_SWITCH_HANDLE_T hSwitch, int* pIdentifierCount,
                                                  ZEL_STRING_T** ppIdentifiers);

/** The RADIUS configuration; needs ZEL_SF_RADIUS. Unused slots hold port 1812 and time-out 2. */
ZEL_API ZEL_RESULT_T zel_swGetRadiusServerConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_RADIUS_CONFIG_T* pConfig);

/** Replaces the RADIUS configuration with the servers whose address is not empty, numbered in slot
 *  order; needs ZEL_SF_RADIUS; refused in deferred activation. A refused write leaves the switch's
 *  earlier configuration. */
ZEL_API ZEL_RESULT_T zel_swSetRadiusServerConfig(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_RADIUS_CONFIG_T config);

ZEL_EXTERN_C_END

#endif
