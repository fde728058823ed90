// The switch's texts for the values of ports, transceivers and port tests: one table each, read in both
// directions.
#include "sml/zel_smlcnv.h"

#include <cstring>

#include "sml/zel_texttable.h"

namespace {

namespace text = zel::text;
using text::kOther;
using text::kUnknown;
using text::Row;
using text::table;
using text::Way;

// The first argument is what a NULL text reads as, the second what a text without a row reads as,
// and the third the text written for a value without a row. Way::Read and Way::Write limit a row
// to one direction. ZEL_PS_DOWNED is thus written "Down" though two texts read as it, and
// ZEL_PS_UNKNOWN is written "Unknown" though "NotInstalled" also reads as it. The text "Unknown"
// itself is not read, so it gives ZEL_PS_OTHER.
constexpr auto kPortStates = table(ZEL_PS_UNKNOWN, ZEL_PS_OTHER, kOther,
                                   {{"Online", ZEL_PS_ONLINE},
                                    {"Offline", ZEL_PS_OFFLINE},
                                    {"Diagnostics", ZEL_PS_DIAGNOSTICS},
                                    {"Down", ZEL_PS_DOWNED},
                                    {"Downed", ZEL_PS_DOWNED, Way::Read},
                                    {"Isolated", ZEL_PS_ISOLATED},
                                    {"NotInstalled", ZEL_PS_UNKNOWN, Way::Read},
                                    {kUnknown, ZEL_PS_UNKNOWN, Way::Write}});

// Every row works both ways, so each value listed here survives being written and read back. Texts
// are compared whole, so "F", "FL", "G" and "GL" cannot be taken for one another and the order of
// the rows does not matter to them.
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

// Three texts read as ZEL_LINKSPEED_UNKNOWN, but two of them are Way::Read, which leaves "Unknown"
// as the one text written for it. The unit is part of the text: "10Gb/s" and "10Mb/s" are separate
// rows, and a bare "10" matches neither and gives ZEL_LINKSPEED_OTHER.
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

// The last row only serves writing: without it ZEL_IS_UNKNOWN would be written as "Other". Reading
// does not mirror it, so "Unknown" comes back as ZEL_IS_OTHER and only a NULL text reads as
// ZEL_IS_UNKNOWN.
constexpr auto kISLSecurity = table(ZEL_IS_UNKNOWN, ZEL_IS_OTHER, kOther,
                                    {{"None", ZEL_IS_NONE},
                                     {"Any", ZEL_IS_ANY},
                                     {"Ours", ZEL_IS_OURS},
                                     {kUnknown, ZEL_IS_UNKNOWN, Way::Write}});

// Many texts fold into one value here, such as the three heights of X2, so the original text
// cannot be recovered from the result. That works because the table is only read; a writer would
// need one text chosen for each value, as kPortStates does with Way::Read. "Failed" has a row so
// that it gives ZEL_PMT_UNKNOWN and not ZEL_PMT_OTHER.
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

// Whole texts that say there is no medium; then the first code found anywhere, in this order, so a text
// holding both "LL" and "LC" is LL.
constexpr auto kNoMedia = table(ZEL_MEDIA_UNKNOWN, ZEL_MEDIA_OTHER, kOther,
                                {{kUnknown, ZEL_MEDIA_UNKNOWN},
                                 {"NotInstalled", ZEL_MEDIA_UNKNOWN},
                                 {"NotApplicable", ZEL_MEDIA_UNKNOWN}});
// The order is part of the result: a text holding both "LC" and "SN" gives ZEL_MEDIA_LC because
// that row stands first. "SN" and "SL" share one value. The last row is a placeholder that
// contains none of the codes above it; its row makes it ZEL_MEDIA_UNKNOWN where it would otherwise
// end as ZEL_MEDIA_OTHER.
constexpr std::array<Row<ZEL_MEDIATYPE_T>, 8> kMediaCodes{{{"LL", ZEL_MEDIA_LL},
                                                           {"LC", ZEL_MEDIA_LC},
                                                           {"SN", ZEL_MEDIA_SN},
                                                           {"SL", ZEL_MEDIA_SN},
                                                           {"EL", ZEL_MEDIA_EL},
                                                           {"SA", ZEL_MEDIA_SA},
                                                           {"LA", ZEL_MEDIA_LA},
                                                           {"xxx-xx-xx-x", ZEL_MEDIA_UNKNOWN}}};

// Two pairs of synonyms. "Down" means inactive here, while the same text in kPortStates is
// ZEL_PS_DOWNED, so a text must go to the converter of the key it came from.
constexpr auto kLinkStates = table(ZEL_LINKSTATE_UNKNOWN, ZEL_LINKSTATE_OTHER, kOther,
                                   {{"Active", ZEL_LINKSTATE_ACTIVE},
                                    {"Up", ZEL_LINKSTATE_ACTIVE},
                                    {"Inactive", ZEL_LINKSTATE_INACTIVE},
                                    {"Down", ZEL_LINKSTATE_INACTIVE}});

// "None" is a state of its own, distinct from ZEL_ECS_UNKNOWN, which only a NULL text gives.
constexpr auto kConnStates = table(ZEL_ECS_UNKNOWN, ZEL_ECS_OTHER, kOther,
                                   {{"Isolated", ZEL_ECS_ISOLATED},
                                    {"Connected", ZEL_ECS_CONNECTED},
                                    {"Connecting", ZEL_ECS_CONNECTING},
                                    {"None", ZEL_ECS_NONE}});

// Both spellings of "Cancelled" are accepted, and "Canceling" is a separate value for a test that
// has not stopped yet. "Complete" counts as passed and "StoppedOnError" as failed, so a caller
// sees the outcome and not how the test ended.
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

// The same texts as kPortTestStatus, but for another enumeration, so the two tables are kept
// apart. A text that the switch starts to use for both kinds of test needs a row in each.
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

// Read with the plain sense, unlike kRSCNGuardModes: "Enabled" turns the guard on. "Auto" has no
// row here and gives ZEL_IOSG_OTHER. Swapping the two tables would turn a known mode into
// ZEL_IOSG_OTHER, since they share no text.
constexpr auto kGuardModes = table(ZEL_IOSG_UNKNOWN, ZEL_IOSG_OTHER, kOther,
                                   {{"Enable", ZEL_IOSG_ENABLE},
                                    {"Enabled", ZEL_IOSG_ENABLE},
                                    {"Disable", ZEL_IOSG_DISABLE},
                                    {"Disabled", ZEL_IOSG_DISABLE}});

// The second argument is ZEL_PTM_UNKNOWN too, so a caller cannot tell a NULL text from one without
// a row. "LCF-VI" is compared whole and is not mistaken for "LCF" or "VI".
constexpr auto kPerfTuningModes = table(ZEL_PTM_UNKNOWN, ZEL_PTM_UNKNOWN, kOther,
                                        {{"Normal", ZEL_PTM_NORMAL},
                                         {"MFS", ZEL_PTM_MFS},
                                         {"LCF", ZEL_PTM_LCF},
                                         {"VI", ZEL_PTM_VI},
                                         {"LCF-VI", ZEL_PTM_LCF_VI}});

// A NULL text gives ZEL_DDMC_UNKNOWN and any text but these two ZEL_DDMC_OTHER, so a missing value
// stays distinct from an unfamiliar one.
constexpr auto kCalibrations = table(ZEL_DDMC_UNKNOWN, ZEL_DDMC_OTHER, kOther,
                                     {{"Internal", ZEL_DDMC_INTERNAL}, {"External", ZEL_DDMC_EXTERNAL}});

constexpr auto kPowerMeasurements =
    table(ZEL_DDMP_UNKNOWN, ZEL_DDMP_OTHER, kOther, {{"OMA", ZEL_DDMP_OMA}, {"Average", ZEL_DDMP_AVERAGE}});

// Alarm and warning stay separate values on both the high and the low side, so the text's severity
// and direction both survive the conversion.
constexpr auto kSensorStatus = table(ZEL_DDMS_UNKNOWN, ZEL_DDMS_OTHER, kOther,
                                     {{"HighAlarm", ZEL_DDMS_HIGHALARM},
                                      {"HighWarning", ZEL_DDMS_HIGHWARNING},
                                      {"Normal", ZEL_DDMS_NORMAL},
                                      {"LowWarning", ZEL_DDMS_LOWWARNING},
                                      {"LowAlarm", ZEL_DDMS_LOWALARM}});

// "EX" is the beginning of "EXG"; only the comparison of whole texts keeps the two types apart.
constexpr auto kPortHWTypes = table(ZEL_PHWT_UNKNOWN, ZEL_PHWT_OTHER, kOther,
                                    {{"GL", ZEL_PHWT_GL}, {"EX", ZEL_PHWT_EX}, {"EXG", ZEL_PHWT_EXG}});

// ZEL_TFB_UNKNOWN can be written but not read from its text: "Unknown" gives ZEL_TFB_OTHER.
constexpr auto kTFBalancing = table(
    ZEL_TFB_UNKNOWN, ZEL_TFB_OTHER, kOther,
    {{"None", ZEL_TFB_NONE}, {"MostRecent", ZEL_TFB_MOSTRECENT}, {kUnknown, ZEL_TFB_UNKNOWN, Way::Write}});

}  // namespace

