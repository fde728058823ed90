/*
 * Answers the switch's zoning keys: those under Oper.Zoning. read a database, those under
 * Cmd.Zoning. change one. zoningCommand splits the key, and a Zoning object made for that one
 * request works on the ZoningState kept by the switch. That state holds the saved database, at
 * most one edit copy that belongs to one session, and the active zone set. EditConfig copies the
 * saved database, the zone set, zone and alias commands change the copy, and SaveConfig puts it
 * back. Activate then resolves a saved zone set into the active one.
 */
#include "sim/zoning.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "sim/admin.h"
#include "sim/sml.h"

namespace zel::sim {

namespace {

// The switch's own zoning error numbers.
constexpr uint32_t kZonesetExists = 0x34;
constexpr uint32_t kZonesetNotFound = 0x35;
constexpr uint32_t kZoneExists = 0x39;
constexpr uint32_t kZoneNotFound = 0x3a;
constexpr uint32_t kZoneNotInZoneset = 0x3b;
constexpr uint32_t kMemberNotFound = 0x41;
constexpr uint32_t kNotZoningEdit = 0x42;
constexpr uint32_t kMemberExists = 0x45;
constexpr uint32_t kAliasNotFound = 0x4e;
constexpr uint32_t kAliasExists = 0x4f;
constexpr uint32_t kAliasMemberExists = 0x51;
constexpr uint32_t kAlreadyInZoningEdit = 0x52;
constexpr uint32_t kNoActiveZoneset = 0x64;

constexpr size_t kDefaultPage = 256;  // what a key asking for 0 gets
constexpr size_t kMaxValue = 1200;    // a page's text stays well inside one reply

struct Limit {
    const char* key;
    const char* value;
};

constexpr Limit kLimits[] = {
    {"MaxZoneSets", "256"}, {"MaxZones", "2000"},     {"MaxTotalMem", "10000"},
    {"MaxAliases", "2500"}, {"MaxMemPerAlias", "64"}, {"MaxMemPerZone", "2000"},
};

// The zoning settings a new switch has, plain keys of the switch database.
constexpr Limit kSettings[] = {
    {"Config.Zoning.Default", "All"},
    {"Config.Zoning.AutoSave", "True"},
    {"Config.Zoning.DiscardInactive", "False"},
    {"Config.Zoning.DefaultZone", "False"},
};

// True for an empty text as well, so callers test the length themselves.
bool isHex(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isDecimal(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The switch tells a member's kind by its text.
char memberKind(const std::string& value) {
    // The length decides between the hexadecimal kinds: "010300" is '3' and "cafe" is '2', even if
    // an alias has that name. Everything else, hexadecimal texts of other lengths included, is
    // '4', which activate() looks up as an alias.
    if (isHex(value)) {
        if (value.size() == 16) return '1';
        if (value.size() == 4 || value.size() == 5) return '2';
        if (value.size() == 6) return '3';
    }
    return '4';
}

// One page of `list` after `cursor` (from the start without one): at most `asked` items (0: the
// switch's own size), a "," after the last when more follow.
template <typename T, typename Text>
std::string page(const Ordered<T>& list, const std::optional<std::string>& cursor, size_t asked,
                 size_t pageSize, Text itemText) {
    // The cursor is the last name of the page before. `order` runs by sequence number, so the walk
    // resumes at the first number above the cursor's own.
    auto it = list.order.begin();
    if (cursor) {
        auto found = list.items.find(*cursor);
        // A cursor that is no longer in the list ends the listing with an empty text, as a cursor
        // on the last item does.
        if (found == list.items.end()) return "";
        it = list.order.upper_bound(found->second.first);
    }
    size_t limit = asked == 0 ? kDefaultPage : asked;
    if (pageSize != 0) limit = std::min(limit, pageSize);
    std::string text;
    size_t count = 0;
    for (; it != list.order.end(); ++it) {
        std::string item = itemText(it->second, list.items.at(it->second).second);
        // The first item is taken whatever its length, so a page of a non-empty rest moves the
        // cursor on. The 1 is for the comma. With zones A, B and C and a limit of 2, the first
        // page is "A,B," and the page after B is "C".
        if (count == limit || (count > 0 && text.size() + item.size() + 1 > kMaxValue)) break;
        if (count > 0) text += ',';
        text += item;
        ++count;
    }
    if (it != list.order.end()) text += ',';
    return text;
}

constexpr auto nameOnly = [](const std::string& name, const auto&) { return name; };

std::string memberItem(const std::string& value, char kind) {
    return std::string(1, kind) + ":" + value;
}

std::optional<std::string> cursorAt(const std::vector<std::string>& p, size_t index) {
    return p.size() > index ? std::optional<std::string>(p[index]) : std::nullopt;
}

// Handles one request and keeps nothing itself: whatever must outlast the request goes into the
// ZoningState. The constructor drops an edit whose session has lost admin mode, so the methods see
// no stale one.
class Zoning {
  public:
    Zoning(Context& ctx) : ctx_(ctx), st_(state(ctx)) {
        // An edit lives only while its session holds admin mode.
        if (st_.edit && ctx.sw.adminHolder != st_.editSession) st_.edit.reset();
        // try_emplace adds only a missing setting, so a value that has been changed since survives
        // the next request.
        for (const Limit& setting : kSettings) ctx.sw.values.try_emplace(setting.key, setting.value);
    }

    // Gives no outcome for a key it does not know, and a refusal for a known key whose object is
    // missing. p[0] and p[1] are the prefix, and p[2], which zoningCommand has made sure of, names
    // what is asked.
    std::optional<Outcome> query(const std::vector<std::string>& p) {
        ZoningDatabase& db = view();
        const std::string& what = p[2];
        if (p.size() == 3 && what == "Context") {
            // Opening an edit makes it the session's context until the session names another or the edit
            // ends.
            const auto it = st_.contexts.find(ctx_.session.id);
            // A stored "Edit" counts only while this session really is editing. Once the edit has
            // ended the answer is "Running" again, while a stored "Configured" stays in force.
            const bool named = it != st_.contexts.end() && (it->second != "Edit" || editing());
            return value(named ? it->second : editing() ? "Edit" : "Running");
        }
        if (p.size() == 3 && what == "InactiveChecksum") return value("5a17");
        for (const Limit& limit : kLimits) {
            if (p.size() == 3 && what == limit.key) return value(limit.value);
        }
        // The page size is p[3] and the optional cursor p[4]. In the lists inside a zone set, zone
        // or alias the object's name comes first, which moves the two to p[5] and p[6].
        if ((p.size() == 4 || p.size() == 5) &&
            (what == "ZoneSetList" || what == "ZoneList" || what == "AliasList")) {
            const auto cursor = cursorAt(p, 4);
            if (what == "ZoneSetList") return listPage(db.zonesets, cursor, p[3], nameOnly);
            if (what == "ZoneList") return listPage(db.zones, cursor, p[3], nameOnly);
            return listPage(db.aliases, cursor, p[3], nameOnly);
        }
        if (what == "ZoneSet" && (p.size() == 6 || p.size() == 7) && p[4] == "ZoneList") {
            auto* set = db.zonesets.find(p[3]);
            if (set == nullptr) return refuse(kZonesetNotFound);
            return listPage(*set, cursorAt(p, 6), p[5], nameOnly);
        }
        if (what == "Zone" && p.size() >= 5) return zoneQuery(db.zones, p, true);
        if (what == "Alias" && (p.size() == 6 || p.size() == 7) && p[4] == "ZoneMemberList") {
            Members* members = db.aliases.find(p[3]);
            if (members == nullptr) return refuse(kAliasNotFound);
            return listPage(*members, cursorAt(p, 6), p[5], memberItem);
        }
        // Reads the active set itself and not view(), so neither an open edit nor a saved change
        // shows here before it is activated.
        if (what == "ActiveZoneSet") {
            if (p.size() == 3) return value(st_.active ? st_.active->first : "");
            if (!st_.active) return refuse(kNoActiveZoneset);
            if ((p.size() == 5 || p.size() == 6) && p[3] == "ZoneList")
                return listPage(st_.active->second, cursorAt(p, 5), p[4], nameOnly);
        }
        if (what == "ActiveZone" && p.size() >= 5) {
            if (!st_.active) return refuse(kNoActiveZoneset);
            // With `configured` false FirstZoneSet stays unknown, as that search runs over the
            // configured zone sets and not the active one.
            return zoneQuery(st_.active->second, p, false);
        }
        return std::nullopt;
    }

    // Checks everything first and passes the change to done() as a closure; a refused command
    // changes nothing in the databases. The closures hold the state by reference and the texts by
    // copy, and none holds the Zoning object, which ends with the request.
    std::optional<Outcome> command(const std::vector<std::string>& p) {
        const std::string& what = p[2];
        if (what == "Context" && p.size() == 4) {
            static const char* const kContexts[] = {"Running", "Configured", "Merged", "Edit"};
            if (std::none_of(std::begin(kContexts), std::end(kContexts),
                             [&](const char* c) { return p[3] == c; }))
                return refuse(smlerr::kBadValue);
            return done([&st = st_, id = ctx_.session.id, text = p[3]] { st.contexts[id] = text; });
        }
        if (what == "EditConfig" && (p.size() == 3 || (p.size() == 4 && p[3] == "Configured"))) {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            // One edit at a time for the whole switch: a second EditConfig is refused even from
            // the session that has the first open.
            if (st_.edit) return refuse(kAlreadyInZoningEdit);
            return done([&st = st_, id = ctx_.session.id] {
                // The edit is a full copy, so CancelConfig has only to drop it and other sessions
                // go on reading the saved database meanwhile.
                st.edit = st.saved;
                st.editSession = id;
                // Forgets the context the session named earlier, so that query() reports "Edit"
                // from here on.
                st.contexts.erase(id);
            });
        }
        if (p.size() == 3 && (what == "SaveConfig" || what == "CancelConfig" || what == "ClearConfig")) {
            if (!editing()) return refuse(kNotZoningEdit);
            if (what == "SaveConfig") {
                return done([&st = st_] {
                    // The edit is moved from, so it has to be reset right after: editing() would
                    // otherwise still send reads to it.
                    st.saved = std::move(*st.edit);
                    st.edit.reset();
                });
            }
            if (what == "CancelConfig") return done([&st = st_] { st.edit.reset(); });
            // Empties the edit alone; the saved zones stay until SaveConfig, and CancelConfig
            // still brings them back into view.
            return done([&st = st_] { *st.edit = ZoningDatabase{}; });
        }
        if (p.size() == 3 && what == "RestoreConfig") {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            return done();
        }
        if (p.size() == 4 && what == "Capture" && p[3] == "Active") {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            if (!st_.active) return refuse(kNoActiveZoneset);
            return done([&st = st_] { capture(st); });
        }
        if (p.size() == 3 && what == "DeleteOrphans") {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            // Works on the saved database directly and needs admin mode but no edit, as Capture
            // does. An edit that is open keeps the copy it was made with.
            return done([&st = st_] { deleteOrphans(st.saved); });
        }
        if (what == "ZoneSet" && p.size() == 4 && p[3] == "Deactivate") {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            return done([&st = st_] { st.active.reset(); });
        }
        if (what == "ZoneSet" && p.size() == 5 && p[4] == "Activate") {
            if (!holdsAdmin(ctx_)) return refuse(smlerr::kNotAdmin);
            // Looks in the saved database, so a zone set that exists only in an open edit has to
            // be saved before it can be activated.
            if (!st_.saved.zonesets.contains(p[3])) return refuse(kZonesetNotFound);
            return done([&st = st_, name = p[3]] { activate(st, name); });
        }
        // Comes after Activate, which has five parts too and would otherwise be refused here
        // outside an edit.
        if ((what == "ZoneSet" || what == "Zone" || what == "Alias") && p.size() >= 5) {
            if (!editing()) return refuse(kNotZoningEdit);
            if (what == "ZoneSet") return zonesetCommand(*st_.edit, p);
            if (what == "Zone") return zoneCommand(*st_.edit, p);
            return aliasCommand(*st_.edit, p);
        }
        return std::nullopt;
    }

  private:
    // One page of `list` after `cursor`, of at most `size` items: a key whose page size is no number is
    // unknown to the switch.
    template <typename T, typename Text>
    std::optional<Outcome> listPage(const Ordered<T>& list, const std::optional<std::string>& cursor,
                                    const std::string& size, Text itemText) const {
        // The empty test is needed because isDecimal() accepts an empty text. "0" passes and makes
        // page() use its default size.
        if (size.empty() || !isDecimal(size)) return std::nullopt;
        return value(page(list, cursor, static_cast<size_t>(std::strtoul(size.c_str(), nullptr, 10)),
                          st_.pageSize, itemText));
    }

    // Creates the state at a switch's first zoning access. It lives on the heap, held by the
    // switch, so the references in st_ and in the closures do not depend on the Zoning object.
    static ZoningState& state(Context& ctx) {
        if (!ctx.sw.zoning) ctx.sw.zoning = std::make_shared<ZoningState>();
        return *ctx.sw.zoning;
    }

    // The constructor has dropped an edit whose session is not the admin holder; this also asks
    // whether the requesting session is the one that opened it.
    bool editing() const { return st_.edit && st_.editSession == ctx_.session.id && holdsAdmin(ctx_); }
    // Only the editing session sees its unsaved changes; every other session gets the saved
    // database.
    ZoningDatabase& view() { return editing() ? *st_.edit : st_.saved; }

    std::optional<Outcome> zoneQuery(Ordered<SimZone>& zones, const std::vector<std::string>& p,
                                     bool configured) {
        SimZone* zone = zones.find(p[3]);
        if (zone == nullptr) return refuse(kZoneNotFound);
        if (p.size() == 5 && p[4] == "ZoneType") return value(zone->type);
        if (configured && p.size() == 5 && p[4] == "FirstZoneSet") {
            // Goes through the zone sets in sequence order, so a zone held by several reports the
            // one with the lowest number. A zone in none gets the end-of-list refusal.
            for (const auto& [seq, name] : view().zonesets.order) {
                if (view().zonesets.find(name)->contains(p[3])) return value(name);
            }
            return refuse(smlerr::kEndOfList);
        }
        if ((p.size() == 6 || p.size() == 7) && p[4] == "ZoneMemberList")
            return listPage(zone->members, cursorAt(p, 6), p[5], memberItem);
        return std::nullopt;
    }

    std::optional<Outcome> zonesetCommand(ZoningDatabase& db, const std::vector<std::string>& p) {
        const std::string& name = p[3];
        const std::string& verb = p[4];
        Ordered<char>* set = db.zonesets.find(name);
        // Create comes before the not-found check because it is the one verb whose zone set must
        // not exist yet. The zone and alias commands keep the same order.
        if (verb == "Create" && p.size() == 5) {
            if (set != nullptr) return refuse(kZonesetExists);
            return done([&db, name] { db.zonesets.add(name, {}); });
        }
        if (set == nullptr) return refuse(kZonesetNotFound);
        if (verb == "Delete" && p.size() == 5) return done([&db, name] { db.zonesets.erase(name); });
        if (p.size() != 6) return std::nullopt;
        const std::string& other = p[5];
        if (verb == "Rename" || verb == "Copy") {
            if (db.zonesets.contains(other)) return refuse(kZonesetExists);
            return done([&db, name, other, rename = verb == "Rename"] {
                // Copied out before the erase, which would destroy the list. Copy takes the same
                // path and just leaves the old name in place.
                Ordered<char> zones = *db.zonesets.find(name);
                if (rename) db.zonesets.erase(name);
                db.zonesets.add(other, std::move(zones));
            });
        }
        if (verb == "AddZone") {
            // A zone set holds zone names only, so the zone itself must already exist in the same
            // edit.
            if (!db.zones.contains(other)) return refuse(kZoneNotFound);
            if (set->contains(other)) return refuse(kZoneExists);
            return done([set, other] { set->add(other, 0); });
        }
        if (verb == "RemoveZone") {
            if (!set->contains(other)) return refuse(kZoneNotInZoneset);
            return done([set, other] { set->erase(other); });
        }
        return std::nullopt;
    }

    std::optional<Outcome> zoneCommand(ZoningDatabase& db, const std::vector<std::string>& p) {
        const std::string& name = p[3];
        const std::string& verb = p[4];
        SimZone* zone = db.zones.find(name);
        if (verb == "Create" && p.size() == 5) {
            if (zone != nullptr) return refuse(kZoneExists);
            return done([&db, name] { db.zones.add(name, {}); });
        }
        if (zone == nullptr) return refuse(kZoneNotFound);
        if (verb == "Delete" && p.size() == 5) {
            return done([&db, name] {
                db.zones.erase(name);
                // Takes the name out of each zone set too, so none is left pointing to a zone that
                // is gone.
                for (auto& [setName, entry] : db.zonesets.items) entry.second.erase(name);
            });
        }
        if (p.size() != 6) return std::nullopt;
        const std::string& other = p[5];
        if (verb == "Rename" || verb == "Copy") {
            if (db.zones.contains(other)) return refuse(kZoneExists);
            return done([&db, name, other, rename = verb == "Rename"] {
                // Taken before the erase, since the zone is stored under its new name only at the
                // end.
                SimZone copy = *db.zones.find(name);
                if (rename) {
                    db.zones.erase(name);
                    for (auto& [setName, entry] : db.zonesets.items) {
                        // erase() tells whether the set held the old name, so only those sets get
                        // the new one. A Copy skips this, and its new zone belongs to no zone set
                        // at first.
                        if (entry.second.erase(name)) entry.second.add(other, 0);
                    }
                }
                db.zones.add(other, std::move(copy));
            });
        }
        if (verb == "ZoneType") {
            if (other != "Soft" && other != "HardVPF" && other != "HardACL") return refuse(smlerr::kBadValue);
            return done([zone, other] { zone->type = other; });
        }
        return memberCommand(zone->members, verb, other, kMemberExists);
    }

    std::optional<Outcome> aliasCommand(ZoningDatabase& db, const std::vector<std::string>& p) {
        const std::string& name = p[3];
        const std::string& verb = p[4];
        Members* members = db.aliases.find(name);
        if (verb == "Create" && p.size() == 5) {
            if (members != nullptr) return refuse(kAliasExists);
            return done([&db, name] { db.aliases.add(name, {}); });
        }
        if (members == nullptr) return refuse(kAliasNotFound);
        // Zones that name the alias keep that member; activate() adds nothing for it while no such
        // alias exists.
        if (verb == "Delete" && p.size() == 5) return done([&db, name] { db.aliases.erase(name); });
        if (p.size() != 6) return std::nullopt;
        return memberCommand(*members, verb, p[5], kAliasMemberExists);
    }

    // Serves zones and aliases alike; `exists` is the error number that differs between them. The
    // member's kind is worked out once, when it is added, and stored with it.
    static std::optional<Outcome> memberCommand(Members& members, const std::string& verb,
                                                const std::string& member, uint32_t exists) {
        if (verb == "AddZoneMember") {
            if (members.contains(member)) return refuse(exists);
            return done([&members, member] { members.add(member, memberKind(member)); });
        }
        if (verb == "RemZoneMember") {
            if (!members.contains(member)) return refuse(kMemberNotFound);
            return done([&members, member] { members.erase(member); });
        }
        return std::nullopt;
    }

    // Builds a separate copy of the zones, so later changes to the saved database reach the active
    // set only through another Activate. The caller has checked that the zone set exists.
    static void activate(ZoningState& st, const std::string& name) {
        ZoningDatabase& db = st.saved;
        Ordered<SimZone> zones;
        const Ordered<char>& set = *db.zonesets.find(name);
        for (const auto& [seq, zoneName] : set.order) {
            const SimZone* zone = db.zones.find(zoneName);
            if (zone == nullptr) continue;
            SimZone resolved;
            resolved.type = zone->type;
            for (const auto& [memberSeq, value] : zone->members.order) {
                const char kind = zone->members.items.at(value).second;
                // Aliases are opened one level deep. If alias "disk" holds 010200 and 010300, a
                // zone with the member "disk" gets those two, each with its stored kind, and not
                // the name. A name without an alias adds nothing.
                const Members* alias = kind == '4' ? db.aliases.find(value) : nullptr;
                if (kind != '4') {
                    resolved.members.add(value, kind);
                } else if (alias != nullptr) {
                    for (const auto& [aliasSeq, aliasValue] : alias->order)
                        resolved.members.add(aliasValue, alias->items.at(aliasValue).second);
                }
            }
            zones.add(zoneName, std::move(resolved));
        }
        // Assigned last and as a whole, replacing whichever set was active before.
        st.active = std::make_pair(name, std::move(zones));
    }

    static void capture(ZoningState& st) {
        ZoningDatabase& db = st.saved;
        const auto& [name, zones] = *st.active;
        Ordered<char> set;
        for (const auto& [seq, zoneName] : zones.order) {
            // Erased first so that the active zone takes the place of a saved one of the same
            // name. Its aliases were resolved at activation, so the saved zone now lists their
            // members directly. Saved zones outside the active set stay as they are.
            db.zones.erase(zoneName);
            db.zones.add(zoneName, zones.items.at(zoneName).second);
            set.add(zoneName, 0);
        }
        db.zonesets.erase(name);
        db.zonesets.add(name, std::move(set));
    }

    static void deleteOrphans(ZoningDatabase& db) {
        // Names are gathered first and erased afterwards, because erasing a zone during the walk
        // would change the very list being walked.
        std::vector<std::string> orphans;
        for (const auto& ordered : db.zones.order) {
            const std::string& zoneName = ordered.second;
            const bool held =
                std::any_of(db.zonesets.items.begin(), db.zonesets.items.end(),
                            [&](const auto& entry) { return entry.second.second.contains(zoneName); });
            if (!held) orphans.push_back(zoneName);
        }
        for (const std::string& zoneName : orphans) db.zones.erase(zoneName);
    }

    Context& ctx_;
    ZoningState& st_;
};

}  // namespace

// `set` picks both the prefix and the method. No outcome means that the key is not a zoning key or
// is one that Zoning does not know.
std::optional<Outcome> zoningCommand(Context& ctx, const std::string& command, bool set) {
    if (!sml::startsWith(command, set ? "Cmd.Zoning." : "Oper.Zoning.")) {
        // The zoning settings exist from the first command a switch sees.
        if (!ctx.sw.zoning) Zoning{ctx};
        return std::nullopt;
    }
    const std::vector<std::string> p = sml::parts(command);
    // Both query() and command() read p[2] without a check of their own.
    if (p.size() < 3) return std::nullopt;
    Zoning zoning{ctx};
    return set ? zoning.command(p) : zoning.query(p);
}

}  // namespace zel::sim
