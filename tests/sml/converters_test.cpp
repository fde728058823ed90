// Every text table of the converters, both ways, from the switch's vocabulary.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "sml/zel_smlcnv.h"

namespace {

// One row of a reading table. The value is a plain int so that the same kind of row can hold enum
// numbers, booleans and negative results such as the flag's -1.
struct Read {
    const char* text;  // NULL: the converter's value for no text
    int value;
};

// F is deduced from the function passed in, so one helper serves converters whose result types
// differ. The checks are EXPECT rather than ASSERT, so a wrong row is reported and the rows after
// it still run.
template <typename F>
void expectReads(F convert, std::initializer_list<Read> cases) {
    for (const Read& c : cases) {
        // The cast brings each converter's own result type to int before the comparison. The
        // failure message names the row by its text, and the row without text by a fixed label.
        EXPECT_EQ(static_cast<int>(convert(c.text)), c.value) << (c.text != nullptr ? c.text : "(NULL)");
    }
}

// One row of a writing table, with the input first as in Read. The int lets a row hold a number
// that stands for no defined value, such as 7 for a boolean, to reach the converter's fallback
// text.
struct Write {
    int value;
    const char* text;
};

// The caller must name T, because the rows hold ints and C++ does not convert an int to an enum
// implicitly; F is still deduced. EXPECT_STREQ compares the characters, so it does not matter
// where the returned text is stored.
template <typename T, typename F>
void expectWrites(F convert, std::initializer_list<Write> cases) {
    for (const Write& c : cases) EXPECT_STREQ(convert(static_cast<T>(c.value)), c.text) << c.value;
}

// The From converters that copy into a destination of 12 bytes.
template <typename T, typename F>
void expectCopies(F convert, std::initializer_list<Write> cases) {
    for (const Write& c : cases) {
        // Eleven x and the terminator fill all twelve bytes, so a missing terminator shows:
        // "Online" written without one would read back as "Onlinexxxxx". The longest texts in the
        // tables, "Diagnostics" and "RadiusLocal", have 11 characters and need exactly this size.
        char dest[12] = "xxxxxxxxxxx";
        // The converter must hand back the caller's own buffer, so that a call can be used
        // directly as a text.
        EXPECT_EQ(convert(dest, static_cast<T>(c.value)), dest);
        EXPECT_STREQ(dest, c.text) << c.value;
    }
    // With no destination the converter must return null instead of writing. The value 1 has a
    // text in each table that comes through here, so the null can only be due to the destination.
    EXPECT_EQ(convert(nullptr, static_cast<T>(1)), nullptr);
}

TEST(Converters, BooleanAndFlag) {
    // Matching is exact and respects case: only "True" gives 1, while "true", empty text and null
    // all read as false. There is no separate result for text that is not understood.
    expectReads(zel_smlCnvToZELBoolean, {{"True", 1}, {"False", 0}, {"true", 0}, {"", 0}, {nullptr, 0}});
    // Any nonzero number counts as true, here 7 and -1 as well as 1, so this direction needs no
    // fallback text.
    expectWrites<ZEL_BOOLEAN_T>(zel_smlCnvFromZELBoolean,
                                {{1, "True"}, {0, "False"}, {7, "True"}, {-1, "True"}});
    // A flag has three states, and unknown is -1 because 0 already means false. Unlisted text and
    // null both give that -1, unlike the enum converters below, which mostly keep 0 for null and
    // 255 for unlisted text.
    expectReads(zel_smlCnvToZELFlag, {{"True", 1}, {"False", 0}, {"Unknown", -1}, {"x", -1}, {nullptr, -1}});
    // Writing does tell unknown from undefined: -1 becomes "Unknown", but 2, which is no flag
    // value, becomes "Invalid".
    expectWrites<ZEL_FLAG_T>(zel_smlCnvFromZELFlag,
                             {{1, "True"}, {0, "False"}, {-1, "Unknown"}, {2, "Invalid"}});
}

TEST(Converters, SwitchAndBladeState) {
    // Two different fallbacks are held apart here: null gives 0, whereas text that matches nothing
    // gives 255. "online" falls into the second group because of its small first letter.
    expectReads(
        zel_smlCnvToZELSwitchState,
        {{"Online", 1}, {"Offline", 2}, {"Diagnostics", 3}, {"Downed", 4}, {"online", 255}, {nullptr, 0}});
    // Both fallback numbers, 0 and 255, write "Other", so the difference between no text and
    // unlisted text is lost on the way back.
    expectCopies<ZEL_SWITCHSTATE_T>(
        zel_smlCnvFromZELSwitchState,
        {{1, "Online"}, {2, "Offline"}, {3, "Diagnostics"}, {4, "Downed"}, {0, "Other"}, {255, "Other"}});
    // "NotInstalled" and "Unknown" give the same 0 as null, so a caller cannot tell an empty slot
    // from an unreported state by this value alone.
    expectReads(zel_smlCnvToZELBladeState, {{"Online", 1},
                                            {"Offline", 2},
                                            {"Diagnostics", 3},
                                            {"Downed", 4},
                                            {"PoweredOff", 5},
                                            {"Pending", 6},
                                            {"NotInstalled", 0},
                                            {"Unknown", 0},
                                            {"Other", 255},
                                            {nullptr, 0}});
    // This table is not the reverse of the one above. "PoweredOff" reads as 5 and "Pending" as 6,
    // but both numbers write "Other", so a state that is read and written again can lose its name.
    expectCopies<ZEL_BLADESTATE_T>(zel_smlCnvFromZELBladeState, {{1, "Online"},
                                                                 {2, "Offline"},
                                                                 {3, "Diagnostics"},
                                                                 {4, "Downed"},
                                                                 {5, "Other"},
                                                                 {6, "Other"},
                                                                 {0, "Other"}});
}

TEST(Converters, PortStateAndType) {
    // "Down" and "Downed" are synonyms for 4. "Unknown" is not grouped with "NotInstalled" here as
    // it is for blades: it gives 255, the same as the unlisted "Testing".
    expectReads(zel_smlCnvToZELPortState, {{"Online", 1},
                                           {"Offline", 2},
                                           {"Diagnostics", 3},
                                           {"Down", 4},
                                           {"Downed", 4},
                                           {"Isolated", 5},
                                           {"NotInstalled", 0},
                                           {"Unknown", 255},
                                           {"Testing", 255},
                                           {nullptr, 0}});
    // Of the two words for 4 only "Down" is written. The number 0 writes "Unknown", which the
    // reader above turns into 255, so 0 does not survive a round trip.
    expectWrites<ZEL_PORTSTATE_T>(zel_smlCnvFromZELPortState, {{0, "Unknown"},
                                                               {1, "Online"},
                                                               {2, "Offline"},
                                                               {3, "Diagnostics"},
                                                               {4, "Down"},
                                                               {5, "Isolated"},
                                                               {255, "Other"}});
    // The numbers run from 2 to 14 with no text for 1. The pair "Tap" and "TAP" shows that case
    // matters, since the first gives 14 and the second the fallback 255.
    expectReads(zel_smlCnvToZELPortType, {{"Unknown", 0},
                                          {"GL", 2},
                                          {"G", 3},
                                          {"E", 4},
                                          {"F", 5},
                                          {"FL", 6},
                                          {"Donor", 7},
                                          {"N", 8},
                                          {"NL", 9},
                                          {"TH", 10},
                                          {"TF", 11},
                                          {"PT", 12},
                                          {"TR", 13},
                                          {"Tap", 14},
                                          {"TAP", 255},
                                          {nullptr, 0}});
    // These rows reverse the reading table for 0 and for 2 to 14. The gap at 1 has to write
    // "Other", just as 255 does, and must not borrow a neighbour's name.
    expectWrites<ZEL_PORTTYPE_T>(zel_smlCnvFromZELPortType, {{0, "Unknown"},
                                                             {2, "GL"},
                                                             {3, "G"},
                                                             {4, "E"},
                                                             {5, "F"},
                                                             {6, "FL"},
                                                             {7, "Donor"},
                                                             {8, "N"},
                                                             {9, "NL"},
                                                             {10, "TH"},
                                                             {11, "TF"},
                                                             {12, "PT"},
                                                             {13, "TR"},
                                                             {14, "Tap"},
                                                             {1, "Other"},
                                                             {255, "Other"}});
}

TEST(Converters, AuthenticationServer) {
    // "Other" gives 255, the number that the tables above use for unlisted text, while null stays
    // apart as 0.
    expectReads(zel_smlCnvToZELAuthenticationServer,
                {{"Local", 1}, {"Radius", 2}, {"RadiusLocal", 3}, {"Other", 255}, {nullptr, 0}});
    // Here 0 writes "Other", where several other converters write "Unknown" for it. "RadiusLocal"
    // is the row that fills the twelve-byte destination to its last byte.
    expectCopies<ZEL_AUTHENTICATION_SERVER_T>(
        zel_smlCnvFromZELAuthenticationServer,
        {{1, "Local"}, {2, "Radius"}, {3, "RadiusLocal"}, {0, "Other"}});
}

TEST(Converters, LinkSpeed) {
    // The numbers do not rise with the speed: "10Gb/s" is 4, "8Gb/s" is 5 and "10Mb/s" is 6. Code
    // that compares two of these values therefore does not compare speeds. "Auto" has its own 254,
    // next to the 255 for an unlisted speed such as "16Gb/s", and empty text counts as unknown
    // instead of unlisted.
    expectReads(zel_smlCnvToZELLinkSpeed, {{"1Gb/s", 1},
                                           {"2Gb/s", 2},
                                           {"4Gb/s", 3},
                                           {"10Gb/s", 4},
                                           {"8Gb/s", 5},
                                           {"10Mb/s", 6},
                                           {"100Mb/s", 7},
                                           {"20Gb/s", 8},
                                           {"Auto", 254},
                                           {"Unknown", 0},
                                           {"NotApplicable", 0},
                                           {"", 0},
                                           {"16Gb/s", 255},
                                           {nullptr, 0}});
    // Three numbers carry no speed and must stay distinct: 0 writes "Unknown", 254 "Auto" and 255
    // "Other". "NotApplicable" reads as 0 and so comes back as "Unknown".
    expectWrites<ZEL_LINKSPEED_T>(zel_smlCnvFromZELLinkSpeed, {{1, "1Gb/s"},
                                                               {2, "2Gb/s"},
                                                               {3, "4Gb/s"},
                                                               {4, "10Gb/s"},
                                                               {5, "8Gb/s"},
                                                               {6, "10Mb/s"},
                                                               {7, "100Mb/s"},
                                                               {8, "20Gb/s"},
                                                               {254, "Auto"},
                                                               {0, "Unknown"},
                                                               {255, "Other"}});
}

TEST(Converters, ISLSecurityAndTFBalancing) {
    // The numbers jump from 1 to 3, as no text in the table reads as 2. "Unknown" gives 255,
    // although the writer below turns 0 into that word.
    expectReads(zel_smlCnvToZELISLSecurity,
                {{"None", 1}, {"Any", 3}, {"Ours", 4}, {"Unknown", 255}, {nullptr, 0}});
    // The number 2 lies inside the range but has no text, so it must take the fallback "Other".
    expectWrites<ZEL_ISLSECURITY_T>(zel_smlCnvFromZELISLSecurity,
                                    {{0, "Unknown"}, {1, "None"}, {3, "Any"}, {4, "Ours"}, {2, "Other"}});
    // "Any" is a valid word for the ISL security converter just above and still gives 255 here.
    // Each converter knows its own vocabulary only, so a word cannot be assumed to work across
    // them.
    expectReads(zel_smlCnvToTFBalancing, {{"None", 1}, {"MostRecent", 2}, {"Any", 255}, {nullptr, 0}});
    expectWrites<ZEL_TF_BALANCING_T>(zel_smlCnvFromTFBalancing,
                                     {{0, "Unknown"}, {1, "None"}, {2, "MostRecent"}, {255, "Other"}});
}

TEST(Converters, HardwareAndDiagnosticStatus) {
    // This converter and the next share the numbers 1 to 3 but not the words. "Passed" is unlisted
    // here and "Good" is unlisted there, so feeding a text to the wrong one gives 255 rather than
    // a plausible status.
    expectReads(zel_smlCnvToZELHardwareStatus,
                {{"Good", 1}, {"Bad", 2}, {"NotInstalled", 3}, {"Passed", 255}, {nullptr, 0}});
    // The diagnostic vocabulary adds "Compromised" as 4 and folds "NotApplicable" into 0, where it
    // can no longer be told from null.
    expectReads(zel_smlCnvDiagToZELHardwareStatus, {{"Passed", 1},
                                                    {"Failed", 2},
                                                    {"NotInstalled", 3},
                                                    {"Compromised", 4},
                                                    {"NotApplicable", 0},
                                                    {"Good", 255},
                                                    {nullptr, 0}});
}

TEST(Converters, Transceivers) {
    // Several texts fold into one number: the serial ID does not matter for GBIC and SFP, nor does
    // Short, Medium or Tall for X2 and XPAK. "Failed" shares 0 with "Unknown", and no row reads as
    // 2.
    expectReads(zel_smlCnvMediaModuleTypeToZELTransType, {{"GBICWithSerialID", 1},
                                                          {"GBICWithoutSerialID", 1},
                                                          {"GLM", 3},
                                                          {"SFPWithSerialID", 4},
                                                          {"SFPWithoutSerialID", 4},
                                                          {"XFP", 5},
                                                          {"X2Short", 6},
                                                          {"X2Medium", 6},
                                                          {"X2Tall", 6},
                                                          {"XPAKShort", 7},
                                                          {"XPAKMedium", 7},
                                                          {"XPAKTall", 7},
                                                          {"XENPAK", 8},
                                                          {"Failed", 0},
                                                          {"Unknown", 0},
                                                          {"QSFP", 255},
                                                          {nullptr, 0}});
    // "NotApplicable" is found anywhere in the text and has to be tested before "NotInstalled", or
    // "NotInstalledNotApplicable" would give 254 instead of 2. There is no 255 here: text that
    // matches nothing, even the empty one, gives 4, and only null joins "Unknown" at 0.
    expectReads(zel_smlCnvGBICTypeToTransType, {{"Unknown", 0},
                                                {"NotInstalled", 254},
                                                {"NotApplicable", 2},
                                                {"Copper-NotApplicable-x", 2},
                                                {"NotInstalledNotApplicable", 2},
                                                {"100-SM-LC-L", 4},
                                                {"", 4},
                                                {nullptr, 0}});
    // Substrings in the order of the table: LL before LC, "Unknown" only as a whole text.
    expectReads(zel_smlCnvToZELMediaType, {{"Unknown", 0},
                                           {"NotInstalled", 0},
                                           {"NotApplicable", 0},
                                           {"100-SM-LL-L", 1},
                                           {"LC-LL", 1},
                                           {"200-M5-SN-I", 3},
                                           {"400-M6-LC-S", 2},
                                           {"x-SL", 3},
                                           {"EL-x", 4},
                                           {"SA", 5},
                                           {"LA", 6},
                                           {"xxx-xx-xx-x", 0},
                                           {"Unknown-LC", 2},
                                           {"100-M5-xx-x", 255},
                                           {nullptr, 0}});
}

TEST(Converters, ChassisAndCPUs) {
    // "Reset" is part of two listed texts and still gives 255, so this converter compares whole
    // texts, unlike the media type converter above.
    expectReads(zel_smlCnvResetReasonToZELLastReset, {{"PowerUp", 1},
                                                      {"NormalReset", 2},
                                                      {"HardReset", 3},
                                                      {"NDCLA", 4},
                                                      {"FailedNDCLA", 5},
                                                      {"Reset", 255},
                                                      {nullptr, 0}});
    // Only slots 8 and 9 give a CPU number, 1 and 2, that is the slot minus 7. The neighbours 7
    // and 10 guard both ends of that range: without a check, slot 10 would come out as 3 and slot
    // 7 would give 0 by chance.
    for (int slot : {0, 7, 10, -1}) EXPECT_EQ(zel_smlCnvSlotNoToZELPrimaryCPU(slot), 0) << slot;
    EXPECT_EQ(zel_smlCnvSlotNoToZELPrimaryCPU(8), 1);
    EXPECT_EQ(zel_smlCnvSlotNoToZELPrimaryCPU(9), 2);
    // "None" is not a standby state and gives 255, although the next table lists the same word as
    // a proper reason.
    expectReads(zel_smlCnvSecCPUStatusToZELSecCPUStatus, {{"ColdStandby", 1},
                                                          {"HotStandby", 2},
                                                          {"Inactive", 3},
                                                          {"Faulted", 4},
                                                          {"None", 255},
                                                          {nullptr, 0}});
    // "None" is an answer of its own with the number 1, so it stays distinct from null, which
    // gives 0.
    expectReads(
        zel_smlCnvSOReasonToZELSOReason,
        {{"None", 1}, {"Administrative", 2}, {"Faulted", 3}, {"CPURemoval", 4}, {"x", 255}, {nullptr, 0}});
    // These numbers must not be mixed with the other state tables: "Diagnostics" is 6 here but 3
    // for switches, blades and ports, and "Downed", a valid state there, is unlisted here.
    expectReads(zel_smlCnvICCStateToZELICCState, {{"Unknown", 0},
                                                  {"Online", 1},
                                                  {"Offline", 2},
                                                  {"Compromised", 3},
                                                  {"NotInstalled", 4},
                                                  {"Isolated", 5},
                                                  {"Diagnostics", 6},
                                                  {"Downed", 255},
                                                  {nullptr, 0}});
    expectReads(
        zel_smlCnvToZELFanDirection,
        {{"FrontToBack", 1}, {"BackToFront", 2}, {"NotInstalled", 0}, {"Sideways", 255}, {nullptr, 0}});
    EXPECT_EQ(zel_smlCnvToZELFanDirection("FrontToBack"), ZEL_FD_BACKTOFRONT);
    EXPECT_EQ(zel_smlCnvToZELFanDirection("BackToFront"), ZEL_FD_FRONTOBACK);
    // "Warm" and "Warn" are both accepted for 2, so neither spelling may be dropped as a duplicate
    // of the other.
    expectReads(zel_smlCnvToZELTempStatus,
                {{"Normal", 1}, {"Warm", 2}, {"Warn", 2}, {"Overheating", 3}, {"Hot", 255}, {nullptr, 0}});
    expectReads(zel_smlCnvToZELVoltageStatus, {{"Good", 1}, {"Bad", 2}, {"Normal", 255}, {nullptr, 0}});
    // The last text repeats the first in small letters and gives 255, which pins the match to
    // exact case.
    expectReads(
        zel_smlCnvToZELBladeType,
        {{"IO", 1}, {"CC", 2}, {"CPU", 3}, {"PS", 4}, {"FAN", 5}, {"MP", 6}, {"io", 255}, {nullptr, 0}});
}

// The blade type is looked at as well as the text. With a CPU or an unknown blade the text
// decides, while an IO blade gives 0 even for "FC4G16", which otherwise reads as 1.
TEST(Converters, FRUTypeIsZeroForIOBlades) {
    for (ZEL_BLADETYPE_T type : {ZEL_BLADETYPE_CPU, ZEL_BLADETYPE_UNKNOWN}) {
        EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType("FC4G16", type), 1);
        EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType("FC10G4", type), 2);
        EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType("GW4G8i1G2", type), 3);
        EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType("FC8G", type), 255);
        // Null text also gives 0, so that result has two causes: no text, or an IO blade. An
        // unlisted name such as "FC8G" is kept apart from both by 255.
        EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType(nullptr, type), 0);
    }
    EXPECT_EQ(zel_smlCnvFRUTypeToZELFRUType("FC4G16", ZEL_BLADETYPE_IO), 0);
}

