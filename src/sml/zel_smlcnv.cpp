// The switch's texts for the values of the switch, its chassis, blades and settings (those of ports are in
// zel_smlcnv_port.cpp): one table each, read in both directions.
#include "sml/zel_smlcnv.h"

#include <cstring>

#include "sml/zel_texttable.h"

namespace {

namespace text = zel::text;
using text::kOther;
using text::kUnknown;
using text::table;
using text::Way;

constexpr auto kBooleans =
    table(ZEL_FALSE, ZEL_FALSE, "True", {{"True", ZEL_TRUE}, {"False", ZEL_FALSE, Way::Write}});

constexpr auto kFlags =
    table(ZEL_FLAG_UNKNOWN, ZEL_FLAG_UNKNOWN, "Invalid",
          {{"True", ZEL_FLAG_TRUE}, {"False", ZEL_FLAG_FALSE}, {kUnknown, ZEL_FLAG_UNKNOWN, Way::Write}});

constexpr auto kSwitchStates = table(ZEL_SS_UNKNOWN, ZEL_SS_OTHER, kOther,
                                     {{"Online", ZEL_SS_ONLINE},
                                      {"Offline", ZEL_SS_OFFLINE},
                                      {"Diagnostics", ZEL_SS_DIAGNOSTICS},
                                      {"Downed", ZEL_SS_DOWNED}});

constexpr auto kBladeStates = table(ZEL_BLS_UNKNOWN, ZEL_BLS_OTHER, kOther,
                                    {{"Online", ZEL_BLS_ONLINE},
                                     {"Offline", ZEL_BLS_OFFLINE},
                                     {"Diagnostics", ZEL_BLS_DIAGNOSTICS},
                                     {"Downed", ZEL_BLS_DOWNED},
                                     {"PoweredOff", ZEL_BLS_OFF, Way::Read},
                                     {"Pending", ZEL_BLS_PENDING, Way::Read},
                                     {"NotInstalled", ZEL_BLS_UNKNOWN, Way::Read},
                                     {kUnknown, ZEL_BLS_UNKNOWN, Way::Read}});

constexpr auto kAuthenticationServers =
    table(ZEL_AS_UNKNOWN, ZEL_AS_OTHER, kOther,
          {{"Local", ZEL_AS_LOCAL}, {"Radius", ZEL_AS_RADIUS}, {"RadiusLocal", ZEL_AS_RADIUSLOCAL}});

constexpr auto kHardwareStatus =
    table(ZEL_HS_UNKNOWN, ZEL_HS_OTHER, kOther,
          {{"Good", ZEL_HS_GOOD}, {"Bad", ZEL_HS_BAD}, {"NotInstalled", ZEL_HS_NOTINSTALLED}});

constexpr auto kDiagnosticStatus = table(ZEL_HS_UNKNOWN, ZEL_HS_OTHER, kOther,
                                         {{"Passed", ZEL_HS_GOOD},
                                          {"Failed", ZEL_HS_BAD},
                                          {"NotInstalled", ZEL_HS_NOTINSTALLED},
                                          {"Compromised", ZEL_HS_COMPROMISED},
                                          {"NotApplicable", ZEL_HS_UNKNOWN}});

constexpr auto kLastResets = table(ZEL_LR_UNKNOWN, ZEL_LR_OTHER, kOther,
                                   {{"PowerUp", ZEL_LR_POWERUP},
                                    {"NormalReset", ZEL_LR_NORMALRESET},
                                    {"HardReset", ZEL_LR_HARDRESET},
                                    {"NDCLA", ZEL_LR_HOTRESET},
                                    {"FailedNDCLA", ZEL_LR_FAILEDHOTRESET}});

constexpr auto kSecCPUStatus = table(ZEL_SCS_UNKNOWN, ZEL_SCS_OTHER, kOther,
                                     {{"ColdStandby", ZEL_SCS_COLDSTANDBY},
                                      {"HotStandby", ZEL_SCS_HOTSTANDBY},
                                      {"Inactive", ZEL_SCS_INACTIVE},
                                      {"Faulted", ZEL_SCS_FAULTED}});

constexpr auto kSwitchoverReasons = table(ZEL_SOR_UNKNOWN, ZEL_SOR_OTHER, kOther,
                                          {{"None", ZEL_SOR_NONE},
                                           {"Administrative", ZEL_SOR_ADMINISTRATIVE},
                                           {"Faulted", ZEL_SOR_FAULTED},
                                           {"CPURemoval", ZEL_SOR_CPUREMOVAL}});

constexpr auto kICCStates =
    table(ZEL_PELLOCK_CPU_ICC_STATUS_UNKNOWN, ZEL_PELLOCK_CPU_ICC_STATUS_OTHER, kOther,
          {{kUnknown, ZEL_PELLOCK_CPU_ICC_STATUS_UNKNOWN},
           {"Online", ZEL_PELLOCK_CPU_ICC_STATUS_ONLINE},
           {"Offline", ZEL_PELLOCK_CPU_ICC_STATUS_OFFLINE},
           {"Compromised", ZEL_PELLOCK_CPU_ICC_STATUS_COMPROMISED},
           {"NotInstalled", ZEL_PELLOCK_CPU_ICC_STATUS_NOTINSTALLED},
           {"Isolated", ZEL_PELLOCK_CPU_ICC_STATUS_ISOLATED},
           {"Diagnostics", ZEL_PELLOCK_CPU_ICC_STATUS_DIAGNOSTICS}});

// The two isolation tables share their first texts but not all values; "Incompatability" is the
// switch's own spelling.
constexpr auto kIsolationReasons = table(ZEL_IR_UNKNOWN, ZEL_IR_OTHER, kOther,
                                         {{"ElpIncompatability", ZEL_IR_ELPINCOMPATABILITY},
                                          {"EscIncompatability", ZEL_IR_ESCINCOMPATABILITY},
                                          {"EfpDomainOverlap", ZEL_IR_EFPDOMAINOVERLAP},
                                          {"AdminOffline", ZEL_IR_ADMINOFFLINE},
                                          {"DomainLocked", ZEL_IR_DOMAINLOCKED},
                                          {"RdiReject", ZEL_IR_RDIREJECT},
                                          {"RdiBadDomain", ZEL_IR_RDIBADDOMAIN},
                                          {"ZoneMergeFailure", ZEL_IR_ZONEMERGEFAILURE},
                                          {"NotApplicable", ZEL_IR_NONE},
                                          {"DomainOverlap", ZEL_IR_DOMAINOVERLAP},
                                          {"RemoteIsolated", ZEL_IR_REMOTEISOLATED},
                                          {"IslSecurity", ZEL_IR_ISLSECURITY},
                                          {"NoPrincipalSwitch", ZEL_IR_NOPRINCIPALSWITCH},
                                          {"ElpTovMismatch", ZEL_IR_ELPTOVMISMATCH},
                                          {"InvalidAttach", ZEL_IR_INVALIDATTACH},
                                          {"MediaMismatch", ZEL_IR_MEDIAMISMATCH},
                                          {"BadConfiguration", ZEL_IR_BADCONFIGURATION},
                                          {"WrongFabricPortType", ZEL_IR_WRONGFABRICPORTTYPE},
                                          {"HybridWWNEnforced", ZEL_IR_HYBRIDWWNENFORCED},
                                          {kUnknown, ZEL_IR_UNKNOWN}});

constexpr auto kICCIsolationReasons =
    table(ZEL_PELLOCK_CPU_ICC_ISOREASON_UNKNOWN, ZEL_PELLOCK_CPU_ICC_ISOREASON_OTHER, kOther,
          {{"ElpIncompatability", ZEL_PELLOCK_CPU_ICC_ISOREASON_ELPINCOMPATABILITY},
           {"EscIncompatability", ZEL_PELLOCK_CPU_ICC_ISOREASON_ESCINCOMPATABILITY},
           {"EfpDomainOverlap", ZEL_PELLOCK_CPU_ICC_ISOREASON_EFPDOMAINOVERLAP},
           {"AdminOffline", ZEL_PELLOCK_CPU_ICC_ISOREASON_ADMINOFFLINE},
           {"DomainLocked", ZEL_PELLOCK_CPU_ICC_ISOREASON_DOMAINLOCKED},
           {"RdiReject", ZEL_PELLOCK_CPU_ICC_ISOREASON_RDIREJECT},
           {"RdiBadDomain", ZEL_PELLOCK_CPU_ICC_ISOREASON_RDIBADDOMAIN},
           {"ZoneMergeFailure", ZEL_PELLOCK_CPU_ICC_ISOREASON_ZONEMERGEFAILURE},
           {"NotApplicable", ZEL_PELLOCK_CPU_ICC_ISOREASON_NOTAPPLICABLE},
           {"DomainOverlap", ZEL_PELLOCK_CPU_ICC_ISOREASON_DOMAINOVERLAP},
           {"RemoteIsolated", ZEL_PELLOCK_CPU_ICC_ISOREASON_REMOTEISOLATED},
           {"IslSecurity", ZEL_PELLOCK_CPU_ICC_ISOREASON_ISLSECURITY},
           {"NoPrincipalSwitch", ZEL_PELLOCK_CPU_ICC_ISOREASON_NOPRINCIPALSWITCH},
           {"ElpTovMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_ELPTOVMISMATCH},
           {"InvalidAttach", ZEL_PELLOCK_CPU_ICC_ISOREASON_INVALIDATTACH},
           {"MediaMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_MEDIAMISMATCH},
           {"WrongFabricPortType", ZEL_PELLOCK_CPU_ICC_ISOREASON_WRONGFABRICPORTTYPE},
           {"HybridWWNEnforced", ZEL_PELLOCK_CPU_ICC_ISOREASON_HYBRIDAUTOWWNENFORCE},
           {"EportRestricted", ZEL_PELLOCK_CPU_ICC_ISOREASON_EPORTRESTRICTED},
           {"IntervalMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_INTERVALMISMATCH},
           {"PortBindingFailure", ZEL_PELLOCK_CPU_ICC_ISOREASON_PORTBINDINGFAILURE},
           {"VfMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_VFMISMATCH},
           {"UnsupportedSFP", ZEL_PELLOCK_CPU_ICC_ISOREASON_UNSUPPORTEDSFP},
           {"RemoteInactive", ZEL_PELLOCK_CPU_ICC_ISOREASON_REMOTEUNRESPONSIVE},
           {"InvalidConfig", ZEL_PELLOCK_CPU_ICC_ISOREASON_INVALIDCONFIG},
           {"SwitchBindingFailure", ZEL_PELLOCK_CPU_ICC_ISOREASON_SWITCHBINDINGFAILURE},
           {"LinkToSelf", ZEL_PELLOCK_CPU_ICC_ISOREASON_LINKTOSELF},
           {"MezzCardOffline", ZEL_PELLOCK_CPU_ICC_ISOREASON_MEZZCARDOFFLINE},
           {"MediaNotSupported", ZEL_PELLOCK_CPU_ICC_ISOREASON_RATESELECTUNSUPPORTED},
           {"SIDMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_SIDMISMATCH},
           {"MappedPortOffline", ZEL_PELLOCK_CPU_ICC_ISOREASON_MAPPEDPORTOFFLINE},
           {"PTPartnerOffline", ZEL_PELLOCK_CPU_ICC_ISOREASON_PTPARTNEROFFLINE},
           {"PTAdjacentSerDes", ZEL_PELLOCK_CPU_ICC_ISOREASON_PTADJACENTSERDES},
           {"PTMediaMismatch", ZEL_PELLOCK_CPU_ICC_ISOREASON_PTMEDIAMISMATCH}});

constexpr auto kFanDirections = table(ZEL_FD_UNKNOWN, ZEL_FD_OTHER, kOther,
                                      {{"FrontToBack", ZEL_FD_BACKTOFRONT},
                                       {"BackToFront", ZEL_FD_FRONTOBACK},
                                       {"NotInstalled", ZEL_FD_UNKNOWN}});

constexpr auto kTempStatus = table(ZEL_TEMP_UNKNOWN, ZEL_TEMP_OTHER, kOther,
                                   {{"Normal", ZEL_TEMP_NORMAL},
                                    {"Warm", ZEL_TEMP_WARM},
                                    {"Warn", ZEL_TEMP_WARM},
                                    {"Overheating", ZEL_TEMP_OVERHEATING}});

constexpr auto kVoltageStatus = table(ZEL_VOLTAGE_UNKNOWN, ZEL_VOLTAGE_OTHER, kOther,
                                      {{"Good", ZEL_VOLTAGE_GOOD}, {"Bad", ZEL_VOLTAGE_BAD}});

constexpr auto kBladeTypes = table(ZEL_BLADETYPE_UNKNOWN, ZEL_BLADETYPE_OTHER, kOther,
                                   {{"IO", ZEL_BLADETYPE_IO},
                                    {"CC", ZEL_BLADETYPE_CC},
                                    {"CPU", ZEL_BLADETYPE_CPU},
                                    {"PS", ZEL_BLADETYPE_PS},
                                    {"FAN", ZEL_BLADETYPE_FAN},
                                    {"MP", ZEL_BLADETYPE_MP}});

constexpr auto kFRUTypes =
    table(ZEL_BFT_UNKNOWN, ZEL_BFT_OTHER, kOther,
          {{"FC4G16", ZEL_BFT_FC4G16}, {"FC10G4", ZEL_BFT_FC10G4}, {"GW4G8i1G2", ZEL_BFT_GW4G8I1G2}});

constexpr auto kMACRedirectModes = table(ZEL_MAC_REDIRECT_UNKNOWN, ZEL_MAC_REDIRECT_OTHER, kOther,
                                         {{"Balance", ZEL_MAC_REDIRECT_BALANCE},
                                          {"Never", ZEL_MAC_REDIRECT_NEVER},
                                          {"Always", ZEL_MAC_REDIRECT_ALWAYS},
                                          {kUnknown, ZEL_MAC_REDIRECT_UNKNOWN, Way::Write}});

constexpr auto kSwitchContexts = table(ZEL_SCONTEXT_UNKNOWN, ZEL_SCONTEXT_OTHER, kOther,
                                       {{"Running", ZEL_SCONTEXT_RUNNING},
                                        {"Configured", ZEL_SCONTEXT_CONFIGURED},
                                        {"Edit", ZEL_SCONTEXT_EDIT},
                                        {kUnknown, ZEL_SCONTEXT_UNKNOWN, Way::Write}});

constexpr auto kZoningContexts = table(ZEL_ZCONTEXT_UNKNOWN, ZEL_ZCONTEXT_OTHER, kOther,
                                       {{"Running", ZEL_ZCONTEXT_RUNNING},
                                        {"Configured", ZEL_ZCONTEXT_CONFIGURED},
                                        {"Merged", ZEL_ZCONTEXT_MERGED},
                                        {"Edit", ZEL_ZCONTEXT_EDIT},
                                        {kUnknown, ZEL_ZCONTEXT_UNKNOWN, Way::Write}});

// The From converters with a dest argument; every text of their tables fits its 12 bytes.
template <typename T, std::size_t N>
char* outInto(char* dest, const text::Table<T, N>& table, T value) {
    if (dest == nullptr) return nullptr;
    return std::strcpy(dest, text::write(table, value));
}

}  // namespace

extern "C" {

ZEL_API ZEL_BOOLEAN_T zel_smlCnvToZELBoolean(const char* smlbool) {
    return text::read(kBooleans, smlbool);
}
ZEL_API const char* zel_smlCnvFromZELBoolean(ZEL_BOOLEAN_T tf) {
    return text::write(kBooleans, tf);  // any value but 0 is "True"
}

ZEL_API ZEL_FLAG_T zel_smlCnvToZELFlag(const char* smlbool) {
    return text::read(kFlags, smlbool);
}
ZEL_API const char* zel_smlCnvFromZELFlag(ZEL_FLAG_T flag) {
    return text::write(kFlags, flag);
}

ZEL_API ZEL_SWITCHSTATE_T zel_smlCnvToZELSwitchState(const char* state) {
    return text::read(kSwitchStates, state);
}
ZEL_API char* zel_smlCnvFromZELSwitchState(char* dest, ZEL_SWITCHSTATE_T state) {
    return outInto(dest, kSwitchStates, state);
}

ZEL_API ZEL_BLADESTATE_T zel_smlCnvToZELBladeState(const char* state) {
    return text::read(kBladeStates, state);
}
ZEL_API char* zel_smlCnvFromZELBladeState(char* dest, ZEL_BLADESTATE_T state) {
    return outInto(dest, kBladeStates, state);
}

ZEL_API ZEL_AUTHENTICATION_SERVER_T zel_smlCnvToZELAuthenticationServer(const char* order) {
    return text::read(kAuthenticationServers, order);
}
ZEL_API char* zel_smlCnvFromZELAuthenticationServer(char* dest, ZEL_AUTHENTICATION_SERVER_T order) {
    return outInto(dest, kAuthenticationServers, order);
}

ZEL_API ZEL_HW_STATUS_T zel_smlCnvToZELHardwareStatus(const char* status) {
    return text::read(kHardwareStatus, status);
}
ZEL_API ZEL_HW_STATUS_T zel_smlCnvDiagToZELHardwareStatus(const char* status) {
    return text::read(kDiagnosticStatus, status);
}

ZEL_API ZEL_LAST_RESET_T zel_smlCnvResetReasonToZELLastReset(const char* reason) {
    return text::read(kLastResets, reason);
}
ZEL_API ZEL_PRIMARY_CPU_T zel_smlCnvSlotNoToZELPrimaryCPU(int slotNo) {
    // The CPU blades of the two-CPU director sit in slots 8 and 9.
    if (slotNo == 8) return ZEL_PCPU_CPU0;
    if (slotNo == 9) return ZEL_PCPU_CPU1;
    return ZEL_PCPU_UNKNOWN;
}
ZEL_API ZEL_SEC_CPU_STATUS_T zel_smlCnvSecCPUStatusToZELSecCPUStatus(const char* status) {
    return text::read(kSecCPUStatus, status);
}
ZEL_API ZEL_SWITCHOVER_REASON_T zel_smlCnvSOReasonToZELSOReason(const char* reason) {
    return text::read(kSwitchoverReasons, reason);
}
ZEL_API ZEL_PELLOCK_CPU_ICC_STATE_T zel_smlCnvICCStateToZELICCState(const char* reason) {
    return text::read(kICCStates, reason);
}
ZEL_API ZEL_PELLOCK_CPU_ICC_ISOREASON_T zel_smlCnvICCIsoReasonToZELICCIsoReason(const char* reason) {
    return text::read(kICCIsolationReasons, reason);
}

ZEL_API ZEL_FAN_DIRECTION_T zel_smlCnvToZELFanDirection(const char* fandir) {
    return text::read(kFanDirections, fandir);
}
ZEL_API ZEL_TEMP_STATUS_T zel_smlCnvToZELTempStatus(const char* status) {
    return text::read(kTempStatus, status);
}
ZEL_API ZEL_VOLTAGE_STATUS_T zel_smlCnvToZELVoltageStatus(const char* status) {
    return text::read(kVoltageStatus, status);
}
ZEL_API ZEL_BLADETYPE_T zel_smlCnvToZELBladeType(const char* bladetype) {
    return text::read(kBladeTypes, bladetype);
}

ZEL_API ZEL_ISOLATION_REASON_T zel_smlCnvToZELIsoReason(const char* reason) {
    return text::read(kIsolationReasons, reason);
}

ZEL_API ZEL_OPERATING_MODE_T zel_smlCnvToZELOperatingMode(const char* mergeMode, const char* legacyAddr) {
    if (mergeMode == nullptr) return ZEL_OM_UNKNOWN;
    if (std::strcmp(mergeMode, "SW2") == 0) return ZEL_OM_VARNEL;
    if (std::strcmp(mergeMode, "Interop_2") == 0) return ZEL_OM_HARVON;
    if (std::strcmp(mergeMode, "NonSW2") == 0 || std::strcmp(mergeMode, "Brocade") == 0) {
        return zel_smlCnvToZELBoolean(legacyAddr) == ZEL_TRUE ? ZEL_OM_BROCADE_B : ZEL_OM_BROCADE;
    }
    return ZEL_OM_OTHER;
}

ZEL_API ZEL_BLADE_FRU_TYPE_T zel_smlCnvFRUTypeToZELFRUType(const char* sml, ZEL_BLADETYPE_T bladeType) {
    if (bladeType == ZEL_BLADETYPE_IO) return ZEL_BFT_UNKNOWN;
    return text::read(kFRUTypes, sml);
}

ZEL_API ZEL_MAC_REDIRECT_T zel_smlCnvToMACRedirectMode(const char* sml) {
    return text::read(kMACRedirectModes, sml);
}
ZEL_API const char* zel_smlCnvFromMACRedirectMode(ZEL_MAC_REDIRECT_T mode) {
    return text::write(kMACRedirectModes, mode);
}

ZEL_API ZEL_SWITCH_CONTEXT_T zel_smlCnvToZELSwitchContext(const char* str) {
    return text::read(kSwitchContexts, str);
}
ZEL_API const char* zel_smlCnvFromZELSwitchContext(ZEL_SWITCH_CONTEXT_T context) {
    return text::write(kSwitchContexts, context);
}

ZEL_API ZEL_ZONING_CONTEXT_T zel_smlCnvToZELZoningContext(const char* str) {
    return text::read(kZoningContexts, str);
}
ZEL_API const char* zel_smlCnvFromZELZoningContext(ZEL_ZONING_CONTEXT_T context) {
    return text::write(kZoningContexts, context);
}

}  // extern "C"
