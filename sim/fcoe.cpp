/*
 * Answers reads of the VLAN and FCF databases and turns change commands into outcomes. fcoeCommand
 * splits the dotted command, then hands reads to query with the databases from visible, and
 * changes to vlanCommand or fcfCommand with the copy from edited. Those two check existence and
 * argument form first and put the change itself into the callable given to done. An empty optional
 * means the command is not one handled here, while a recognised command that cannot be carried out
 * yields a refusal with an error number.
 */
#include "sim/fcoe.h"

#include <algorithm>
#include <cstdlib>

#include "sim/admin.h"
#include "sim/sml.h"
#include "sim/state.h"

namespace zel::sim {

namespace {

using Parts = std::vector<std::string>;

// No comma follows the last item and an empty list gives an empty string; macPage relies on this
// to make its trailing comma a signal.
template <typename T>
std::string joined(const std::vector<T>& items) {
    std::string text;
    for (const T& item : items) {
        if (!text.empty()) text += ",";
        if constexpr (std::is_same_v<T, std::string>) {
            text += item;
        } else {
            text += std::to_string(item);
        }
    }
    return text;
}

// Takes digits only, so "10" gives 10 while "", "-1" and "1a" give none, which atoi alone would
// turn into numbers.
std::optional<int> number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::atoi(text.c_str());
}

// The ENode MACs after `after` (all of them without it), `pageSize` at a time (0: all).
Outcome macPage(size_t pageSize, const Fcf& fcf, const std::optional<std::string>& after) {
    auto from = fcf.macs.begin();
    if (after) {
        from = std::find(fcf.macs.begin(), fcf.macs.end(), *after);
        // An unknown starting MAC ends the listing with an empty answer, not an error.
        if (from == fcf.macs.end()) return value("");
        ++from;
    }
    const size_t left = static_cast<size_t>(fcf.macs.end() - from);
    const size_t take = pageSize == 0 ? left : std::min(left, pageSize);
    std::string text = joined(std::vector<std::string>(from, from + static_cast<long>(take)));
    // A trailing comma says that more MACs follow. With five MACs and a page of two the answers
    // are "a,b,", then after b "c,d,", then after d "e".
    if (take < left) text += ",";
    return value(text);
}

std::optional<Outcome> query(const FcoeConfig& fcoe, size_t pageSize, const Parts& p) {
    if (p.size() == 4 && p[1] == "Vlan" && p[2] == "VlanList") {
        std::vector<int> ids;
        // std::map iterates by key, so the IDs come out ascending whatever order the VLANs were
        // created in.
        for (const auto& [id, ports] : fcoe.vlans) ids.push_back(id);
        return value(joined(ids));
    }
    if (p.size() == 6 && p[1] == "Vlan" && p[2] == "Entry" && p[4] == "UserPortList") {
        // An ID that is no number is answered like an unknown VLAN.
        auto it = number(p[3]) ? fcoe.vlans.find(*number(p[3])) : fcoe.vlans.end();
        if (it == fcoe.vlans.end()) return refuse(fcoeerr::kVlanDoesNotExist);
        return value(joined(it->second));
    }
    if (p.size() == 4 && p[1] == "Fcf" && p[2] == "FcfList") {
        std::vector<std::string> maps;
        for (const auto& [map, fcf] : fcoe.fcfs) maps.push_back(map);
        return value(joined(maps));
    }
    if (p.size() < 5 || p[1] != "Fcf" || p[2] != "Entry") return std::nullopt;
    auto it = fcoe.fcfs.find(p[3]);
    if (it == fcoe.fcfs.end()) return refuse(fcoeerr::kFcfDoesNotExist);
    const Fcf& fcf = it->second;
    const std::string& what = p[4];
    if (what == "EnforceKeepAliveTimer") return value(fcf.enforceKeepAlive);
    if (what == "KeepAliveTimer") return value(fcf.keepAlive);
    if (what == "FIPPriority") return value(fcf.fipPriority);
    if (what == "VEPortCapable") return value(fcf.vePortCapable);
    if (what == "VlanList") return value(joined(fcf.vlans));
    // The seventh part, when sent, is the last MAC the caller already has; without it the listing
    // starts at the first.
    if (what == "MACList") return macPage(pageSize, fcf, p.size() > 6 ? std::optional(p[6]) : std::nullopt);
    return std::nullopt;
}

template <typename T>
bool erase(std::vector<T>& items, const T& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

// The callables capture the database by reference, so they must run while the edit's copy still
// exists; IDs and ports are captured by value because the parsed parts end with the caller.
std::optional<Outcome> vlanCommand(FcoeConfig& fcoe, const Parts& p) {
    if (p.size() == 3 && p[2] == "ClearConfig") return done([&fcoe] { fcoe.vlans.clear(); });
    if (p.size() == 4 && (p[2] == "Create" || p[2] == "Delete")) {
        const std::optional<int> vid = number(p[3]);
        if (!vid) return refuse(smlerr::kBadValue);
        const bool exists = fcoe.vlans.count(*vid) != 0;
        if (p[2] == "Create") {
            if (exists) return refuse(fcoeerr::kVlanExists);
            // Indexing a missing key inserts it, here with no ports.
            return done([&fcoe, id = *vid] { fcoe.vlans[id]; });
        }
        if (!exists) return refuse(fcoeerr::kVlanDoesNotExist);
        return done([&fcoe, id = *vid] { fcoe.vlans.erase(id); });
    }
    if (p.size() == 6 && p[2] == "Entry") {
        const std::optional<int> vid = number(p[3]);
        const std::optional<int> port = number(p[5]);
        if (!vid || !port) return refuse(smlerr::kBadValue);
        auto it = fcoe.vlans.find(*vid);
        if (it == fcoe.vlans.end()) return refuse(fcoeerr::kVlanDoesNotExist);
        std::vector<int>& ports = it->second;
        if (p[4] == "AddPort") {
            return done([&ports, port = *port] {
                // Adding a member port again succeeds and changes nothing, whereas removing one
                // that is absent is refused below.
                if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
            });
        }
        if (p[4] == "RemovePort") {
            if (std::find(ports.begin(), ports.end(), *port) == ports.end())
                return refuse(fcoeerr::kPortNotInVlan);
            return done([&ports, port = *port] { erase(ports, port); });
        }
    }
    return std::nullopt;
}

std::optional<Outcome> fcfCommand(FcoeConfig& fcoe, const Parts& p) {
    if (p.size() == 3 && p[2] == "ClearConfig") return done([&fcoe] { fcoe.fcfs.clear(); });
    if (p.size() == 4 && p[2] == "Create") {
        if (fcoe.fcfs.count(p[3]) != 0) return refuse(fcoeerr::kFcfExists);
        // The new entry starts with the defaults of Fcf, such as priority 128.
        return done([&fcoe, map = p[3]] { fcoe.fcfs[map]; });
    }
    if (p.size() == 4 && p[2] == "Delete") {
        if (fcoe.fcfs.count(p[3]) == 0) return refuse(fcoeerr::kFcfDoesNotExist);
        return done([&fcoe, map = p[3]] { fcoe.fcfs.erase(map); });
    }
    if (p.size() == 5 && p[2] == "Rename") {
        if (fcoe.fcfs.count(p[3]) == 0) return refuse(fcoeerr::kFcfDoesNotExist);
        // Also refuses renaming an FCF to its own name; without this the erase below would drop
        // the entry just assigned.
        if (fcoe.fcfs.count(p[4]) != 0) return refuse(fcoeerr::kFcfExists);
        return done([&fcoe, from = p[3], to = p[4]] {
            fcoe.fcfs[to] = fcoe.fcfs[from];
            fcoe.fcfs.erase(from);
        });
    }
    if (p.size() != 6 || p[2] != "Entry") return std::nullopt;
    auto it = fcoe.fcfs.find(p[3]);
    if (it == fcoe.fcfs.end()) return refuse(fcoeerr::kFcfDoesNotExist);
    Fcf& fcf = it->second;
    const std::string& what = p[4];
    const std::string& arg = p[5];
    // The four attributes are kept as the text that was sent, and query returns them unchanged.
    if (what == "EnforceKeepAliveTimer") return done([&fcf, arg] { fcf.enforceKeepAlive = arg; });
    if (what == "KeepAliveTimer") return done([&fcf, arg] { fcf.keepAlive = arg; });
    if (what == "FIPPriority") return done([&fcf, arg] { fcf.fipPriority = arg; });
    if (what == "VEPortCapable") return done([&fcf, arg] { fcf.vePortCapable = arg; });
    if (what == "AddVlan" || what == "RemoveVlan") {
        const std::optional<int> vid = number(arg);
        if (!vid) return refuse(smlerr::kBadValue);
        // Only the FCF's own list is consulted, so the ID need not exist in the VLAN database.
        if (what == "AddVlan") {
            return done([&fcf, id = *vid] {
                if (std::find(fcf.vlans.begin(), fcf.vlans.end(), id) == fcf.vlans.end())
                    fcf.vlans.push_back(id);
            });
        }
        if (std::find(fcf.vlans.begin(), fcf.vlans.end(), *vid) == fcf.vlans.end()) {
            return refuse(fcoeerr::kVlanNotInFcf);
        }
        return done([&fcf, id = *vid] { erase(fcf.vlans, id); });
    }
    if (what == "AddMAC") {
        return done([&fcf, arg] {
            if (std::find(fcf.macs.begin(), fcf.macs.end(), arg) == fcf.macs.end()) fcf.macs.push_back(arg);
        });
    }
    if (what == "RemoveMAC") {
        if (std::find(fcf.macs.begin(), fcf.macs.end(), arg) == fcf.macs.end())
            return refuse(fcoeerr::kMacNotInFcf);
        return done([&fcf, arg] { erase(fcf.macs, arg); });
    }
    return std::nullopt;
}

// The databases a session reads: those of the switch database's edit it holds open, or else the saved
// ones. Outside deferred activation the library reads before it opens its edit, so it sees the saved ones.
const FcoeConfig& visible(const Context& ctx) {
    const std::optional<Edit>& edit = ctx.sw.edits[static_cast<size_t>(kSwitchDatabase)];
    // The order of the tests matters: the edit is looked into only once inEdit holds. Until the
    // first change the edit has no copy, and the saved databases are read.
    return inEdit(ctx, kSwitchDatabase) && edit->fcoe ? *edit->fcoe : ctx.sw.fcoe.running;
}

// The databases the open edit changes: a copy of the saved ones, taken at its first change, that a save
// makes the saved ones and a cancel drops.
FcoeConfig& edited(Context& ctx) {
    std::optional<Edit>& edit = ctx.sw.edits[static_cast<size_t>(kSwitchDatabase)];
    // Dereferences the edit without a test, so callers check inEdit first, as fcoeCommand does.
    if (!edit->fcoe) edit->fcoe = ctx.sw.fcoe.running;
    return *edit->fcoe;
}

}  // namespace

std::optional<Outcome> fcoeCommand(Context& ctx, const std::string& command, bool set) {
    const Parts p = sml::parts(command);
    if (p.size() < 3) return std::nullopt;
    if (!set) return p[0] == "Oper" ? query(visible(ctx), ctx.sw.fcoe.macPage, p) : std::nullopt;
    // Other commands leave here before the admin check, so that they get no refusal on behalf of
    // FCoE.
    if (p[0] != "Cmd" || (p[1] != "Vlan" && p[1] != "Fcf")) return std::nullopt;
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    // A reset acts at once, outside any edit.
    if (p[1] == "Fcf" && p[2] == "ResetVirtualLink") return done();
    if (!inEdit(ctx, kSwitchDatabase)) return refuse(smlerr::kNotEdit);
    // Makes the copy even when the command is then refused.
    FcoeConfig& fcoe = edited(ctx);
    return p[1] == "Vlan" ? vlanCommand(fcoe, p) : fcfCommand(fcoe, p);
}

}  // namespace zel::sim