TEST(Converters, IsolationReasonsShareTextsButNotValues) {
    // One text with the number that each of the two converters must give for it. Holding both in a
    // row makes visible where the numberings part.
    struct Row {
        const char* text;
        int eport;
        int interconnect;
    };
    // The two converters report an unlisted text differently: one uses 255, the other 37, the
    // number right after its highest listed reason, 36. Code that tests for 255 would miss the
    // second case.
    constexpr int kNoMatchEPort = 255;
    constexpr int kNoMatchICC = 37;
    // The numberings agree for 1 to 3, part at "AdminOffline" with 5 against 4, and meet again
    // from 10 to 15. "NotApplicable" is 254 on one side and an ordinary 9 on the other. The last
    // row differs from the first by one letter and matches neither table, so the listed spelling
    // has to be kept exactly as it is.
    const Row rows[] = {{"ElpIncompatability", 1, 1},
                        {"EscIncompatability", 2, 2},
                        {"EfpDomainOverlap", 3, 3},
                        {"AdminOffline", 5, 4},
                        {"DomainLocked", 6, 5},
                        {"RdiReject", 7, 6},
                        {"RdiBadDomain", 8, 7},
                        {"ZoneMergeFailure", 9, 8},
                        {"NotApplicable", 254, 9},
                        {"DomainOverlap", 10, 10},
                        {"RemoteIsolated", 11, 11},
                        {"IslSecurity", 12, 12},
                        {"NoPrincipalSwitch", 13, 13},
                        {"ElpTovMismatch", 14, 14},
                        {"InvalidAttach", 15, 15},
                        {"MediaMismatch", 17, 18},
                        {"BadConfiguration", 18, kNoMatchICC},
                        {"WrongFabricPortType", 19, 35},
                        {"HybridWWNEnforced", 20, 36},
                        {"EportRestricted", kNoMatchEPort, 16},
                        {"IntervalMismatch", kNoMatchEPort, 17},
                        {"PortBindingFailure", kNoMatchEPort, 20},
                        {"VfMismatch", kNoMatchEPort, 21},
                        {"UnsupportedSFP", kNoMatchEPort, 22},
                        {"RemoteInactive", kNoMatchEPort, 23},
                        {"InvalidConfig", kNoMatchEPort, 24},
                        {"SwitchBindingFailure", kNoMatchEPort, 25},
                        {"LinkToSelf", kNoMatchEPort, 26},
                        {"MezzCardOffline", kNoMatchEPort, 27},
                        {"MediaNotSupported", kNoMatchEPort, 29},
                        {"SIDMismatch", kNoMatchEPort, 30},
                        {"MappedPortOffline", kNoMatchEPort, 31},
                        {"PTPartnerOffline", kNoMatchEPort, 32},
                        {"PTAdjacentSerDes", kNoMatchEPort, 33},
                        {"PTMediaMismatch", kNoMatchEPort, 34},
                        {"Unknown", 0, kNoMatchICC},
                        {"ElpIncompatibility", kNoMatchEPort, kNoMatchICC}};
    // Each text goes through both converters, so a reason that belongs to one side also proves the
    // fallback of the other: "LinkToSelf" must give 26 for the interconnect and 255 for the port.
    for (const Row& row : rows) {
        EXPECT_EQ(zel_smlCnvToZELIsoReason(row.text), row.eport) << row.text;
        EXPECT_EQ(zel_smlCnvICCIsoReasonToZELICCIsoReason(row.text), row.interconnect) << row.text;
    }
    // Null gives 0 in both. For the port that equals "Unknown", but the interconnect converter
    // reads "Unknown" as 37, so there the two stay distinct.
    EXPECT_EQ(zel_smlCnvToZELIsoReason(nullptr), 0);
    EXPECT_EQ(zel_smlCnvICCIsoReasonToZELICCIsoReason(nullptr), 0);
}

