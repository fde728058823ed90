// Writing a port's configuration record: the library reads the port's configuration itself, compares it
// field by field, refuses what the mode, the firmware, the port's hardware or its offers do not allow,
// and sends only the changed settings, all in one transaction. A refusal sends nothing at all.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "port/zel_port.h"
#include "port/zel_port_config.h"
#include "session/zel_smlsingle.h"
#include "zel/convert.h"

namespace {

using zel::key;
using zel::fields::at;
using zel::fields::enumeration;
using zel::fields::Facts;
using zel::fields::Field;
using zel::fields::npivGateway;
using zel::fields::Row;
using namespace zel::port::config;

constexpr uint8_t kMaxPfcPriority = 7;
constexpr const char* kNoMap = "None";

struct EthLinkSpeed : zel::fields::Plain<at<&C::EthLinkSpeed>, ZEL_LINKSPEED_UNKNOWN> {
    static ZEL_RESULT_T read(C&, const char*, const Facts&) { return ZEL_SUCCESS; }
    static ZEL_RESULT_T write(const C& record, std::string& value, const Facts& facts) {
        if (!offered(contextOf(facts).ethSpeeds, record.EthLinkSpeed)) return ZEL_ERR_INVALID_VALUE;
        value = zel_smlCnvFromZELLinkSpeed(record.EthLinkSpeed);
        return ZEL_SUCCESS;
    }
};

// PfcPriority exists on the FCoE ports of an FCoE switch.
struct PfcPriority : zel::fields::Plain<at<&C::PFCPriority>, 0> {
    static ZEL_RESULT_T read(C&, const char*, const Facts&) { return ZEL_SUCCESS; }
    static ZEL_RESULT_T write(const C& record, std::string& value, const Facts& facts) {
        if (!facts.has(ZEL_SF_FCOE) || contextOf(facts).hwType != ZEL_PHWT_EXG ||
            record.PFCPriority > kMaxPfcPriority) {
            return ZEL_ERR_INVALID_VALUE;
        }
        value = std::to_string(record.PFCPriority);
        return ZEL_SUCCESS;
    }
};

// The login limit goes out signed, as the switch reads it.
struct MaxNpivConnections : zel::fields::Plain<at<&C::MaxNPIVConnections>, 0> {
    static ZEL_RESULT_T read(C&, const char*, const Facts&) { return ZEL_SUCCESS; }
    static ZEL_RESULT_T write(const C& record, std::string& value, const Facts&) {
        value = std::to_string(static_cast<int>(record.MaxNPIVConnections));
        return ZEL_SUCCESS;
    }
};

// A TF port map with its count. The comparison ignores the order of the ports; an empty map is written
// "None".
template <auto kMap, auto kCount, std::size_t kPrefix>
struct TFMap {
    static const uint16_t* map(const C& record) { return record.*kMap; }
    static uint16_t count(const C& record) { return record.*kCount; }