extern "C" {

ZEL_API ZEL_PORTSTATE_T zel_smlCnvToZELPortState(const char* state) {
    return text::read(kPortStates, state);
}
// The result is a static text that the caller must not free. A value without a row to write,
// ZEL_PS_OTHER among them, gives "Other".
ZEL_API const char* zel_smlCnvFromZELPortState(ZEL_PORTSTATE_T state) {
    return text::write(kPortStates, state);
}

ZEL_API ZEL_PORTTYPE_T zel_smlCnvToZELPortType(const char* ptype) {
    return text::read(kPortTypes, ptype);
}
ZEL_API const char* zel_smlCnvFromZELPortType(ZEL_PORTTYPE_T ptype) {
    return text::write(kPortTypes, ptype);
}

ZEL_API ZEL_LINKSPEED_T zel_smlCnvToZELLinkSpeed(const char* speed) {
    return text::read(kLinkSpeeds, speed);
}
// Writing ZEL_LINKSPEED_UNKNOWN gives "Unknown" even if it was read from "NotApplicable", so
// reading and writing back can change the text.
ZEL_API const char* zel_smlCnvFromZELLinkSpeed(ZEL_LINKSPEED_T speed) {
    return text::write(kLinkSpeeds, speed);
}

ZEL_API ZEL_ISLSECURITY_T zel_smlCnvToZELISLSecurity(const char* mode) {
    return text::read(kISLSecurity, mode);
}
ZEL_API const char* zel_smlCnvFromZELISLSecurity(ZEL_ISLSECURITY_T mode) {
    return text::write(kISLSecurity, mode);
}

ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvMediaModuleTypeToZELTransType(const char* mmType) {
    return text::read(kMediaModuleTypes, mmType);
}
ZEL_API ZEL_TRANSCEIVERTYPE_T zel_smlCnvGBICTypeToTransType(const char* gbictype) {
    // A NULL text gives ZEL_PMT_UNKNOWN here, which differs from noMatch, so the function returns
    // before strstr could be handed a NULL pointer.
    const ZEL_TRANSCEIVERTYPE_T type = text::read(kGBICTypes, gbictype);
    // noMatch is ZEL_PMT_SFP, so this test means "no row matched" only as long as no row of
    // kGBICTypes has that value. "NotInstalled" returns 254 here; "NotApplicable" goes on to the
    // search below and becomes 2, and any other text ends as 4.
    if (type != kGBICTypes.noMatch) return type;
    return std::strstr(gbictype, "NotApplicable") != nullptr ? ZEL_PMT_EMBEDDED : ZEL_PMT_SFP;
}

ZEL_API ZEL_MEDIATYPE_T zel_smlCnvToZELMediaType(const char* gbictype) {
    // This has to come first: it settles a NULL text as ZEL_MEDIA_UNKNOWN, and it keeps the three
    // whole texts away from the search for codes.
    const ZEL_MEDIATYPE_T none = text::read(kNoMedia, gbictype);
    // Relies on no row of kNoMedia giving ZEL_MEDIA_OTHER, the value that stands for "not in the
    // table".
    if (none != kNoMedia.noMatch) return none;
    // The last argument is the result when none of the codes occurs in the text.
    return text::readContained(kMediaCodes, gbictype, ZEL_MEDIA_OTHER);
}

ZEL_API ZEL_LINKSTATE_T zel_smlCnvToZELLinkState(const char* state) {
    return text::read(kLinkStates, state);
}
ZEL_API ZEL_EPORT_CONNSTATE_T zel_smlCnvToZELConnState(const char* state) {
    return text::read(kConnStates, state);
}

ZEL_API ZEL_PORTTEST_STATUS_T zel_smlCnvToZELPortTestStatus(const char* status) {
    return text::read(kPortTestStatus, status);
}
ZEL_API ZEL_TEST_STATUS_T zel_smlCnvToZELTestStatus(const char* status) {
    return text::read(kTestStatus, status);
}

ZEL_API unsigned int zel_smlCnvToZELClassOfService(const char* COSList) {
    if (COSList == nullptr) return 0;
    unsigned int classes = 0;
    // Each character is judged alone, with no separators needed: "2,3,F" gives 0x04 | 0x08 | 0x01
    // = 0x0D, and "23F" gives the same. A repeated character changes nothing, because its bit is
    // already set. A digit or an F inside a longer word or number counts as well, so "12" means
    // classes 1 and 2 (0x06).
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
            // Class n has bit n, with F in bit 0. There is no case for 5, so 0x20 is never set and
            // 6 goes to 0x40.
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
    return text::read(kRSCNGuardModes, mode);
}
// The inverse sense applies to writing as well: ZEL_IOSG_ENABLE becomes "False". The text
// therefore belongs only under the key "RSCNEnable"; under "IOStreamGuardMode" it would not be one
// of the texts kGuardModes knows.
ZEL_API const char* zel_smlCnvRSCNFromZELIOStreamGuardMode(ZEL_IOSG_MODE_T mode) {
    return text::write(kRSCNGuardModes, mode);
}
ZEL_API ZEL_IOSG_MODE_T zel_smlCnvToZELIOStreamGuardMode(const char* mode) {
    return text::read(kGuardModes, mode);
}

ZEL_API ZEL_PERFTUNING_MODE_T zel_smlCnvToZELPerfTuningMode(const char* mode) {
    return text::read(kPerfTuningModes, mode);
}

ZEL_API ZEL_DDM_CALIBRATION_T zel_smlCnvToZELCalibration(const char* sml) {
    return text::read(kCalibrations, sml);
}
ZEL_API ZEL_DDM_POWER_MEASUREMENT_TYPE_T zel_smlCnvToZELPowerMeasurementType(const char* sml) {
    return text::read(kPowerMeasurements, sml);
}
ZEL_API ZEL_DDM_SENSOR_STATUS_T zel_smlCnvToZELDDMSensorStatus(const char* sml) {
    return text::read(kSensorStatus, sml);
}

ZEL_API ZEL_PORT_HWTYPE_T zel_smlCnvToPortHWType(const char* sml) {
    return text::read(kPortHWTypes, sml);
}
ZEL_API ZEL_TF_BALANCING_T zel_smlCnvToTFBalancing(const char* sml) {
    return text::read(kTFBalancing, sml);
}
// ZEL_TFB_OTHER has no row, so it is written as "Other"; the text first read from the switch is
// not kept.
ZEL_API const char* zel_smlCnvFromTFBalancing(ZEL_TF_BALANCING_T mode) {
    return text::write(kTFBalancing, mode);
}

}  // extern "C"