TEST(Converters, PortLinkAndTests) {
    // Each state has two words, and both must keep working: "Active" and "Up" give 1, "Inactive"
    // and "Down" give 2. "Offline" is a state of ports and switches, not of links.
    expectReads(zel_smlCnvToZELLinkState,
                {{"Active", 1}, {"Up", 1}, {"Inactive", 2}, {"Down", 2}, {"Offline", 255}, {nullptr, 0}});
    expectReads(
        zel_smlCnvToZELConnState,
        {{"Isolated", 1}, {"Connected", 2}, {"Connecting", 3}, {"None", 4}, {"x", 255}, {nullptr, 0}});
    // Both test status converters are held to this one list and so must stay in step. The two
    // spellings "Cancelled" and "Canceled" give 2, but of the forms for a test still being
    // cancelled only "Canceling" is listed. Because the list is a named object, its rows live
    // until the end of the test and can be used twice.
    const std::initializer_list<Read> testStatus = {
        {"Running", 1}, {"Cancelled", 2}, {"Canceled", 2},       {"Complete", 3},
        {"Passed", 3},  {"Failed", 4},    {"StoppedOnError", 4}, {"NeverRun", 5},
        {"Pending", 6}, {"Canceling", 7}, {"Cancelling", 255},   {nullptr, 0}};
    expectReads(zel_smlCnvToZELPortTestStatus, testStatus);
    expectReads(zel_smlCnvToZELTestStatus, testStatus);
    expectReads(zel_smlCnvToPortHWType, {{"GL", 1}, {"EX", 2}, {"EXG", 3}, {"G", 255}, {nullptr, 0}});
}

