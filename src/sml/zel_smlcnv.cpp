// The switch's texts for the public enumerations: one table each, read in both directions.
#include "sml/zel_smlcnv.h"

#include <cstring>

#include "sml/zel_texttable.h"

namespace {

using zel::text::Row;
using zel::text::table;
using zel::text::Way;

constexpr char kOther[] = "Other";
constexpr char kUnknown[] = "Unknown";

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

constexpr auto kPortStates = table(ZEL_PS_UNKNOWN, ZEL_PS_OTHER, kOther,
                                   {{"Online", ZEL_PS_ONLINE},
                                    {"Offline", ZEL_PS_OFFLINE},
                                    {"Diagnostics", ZEL_PS_DIAGNOSTICS},
                                    {"Down", ZEL_PS_DOWNED},
                                    {"Downed", ZEL_PS_DOWNED, Way::Read},
                                    {"Isolated", ZEL_PS_ISOLATED},
                                    {"NotInstalled", ZEL_PS_UNKNOWN, Way::Read},
                                    {kUnknown, ZEL_PS_UNKNOWN, Way::Write}});

constexpr auto kAuthenticationServers =
    table(ZEL_AS_UNKNOWN, ZEL_AS_OTHER, kOther,
          {{"Local", ZEL_AS_LOCAL}, {"Radius", ZEL_AS_RADIUS}, {"RadiusLocal", ZEL_AS_RADIUSLOCAL}});

constexpr auto kPortTypes = table(ZEL_PORTTYPE_UNKNOWN, ZEL_PORTTYPE_OTHER, kOther,
                                  {{kUnknown, ZEL_PORTTYPE_UNKNOWN},
                                   {"GL", ZEL_PORTTYPE_GL},
                                   {"G", ZEL_PORTTYPE_G},
                                   {"E", ZEL_PORTTYPE_E},
                                   {"F", ZEL_PORTTYPE_F},
                                   {"FL", ZEL_PORTTYPE_FL},
                                   {"Donor", ZEL_PORTTYPE_Donor},
                                   {"N", ZEL_PORTTYPE_N},
                                   {"NL", ZEL_PORTTYPE_NL},
                                   {"TH", ZEL_PORTTYPE_TH},
                                   {"TF", ZEL_PORTTYPE_TF},
                                   {"PT", ZEL_PORTTYPE_PT},
                                   {"TR", ZEL_PORTTYPE_TR},
                                   {"Tap", ZEL_PORTTYPE_TAP}});

constexpr auto kLinkSpeeds = table(ZEL_LINKSPEED_UNKNOWN, ZEL_LINKSPEED_OTHER, kOther,
                                   {{"1Gb/s", ZEL_LINKSPEED_1GIG},
                                    {"2Gb/s", ZEL_LINKSPEED_2GIG},
                                    {"4Gb/s", ZEL_LINKSPEED_4GIG},
                                    {"10Gb/s", ZEL_LINKSPEED_10GIG},
                                    {"8Gb/s", ZEL_LINKSPEED_8GIG},
                                    {"10Mb/s", ZEL_LINKSPEED_10MEG},
                                    {"100Mb/s", ZEL_LINKSPEED_100MEG},
                                    {"20Gb/s", ZEL_LINKSPEED_20GIG},
                                    {"Auto", ZEL_LINKSPEED_AUTO},
                                    {kUnknown, ZEL_LINKSPEED_UNKNOWN},
                                    {"NotApplicable", ZEL_LINKSPEED_UNKNOWN, Way::Read},
                                    {"", ZEL_LINKSPEED_UNKNOWN, Way::Read}});

constexpr auto kISLSecurity = table(ZEL_IS_UNKNOWN, ZEL_IS_OTHER, kOther,
                                    {{"None", ZEL_IS_NONE},
                                     {"Any", ZEL_IS_ANY},
                                     {"Ours", ZEL_IS_OURS},
                                     {kUnknown, ZEL_IS_UNKNOWN, Way::Write}});

constexpr auto kHardwareStatus =
    table(ZEL_HS_UNKNOWN, ZEL_HS_OTHER, kOther,
          {{"Good", ZEL_HS_GOOD}, {"Bad", ZEL_HS_BAD}, {"NotInstalled", ZEL_HS_NOTINSTALLED}});

constexpr auto kDiagnosticStatus = table(ZEL_HS_UNKNOWN, ZEL_HS_OTHER, kOther,
                                         {{"Passed", ZEL_HS_GOOD},
                                          {"Failed", ZEL_HS_BAD},
                                          {"NotInstalled", ZEL_HS_NOTINSTALLED},
                                          {"Compromised", ZEL_HS_COMPROMISED},
                                          {"NotApplicable", ZEL_HS_UNKNOWN}});

constexpr auto kMediaModuleTypes = table(ZEL_PMT_UNKNOWN, ZEL_PMT_OTHER, kOther,
                                         {{"GBICWithSerialID", ZEL_PMT_GBIC},
                                          {"GBICWithoutSerialID", ZEL_PMT_GBIC},
                                          {"GLM", ZEL_PMT_GLM},
                                          {"SFPWithSerialID", ZEL_PMT_SFP},
                                          {"SFPWithoutSerialID", ZEL_PMT_SFP},
                                          {"XFP", ZEL_PMT_XFP},
                                          {"X2Short", ZEL_PMT_X2},
                                          {"X2Medium", ZEL_PMT_X2},
                                          {"X2Tall", ZEL_PMT_X2},
                                          {"XPAKShort", ZEL_PMT_XPAK},
                                          {"XPAKMedium", ZEL_PMT_XPAK},
                                          {"XPAKTall", ZEL_PMT_XPAK},
                                          {"XENPAK", ZEL_PMT_XENPAK},
                                          {"Failed", ZEL_PMT_UNKNOWN},
                                          {kUnknown, ZEL_PMT_UNKNOWN}});

// Whole texts first; any other text is a transceiver, embedded when it says "NotApplicable".
constexpr auto kGBICTypes = table(ZEL_PMT_UNKNOWN, ZEL_PMT_SFP, kOther,
                                  {{kUnknown, ZEL_PMT_UNKNOWN}, {"NotInstalled", ZEL_PMT_NOT_INSTALLED}});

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

// Whole texts that say there is no medium; then the first code found anywhere, in this order, so a text
// holding both "LL" and "LC" is LL.
constexpr auto kNoMedia = table(ZEL_MEDIA_UNKNOWN, ZEL_MEDIA_OTHER, kOther,
                                {{kUnknown, ZEL_MEDIA_UNKNOWN},
                                 {"NotInstalled", ZEL_MEDIA_UNKNOWN},
                                 {"NotApplicable", ZEL_MEDIA_UNKNOWN}});
constexpr std::array<Row<ZEL_MEDIATYPE_T>, 8> kMediaCodes{{{"LL", ZEL_MEDIA_LL},
                                                           {"LC", ZEL_MEDIA_LC},
                                                           {"SN", ZEL_MEDIA_SN},
                                                           {"SL", ZEL_MEDIA_SN},
                                                           {"EL", ZEL_MEDIA_EL},
                                                           {"SA", ZEL_MEDIA_SA},
                                                           {"LA", ZEL_MEDIA_LA},
                                                           {"xxx-xx-xx-x", ZEL_MEDIA_UNKNOWN}}};

constexpr auto kLinkStates = table(ZEL_LINKSTATE_UNKNOWN, ZEL_LINKSTATE_OTHER, kOther,
                                   {{"Active", ZEL_LINKSTATE_ACTIVE},
                                    {"Up", ZEL_LINKSTATE_ACTIVE},
                                    {"Inactive", ZEL_LINKSTATE_INACTIVE},
                                    {"Down", ZEL_LINKSTATE_INACTIVE}});

constexpr auto kConnStates = table(ZEL_ECS_UNKNOWN, ZEL_ECS_OTHER, kOther,
                                   {{"Isolated", ZEL_ECS_ISOLATED},
                                    {"Connected", ZEL_ECS_CONNECTED},
                                    {"Connecting", ZEL_ECS_CONNECTING},
                                    {"None", ZEL_ECS_NONE}});

constexpr auto kPortTestStatus = table(ZEL_PTS_UNKNOWN, ZEL_PTS_OTHER, kOther,
                                       {{"Running", ZEL_PTS_RUNNING},
                                        {"Cancelled", ZEL_PTS_CANCELLED},
                                        {"Canceled", ZEL_PTS_CANCELLED},
                                        {"Complete", ZEL_PTS_PASSED},
                                        {"Passed", ZEL_PTS_PASSED},
                                        {"Failed", ZEL_PTS_FAILED},
                                        {"StoppedOnError", ZEL_PTS_FAILED},
                                        {"NeverRun", ZEL_PTS_NEVERRUN},
                                        {"Pending", ZEL_PTS_PENDING},
                                        {"Canceling", ZEL_PTS_CANCELLING}});

constexpr auto kTestStatus = table(ZEL_TS_UNKNOWN, ZEL_TS_OTHER, kOther,
                                   {{"Running", ZEL_TS_RUNNING},
                                    {"Cancelled", ZEL_TS_CANCELLED},
                                    {"Canceled", ZEL_TS_CANCELLED},
                                    {"Complete", ZEL_TS_PASSED},
                                    {"Passed", ZEL_TS_PASSED},
                                    {"Failed", ZEL_TS_FAILED},
                                    {"StoppedOnError", ZEL_TS_FAILED},
                                    {"NeverRun", ZEL_TS_NEVERRUN},
                                    {"Pending", ZEL_TS_PENDING},
                                    {"Canceling", ZEL_TS_CANCELLING}});

// The port key "RSCNEnable" says the opposite of the guard: RSCNs off means the guard is on.
constexpr auto kRSCNGuardModes = table(ZEL_IOSG_UNKNOWN, ZEL_IOSG_OTHER, kOther,
                                       {{"False", ZEL_IOSG_ENABLE},
                                        {"True", ZEL_IOSG_DISABLE},
                                        {"Auto", ZEL_IOSG_AUTO},
                                        {kUnknown, ZEL_IOSG_UNKNOWN, Way::Write}});

constexpr auto kGuardModes = table(ZEL_IOSG_UNKNOWN, ZEL_IOSG_OTHER, kOther,
                                   {{"Enable", ZEL_IOSG_ENABLE},
                                    {"Enabled", ZEL_IOSG_ENABLE},
                                    {"Disable", ZEL_IOSG_DISABLE},
                                    {"Disabled", ZEL_IOSG_DISABLE}});

constexpr auto kPerfTuningModes = table(ZEL_PTM_UNKNOWN, ZEL_PTM_UNKNOWN, kOther,
                                        {{"Normal", ZEL_PTM_NORMAL},
                                         {"MFS", ZEL_PTM_MFS},
                                         {"LCF", ZEL_PTM_LCF},
                                         {"VI", ZEL_PTM_VI},
                                         {"LCF-VI", ZEL_PTM_LCF_VI}});

constexpr auto kCalibrations = table(ZEL_DDMC_UNKNOWN, ZEL_DDMC_OTHER, kOther,
                                     {{"Internal", ZEL_DDMC_INTERNAL}, {"External", ZEL_DDMC_EXTERNAL}});

constexpr auto kPowerMeasurements =
    table(ZEL_DDMP_UNKNOWN, ZEL_DDMP_OTHER, kOther, {{"OMA", ZEL_DDMP_OMA}, {"Average", ZEL_DDMP_AVERAGE}});

constexpr auto kSensorStatus = table(ZEL_DDMS_UNKNOWN, ZEL_DDMS_OTHER, kOther,
                                     {{"HighAlarm", ZEL_DDMS_HIGHALARM},
                                      {"HighWarning", ZEL_DDMS_HIGHWARNING},
                                      {"Normal", ZEL_DDMS_NORMAL},
                                      {"LowWarning", ZEL_DDMS_LOWWARNING},
                                      {"LowAlarm", ZEL_DDMS_LOWALARM}});

constexpr auto kFRUTypes =
    table(ZEL_BFT_UNKNOWN, ZEL_BFT_OTHER, kOther,
          {{"FC4G16", ZEL_BFT_FC4G16}, {"FC10G4", ZEL_BFT_FC10G4}, {"GW4G8i1G2", ZEL_BFT_GW4G8I1G2}});

constexpr auto kPortHWTypes = table(ZEL_PHWT_UNKNOWN, ZEL_PHWT_OTHER, kOther,
                                    {{"GL", ZEL_PHWT_GL}, {"EX", ZEL_PHWT_EX}, {"EXG", ZEL_PHWT_EXG}});

constexpr auto kTFBalancing = table(
    ZEL_TFB_UNKNOWN, ZEL_TFB_OTHER, kOther,
    {{"None", ZEL_TFB_NONE}, {"MostRecent", ZEL_TFB_MOSTRECENT}, {kUnknown, ZEL_TFB_UNKNOWN, Way::Write}});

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

template <typename T, std::size_t N>
T in(const zel::text::Table<T, N>& table, const char* text) {
    return zel::text::read(table, text);
}

template <typename T, std::size_t N>
const char* out(const zel::text::Table<T, N>& table, T value) {
    return zel::text::write(table, value);
}

// The From converters with a dest argument; every text of their tables fits its 12 bytes.
template <typename T, std::size_t N>
char* outInto(char* dest, const zel::text::Table<T, N>& table, T value) {
    if (dest == nullptr) return nullptr;
    return std::strcpy(dest, zel::text::write(table, value));
}

}  // namespace

