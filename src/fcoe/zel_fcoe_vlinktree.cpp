// The server tree of virtual hosts, read in batches of four until the switch answers that the next server
// or host does not exist, up to the servers and hosts a real switch can have; its flattened form; the reset
// of virtual links.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "client/zel_listbounds.h"
#include "client/zel_pager.h"
#include "fcoe/zel_fcoe_vlinks.h"
#include "foundation/zel_numbers.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_texttable.h"
#include "zel/convert.h"

namespace zel::fcoe {
namespace {

constexpr int kBatch = 4;
constexpr unsigned int kLoginMethodFrom = 0x09000A00;
// The answers of one server and of one host, in the order they are asked. The login method is asked
// last, and only of newer firmware.
enum ServerKey : int { kServerPort, kServerVlan, kServerMac, kServerKeys };
enum HostKey : int {
    kHostPort,
    kHostVlan,
    kHostMac,
    kHostPortId,
    kHostPwwn,
    kHostSecs,
    kHostState,
    kHostLoginMethod,
    kHostKeysWithoutLoginMethod = kHostLoginMethod,
};

constexpr auto kVhostStates = text::table<ZEL_VHOST_STATE_T>(
    ZEL_VHOST_STATE_UNKNOWN, ZEL_VHOST_STATE_UNKNOWN, "",
    {
        {"HOST_STATE_INIT", ZEL_VHOST_STATE_INIT},
        {"HOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC", ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_EXG_MAC},
        {"HOST_STATE_ADVERTISE_SENT_WITH_SWITCH_MAC", ZEL_VHOST_STATE_ADVERTISE_SENT_WITH_SWITCH_MAC},
        {"HOST_STATE_RECEIVE_FIP_FLOGI", ZEL_VHOST_STATE_RECEIVE_FIP_FLOGI},
        {"HOST_STATE_RECEIVE_FIP_FDISC", ZEL_VHOST_STATE_RECEIVE_FIP_FDISC},
        {"HOST_STATE_LOGGED_IN", ZEL_VHOST_STATE_LOGGED_IN},
        {"HOST_STATE_PENDING_LOGO", ZEL_VHOST_STATE_PENDING_LOGO},
        {"HOST_STATE_ZOMBIE", ZEL_VHOST_STATE_ZOMBIE},
    });

constexpr auto kVislStates =
    text::table<ZEL_VISL_STATE_T>(ZEL_VISL_STATE_UNKNOWN, ZEL_VISL_STATE_UNKNOWN, "",
                                  {
                                      {"FCF_STATE_INIT", ZEL_VISL_STATE_INIT},
                                      {"FCF_STATE_ADVERTISE_SENT", ZEL_VISL_STATE_ADVERTISE_SENT},
                                      {"FCF_STATE_SENT_FIP_ELP", ZEL_VISL_STATE_SENT_FIP_ELP},
                                      {"FCF_STATE_RECEIVE_FIP_ELP", ZEL_VISL_STATE_RECEIVE_FIP_ELP},
                                      {"FCF_STATE_FIP_COMPLETE", ZEL_VISL_STATE_FIP_COMPLETE},
                                      {"FCF_STATE_EPORT_LOGGED_IN", ZEL_VISL_STATE_EPORT_LOGGED_IN},
                                      {"FCF_STATE_PENDING_LOGO", ZEL_VISL_STATE_PENDING_LOGO},
                                      {"FCF_STATE_ZOMBIE", ZEL_VISL_STATE_ZOMBIE},
                                  });

constexpr auto kLoginMethods =
    text::table<ZEL_HOST_LOGIN_METHOD_T>(ZEL_HOST_LOGIN_UNKNOWN, ZEL_HOST_LOGIN_UNKNOWN, "",
                                         {{"FLOGI", ZEL_HOST_LOGIN_FLOGI}, {"FDISC", ZEL_HOST_LOGIN_FDISC}});

bool absent(const Response& response, ZEL_RESULT_T doesNotExist) {
    return response.present && zel_smlCnvToZELError(response.smlError) == doesNotExist;
}

ZEL_RESULT_T readU16(const Response& response, uint16_t& field) {
    unsigned int value = 0;
    ZEL_TRY(parseUintResponse(response, 10, &value));
    field = static_cast<uint16_t>(value);
    return ZEL_SUCCESS;
}

// A text answer that must be there.
ZEL_RESULT_T textOf(const Response& response, const char*& text) {
    if (!response.present) return ZEL_ERR_INVALID_RESPONSE;
    if (response.smlError != 0) return static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + response.smlError);
    text = response.value.c_str();
    return ZEL_SUCCESS;
}

// The answers of one entry of a batch, each at its own place: a reply that left some out cannot shift them.
class EntryAnswers {
  public:
    EntryAnswers(const Responses& batch, std::size_t first) : batch_(batch), first_(first) {}
    const Response& operator[](int field) const {
        return batch_.at(first_ + static_cast<std::size_t>(field));
    }
    const std::string& firstKey() const { return batch_.command(first_); }