    static ZEL_RESULT_T read(C&, const char*, const Facts&) { return ZEL_SUCCESS; }
    static ZEL_RESULT_T write(const C& record, std::string& value, const Facts& facts) {
        // The map holds no more: a larger count would send what lies beyond it. Checked before the mode,
        // so that such a count is refused alike in every mode.
        if (count(record) > zel::port::kMaxPortMap) return ZEL_ERR_INVALID_VALUE;
        if (!npivGateway(facts.mode)) return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
        if (count(record) == 0) {
            value = kNoMap;
            return ZEL_SUCCESS;
        }
        const bool trunk = record.Type == ZEL_PORTTYPE_TH;
        const bool allowed =
            facts.mode == ZEL_OM_TRANSPARENT ? trunk : trunk || record.Type == ZEL_PORTTYPE_F;
        if (!allowed) return ZEL_ERR_NOT_ALLOWED_FOR_PORT_TYPE;
        char list[zel::sml::kMaxCommand + 1];
        const int length = zel_portArrayToStr(list, sizeof list, map(record), count(record));
        // The whole command must travel as one message's command: at most 1395 characters.
        const std::size_t prefix = kPrefix + std::to_string(contextOf(facts).port).size() + 1;
        if (length < 0 || static_cast<std::size_t>(length) + prefix > zel::sml::kMaxPackedCommand) {
            return ZEL_ERR_INVALID_VALUE;
        }
        value.assign(list, static_cast<std::size_t>(length));
        return ZEL_SUCCESS;
    }
    static bool same(const C& left, const C& right) {
        if (count(left) > zel::port::kMaxPortMap || count(right) > zel::port::kMaxPortMap) return false;
        return zel_portListsDiffer(map(left), count(left), map(right), count(right)) == 0;
    }
    static void makeAbsent(C& record) { record.*kCount = 0; }
    static bool isAbsent(const C& record) { return count(record) == 0; }
};

template <typename Ops>
constexpr Field<C> custom() {
    return {&Ops::read, &Ops::write, &Ops::same, &Ops::makeAbsent, &Ops::isAbsent};
}

// "Config.UserPort.0." and ".PrimaryTFPortMap", without the port.
constexpr std::size_t kPrimaryPrefix = std::char_traits<char>::length("Config.UserPort.0..PrimaryTFPortMap");
constexpr std::size_t kBackupPrefix = std::char_traits<char>::length("Config.UserPort.0..BackupTFPortMap");
using PrimaryMap = TFMap<&C::PrimaryTFMap, &C::PrimaryTFMapCount, kPrimaryPrefix>;
using BackupMap = TFMap<&C::BackupTFMap, &C::BackupTFMapCount, kBackupPrefix>;

// The settings sent after the leading ones, in the order sent.
constexpr Row<C> kTrailingRows[] = {
    {.key = "Config.UserPort.0.%d.PrimaryTFPortMap", .defaultKey = nullptr, .field = custom<PrimaryMap>()},
    {.key = "Config.UserPort.0.%d.BackupTFPortMap", .defaultKey = nullptr, .field = custom<BackupMap>()},
    {.key = "Config.UserPort.0.%d.EthLinkSpeed", .defaultKey = nullptr, .field = custom<EthLinkSpeed>()},
    {.key = "Config.UserPort.0.%d.PfcPriority", .defaultKey = nullptr, .field = custom<PfcPriority>()},
    {.key = "Config.UserPort.0.%d.MaxNPIVConnections",
     .defaultKey = nullptr,
     .field = custom<MaxNpivConnections>(),
     .mode = npivGateway},
    {.key = "Config.UserPort.0.%d.AutoLoadBalance",
     .defaultKey = nullptr,
     .field = enumeration<at<&C::AutoLoadBalance>, zel_smlCnvToTFBalancing, zel_smlCnvFromTFBalancing>(),
     .mode = npivGateway},
};

// A list of the port's, empty when it cannot be read.
std::string portList(ZEL_CONNECTION_T* connection, const zel::Command& command) {
    char value[sizeof(ZEL_SML_STR)];
    if (zel_smlGetAttribute(connection, command.text.c_str(), value) != ZEL_SUCCESS) return {};
    return value;
}

ZEL_RESULT_T setPortConfig(ZEL_CONNECTION_T* connection, int portNo, const C& wanted) {
    WriteContext context;
    context.port = portNo;
    context.speeds = portList(connection, key("Oper.UserPort.0.%d.SpeedsSupported", portNo));
    context.ethSpeeds = portList(connection, key("Oper.UserPort.0.%d.EthSpeedsSupported", portNo));
    char value[sizeof(ZEL_SML_STR)];
    const ZEL_RESULT_T hwRead =
        zel_smlGetAttribute(connection, key("Oper.UserPort.0.%d.HWType", portNo).text.c_str(), value);
    if (hwRead == ZEL_ERR_BAD_SML_CMD) {
        // Firmware that does not know the key has only Fibre Channel ports.
        context.hwType = ZEL_PHWT_GL;
    } else {
        ZEL_TRY(hwRead);
        context.hwType = zel_smlCnvToPortHWType(value);
    }
    C current{};
    ZEL_TRY(zel_swPortGetConfig(connection, portNo, ZEL_FALSE, &current));
    context.current = &current;

    Facts facts = zel::fields::factsOf(connection);
    facts.context = &context;
    const std::unique_ptr<ZEL_SML_MSGGROUP_T, decltype(&zel_smlMgFree)> group(
        zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(kLeadingSettings + std::size(kTrailingRows))),
        &zel_smlMgFree);
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    ZEL_TRY(zel::fields::addSettings(group.get(), kLeadingRows, facts, wanted, &current, {portNo}));
    ZEL_TRY(zel::fields::addSettings(group.get(), kTrailingRows, facts, wanted, &current, {portNo}));
    if (group->cmdcount == 0) return ZEL_SUCCESS;
    return zel_smlConfigTransaction(connection, group.get(), zel::Query::kDefaultTimeoutMs);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortSetConfig(ZEL_SWITCH_HANDLE_T hSwitch, int portNo, ZEL_PORT_CONFIG_T config) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.value(portNo >= 0, "portNo < 0"));
        return zel_smlPortSetConfig(hSwitch, portNo, &config);
    });
}

ZEL_API ZEL_RESULT_T zel_smlPortSetConfig(ZEL_CONNECTION_T* pConnection, int portNo,
                                          const ZEL_PORT_CONFIG_T* config) {
    return zel::guarded([&] { return setPortConfig(pConnection, portNo, *config); });
}

int zel_portListsDiffer(const uint16_t* newList, uint16_t newLen, const uint16_t* oldList, uint16_t oldLen) {
    if (newLen != oldLen) return 1;
    // Every port as often in one list as in the other; no working memory, so no failure can hide a change.
    const auto occurrences = [](const uint16_t* list, uint16_t length, uint16_t port) {
        return std::count(list, list + length, port);
    };
    int differ = 0;
    for (uint16_t i = 0; i < newLen && differ == 0; ++i) {
        if (occurrences(newList, newLen, newList[i]) != occurrences(oldList, oldLen, newList[i])) differ = 1;
    }
    errno = 0;
    return differ;
}

ZEL_API int zel_lpcmp(const void* va, const void* vb) {
    const uint16_t a = *static_cast<const uint16_t*>(va);
    const uint16_t b = *static_cast<const uint16_t*>(vb);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // extern "C"