extern "C" {

ZEL_API ZEL_BOOLEAN_T zel_smlCnvToZELBoolean(const char* smlbool) {
    return in(kBooleans, smlbool);
}
ZEL_API const char* zel_smlCnvFromZELBoolean(ZEL_BOOLEAN_T tf) {
    return out(kBooleans, tf);  // any value but 0 is "True"
}

ZEL_API ZEL_FLAG_T zel_smlCnvToZELFlag(const char* smlbool) {
    return in(kFlags, smlbool);
}
ZEL_API const char* zel_smlCnvFromZELFlag(ZEL_FLAG_T flag) {
    return out(kFlags, flag);
}

ZEL_API ZEL_SWITCHSTATE_T zel_smlCnvToZELSwitchState(const char* state) {
    return in(kSwitchStates, state);
}
ZEL_API char* zel_smlCnvFromZELSwitchState(char* dest, ZEL_SWITCHSTATE_T state) {
    return outInto(dest, kSwitchStates, state);
}

ZEL_API ZEL_BLADESTATE_T zel_smlCnvToZELBladeState(const char* state) {
    return in(kBladeStates, state);
}
ZEL_API char* zel_smlCnvFromZELBladeState(char* dest, ZEL_BLADESTATE_T state) {
    return outInto(dest, kBladeStates, state);
}

ZEL_API ZEL_PORTSTATE_T zel_smlCnvToZELPortState(const char* state) {
    return in(kPortStates, state);
}
ZEL_API const char* zel_smlCnvFromZELPortState(ZEL_PORTSTATE_T state) {
    return out(kPortStates, state);
}

ZEL_API ZEL_AUTHENTICATION_SERVER_T zel_smlCnvToZELAuthenticationServer(const char* order) {
    return in(kAuthenticationServers, order);
}
ZEL_API char* zel_smlCnvFromZELAuthenticationServer(char* dest, ZEL_AUTHENTICATION_SERVER_T order) {
    return outInto(dest, kAuthenticationServers, order);
}

ZEL_API ZEL_PORTTYPE_T zel_smlCnvToZELPortType(const char* ptype) {
    return in(kPortTypes, ptype);
}
ZEL_API const char* zel_smlCnvFromZELPortType(ZEL_PORTTYPE_T ptype) {
    return out(kPortTypes, ptype);
}

ZEL_API ZEL_LINKSPEED_T zel_smlCnvToZELLinkSpeed(const char* speed) {
    return in(kLinkSpeeds, speed);
}
ZEL_API const char* zel_smlCnvFromZELLinkSpeed(ZEL_LINKSPEED_T speed) {
    return out(kLinkSpeeds, speed);
}

ZEL_API ZEL_ISLSECURITY_T zel_smlCnvToZELISLSecurity(const char* mode) {
    return in(kISLSecurity, mode);
}
ZEL_API const char* zel_smlCnvFromZELISLSecurity(ZEL_ISLSECURITY_T mode) {
    return out(kISLSecurity, mode);
}

ZEL_API ZEL_HW_STATUS_T zel_smlCnvToZELHardwareStatus(const char* status) {
    return in(kHardwareStatus, status);
}
ZEL_API ZEL_HW_STATUS_T zel_smlCnvDiagToZELHardwareStatus(const char* status) {
    return in(kDiagnosticStatus, status);
}

ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvMediaModuleTypeToZELTransType(const char* mmType) {
    return in(kMediaModuleTypes, mmType);
}
ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvGBICTypeToTransType(const char* gbictype) {
    const ZEL_TRANSCEIVERTYPE_T type = in(kGBICTypes, gbictype);
    if (type != kGBICTypes.noMatch) return type;
    return std::strstr(gbictype, "NotApplicable") != nullptr ? ZEL_PMT_EMBEDDED : ZEL_PMT_SFP;
}

ZEL_API ZEL_LAST_RESET_T zel_smlCnvResetReasonToZELLastReset(const char* reason) {
    return in(kLastResets, reason);
}
ZEL_API ZEL_PRIMARY_CPU_T zel_smlCnvSlotNoToZELPrimaryCPU(int slotNo) {
    // The CPU blades of the two-CPU director sit in slots 8 and 9.
    if (slotNo == 8) return ZEL_PCPU_CPU0;
    if (slotNo == 9) return ZEL_PCPU_CPU1;
    return ZEL_PCPU_UNKNOWN;
}
ZEL_API ZEL_SEC_CPU_STATUS_T zel_smlCnvSecCPUStatusToZELSecCPUStatus(const char* status) {
    return in(kSecCPUStatus, status);
}
ZEL_API ZEL_SWITCHOVER_REASON_T zel_smlCnvSOReasonToZELSOReason(const char* reason) {
    return in(kSwitchoverReasons, reason);
}
ZEL_API ZEL_PELLOCK_CPU_ICC_STATE_T zel_smlCnvICCStateToZELICCState(const char* reason) {
    return in(kICCStates, reason);
}
ZEL_API ZEL_PELLOCK_CPU_ICC_ISOREASON_T zel_smlCnvICCIsoReasonToZELICCIsoReason(const char* reason) {
    return in(kICCIsolationReasons, reason);
}

ZEL_API ZEL_FAN_DIRECTION_T zel_smlCnvToZELFanDirection(const char* fandir) {
    return in(kFanDirections, fandir);
}
ZEL_API ZEL_TEMP_STATUS_T zel_smlCnvToZELTempStatus(const char* status) {
    return in(kTempStatus, status);
}
ZEL_API ZEL_VOLTAGE_STATUS_T zel_smlCnvToZELVoltageStatus(const char* status) {
    return in(kVoltageStatus, status);
}
ZEL_API ZEL_BLADETYPE_T zel_smlCnvToZELBladeType(const char* bladetype) {
    return in(kBladeTypes, bladetype);
}

ZEL_API ZEL_MEDIATYPE_T zel_smlCnvToZELMediaType(const char* gbictype) {
    const ZEL_MEDIATYPE_T none = in(kNoMedia, gbictype);
    if (none != kNoMedia.noMatch) return none;
    return zel::text::readContained(kMediaCodes, gbictype, ZEL_MEDIA_OTHER);
}

ZEL_API ZEL_LINKSTATE_T zel_smlCnvToZELLinkState(const char* state) {
    return in(kLinkStates, state);
}
ZEL_API ZEL_EPORT_CONNSTATE_T zel_smlCnvToZELConnState(const char* state) {
    return in(kConnStates, state);
}
ZEL_API ZEL_ISOLATION_REASON_T zel_smlCnvToZELIsoReason(const char* reason) {
    return in(kIsolationReasons, reason);
}
ZEL_API ZEL_PORTTEST_STATUS_T zel_smlCnvToZELPortTestStatus(const char* status) {
    return in(kPortTestStatus, status);
}
ZEL_API ZEL_TEST_STATUS_T zel_smlCnvToZELTestStatus(const char* status) {
    return in(kTestStatus, status);
}

ZEL_API unsigned int zel_smlCnvToZELClassOfService(const char* COSList) {
    if (COSList == nullptr) return 0;
    unsigned int classes = 0;
    for (const char* c = COSList; *c != '\0'; ++c) {
        switch (*c) {
            case 'F':
            case 'f':
                classes |= 0x01U;
                break;
            case '1':
                classes |= 0x02U;
                break;
            case '2':
                classes |= 0x04U;
                break;
            case '3':
                classes |= 0x08U;
                break;
            case '4':
                classes |= 0x10U;
                break;
            case '6':
                classes |= 0x40U;
                break;
            default:
                break;
        }
    }
    return classes;
}

ZEL_API ZEL_IOSG_MODE_T zel_smlCnvRSCNToZELIOStreamGuardMode(const char* mode) {
    return in(kRSCNGuardModes, mode);
}
ZEL_API const char* zel_smlCnvRSCNFromZELIOStreamGuardMode(ZEL_IOSG_MODE_T mode) {
    return out(kRSCNGuardModes, mode);
}
ZEL_API ZEL_IOSG_MODE_T zel_smlCnvToZELIOStreamGuardMode(const char* mode) {
    return in(kGuardModes, mode);
}

ZEL_API ZEL_PERFTUNING_MODE_T zel_smlCnvToZELPerfTuningMode(const char* mode) {
    return in(kPerfTuningModes, mode);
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

ZEL_API ZEL_DDM_CALIBRATION_T zel_smlCnvToZELCalibration(const char* sml) {
    return in(kCalibrations, sml);
}
ZEL_API ZEL_DDM_POWER_MEASUREMENT_TYPE_T zel_smlCnvToZELPowerMeasurementType(const char* sml) {
    return in(kPowerMeasurements, sml);
}
ZEL_API ZEL_DDM_SENSOR_STATUS_T zel_smlCnvToZELDDMSensorStatus(const char* sml) {
    return in(kSensorStatus, sml);
}

ZEL_API ZEL_BLADE_FRU_TYPE_T zel_smlCnvFRUTypeToZELFRUType(const char* sml, ZEL_BLADETYPE_T bladeType) {
    if (bladeType == ZEL_BLADETYPE_IO) return ZEL_BFT_UNKNOWN;
    return in(kFRUTypes, sml);
}

ZEL_API ZEL_PORT_HWTYPE_T zel_smlCnvToPortHWType(const char* sml) {
    return in(kPortHWTypes, sml);
}
ZEL_API ZEL_TF_BALANCING_T zel_smlCnvToTFBalancing(const char* sml) {
    return in(kTFBalancing, sml);
}
ZEL_API const char* zel_smlCnvFromTFBalancing(ZEL_TF_BALANCING_T mode) {
    return out(kTFBalancing, mode);
}

ZEL_API ZEL_MAC_REDIRECT_T zel_smlCnvToMACRedirectMode(const char* sml) {
    return in(kMACRedirectModes, sml);
}
ZEL_API const char* zel_smlCnvFromMACRedirectMode(ZEL_MAC_REDIRECT_T mode) {
    return out(kMACRedirectModes, mode);
}

ZEL_API ZEL_SWITCH_CONTEXT_T zel_smlCnvToZELSwitchContext(const char* str) {
    return in(kSwitchContexts, str);
}
ZEL_API const char* zel_smlCnvFromZELSwitchContext(ZEL_SWITCH_CONTEXT_T context) {
    return out(kSwitchContexts, context);
}

ZEL_API ZEL_ZONING_CONTEXT_T zel_smlCnvToZELZoningContext(const char* str) {
    return in(kZoningContexts, str);
}
ZEL_API const char* zel_smlCnvFromZELZoningContext(ZEL_ZONING_CONTEXT_T context) {
    return out(kZoningContexts, context);
}

}  // extern "C"
