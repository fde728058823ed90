// The FSPF configuration of ports: link cost, hello, dead and retransmit intervals, carried in a small
// opaque object per port. One table of the four parameters drives the writer, the reader of the
// configured and of the default values, Init and Copy.
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "routing/zel_route.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"

struct ZEL_FSPF_PORTCFG_T {
    int PortNo;
    int LinkCost;
    int HelloInterval;
    int DeadHelloInterval;
    int RetransmitInterval;
};

namespace {

using zel::trace::error;

constexpr int kNilPort = 0xFFFF;
constexpr int kNil = -1;
constexpr ZEL_FSPF_PORTCFG_T nil_fspf_portcfg{kNilPort, kNil, kNil, kNil, kNil};
constexpr unsigned int kTimeoutMs = 5000;
// The component of a parameter's setting that names the port: "Config.Fspf.Port.<port>.<word>.<value>".
constexpr std::size_t kPortComponent = 4;

// One parameter: its member and its keys, "%d" standing for the port. Its setting is the configured
// key with the value, unsigned, as one more component.
struct Parameter {
    int ZEL_FSPF_PORTCFG_T::*member;
    const char* current;   // "Config.Fspf.Port.%d.LinkCost"
    const char* defaults;  // "Default.Fspf.Port.%d.LinkCost"
};

constexpr Parameter kParameters[] = {
    {&ZEL_FSPF_PORTCFG_T::LinkCost, "Config.Fspf.Port.%d.LinkCost", "Default.Fspf.Port.%d.LinkCost"},
    {&ZEL_FSPF_PORTCFG_T::HelloInterval, "Config.Fspf.Port.%d.HelloInterval",
     "Default.Fspf.Port.%d.HelloInterval"},
    {&ZEL_FSPF_PORTCFG_T::DeadHelloInterval, "Config.Fspf.Port.%d.DeadHello",
     "Default.Fspf.Port.%d.DeadHello"},
    {&ZEL_FSPF_PORTCFG_T::RetransmitInterval, "Config.Fspf.Port.%d.RetransmitInterval",
     "Default.Fspf.Port.%d.RetransmitInterval"},
};
constexpr std::size_t kParameterCount = std::size(kParameters);

// The accessors take a NULL object, which the client's own code may hand them: a setter changes nothing
// and gives NULL back, a getter gives the nil value, a ReadOK test 0.
template <typename Body>
ZEL_FSPF_PORTCFG_T* change(ZEL_FSPF_PORTCFG_T* cfg, Body&& body) {
    if (cfg != nullptr) body(*cfg);
    return cfg;
}

int field(const ZEL_FSPF_PORTCFG_T* cfg, int ZEL_FSPF_PORTCFG_T::*member) {
    return (cfg != nullptr ? *cfg : nil_fspf_portcfg).*member;
}

int readOK(const ZEL_FSPF_PORTCFG_T* cfg, int ZEL_FSPF_PORTCFG_T::*member) {
    return field(cfg, member) != nil_fspf_portcfg.*member ? 1 : 0;
}

// The checks both operations make after count 0 has returned.
ZEL_RESULT_T checkList(const zel::Call& call, std::size_t count, ZEL_FSPF_PORTCFG_T** cfgList,
                       const ZEL_RESULT_T* rcList) {
    ZEL_TRY(call.notTransparent());
    ZEL_TRY(call.notNull(cfgList, "cfgList"));
    ZEL_TRY(call.notNull(rcList, "rcList"));
    for (std::size_t i = 0; i < count; ++i) ZEL_TRY(call.notNull(cfgList[i], "cfgList entry"));
    return ZEL_SUCCESS;
}

// Gives each object whose entry is still ZEL_SUCCESS the first refusal of a command for its port. The
// preamble names no port; its refusal is the call's result alone.
void attributeFailures(ZEL_SML_MSGGROUP_T* group, int preamble, std::size_t count,
                       ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    for (int i = preamble; i < group->rspcount && i < group->cmdcount; ++i) {
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group, i);
        if (response == nullptr || response->errorCode == 0) continue;
        char field[16];
        if (zel_smlGetField(field, sizeof field, zel_smlMgGetCommand(group, i), kPortComponent) == nullptr)
            continue;
        const std::optional<int32_t> port = zel::numbers::toInt32(field, 10);
        if (!port) continue;
        const ZEL_RESULT_T rc = zel_smlCnvToZELError(response->errorCode);
        for (std::size_t k = 0; k < count; ++k) {
            if (cfgList[k]->PortNo == *port && rcList[k] == ZEL_SUCCESS) rcList[k] = rc;
        }
    }
}