TEST(Converters, StreamGuardPerformanceAndMACRedirect) {
    // "False" is 1 and "True" is 2, so the result must not be used as a boolean: both are nonzero.
    expectReads(zel_smlCnvRSCNToZELIOStreamGuardMode,
                {{"False", 1}, {"True", 2}, {"Auto", 3}, {"Enable", 255}, {nullptr, 0}});
    expectWrites<ZEL_IOSG_MODE_T>(zel_smlCnvRSCNFromZELIOStreamGuardMode,
                                  {{0, "Unknown"}, {1, "False"}, {2, "True"}, {3, "Auto"}, {255, "Other"}});
    // In this second stream guard converter 1 belongs to "Enable", whereas above it belongs to
    // "False". A number from one must not be read by the table of the other. "Auto" is known above
    // only.
    expectReads(
        zel_smlCnvToZELIOStreamGuardMode,
        {{"Enable", 1}, {"Enabled", 1}, {"Disable", 2}, {"Disabled", 2}, {"Auto", 255}, {nullptr, 0}});
    // Unlisted text gives 0 here, the same as null, so "Turbo" does not reach the 255 that most
    // enum converters use.
    expectReads(
        zel_smlCnvToZELPerfTuningMode,
        {{"Normal", 1}, {"MFS", 2}, {"LCF", 3}, {"VI", 4}, {"LCF-VI", 5}, {"Turbo", 0}, {nullptr, 0}});
    // "Balance" is a real mode with the number 0, which leaves no room for null there; no text
    // therefore gives -1, while "Unknown" is treated as unlisted and gives 255.
    expectReads(zel_smlCnvToMACRedirectMode,
                {{"Balance", 0}, {"Never", 1}, {"Always", 2}, {"Unknown", 255}, {nullptr, -1}});
    // The -1 that stands for no text writes "Unknown", and 3, one past the last mode, writes
    // "Other".
    expectWrites<ZEL_MAC_REDIRECT_T>(
        zel_smlCnvFromMACRedirectMode,
        {{-1, "Unknown"}, {0, "Balance"}, {1, "Never"}, {2, "Always"}, {3, "Other"}});
}

