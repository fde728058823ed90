// Reading a port's configuration record, the values in force ("Config.") or the factory defaults
// ("Default."), and the fields that its read and its write share.
#include "port/zel_port_config.h"

#include <cstring>

#include "client/zel_entry.h"
#include "foundation/zel_trace.h"
#include "port/zel_port.h"

namespace zel::port::config {

// Builds a port's configuration record from the switch's text answers and supplies the converters
// that the write uses too. A reading starts in one of the two exported calls at the end, which
// lead to portConfig: it clears the record, queues its questions on a single Query and runs them.
// The leading table turns most answers into members, while the TF maps, the login limit and the
// load balancing have handlers of their own. Some handlers depend on earlier ones: the login limit
// needs the bound asked just before it, and the switch-wide lock key corrects the MFSMode that the
// leading rows set.
ZEL_RESULT_T MfsMode::read(C& record, const char* value, const fields::Facts&) {
    // Both kinds of lock arrive as the same true value, so a partial one is first stored as full
    // and settled by the last handler of portConfig. Anything that does not convert to ZEL_TRUE
    // becomes the normal mode, which that handler leaves alone.
    record.MFSMode = zel_smlCnvToZELBoolean(value) == ZEL_TRUE ? ZEL_MFS_FULL_LOCK : ZEL_MFS_NORMAL;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T MfsMode::write(const C& record, std::string& value, const fields::Facts&) {
    switch (record.MFSMode) {
        case ZEL_MFS_NORMAL:
            value = zel_smlCnvFromZELBoolean(ZEL_FALSE);
            return ZEL_SUCCESS;
        case ZEL_MFS_FULL_LOCK:
        // The two locks share one text, so this key cannot carry the difference between them. That
        // is why the read has to ask Config.Switch.MFSHardEnable as well.
        case ZEL_MFS_PARTIAL_LOCK:
            value = zel_smlCnvFromZELBoolean(ZEL_TRUE);
            return ZEL_SUCCESS;
        // ZEL_MFS_UNKNOWN, the absent value of this field, ends here too. The value stays unset
        // and the error goes back to the caller.
        default:
            trace::error(ZEL_ERR_INVALID_VALUE, "zel_smlPortSetConfig", "Failed converting MFSMode");
            return ZEL_ERR_INVALID_VALUE;
    }
}

ZEL_RESULT_T StreamGuard::read(C& record, const char* value, const fields::Facts&) {
    // One answer feeds both members: the same text passes through the boolean converter and
    // through the guard converter. The other methods of this type therefore treat the two as a
    // pair.
    record.RSCNEnable = zel_smlCnvToZELBoolean(value);
    record.IOStreamGuardMode = zel_smlCnvRSCNToZELIOStreamGuardMode(value);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T StreamGuard::write(const C& record, std::string& value, const fields::Facts& facts) {
    // contextOf dereferences Facts::context, so the context must be in place before a write;
    // setPortConfig attaches it ahead of its addSettings calls.
    const C* current = contextOf(facts).current;
    // The guard goes first because the key takes one value per command. If guard and flag both
    // changed, the guard's form is sent and the flag's is not. Without a current record to compare
    // with, the guard counts as changed.
    if (current == nullptr || record.IOStreamGuardMode != current->IOStreamGuardMode) {
        // In this mode the guard cannot be switched on.
        if (record.IOStreamGuardMode == ZEL_IOSG_ENABLE && facts.mode == ZEL_OM_HARVON)
            return ZEL_ERR_INVALID_VALUE;
        value = zel_smlCnvRSCNFromZELIOStreamGuardMode(record.IOStreamGuardMode);
        return ZEL_SUCCESS;
    }
    // Reached when the guard equals the current one, so what is left to send is the plain flag.
    value = zel_smlCnvFromZELBoolean(record.RSCNEnable);
    return ZEL_SUCCESS;
}

// Both members take part because they share one key: a difference in either has to make the
// setting count as changed.
bool StreamGuard::same(const C& left, const C& right) {
    return left.IOStreamGuardMode == right.IOStreamGuardMode && left.RSCNEnable == right.RSCNEnable;
}

// Must stay in step with isAbsent, which tests for exactly this pair of values.
void StreamGuard::makeAbsent(C& record) {
    record.IOStreamGuardMode = ZEL_IOSG_UNKNOWN;
    record.RSCNEnable = ZEL_FALSE;
}

bool StreamGuard::isAbsent(const C& record) {
    return record.IOStreamGuardMode == ZEL_IOSG_UNKNOWN && record.RSCNEnable == ZEL_FALSE;
}

// Compares converted speeds and not texts, so an item matches by what zel_smlCnvToZELLinkSpeed
// makes of it. Items that are empty after speedItem are passed over before the conversion.
bool offered(const std::string& list, ZEL_LINKSPEED_T speed) {
    bool found = false;
    forEachItem(list, [&](std::string_view item) {
        const std::string_view offer = speedItem(item);
        // The item is a view into the list and has no terminator of its own; the temporary string
        // gives the converter the C string it expects.
        if (!offer.empty() && zel_smlCnvToZELLinkSpeed(std::string(offer).c_str()) == speed) found = true;
    });
    return found;
}

ZEL_RESULT_T LinkSpeed::read(C& record, const char* value, const fields::Facts&) {
    record.LinkSpeed = zel_smlCnvToZELLinkSpeed(value);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T LinkSpeed::write(const C& record, std::string& value, const fields::Facts& facts) {
    const std::string& speeds = contextOf(facts).speeds;
    // A comma stands for a choice: a list of two items such as "a,b" allows automatic, a list of
    // one does not. An unreadable list arrives empty, has no comma, and so refuses automatic as
    // well.
    const bool allowed = record.LinkSpeed == ZEL_LINKSPEED_AUTO ? speeds.find(',') != std::string::npos
                                                                : offered(speeds, record.LinkSpeed);
    if (!allowed) return ZEL_ERR_INVALID_VALUE;
    value = zel_smlCnvFromZELLinkSpeed(record.LinkSpeed);
    return ZEL_SUCCESS;
}

using fields::at;
using fields::boolean;
using fields::Closed;
using fields::enumeration;
using fields::Gate;
using fields::notTransparent;
using fields::number;
using fields::Row;
using fields::text;

// The %d in both keys takes the port number, and the source handed to the reading selects which of
// the two keys is asked. The array has a fixed size: a row too many does not compile, but removing
// one without lowering kLeadingSettings leaves a defaulted row at the end. The write also sizes
// its message group by that constant.
const Row<C> kLeadingRows[kLeadingSettings] = {
    {.key = "Config.UserPort.0.%d.SymPortName",
     .defaultKey = "Default.UserPort.0.%d.SymPortName",
     .field = text<at<&C::SymbolicName>, kMaxSymbolicName>()},
    {.key = "Config.UserPort.0.%d.AdminState",
     .defaultKey = "Default.UserPort.0.%d.AdminState",
     .field = enumeration<at<&C::State>, zel_smlCnvToZELPortState, zel_smlCnvFromZELPortState>()},
    {.key = "Config.UserPort.0.%d.Type",
     .defaultKey = "Default.UserPort.0.%d.Type",
     .field = enumeration<at<&C::Type>, zel_smlCnvToZELPortType, zel_smlCnvFromZELPortType>()},
    {.key = "Config.UserPort.0.%d.LinkSpeed",
     .defaultKey = "Default.UserPort.0.%d.LinkSpeed",
     .field = kLinkSpeed},
    {.key = "Config.UserPort.0.%d.ExtCredit",
     .defaultKey = "Default.UserPort.0.%d.ExtCredit",
     .field = number<at<&C::ExtendedCredit>>(),
     .write = Gate{.feature = ZEL_SF_EXTENDED_CREDITS},
     .whenClosed = Closed::kNotSupported,
     .mode = notTransparent,
     .answer = Query::Policy::kDefault},
    {.key = "Config.UserPort.0.%d.BBCredit",
     .defaultKey = "Default.UserPort.0.%d.BBCredit",
     .field = number<at<&C::BBCredit>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.ISLSecurity",
     .defaultKey = "Default.UserPort.0.%d.ISLSecurity",
     .field = enumeration<at<&C::ISLSecurity>, zel_smlCnvToZELISLSecurity, zel_smlCnvFromZELISLSecurity>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.ALFairness",
     .defaultKey = "Default.UserPort.0.%d.ALFairness",
     .field = boolean<at<&C::ALFairness>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.ARB_FF",
     .defaultKey = "Default.UserPort.0.%d.ARB_FF",
     .field = boolean<at<&C::ARB_FF>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.LCFEnable",
     .defaultKey = "Default.UserPort.0.%d.LCFEnable",
     .field = boolean<at<&C::LCFEnable>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.MFSEnable",
     .defaultKey = "Default.UserPort.0.%d.MFSEnable",
     .field = kMfsMode,
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.MFS_TOV",
     .defaultKey = "Default.UserPort.0.%d.MFS_TOV",
     .field = number<at<&C::MFS_TOV>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.NoClose",
     .defaultKey = "Default.UserPort.0.%d.NoClose",
     .field = boolean<at<&C::NoClose>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.VIEnable",
     .defaultKey = "Default.UserPort.0.%d.VIEnable",
     .field = boolean<at<&C::VIEnable>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.CheckAlps",
     .defaultKey = "Default.UserPort.0.%d.CheckAlps",
     .field = boolean<at<&C::CheckAlps>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.RSCNEnable",
     .defaultKey = "Default.UserPort.0.%d.RSCNEnable",
     .field = kStreamGuard,
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.MSEnable",
     .defaultKey = "Default.UserPort.0.%d.MSEnable",
     .field = boolean<at<&C::MSEnable>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.FANEnable",
     .defaultKey = "Default.UserPort.0.%d.FANEnable",
     .field = boolean<at<&C::FANEnable>>(),
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.ScanEnable",
     .defaultKey = "Default.UserPort.0.%d.ScanEnable",
     .field = boolean<at<&C::ScanEnable>>(),
     .read = {.above = kScanRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.PDiscEnable",
     .defaultKey = "Default.UserPort.0.%d.PDiscEnable",
     .field = boolean<at<&C::PDiscEnable>, ZEL_TRUE>(),
     .read = {.above = kPDiscRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = notTransparent},
    {.key = "Config.UserPort.0.%d.AutoPerfTuning",
     .defaultKey = "Default.UserPort.0.%d.AutoPerfTuning",
     .field = boolean<at<&C::AutoPerfTuning>>(),
     .read = {.above = kPerfTuningRevision},
     .whenClosed = Closed::kRefusedUnlessAbsent,
     .mode = notTransparent},
};

}  // namespace zel::port::config

namespace {

using zel::Answer;
using zel::key;
using zel::Query;
using zel::fields::at;
using zel::fields::enumeration;
using zel::fields::number;
using zel::fields::Row;
using namespace zel::port::config;

// The switch has no NPIV login limit of its own for the port.
constexpr uint32_t kUnboundedLogins = 0xFFFFFFFF;
// Stored when the switch does not know the limit's key. It is 2147483647, the largest 32-bit
// signed value, so it stays positive when the write casts the limit to int; kUnboundedLogins goes
// out as -1.
constexpr uint32_t kUnknownLoginLimit = 0x7FFFFFFF;
// Firmware from which a Bremor switch tells a partial MFS lock from a hard one.
constexpr unsigned int kPartialMfsLockRevision = 0x0104002A;
// Lies outside the 0 to 7 that the write accepts. The 0 of a cleared record would look like a real
// priority, so a port without the setting needs this value instead.
constexpr uint8_t kNoPfcPriority = 255;
// Compared as a whole and with its case. Any other word goes on to the number conversion.
constexpr const char* kNone = "None";

// The FCoE settings, read after the NPIV-gateway ones.
constexpr Row<C> kFcoeRows[] = {
    {.key = "Config.UserPort.0.%d.EthLinkSpeed",
     .defaultKey = "Default.UserPort.0.%d.EthLinkSpeed",
     .field = enumeration<at<&C::EthLinkSpeed>, zel_smlCnvToZELLinkSpeed, zel_smlCnvFromZELLinkSpeed>(),
     .read = {.feature = ZEL_SF_FCOE}},
    {.key = "Config.UserPort.0.%d.PfcPriority",
     .defaultKey = "Default.UserPort.0.%d.PfcPriority",
     .field = number<at<&C::PFCPriority>, kNoPfcPriority>(),
     .read = {.feature = ZEL_SF_FCOE}},
};

// Queues the question for one map and stores nothing yet. The handler keeps references to the map
// and its count, so both must outlive the query's run. Taking the array by reference fixes its
// size at kMaxPortMap when compiling.
void readTFMap(Query& query, const char* format, int portNo, uint16_t (&map)[zel::port::kMaxPortMap],
               uint16_t& count) {
    query.answer(zel::port::portKey(format, portNo), [&map, &count](const Answer& answer) {
        count = 0;
        // A switch that does not know the key has an empty map, and the rest of the reading goes
        // on. Other errors are passed on by the next line.
        if (answer.result() == ZEL_ERR_BAD_SML_CMD) return ZEL_SUCCESS;
        ZEL_TRY(answer.result());
        int found = 0;
        const ZEL_RESULT_T rc = zel::port::readPortMap(answer.text(), map, found);
        // The count is stored before the result is returned, so it shows what was found even when
        // the conversion reports an error.
        count = static_cast<uint16_t>(found);
        return rc;
    });
}

// The handlers below refer to config, facts and the local bound, so the query has to be run before
// this function returns. Config must point to a real record, since it is cleared at once.
ZEL_RESULT_T portConfig(ZEL_CONNECTION_T* connection, int portNo, bool defaults, C& config) {
    const zel::fields::Facts facts = zel::fields::factsOf(connection);
    // Members that no handler reaches stay zero, also when the reading stops at an error. Neither
    // exported call clears the record, so the clearing has to happen here.
    std::memset(&config, 0, sizeof config);
    const zel::fields::Source source =
        defaults ? zel::fields::Source::kDefaults : zel::fields::Source::kCurrent;

    Query query{connection};
    zel::fields::ask(query, kLeadingRows, facts, source, config, {portNo});
    readTFMap(query,
              defaults ? "Default.UserPort.0.%d.PrimaryTFPortMap" : "Config.UserPort.0.%d.PrimaryTFPortMap",
              portNo, config.PrimaryTFMap, config.PrimaryTFMapCount);
    readTFMap(query,
              defaults ? "Default.UserPort.0.%d.BackupTFPortMap" : "Config.UserPort.0.%d.BackupTFPortMap",
              portNo, config.BackupTFMap, config.BackupTFMapCount);
    // The bound always comes from the range of the values in force.
    uint32_t bound = kUnboundedLogins;
    // Must be queued ahead of MaxNPIVConnections, whose handler uses the bound. If the switch does
    // not know the range, the bound keeps 0xFFFFFFFF; a range that is no number fails the reading.
    query.answer(key("UpperRange.UserPort.0.%d.MaxNPIVConnections", portNo), [&bound](const Answer& answer) {
        if (answer.result() == ZEL_ERR_BAD_SML_CMD) return ZEL_SUCCESS;
        ZEL_TRY(answer.result());
        const std::optional<uint32_t> value = zel::port::unsignedNumber(answer.text());
        if (!value) return ZEL_ERR_INVALID_RESPONSE;
        bound = *value;
        return ZEL_SUCCESS;
    });
    query.answer(defaults ? key("Default.UserPort.0.%d.MaxNPIVConnections", portNo)
                          : key("Config.UserPort.0.%d.MaxNPIVConnections", portNo),
                 [&](const Answer& answer) {
                     if (answer.result() == ZEL_ERR_BAD_SML_CMD) {
                         config.MaxNPIVConnections = kUnknownLoginLimit;
                         return ZEL_SUCCESS;
                     }
                     ZEL_TRY(answer.result());
                     // With "None" the port has no limit of its own and takes the bound. If the
                     // range answered 256, the record gets 256; if the range is unknown, it gets
                     // 4294967295. An answer of "64" skips this branch and is stored as 64.
                     if (std::strcmp(answer.text(), kNone) == 0) {
                         config.MaxNPIVConnections = bound;
                         return ZEL_SUCCESS;
                     }
                     const std::optional<uint32_t> value = zel::port::unsignedNumber(answer.text());
                     if (!value) return ZEL_ERR_INVALID_RESPONSE;
                     config.MaxNPIVConnections = *value;
                     return ZEL_SUCCESS;
                 });
    query.answer(defaults ? key("Default.UserPort.0.%d.AutoLoadBalance", portNo)
                          : key("Config.UserPort.0.%d.AutoLoadBalance", portNo),
                 [&](const Answer& answer) {
                     if (answer.result() == ZEL_ERR_BAD_SML_CMD) {
                         // An unknown key is an ordinary outcome here: it yields the unknown
                         // balancing and the handler still goes on to the members below.
                         config.AutoLoadBalance = ZEL_TFB_UNKNOWN;
                     } else {
                         ZEL_TRY(answer.result());
                         config.AutoLoadBalance = zel_smlCnvToTFBalancing(answer.text());
                     }
                     // These two members are not taken from an answer and get -1. The ports
                     // themselves are in PrimaryTFMap and BackupTFMap with their counts.
                     config.PrimaryTFPortMap = -1;
                     config.BackupTFPortMap = -1;
                     if (!facts.has(ZEL_SF_FCOE)) {
                         // Replaces the zeros left by the clearing with each row's absent value,
                         // so PFCPriority becomes 255.
                         for (const Row<C>& row : kFcoeRows) row.field.makeAbsent(config);
                     }
                     return ZEL_SUCCESS;
                 });
    // Without FCoE the settings are not asked, and take their absent values where the reading reaches
    // them: a reading that stops earlier leaves them cleared.
    if (facts.has(ZEL_SF_FCOE)) zel::fields::ask(query, kFcoeRows, facts, source, config, {portNo});
    // Both conditions count: a Bremor switch at 0x01040029 does not qualify, one at 0x0104002A
    // does, and another platform does not at any revision.
    const bool partialLocks = facts.platform == ZEL_PFM_BREMOR && facts.revision >= kPartialMfsLockRevision;
    // Has to stay behind the leading rows, because it refines the MFSMode they stored. If
    // MFSEnable was true and this key is false, the full lock becomes a partial one; a normal mode
    // is kept whatever the key says. The key belongs to the switch and not to the port, and it is
    // the same one when the defaults are read.
    Query::Read& hard = query.read(key("Config.Switch.MFSHardEnable"), [&config](const Answer& answer) {
        if (config.MFSMode != ZEL_MFS_NORMAL) {
            config.MFSMode =
                zel_smlCnvToZELBoolean(answer.text()) == ZEL_TRUE ? ZEL_MFS_FULL_LOCK : ZEL_MFS_PARTIAL_LOCK;
        }
        return ZEL_SUCCESS;
    });
    // Elsewhere the question is queued all the same but marked as ignored, and a lock remains the
    // full one that MfsMode::read stored.
    if (!partialLocks) hard.ignored();
    return query.run();
}

}  // namespace

extern "C" {

// Checks the record pointer before handing on, because the call below dereferences it.
ZEL_API ZEL_RESULT_T zel_swPortGetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, ZEL_BOOLEAN_T defaults,
                                         ZEL_PORT_CONFIG_T* pConfig) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pConfig, "pConfig"));
        return zel_smlPortGetConfig(hSwitch, portNo, defaults, pConfig);
    });
}

// Expects a record that is not null. Only the exact value ZEL_TRUE selects the factory defaults;
// any other value reads the settings in force.
ZEL_API ZEL_RESULT_T zel_smlPortGetConfig(ZEL_CONNECTION_T* pConnection, int portNo, ZEL_BOOLEAN_T defaults,
                                          ZEL_PORT_CONFIG_T* pConfig) {
    return zel::guarded([&] { return portConfig(pConnection, portNo, defaults == ZEL_TRUE, *pConfig); });
}

}  // extern "C"
