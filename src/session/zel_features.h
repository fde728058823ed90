// The switch's capabilities: for each, its value before the switch answers and the key that answers it.
// One table drives the presets, both features requests and the reading of their answers.
#pragma once

#include <string>

#include "session/zel_records.h"
#include "zel_settings.h"

namespace zel::features {

enum Preset { kOff, kOn, kOffButCastrel, kOnButCastrel, kKept };

struct Feature {
    ZEL_SWITCHFEATURE_T number;
    Preset preset;
    const char* key;  // nullptr: the switch is never asked, the preset stays
};

inline constexpr Feature kTable[ZEL_SF_MAX] = {
    {ZEL_SF_NONE, kOn, nullptr},
    {ZEL_SF_ZONING, kOn, "Oper.Switch.ZoningFeature"},
    {ZEL_SF_SECURITY, kOff, "Oper.Switch.SecurityFeature"},
    {ZEL_SF_HOT_RESET, kOn, "Oper.Switch.NDCLAFeature"},
    {ZEL_SF_NS, kOn, "Oper.Switch.NSFeature"},
    {ZEL_SF_FDMI, kOn, "Oper.Switch.FDMIFeature"},
    {ZEL_SF_THRESHOLD, kOn, "Oper.Switch.ThresholdFeature"},
    {ZEL_SF_EMBEDDED_GUI, kOff, "Oper.Switch.EmbeddedGUIFeature"},
    {ZEL_SF_UTIL, kOn, nullptr},
    {ZEL_SF_TELNET, kOn, nullptr},
    {ZEL_SF_SSL, kOff, "Oper.Switch.SSLFeature"},
    {ZEL_SF_SSH, kOff, "Oper.Switch.SSHFeature"},
    {ZEL_SF_SNMP, kOn, "Oper.Switch.SNMPFeature"},
    {ZEL_SF_NTP, kOff, "Oper.Switch.NTPClientFeature"},
    {ZEL_SF_CIM, kOff, "Oper.Switch.CIMFeature"},
    {ZEL_SF_FTP, kOn, nullptr},
    {ZEL_SF_MS, kOn, "Oper.Switch.MSFeature"},
    {ZEL_SF_SYM_NAMES, kOn, "Oper.Switch.SymNamesFeature"},
    {ZEL_SF_IPFC, kOff, "Oper.Switch.IPFCFeature"},
    {ZEL_SF_RADIUS, kOff, "Oper.Switch.RadiusFeature"},
    {ZEL_SF_TEMP_CONFIG, kOnButCastrel, "Oper.Switch.TempConfigFeature"},
    {ZEL_SF_FALLBACK, kOff, "Oper.Switch.TwoImageFeature"},
    {ZEL_SF_BBCREDIT_REC, kOn, "Oper.Switch.BBCreditRFeature"},
    {ZEL_SF_AUTO_IO_SG, kOff, "Oper.Switch.AutoIOSGFeature"},
    {ZEL_SF_BLADED, kOffButCastrel, "Oper.Switch.BladedFeature"},
    {ZEL_SF_BIDIR_FAN, kOff, "Oper.Switch.TwoDirFanFeature"},
    {ZEL_SF_SERVICES, kOff, "Oper.Switch.ServicesFeature"},
    {ZEL_SF_HARVON_MODE, kOff, "Oper.Switch.Interop_2Feature"},
    {ZEL_SF_DEFAULT_ZONE, kOff, "Oper.Switch.DefaultZoneFeature"},
    {ZEL_SF_EXTENDED_CREDITS, kOn, "Oper.Switch.ExtCreditFeature"},
    {ZEL_SF_TRANSPARENT, kOff, zel::settings::kTransparentModeKey},
    {ZEL_SF_FC_PING, kOff, "Oper.Switch.FCPingFeature"},
    {ZEL_SF_FC_TRACEROUTE, kOff, "Oper.Switch.FCTraceRouteFeature"},
    {ZEL_SF_DEL_ORPHAN_ZONES, kOff, "Oper.Switch.DeleteOrphanZonesFeature"},
    {ZEL_SF_PORT_BINDING, kOff, "Oper.Switch.PortBindingFeature"},
    {ZEL_SF_MEDIA_DDM, kOff, "Oper.Switch.MediaDDMFeature"},
    {ZEL_SF_HARVON_239_DOMAINS, kOff, "Oper.Switch.Harvon239Feature"},
    {ZEL_SF_GW4417, kOff, "Oper.Switch.Gateway4417Feature"},
    {ZEL_SF_CPUFAILOVER, kOff, "Oper.Switch.FTFeature"},
    {ZEL_SF_INTERCONNECT, kOff, "Oper.Switch.ICCFeature"},
    {ZEL_SF_ENH_FAULT_MON, kOff, "Oper.Switch.EnhFaultMonFeature"},
    {ZEL_SF_IPV6, kOff, "Oper.Switch.IPv6Feature"},
    {ZEL_SF_FCOE, kOff, "Oper.Switch.FCOEFeature"},
    {ZEL_SF_ETH_PASSTHROUGH, kOff, "Oper.Switch.EthernetPassthroughFeature"},
    {ZEL_SF_WRITABLE_SFP_DATA, kOff, "Oper.Switch.WritableSFPDataFeature"},
    {ZEL_SF_HYBRID, kOff, "Oper.Switch.HybridModeFeature"},
    {ZEL_SF_VEPORTS, kOff, "Oper.Switch.VEPortFeature"},
    {ZEL_SF_RESETFACTORY, kOff, "Oper.Switch.ResetFactoryFeature"},
    {ZEL_SF_DEFAULT_VISIBILITY, kOn, "Oper.Switch.DefaultVisibilityFeature"},
    {ZEL_SF_IPSEC, kOff, "Oper.Switch.IPsecFeature"},
    {ZEL_SF_IKE, kOff, "Oper.Switch.IKEFeature"},
    {ZEL_SF_NICKNAMES, kOff, "Oper.Switch.NicknamesFeature"},
    {ZEL_SF_CALLHOME, kOff, "Oper.Switch.CallhomeFeature"},
    {ZEL_SF_CALLHOME_TECH, kOff, "Oper.Switch.CallhomeTechFeature"},
    {ZEL_SF_ZONING_CONTEXT, kKept, "Oper.Switch.ZoningContextFeature"},
    {ZEL_SF_ENH_ENV_MON, kOn, "Oper.Switch.EnhEnvMonFeature"},
    {ZEL_SF_BROCADE_MODE, kOff, "Oper.Switch.Interop_1Feature"},
    {ZEL_SF_ENHANCED_DIAGS, kOff, "Oper.Switch.EnhancedDiagsFeature"},
};

// The keys that come before the capabilities in the first request, in order.
inline constexpr const char* kFirstLeading[] = {
    "Oper.Switch.MaxPorts",     "Oper.Switch.DomainID",       "Oper.UserPort.0.0.AsicType",
    "Config.Zoning.MergeMode",  "Config.Switch.NonSW2Legacy", "Config.Switch.TransparentMode",
    "Config.Switch.HybridMode", "Oper.Switch.FTFailovers",
};

inline constexpr const char* kActiveVersionKey = "Oper.Switch.ActiveVer";

// The capabilities asked by each request, in the order of their keys.
bool inFirstRequest(ZEL_SWITCHFEATURE_T number);
bool inSecondRequestBeforeVersion(ZEL_SWITCHFEATURE_T number);
bool inSecondRequestAfterVersion(ZEL_SWITCHFEATURE_T number);

// The request texts, keys joined by ';'.
std::string firstRequest();
std::string secondRequest();

// Sets the capabilities to their presets for a login on this platform.
void preset(ZEL_RAWFEATURES_T& features, ZEL_PLATFORM_T platform);

}  // namespace zel::features