TEST(Converters, TransceiverDiagnostics) {
    expectReads(zel_smlCnvToZELCalibration, {{"Internal", 1}, {"External", 2}, {"None", 255}, {nullptr, 0}});
    expectReads(zel_smlCnvToZELPowerMeasurementType,
                {{"OMA", 1}, {"Average", 2}, {"Peak", 255}, {nullptr, 0}});
    // The numbers run from the high alarm down to the low alarm with "Normal" in the middle at 3,
    // so a larger number does not mean a worse reading.
    expectReads(zel_smlCnvToZELDDMSensorStatus, {{"HighAlarm", 1},
                                                 {"HighWarning", 2},
                                                 {"Normal", 3},
                                                 {"LowWarning", 4},
                                                 {"LowAlarm", 5},
                                                 {"Alarm", 255},
                                                 {nullptr, 0}});
}

TEST(Converters, Contexts) {
    // The fallback is 4 instead of 255, and empty text counts as unlisted, not as missing.
    // "Merged", a zoning context, lands on 4 as well.
    expectReads(zel_smlCnvToZELSwitchContext,
                {{"Running", 1}, {"Configured", 2}, {"Edit", 3}, {"Merged", 4}, {"", 4}, {nullptr, 0}});
    expectWrites<ZEL_SWITCH_CONTEXT_T>(
        zel_smlCnvFromZELSwitchContext,
        {{0, "Unknown"}, {1, "Running"}, {2, "Configured"}, {3, "Edit"}, {4, "Other"}});
    // "Edit" is 4 here but 3 in the switch contexts, because "Merged" takes the 3. The two kinds
    // of context cannot be exchanged by number, and "Other" moves up to 5.
    expectReads(zel_smlCnvToZELZoningContext,
                {{"Running", 1}, {"Configured", 2}, {"Merged", 3}, {"Edit", 4}, {"Other", 5}, {nullptr, 0}});
    expectWrites<ZEL_ZONING_CONTEXT_T>(
        zel_smlCnvFromZELZoningContext,
        {{0, "Unknown"}, {1, "Running"}, {2, "Configured"}, {3, "Merged"}, {4, "Edit"}, {5, "Other"}});
}