ZEL_RESULT_T writeConfig(ZEL_CONNECTION_T* connection, std::size_t count, ZEL_FSPF_PORTCFG_T** cfgList,
                         ZEL_RESULT_T* rcList) {
    static constexpr const char* kName = "zel_rtFspfPortCfgSet";
    for (std::size_t i = 0; i < count; ++i) rcList[i] = ZEL_SUCCESS;
    int inDeferred = 0;
    if (const ZEL_RESULT_T rc = zel_mgmtIsDeferredModeActive(connection, &inDeferred); rc != ZEL_SUCCESS) {
        error(rc, kName, "Failed to determine deferred state");
        return rc;
    }
    const bool deferred = inDeferred != 0;
    const std::size_t room = std::min<std::size_t>(kParameterCount * count, INT_MAX);
    zel::sml::GroupPtr group(zel_smlMgCreateCfgSet(deferred ? 0 : 1, static_cast<int>(room)));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    if (const char* edit = zel_mgmtGetSMLEdit(connection, ZEL_MGMT_SWITCH_DB); edit != nullptr) {
        if (const ZEL_RESULT_T rc = zel_smlMgAddCommand(group.get(), edit); rc != ZEL_SUCCESS) {
            error(rc, kName, "Adding EditConfig to message group");
            return rc;
        }
    }
    const int preamble = group->cmdcount;
    for (std::size_t i = 0; i < count; ++i) {
        const ZEL_FSPF_PORTCFG_T& cfg = *cfgList[i];
        for (const Parameter& parameter : kParameters) {
            const int value = cfg.*parameter.member;
            if (value < 0) continue;
            const std::string setting =
                zel::fields::fill(parameter.current, {cfg.PortNo}) + "." + std::to_string(value);
            rcList[i] = zel_smlMgAddCommand(group.get(), setting.c_str());
            if (rcList[i] != ZEL_SUCCESS) return rcList[i];
        }
    }
    if (group->cmdcount == preamble) return ZEL_SUCCESS;
    // A handle that already holds admin mode keeps it, and its edit: nothing is sent.
    ZEL_TRY(zel_mgmtRequestAdminWithoutSwitch(connection));
    const ZEL_RESULT_T rc = zel_smlCfgSetTransaction(connection, group.get(), kTimeoutMs);
    if (rc != ZEL_SUCCESS) attributeFailures(group.get(), preamble, count, cfgList, rcList);
    return rc;
}

// A parameter's value: a signed decimal number of 32 bits.
std::optional<int> parameterValue(const char* text) {
    const zel::numbers::Integer parsed = zel::numbers::scan(text, 10);
    const std::uint32_t limit = parsed.negative ? 0x80000000U : 0x7FFFFFFFU;
    if (parsed.overflow || parsed.magnitude > limit) return std::nullopt;
    return parsed.asInt32();
}

