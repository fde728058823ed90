// The virtual-link list of newer firmware: pages of link names, and per link one query per field. Each pass
// exchanges the queries that the previous pass's answers called for, until no answer calls for more.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "client/zel_pager.h"
#include "fcoe/zel_fcoe_vlinks.h"
#include "foundation/zel_hash.h"
#include "session/zel_smlsingle.h"
#include "zel/convert.h"

namespace zel::fcoe {
namespace {

constexpr const char* kFirstPage = "Oper.Fcf.VLinkList.64";
constexpr std::size_t kMaxField = sml::kMaxCommand + 1;

// A link under construction, named as the switch names it.
struct proto_vlink {
    std::string key;
    ZEL_VLINK_T vl{};
};

// The links in the order of their first answer, found by name at once however many there are.
struct vlink_incubator {
    std::vector<proto_vlink> protolist;
    std::unordered_map<std::string, std::size_t, zel::hash::Keyed> positions;
    std::size_t listed = 0;  // names the list pages gave so far

    proto_vlink& named(const std::string& name) {
        const auto [at, added] = positions.try_emplace(name, protolist.size());
        if (!added) return protolist[at->second];
        proto_vlink& proto = protolist.emplace_back();
        proto.key = name;
        return proto;
    }
};

constexpr const char* kVislFields[] = {".VISL.Mac",      ".VISL.LocalPort", ".VISL.RemotePort",
                                       ".VISL.Vlan",     ".VISL.WWPN",      ".VISL.WWNN",
                                       ".VISL.DomainId", ".VISL.Secs",      ".VISL.State"};
constexpr const char* kVhostFields[] = {
    ".VHost.ENodeMac",    ".VHost.FipPort",  ".VHost.FipVlan", ".VHost.VNPortMac", ".VHost.FcoePort",
    ".VHost.FcoeVlan",    ".VHost.VNPortID", ".VHost.WWPN",    ".VHost.WWNN",      ".VHost.LoginMethod",
    ".VHost.RouteToPort", ".VHost.Secs",     ".VHost.State"};

ZEL_RESULT_T unexpected() {
    trace::error(ZEL_ERR_INVALID_RESPONSE, "get_vlinks_via_new_sml", "unexpected query type");
    return ZEL_ERR_INVALID_RESPONSE;
}

std::string field(const std::string& command, std::size_t index) {
    std::array<char, kMaxField> buffer{};
    const char* found = zel_smlGetField(buffer.data(), buffer.size(), command.c_str(), index);
    return found != nullptr ? std::string(found) : std::string();
}

// A query, cut to what a group takes.
Command cut(std::string text) {
    if (text.size() > sml::kMaxCommand) text.resize(sml::kMaxCommand);
    return Command{std::move(text), false};
}

// A page of link names: the fields of each link and the next page are asked in the next pass. A page that
// would list more links than a forwarder has is not taken: the switch does not end its list.
ZEL_RESULT_T handle_vlinklist(const std::string& smlcmd, const std::string& resp, Responses& next,
                              std::string& nextPage, std::size_t& listed) {
    const std::vector<std::string_view> names = splitItems(resp, EmptyItems::kKept);
    if (names.size() > most::kVirtualLinks - listed) {
        trace::error(ZEL_ERR_INVALID_RESPONSE, "get_vlinks_via_new_sml",
                     "More than %zu virtual links, and the list goes on at %s", most::kVirtualLinks,
                     smlcmd.c_str());
        return ZEL_ERR_INVALID_RESPONSE;
    }
    listed += names.size();
    for (const std::string_view item : names) {
        const std::string name(item);
        const bool visl = name.find("-FCF") != std::string::npos;
        if (!visl && name.find("-ENODE") == std::string::npos) return ZEL_ERR_INVALID_RESPONSE;
        const std::string stem = "Oper.Fcf.VLink." + name;
        if (visl) {
            for (const char* suffix : kVislFields) next.ask(cut(stem + suffix));
        } else {
            for (const char* suffix : kVhostFields) next.ask(cut(stem + suffix));
        }
    }
    if (resp.empty() || resp.back() != ',' || names.empty()) return ZEL_SUCCESS;
    const std::string following = std::string(kFirstPage) + "." + std::string(names.back());
    // The same cursor again would bring the same page for ever.
    if (following == smlcmd) return ZEL_ERR_INVALID_RESPONSE;
    nextPage = following;
    next.ask(cut(following));
    return ZEL_SUCCESS;
}

ZEL_RESULT_T decimal(const std::string& value, uint32_t& result) {
    const std::optional<uint32_t> number = unsignedDecimal(value.c_str());
    if (!number) return ZEL_ERR_INVALID_RESPONSE;
    result = *number;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T u16(const std::string& value, uint16_t& result) {
    uint32_t number = 0;
    ZEL_TRY(decimal(value, number));
    result = static_cast<uint16_t>(number);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T oneMac(const std::string& value, ZEL_MAC_T mac) {
    return zel_strToMACArray(reinterpret_cast<ZEL_MAC_T*>(mac), 1, value.c_str()) == 1
               ? ZEL_SUCCESS
               : ZEL_ERR_INVALID_RESPONSE;
}

ZEL_RESULT_T oneWwn(const std::string& value, ZEL_WWN_T wwn) {
    return zel_strToWWNArray(reinterpret_cast<ZEL_WWN_T*>(wwn), 1, value.c_str()) == 1
               ? ZEL_SUCCESS
               : ZEL_ERR_INVALID_RESPONSE;
}

ZEL_RESULT_T stateText(const std::string& value, char (&state)[51]) {
    if (value.size() > kMaxStateText) return ZEL_ERR_INVALID_RESPONSE;
    std::memcpy(state, value.c_str(), value.size() + 1);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T handle_vhost(const std::string& smlcmd, const std::string& resp, proto_vlink& proto) {
    proto.vl.Type = ZEL_VLINK_TYPE_VHOST;
    ZEL_VHOST_T& host = proto.vl.Val.Vhost;
    const std::string name = field(smlcmd, 6);
    if (name == "ENodeMac") return oneMac(resp, host.EnodeMac);
    if (name == "FipVlan") return u16(resp, host.FipVlan);
    if (name == "FipPort") return u16(resp, host.FipPort);
    if (name == "VNPortMac") return oneMac(resp, host.VnportMac);
    if (name == "VNPortID") {
        return zel_strToFcaddrArray(&host.VnportId, 1, resp.c_str()) == 1 ? ZEL_SUCCESS
                                                                          : ZEL_ERR_INVALID_RESPONSE;
    }
    if (name == "FcoeVlan") return u16(resp, host.FcoeVlan);
    if (name == "FcoePort") return u16(resp, host.FcoePort);
    if (name == "RouteToPort") {
        const std::optional<int32_t> port = signedDecimal(resp.c_str());
        if (!port) return ZEL_ERR_INVALID_RESPONSE;
        host.RouteToPort = static_cast<int16_t>(*port);
        return ZEL_SUCCESS;
    }
    if (name == "WWNN") return oneWwn(resp, host.Wwnn);
    if (name == "WWPN") return oneWwn(resp, host.Wwpn);
    if (name == "LoginMethod") {
        if (resp == "FLOGI") {
            host.LoginMethod = ZEL_HOST_LOGIN_FLOGI;
        } else if (resp == "FDISC") {
            host.LoginMethod = ZEL_HOST_LOGIN_FDISC;
        } else {
            return ZEL_ERR_INVALID_RESPONSE;
        }
        return ZEL_SUCCESS;
    }
    if (name == "Secs") return decimal(resp, host.LoggedInTime);
    if (name == "State") {
        ZEL_TRY(stateText(resp, host.State));
        host.VHostState = vhostStateStrToEnum(host.State);
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T handle_visl(const std::string& smlcmd, const std::string& resp, proto_vlink& proto) {
    proto.vl.Type = ZEL_VLINK_TYPE_VISL;
    ZEL_VISL_T& link = proto.vl.Val.Visl;
    const std::string name = field(smlcmd, 6);
    if (name == "Mac") return oneMac(resp, link.Mac);
    if (name == "LocalPort") return u16(resp, link.LocalPort);
    if (name == "RemotePort") return u16(resp, link.RemotePort);
    if (name == "Vlan") return u16(resp, link.Vlan);
    if (name == "WWNN") return oneWwn(resp, link.Wwnn);
    if (name == "WWPN") return oneWwn(resp, link.Wwpn);
    if (name == "DomainId") {
        uint32_t domain = 0;
        ZEL_TRY(decimal(resp, domain));
        link.DomainId = static_cast<ZEL_DOMAINID_T>(domain & 0xFFU);
        return ZEL_SUCCESS;
    }
    if (name == "Secs") return decimal(resp, link.LoggedInTime);
    if (name == "State") {
        ZEL_TRY(stateText(resp, link.State));
        link.VISLState = vislStateStrToEnum(link.State);
    }
    return ZEL_SUCCESS;
}

// One pass: the answers of `current`, which add the queries of the next pass to `next`.
ZEL_RESULT_T takeAnswers(const Responses& current, vlink_incubator& incubator, Responses& next) {
    std::string nextPage;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const Response& response = current.at(i);
        if (!response.present) continue;
        if (response.smlError != 0) return static_cast<ZEL_RESULT_T>(ZEL_SMLERR_START + response.smlError);
        if (response.value.empty()) continue;
        const std::string& command = current.command(i);
        const std::string kind = field(command, 3);
        if (kind == "VLink") {
            proto_vlink& proto = incubator.named(field(command, 4));
            const std::string linkKind = field(command, 5);
            if (linkKind == "VHost") {
                ZEL_TRY(handle_vhost(command, response.value, proto));
            } else if (linkKind == "VISL") {
                ZEL_TRY(handle_visl(command, response.value, proto));
            } else {
                return unexpected();
            }
        } else if (kind == "VLinkList") {
            ZEL_TRY(handle_vlinklist(command, response.value, next, nextPage, incubator.listed));
        } else {
            return unexpected();
        }
    }
    return ZEL_SUCCESS;
}

}  // namespace

ZEL_RESULT_T get_vlinks_via_new_sml(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks, size_t* vlinkCount) {
    *vlinks = nullptr;
    *vlinkCount = 0;
    vlink_incubator incubator;
    auto current = std::make_unique<Responses>(hSwitch);
    current->ask(Command{kFirstPage, false});
    while (current->size() != 0) {
        auto next = std::make_unique<Responses>(hSwitch);
        ZEL_TRY(current->exchange());
        ZEL_TRY(takeAnswers(*current, incubator, *next));
        current = std::move(next);
    }
    std::vector<ZEL_VLINK_T> links;
    links.reserve(incubator.protolist.size());
    for (const proto_vlink& proto : incubator.protolist) links.push_back(proto.vl);
    *vlinks = mallocCopy(links);
    *vlinkCount = links.size();
    return ZEL_SUCCESS;
}

}  // namespace zel::fcoe

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcoeGetVLinks(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks,
                                       size_t* vlinkCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(vlinkCount, "vlinkCount"));
        ZEL_TRY(call.notNull(vlinks, "vlinks"));
        std::array<char, zel::sml::kMaxCommand + 1> support{};
        // Firmware that does not know the key, or any failure to read it, has the server tree only.
        const bool list =
            zel_smlGetAttribute(hSwitch, "Oper.Fcf.SMLSupport", support.data()) == ZEL_SUCCESS &&
            std::strstr(support.data(), "VLinkList") != nullptr;
        return list ? zel::fcoe::get_vlinks_via_new_sml(hSwitch, vlinks, vlinkCount)
                    : zel::fcoe::get_vlinks_via_old_sml(hSwitch, vlinks, vlinkCount);
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFreeVLinks(ZEL_VLINK_T* vlinks, size_t vlinkCount) {
    (void)vlinkCount;
    std::free(vlinks);
    return ZEL_SUCCESS;
}

}  // extern "C"