TEST(Converters, OperatingMode) {
    // The first text selects the mode and the second may refine it. "SW2" gives 1 with no second
    // text at all, so null is a valid second argument.
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("SW2", nullptr), 1);
    // For this mode name and for "NonSW2" the second text picks between two results: "True" gives
    // 11, "False" or null gives 10.
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("Brocade", "True"), 11);
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("Brocade", "False"), 10);
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("NonSW2", "True"), 11);
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("NonSW2", nullptr), 10);
    // The second text "True" does not turn this result into 21. An unlisted mode gives 255 and a
    // missing one 0, whatever the second text says.
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("Interop_2", "True"), 20);
    EXPECT_EQ(zel_smlCnvToZELOperatingMode("Interop_3", "True"), 255);
    EXPECT_EQ(zel_smlCnvToZELOperatingMode(nullptr, "True"), 0);
}

TEST(Converters, ClassOfService) {
    // The expected result is a bit mask: class n sets bit n and F sets bit 0. For "2,3,F" that is
    // 0x04 + 0x08 + 0x01 = 0x0D.
    struct Case {
        const char* text;
        unsigned classes;
    };
    // Commas and spaces both pass as separators, and 5, 7 and x set no bit. "33" must give 0x08,
    // since setting bit 3 twice changes nothing, while adding would give 0x10. A small f counts
    // like the capital one, though most converters here respect case.
    for (const Case& c : {Case{"2,3,F", 0x0D}, Case{"", 0}, Case{"1", 0x02}, Case{"4,6", 0x50},
                          Case{"f", 0x01}, Case{"1 2 3 4 6 F", 0x5F}, Case{"5,7,x", 0}, Case{"33", 0x08}}) {
        EXPECT_EQ(zel_smlCnvToZELClassOfService(c.text), c.classes) << c.text;
    }
    EXPECT_EQ(zel_smlCnvToZELClassOfService(nullptr), 0u);
}

}  // namespace