  private:
    const Responses& batch_;
    std::size_t first_;
};

// One level of the tree: its entries are asked kBatch at a time, from index 0 on, until the switch answers
// that the next one does not exist.
template <typename Entry>
struct Level {
    const char* name;           // for the trace
    ZEL_RESULT_T doesNotExist;  // the answer past the last entry, the one refusal a batch may hold
    std::size_t keys;           // per entry; the first key's answer tells whether the entry exists
    std::size_t most;           // the most entries it can hold
    std::size_t before;         // entries the reads before it counted against `most`: the hosts of the
                                // servers before
    std::function<void(Responses& batch, int index)> ask;
    std::function<ZEL_RESULT_T(const EntryAnswers& answers, Entry& entry)> read;
};

// Reads the entries of `level` into `entries`. An entry past `level.most`, `level.before` counted, is not
// read: the switch does not end the level, and would fill the client's memory batch by batch.
template <typename Entry>
ZEL_RESULT_T readLevel(ZEL_CONNECTION_T* pConnection, const Level<Entry>& level,
                       std::vector<Entry>& entries) {
    for (;;) {
        const int first = static_cast<int>(entries.size());
        Responses batch(pConnection);
        for (int index = first; index < first + kBatch; ++index) level.ask(batch, index);
        ZEL_TRY(batch.exchange());
        if (const ZEL_RESULT_T rc = batch.firstRefusal(); rc != ZEL_SUCCESS && rc != level.doesNotExist) {
            return rc;
        }
        for (int k = 0; k < kBatch; ++k) {
            const EntryAnswers answers(batch, static_cast<std::size_t>(k) * level.keys);
            if (!answers[0].present) return ZEL_ERR_INVALID_RESPONSE;
            if (absent(answers[0], level.doesNotExist)) return ZEL_SUCCESS;
            if (level.before + entries.size() == level.most)
                return pastBound(level.name, level.most, answers.firstKey());
            Entry entry{};
            ZEL_TRY(level.read(answers, entry));
            entries.push_back(entry);
        }
    }
}

ZEL_RESULT_T readHost(const EntryAnswers& at, bool loginMethod, ZEL_FCOE_VIRTUAL_HOST_T& host) {
    ZEL_TRY(readU16(at[kHostPort], host.Port));
    ZEL_TRY(readU16(at[kHostVlan], host.Vlan));
    ZEL_TRY(parseByteArrayResponse(at[kHostMac], host.FcoeMac, sizeof host.FcoeMac));
    ZEL_TRY(parseByteArrayResponse(at[kHostPortId], host.PortId, sizeof host.PortId));
    ZEL_TRY(parseByteArrayResponse(at[kHostPwwn], host.PortWWN, sizeof host.PortWWN));
    unsigned int secs = 0;
    ZEL_TRY(parseUintResponse(at[kHostSecs], 10, &secs));
    host.LoggedInTime = secs;
    const char* state = "";
    ZEL_TRY(textOf(at[kHostState], state));
    std::snprintf(host.State, sizeof host.State, "%.*s", static_cast<int>(kMaxStateText), state);
    host.VHostState = vhostStateStrToEnum(state);
    if (loginMethod) {
        const char* method = "";
        ZEL_TRY(textOf(at[kHostLoginMethod], method));
        host.LoginMethod = text::read(kLoginMethods, method);
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readServer(const EntryAnswers& at, ZEL_FCOE_SERVER_T& server) {
    ZEL_TRY(readU16(at[kServerPort], server.Port));
    ZEL_TRY(readU16(at[kServerVlan], server.Vlan));
    return parseByteArrayResponse(at[kServerMac], server.CnaMac, sizeof server.CnaMac);
}

void freeHosts(std::vector<ZEL_FCOE_SERVER_T>& servers) {
    for (ZEL_FCOE_SERVER_T& server : servers) {
        std::free(server.VHosts);
        server.VHosts = nullptr;
        server.VHostCount = 0;
    }
}

}  // namespace

ZEL_VHOST_STATE_T vhostStateStrToEnum(const char* str) {
    return text::read(kVhostStates, str);
}

ZEL_VISL_STATE_T vislStateStrToEnum(const char* str) {
    return text::read(kVislStates, str);
}

ZEL_RESULT_T getFcfServers(ZEL_CONNECTION_T* pConnection, std::vector<ZEL_FCOE_SERVER_T>& servers) {
    const Level<ZEL_FCOE_SERVER_T> level{
        .name = "getFcfServers",
        .doesNotExist = ZEL_SMLERR_FCOE_SERVER_DOES_NOT_EXIST,
        .keys = kServerKeys,
        .most = most::kEnodeMacs,
        .before = 0,
        .ask =
            [](Responses& batch, int n) {
                batch.ask(key("Oper.Fcf.Server.%d.Port", n));
                batch.ask(key("Oper.Fcf.Server.%d.Vlan", n));
                batch.ask(key("Oper.Fcf.Server.%d.MAC", n));
            },
        .read = readServer,
    };
    return readLevel(pConnection, level, servers);
}

ZEL_RESULT_T getFcfHosts(ZEL_CONNECTION_T* pConnection, ZEL_FCOE_SERVER_T* server, int serverIdx,
                         std::size_t hostsBefore) {
    if (pConnection == nullptr || server == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const bool loginMethod = zel_connGetRevision(pConnection) >= kLoginMethodFrom;
    const Level<ZEL_FCOE_VIRTUAL_HOST_T> level{
        .name = "getFcfHosts",
        .doesNotExist = ZEL_SMLERR_FCOE_VIRTUAL_HOST_DOES_NOT_EXIST,
        .keys = static_cast<std::size_t>(kHostKeysWithoutLoginMethod) + (loginMethod ? 1U : 0U),
        .most = most::kVirtualLinks,
        .before = hostsBefore,
        .ask =
            [&](Responses& batch, int m) {
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.Port", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.Vlan", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.MAC", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.PortID", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.PWWN", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.Secs", serverIdx, m));
                batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.State", serverIdx, m));
                if (loginMethod)
                    batch.ask(key("Oper.Fcf.Server.%d.VirtualHost.%d.LoginMethod", serverIdx, m));
            },
        .read = [&](const EntryAnswers& at,
                    ZEL_FCOE_VIRTUAL_HOST_T& host) { return readHost(at, loginMethod, host); },
    };
    std::vector<ZEL_FCOE_VIRTUAL_HOST_T> hosts;
    server->VHosts = nullptr;
    server->VHostCount = 0;
    ZEL_TRY(readLevel(pConnection, level, hosts));
    server->VHosts = mallocCopy(hosts);
    server->VHostCount = static_cast<uint32_t>(hosts.size());
    return ZEL_SUCCESS;
}

ZEL_RESULT_T get_vlinks_via_old_sml(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks, size_t* vlinkCount) {
    ZEL_FCOE_SERVER_T* servers = nullptr;
    int serverCount = 0;
    ZEL_TRY(zel_fcoeGetVirtualLinks(hSwitch, &servers, &serverCount));
    std::vector<ZEL_VLINK_T> links;
    const ZEL_RESULT_T rc = guarded([&] {
        for (int s = 0; s < serverCount; ++s) {
            const ZEL_FCOE_SERVER_T& server = servers[s];
            for (uint32_t h = 0; h < server.VHostCount; ++h) {
                const ZEL_FCOE_VIRTUAL_HOST_T& host = server.VHosts[h];
                ZEL_VLINK_T& link = links.emplace_back();
                link.Type = ZEL_VLINK_TYPE_VHOST_OLD;
                ZEL_VHOST_OLD_T& old = link.Val.VhostOld;
                std::memcpy(old.EnodeMac, server.CnaMac, sizeof old.EnodeMac);
                old.FipVlan = server.Vlan;
                old.FipPort = server.Port;
                std::memcpy(old.VnportMac, host.FcoeMac, sizeof old.VnportMac);
                std::memcpy(old.VnportId, host.PortId, sizeof old.VnportId);
                old.FcoeVlan = host.Vlan;
                old.FcoePort = host.Port;
                std::memcpy(old.Wwpn, host.PortWWN, sizeof old.Wwpn);
                old.LoginMethod = host.LoginMethod;
                old.LoggedInTime = host.LoggedInTime;
                std::memcpy(old.State, host.State, sizeof old.State);
                old.VHostState = host.VHostState;
            }
        }
        ZEL_VLINK_T* copy = mallocCopy(links);
        *vlinks = copy;
        *vlinkCount = links.size();
        return ZEL_SUCCESS;
    });
    zel_fcoeFreeVirtualLinks(&servers, serverCount);
    return rc;
}

void Responses::ask(Command command) {
    const std::size_t index = commands_.size();
    commands_.push_back(command.text);
    responses_.emplace_back();
    query_.answer(std::move(command), [this, index](const Answer& answer) {
        responses_[index] = Response{true, answer.value, answer.smlError};
        return ZEL_SUCCESS;
    });
}

ZEL_RESULT_T Responses::exchange(unsigned int timeout) {
    ZEL_TRY(query_.exchange(timeout));
    // Every reader accepts; the only failure left is a response the switch left out, and those stay absent.
    const ZEL_RESULT_T rc = query_.readAll();
    return rc == ZEL_ERR_MISSING_SML_RESPONSE ? ZEL_SUCCESS : rc;
}

ZEL_RESULT_T Responses::firstRefusal() const {
    for (const Response& response : responses_) {
        if (!response.present) continue;
        ZEL_TRY(zel_smlCnvToZELError(response.smlError));
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T parseUintResponse(const Response& response, unsigned int radix, unsigned int* result) {
    if (!response.present) return ZEL_ERR_INVALID_RESPONSE;
    if (response.smlError != 0) return static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + response.smlError);
    const numbers::Integer number = numbers::scan(response.value.c_str(), static_cast<int>(radix));
    if (number.length == 0 || number.overflow) return ZEL_ERR_INVALID_RESPONSE;
    *result = number.asUInt32();
    return ZEL_SUCCESS;
}

ZEL_RESULT_T parseByteArrayResponse(const Response& response, unsigned char* byteArray, int byteArrayLen) {
    if (!response.present) return ZEL_ERR_INVALID_RESPONSE;
    if (response.smlError != 0) return static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + response.smlError);
    const std::size_t digits = 2 * static_cast<std::size_t>(byteArrayLen);
    if (response.value.size() < digits) return ZEL_ERR_INVALID_RESPONSE;
    zel_StrToByte(byteArray, response.value.c_str(), static_cast<int>(digits));
    return ZEL_SUCCESS;
}

}  // namespace zel::fcoe

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcoeGetVirtualLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCOE_SERVER_T** fcoeServers,
                                             int* fcoeServerCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcoeServers, "fcoeServers"));
        ZEL_TRY(call.notNull(fcoeServerCount, "fcoeServerCount"));
        *fcoeServers = nullptr;
        *fcoeServerCount = 0;
        std::vector<ZEL_FCOE_SERVER_T> servers;
        const ZEL_RESULT_T rc = zel::guarded([&] {
            ZEL_TRY(zel::fcoe::getFcfServers(hSwitch, servers));
            // The hosts of all servers count against one bound, as the links of the virtual-link list do.
            std::size_t hosts = 0;
            for (std::size_t i = 0; i < servers.size(); ++i) {
                ZEL_TRY(zel::fcoe::getFcfHosts(hSwitch, &servers[i], static_cast<int>(i), hosts));
                hosts += servers[i].VHostCount;
            }
            *fcoeServers = zel::mallocCopy(servers);
            *fcoeServerCount = static_cast<int>(servers.size());
            return ZEL_SUCCESS;
        });
        if (rc != ZEL_SUCCESS) zel::fcoe::freeHosts(servers);
        return rc;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFreeVirtualLinks(ZEL_FCOE_SERVER_T** fcoeServers, int fcoeServerCount) {
    if (fcoeServers == nullptr || *fcoeServers == nullptr) return ZEL_SUCCESS;
    for (int i = 0; i < fcoeServerCount; ++i) std::free((*fcoeServers)[i].VHosts);
    std::free(*fcoeServers);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_fcoeClearVirtualLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_WWN_T* virtualLinks,
                                               unsigned int virtualLinkCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(virtualLinks, "virtualLinks"));
        ZEL_TRY(call.notDeferred());
        if (virtualLinkCount == 0) return ZEL_SUCCESS;
        zel::sml::GroupPtr group;
        ZEL_TRY(zel::fcoe::setGroup(virtualLinkCount, group));
        for (unsigned int i = 0; i < virtualLinkCount; ++i) {
            char wwn[2 * sizeof(ZEL_WWN_T) + 1];
            if (zel_byteArrayToStr(wwn, sizeof wwn, virtualLinks[i], sizeof(ZEL_WWN_T), 0) !=
                static_cast<int>(2 * sizeof(ZEL_WWN_T))) {
                return ZEL_ERR_INVALID_PARAMETER;
            }
            ZEL_TRY(
                zel_smlMgAddCommand(group.get(), zel::key("Cmd.Fcf.ResetVirtualLink.%s", wwn).text.c_str()));
        }
        // No edit: the reset acts at once. Admin mode that was not granted is not released.
        return zel::withAdmin(hSwitch, [&] {
            ZEL_TRY(zel_smlMgExchange(hSwitch, group.get(), zel::fcoe::kTimeoutMs));
            return zel_smlMgVerifyResponseList(group.get());
        });
    });
}

}  // extern "C"
