/* What a session learns of its switch at login: platform, operating mode and features. */
#ifndef ZEL_FEATURES_H
#define ZEL_FEATURES_H

#include "zel/base.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

/** The switch platform, from its chassis type and ASIC. Test the ZEL_PFM_SMAPI_MASK bit for the
 *  platforms managed wholly by SML. */
typedef enum zel_platform_e ZEL_ENUM_BASE {
    ZEL_PFM_INITIALIZING = 0, /* not identified yet */
    ZEL_PFM_UTIL_MASK = 0x1000,
    ZEL_PFM_TEVO = 0x1001,
    ZEL_PFM_VANTIX = 0x1002,
    ZEL_PFM_CORMANTE = 0x1003,
    ZEL_PFM_SMAPI_MASK = 0x2000,
    ZEL_PFM_BREMOR = 0x2001,
    ZEL_PFM_CASTREL = 0x2002,
    ZEL_PFM_LIDOVA = 0x2003,
    ZEL_PFM_KIVRA = 0x2004,
    ZEL_PFM_PELLOCK = 0x2005, /* the two-CPU director, CPU blades in slots 8 and 9 */
    ZEL_PFM_GRANTHORN = 0x2006,
    ZEL_PFM_MERRIT = 0x2007
} ZEL_PLATFORM_T;

/** The switch's optional capabilities, one raw byte each in the session. */
typedef enum zel_switchfeature_e ZEL_ENUM_BASE {
    ZEL_SF_NONE = 0,
    ZEL_SF_ZONING = 1,
    ZEL_SF_SECURITY = 2,
    ZEL_SF_HOT_RESET = 3,
    ZEL_SF_NS = 4,
    ZEL_SF_FDMI = 5,
    ZEL_SF_THRESHOLD = 6,
    ZEL_SF_EMBEDDED_GUI = 7,
    ZEL_SF_UTIL = 8,
    ZEL_SF_TELNET = 9,
    ZEL_SF_SSL = 10,
    ZEL_SF_SSH = 11,
    ZEL_SF_SNMP = 12,
    ZEL_SF_NTP = 13,
    ZEL_SF_CIM = 14,
    ZEL_SF_FTP = 15,
    ZEL_SF_MS = 16,
    ZEL_SF_SYM_NAMES = 17,
    ZEL_SF_IPFC = 18,
    ZEL_SF_RADIUS = 19,
    ZEL_SF_TEMP_CONFIG = 20,
    ZEL_SF_FALLBACK = 21,
    ZEL_SF_BBCREDIT_REC = 22,
    ZEL_SF_AUTO_IO_SG = 23,
    ZEL_SF_BLADED = 24,
    ZEL_SF_BIDIR_FAN = 25,
    ZEL_SF_SERVICES = 26,
    ZEL_SF_HARVON_MODE = 27,
    ZEL_SF_DEFAULT_ZONE = 28,
    ZEL_SF_EXTENDED_CREDITS = 29,
    ZEL_SF_TRANSPARENT = 30,
    ZEL_SF_FC_PING = 31,
    ZEL_SF_FC_TRACEROUTE = 32,
    ZEL_SF_DEL_ORPHAN_ZONES = 33,
    ZEL_SF_PORT_BINDING = 34,
    ZEL_SF_MEDIA_DDM = 35,
    ZEL_SF_HARVON_239_DOMAINS = 36,
    ZEL_SF_GW4417 = 37,
    ZEL_SF_CPUFAILOVER = 38,
    ZEL_SF_INTERCONNECT = 39,
    ZEL_SF_ENH_FAULT_MON = 40,
    ZEL_SF_IPV6 = 41,
    ZEL_SF_FCOE = 42,
    ZEL_SF_ETH_PASSTHROUGH = 43,
    ZEL_SF_WRITABLE_SFP_DATA = 44,
    ZEL_SF_HYBRID = 45,
    ZEL_SF_VEPORTS = 46,
    ZEL_SF_RESETFACTORY = 47,
    ZEL_SF_DEFAULT_VISIBILITY = 48,
    ZEL_SF_IPSEC = 49,
    ZEL_SF_IKE = 50,
    ZEL_SF_NICKNAMES = 51,
    ZEL_SF_CALLHOME = 52,
    ZEL_SF_CALLHOME_TECH = 53,
    ZEL_SF_ZONING_CONTEXT = 54,
    ZEL_SF_ENH_ENV_MON = 55,
    ZEL_SF_BROCADE_MODE = 56,
    ZEL_SF_ENHANCED_DIAGS = 57,
    ZEL_SF_MAX = 58
} ZEL_SWITCHFEATURE_T;

/** The capabilities a client reads, each ZEL_TRUE when the switch has it. */
typedef struct zel_switch_features_s {
    ZEL_BOOLEAN_T Zoning;
    ZEL_BOOLEAN_T Security;
    ZEL_BOOLEAN_T HotReset;
    ZEL_BOOLEAN_T NameServer;
    ZEL_BOOLEAN_T FDMI;
    ZEL_BOOLEAN_T Thresholds;
    ZEL_BOOLEAN_T EmbeddedGUI;
    ZEL_BOOLEAN_T Telnet;
    ZEL_BOOLEAN_T Util;
    ZEL_BOOLEAN_T SSH;
    ZEL_BOOLEAN_T SSL;
    ZEL_BOOLEAN_T SNMP;
    ZEL_BOOLEAN_T NTP;
    ZEL_BOOLEAN_T CIM;
    ZEL_BOOLEAN_T FTP;
    ZEL_BOOLEAN_T MS;
    ZEL_BOOLEAN_T FCOE;
    ZEL_BOOLEAN_T EthPassThrough;
    ZEL_BOOLEAN_T WritableSFPData;
    ZEL_BOOLEAN_T Transparent;
    ZEL_BOOLEAN_T HybridMode;
    ZEL_BOOLEAN_T VEPorts;
    ZEL_BOOLEAN_T DefaultZone;
    ZEL_BOOLEAN_T DefaultVisibility;
    ZEL_BOOLEAN_T ResetFactory;
    ZEL_BOOLEAN_T Callhome;
    ZEL_BOOLEAN_T CallhomeTech;
    ZEL_BOOLEAN_T IPsec;
    ZEL_BOOLEAN_T IKE;
    ZEL_BOOLEAN_T Nicknames;
    ZEL_BOOLEAN_T EnhancedDiags;
    ZEL_BOOLEAN_T CPU_Failover;
} ZEL_SWITCH_FEATURES_T;

/** How a handle reaches its switch. */
typedef enum zel_conn_method_e ZEL_ENUM_BASE {
    ZEL_CM_OUTBAND = 1,   /* directly over IP */
    ZEL_CM_OUTINBAND = 2, /* in-band through a gateway switch reached over IP */
    ZEL_CM_INBAND = 3     /* never returned */
} ZEL_CONN_METHOD_T;

ZEL_EXTERN_C_END

#endif