ZEL_RESULT_T readConfig(ZEL_CONNECTION_T* connection, bool defaults, std::size_t count,
                        ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    for (std::size_t i = 0; i < count; ++i) {
        zel_rtFspfPortCfgInit(cfgList[i]);
        rcList[i] = ZEL_ERR_FAILED;
    }
    const std::size_t commands = kParameterCount * count;
    if (commands > INT_MAX) return ZEL_ERR_INVALID_VALUE;
    zel::Query query{connection};
    for (std::size_t i = 0; i < count; ++i) {
        ZEL_FSPF_PORTCFG_T& cfg = *cfgList[i];
        for (const Parameter& parameter : kParameters) {
            // The parameters of one object are read independently: its entry keeps the first failure.
            query.answer({zel::fields::fill(defaults ? parameter.defaults : parameter.current, {cfg.PortNo})},
                         [&cfg, &rc = rcList[i], member = parameter.member](const zel::Answer& answer) {
                             ZEL_RESULT_T got = answer.result();
                             std::optional<int> value;
                             if (got == ZEL_SUCCESS) {
                                 value = parameterValue(answer.text());
                                 if (!value) got = ZEL_ERR_INVALID_RESPONSE;
                             }
                             if (got != ZEL_SUCCESS) {
                                 if (rc == ZEL_SUCCESS) rc = got;
                             } else {
                                 cfg.*member = *value;
                             }
                             return ZEL_SUCCESS;
                         });
        }
    }
    ZEL_TRY(query.exchange(kTimeoutMs));
    if (query.answered() != commands) return ZEL_ERR_INVALID_RESPONSE;
    for (std::size_t i = 0; i < count; ++i) rcList[i] = ZEL_SUCCESS;
    ZEL_TRY(query.readAll());
    for (std::size_t i = 0; i < count; ++i) {
        if (rcList[i] != ZEL_SUCCESS) return rcList[i];
    }
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgCreate(unsigned short port) {
    auto* cfg = static_cast<ZEL_FSPF_PORTCFG_T*>(std::malloc(sizeof(ZEL_FSPF_PORTCFG_T)));
    if (cfg == nullptr) return nullptr;
    *cfg = nil_fspf_portcfg;
    cfg->PortNo = port;
    return cfg;
}

ZEL_API void zel_rtFspfPortCfgDestroy(ZEL_FSPF_PORTCFG_T* cfg) {
    std::free(cfg);
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgInit(ZEL_FSPF_PORTCFG_T* cfg) {
    return change(cfg, [](ZEL_FSPF_PORTCFG_T& object) {
        for (const Parameter& parameter : kParameters)
            object.*parameter.member = nil_fspf_portcfg.*parameter.member;
    });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgCopy(ZEL_FSPF_PORTCFG_T* to, const ZEL_FSPF_PORTCFG_T* from) {
    if (from == nullptr) return to;
    return change(to, [from](ZEL_FSPF_PORTCFG_T& object) {
        for (const Parameter& parameter : kParameters) object.*parameter.member = from->*parameter.member;
    });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetPort(ZEL_FSPF_PORTCFG_T* cfg, unsigned short port) {
    return change(cfg, [port](ZEL_FSPF_PORTCFG_T& object) { object.PortNo = port; });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetLinkCost(ZEL_FSPF_PORTCFG_T* cfg, int cost) {
    return change(cfg, [cost](ZEL_FSPF_PORTCFG_T& object) { object.LinkCost = cost; });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetHelloInterval(ZEL_FSPF_PORTCFG_T* cfg, int hello) {
    return change(cfg, [hello](ZEL_FSPF_PORTCFG_T& object) { object.HelloInterval = hello; });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetDeadHello(ZEL_FSPF_PORTCFG_T* cfg, int deadHello) {
    return change(cfg, [deadHello](ZEL_FSPF_PORTCFG_T& object) { object.DeadHelloInterval = deadHello; });
}

ZEL_API ZEL_FSPF_PORTCFG_T* zel_rtFspfPortCfgSetRetransmitInterval(ZEL_FSPF_PORTCFG_T* cfg,
                                                                   int retransmitInterval) {
    return change(cfg, [retransmitInterval](ZEL_FSPF_PORTCFG_T& object) {
        object.RetransmitInterval = retransmitInterval;
    });
}

ZEL_API int zel_rtFspfPortCfgPort(const ZEL_FSPF_PORTCFG_T* cfg) {
    return field(cfg, &ZEL_FSPF_PORTCFG_T::PortNo);
}

ZEL_API int zel_rtFspfPortCfgLinkCost(const ZEL_FSPF_PORTCFG_T* cfg) {
    return field(cfg, &ZEL_FSPF_PORTCFG_T::LinkCost);
}

ZEL_API int zel_rtFspfPortCfgHelloInterval(const ZEL_FSPF_PORTCFG_T* cfg) {
    return field(cfg, &ZEL_FSPF_PORTCFG_T::HelloInterval);
}

ZEL_API int zel_rtFspfPortCfgDeadHello(const ZEL_FSPF_PORTCFG_T* cfg) {
    return field(cfg, &ZEL_FSPF_PORTCFG_T::DeadHelloInterval);
}

ZEL_API int zel_rtFspfPortCfgRetransmitInterval(const ZEL_FSPF_PORTCFG_T* cfg) {
    return field(cfg, &ZEL_FSPF_PORTCFG_T::RetransmitInterval);
}

ZEL_API int zel_rtFspfPortCfgLinkCostReadOK(const ZEL_FSPF_PORTCFG_T* cfg) {
    return readOK(cfg, &ZEL_FSPF_PORTCFG_T::LinkCost);
}

ZEL_API int zel_rtFspfPortCfgHelloIntervalReadOK(const ZEL_FSPF_PORTCFG_T* cfg) {
    return readOK(cfg, &ZEL_FSPF_PORTCFG_T::HelloInterval);
}

ZEL_API int zel_rtFspfPortCfgDeadHelloReadOK(const ZEL_FSPF_PORTCFG_T* cfg) {
    return readOK(cfg, &ZEL_FSPF_PORTCFG_T::DeadHelloInterval);
}

ZEL_API int zel_rtFspfPortCfgRetransmitIntervalReadOK(const ZEL_FSPF_PORTCFG_T* cfg) {
    return readOK(cfg, &ZEL_FSPF_PORTCFG_T::RetransmitInterval);
}

ZEL_API ZEL_RESULT_T zel_rtFspfPortCfgSet(ZEL_SWITCH_HANDLE_T hSwitch, size_t count,
                                          ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(checkList(call, count, cfgList, rcList));
        return writeConfig(hSwitch, count, cfgList, rcList);
    });
}

ZEL_API ZEL_RESULT_T zel_rtFspfPortCfgGet(ZEL_SWITCH_HANDLE_T hSwitch, int defaults, size_t count,
                                          ZEL_FSPF_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        if (count == 0) return ZEL_SUCCESS;
        ZEL_TRY(checkList(call, count, cfgList, rcList));
        return readConfig(hSwitch, defaults != 0, count, cfgList, rcList);
    });
}

}  // extern "C"
