// Whole zone sets read from the switch into zone set objects, in passes: each pass sends in one message
// group every query that the answers of the one before made necessary (zone and alias lists, then
// member lists and zone types, then the aliases the members name and further pages), so that the number
// of exchanges grows with the depth of the data and not with its size.
//
// A switch that never ends a list would make the passes go on for ever, so the zone list and the alias
// list give at most most::kZoningNames names each (a name a page repeats counts again, as in every paged
// list: pages that only repeat names would otherwise go on without growing the set), the set holds at
// most as many aliases, and most::kZoneMembers members in all its zones and aliases together: an answer
// that would bring one more ends the retrieval with ZEL_ERR_INVALID_RESPONSE before that entry is held.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_pager.h"
#include "foundation/zel_trace.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "zoning/zel_fzs_wire.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetZoneset(ZEL_CONNECTION_T* pConnection, const char* pZonesetName,
                                       ZEL_FZS_ZONESET_T* pZoneset);
ZEL_EXTERN_C_END

namespace {

using zel::EmptyItems;
using zel::splitItems;
using zel::trace::error;

constexpr unsigned int kPassTimeoutMs = 5000;

// A key made of a fixed head, an object's name and a fixed tail; without a tail, the head alone.
struct NamedKey {
    const char* head;
    const char* tail;
    std::string operator()(std::string_view name) const {
        return tail == nullptr ? std::string(head) : head + std::string(name) + tail;
    }
};

// What tells the three retrievals apart.
struct Retrieval {
    bool configured;    // reads the configured database, in its zoning context
    NamedKey zoneList;  // named by the zone set, or fixed
    const char* aliasList;
    NamedKey zoneMembers;
    NamedKey zoneType;
    NamedKey aliasMembers;  // head null: members are never aliases
    bool typesAlways;       // else from kZoneTypeRevision on
    bool byLength;          // members are typed by the length of their value
};

constexpr Retrieval kActive{false,
                            {"Oper.Zoning.ActiveZoneSet.ZoneList.1024", nullptr},
                            nullptr,
                            {"Oper.Zoning.ActiveZone.", ".ZoneMemberList.1024"},
                            {"Oper.Zoning.ActiveZone.", ".ZoneType"},
                            {nullptr, nullptr},
                            false,
                            true};
constexpr Retrieval kNamed{true,
                           {"Oper.Zoning.ZoneSet.", ".ZoneList.1024"},
                           nullptr,
                           {"Oper.Zoning.Zone.", ".ZoneMemberList.1024"},
                           {"Oper.Zoning.Zone.", ".ZoneType"},
                           {"Oper.Zoning.Alias.", ".ZoneMemberList.1024"},
                           false,
                           false};
constexpr Retrieval kAll{true,
                         {"Oper.Zoning.ZoneList.0", nullptr},
                         "Oper.Zoning.AliasList.0",
                         {"Oper.Zoning.Zone.", ".ZoneMemberList.0"},
                         {"Oper.Zoning.Zone.", ".ZoneType"},
                         {"Oper.Zoning.Alias.", ".ZoneMemberList.0"},
                         true,
                         false};

enum class Kind { kZoneList, kAliasList, kZoneType, kMembers };

// One query of a pass: its key, what its answer is, the list key its continuation extends, and the
// zone or alias it reads about.
struct Asked {
    std::string key;
    Kind kind;
    std::string listKey;
    zel::fzs::Group* target = nullptr;
};

class Passes {
  public:
    Passes(ZEL_CONNECTION_T* connection, const Retrieval& row, zel_zoneset_s& set)
        : connection_(connection),
          row_(row),
          set_(set),
          types_(row.typesAlways || zel_connGetRevision(connection) >= zel::fzs::kZoneTypeRevision) {}

    void ask(std::string key, Kind kind, zel::fzs::Group* target = nullptr) {
        std::string listKey = key;
        next_.push_back(Asked{std::move(key), kind, std::move(listKey), target});
    }

    ZEL_RESULT_T run() {
        while (!next_.empty()) {
            std::vector<Asked> current = std::move(next_);
            next_.clear();
            zel::sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLGET, static_cast<int>(current.size())));
            if (!group) {
                error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_smlGetZoneset", "failed to create mg");
                return ZEL_ERR_MEMORY_ALLOC_ERROR;
            }
            for (const Asked& asked : current) ZEL_TRY(zel_smlMgAddCommand(group.get(), asked.key.c_str()));
            ZEL_TRY(zel_smlMgExchange(connection_, group.get(), kPassTimeoutMs));
            for (std::size_t i = 0; i < current.size(); ++i) {
                const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group.get(), static_cast<int>(i));
                if (response == nullptr) return ZEL_ERR_MISSING_SML_RESPONSE;
                // An error number that maps to success is a good answer without a value.
                if (response->errorCode != 0) {
                    ZEL_TRY(zel_smlCnvToZELError(response->errorCode));
                    continue;
                }
                const std::string_view value = response->value;
                if (value.empty()) continue;
                ZEL_TRY(handle(current[i], value));
            }
        }
        return ZEL_SUCCESS;
    }

  private:
    ZEL_RESULT_T handle(const Asked& asked, std::string_view value) {
        switch (asked.kind) {
            case Kind::kZoneList:
                return handleZones(asked, value);
            case Kind::kAliasList:
                return handleAliases(asked, value);
            case Kind::kZoneType:
                return handleZoneTypes(asked, value);
            case Kind::kMembers:
                return handleMembers(asked, value);
        }
        error(ZEL_ERR_INVALID_RESPONSE, "zel_smlGetZoneset", "unexpected query type");
        return ZEL_ERR_INVALID_RESPONSE;
    }

    // ZEL_ERR_INVALID_RESPONSE when `most` entries of the kind `what` are already in (held by the set, or
    // given by a list), the switch answering one more for `asked`.
    static ZEL_RESULT_T full(std::size_t held, std::size_t most, const char* what, const Asked& asked) {
        if (held < most) return ZEL_SUCCESS;
        error(ZEL_ERR_INVALID_RESPONSE, "zel_smlGetZoneset", "More than %zu %s, and the list goes on at %s",
              most, what, asked.key.c_str());
        return ZEL_ERR_INVALID_RESPONSE;
    }

    // The next page of a list whose value ended with ","; a cursor that does not move would ask the
    // same page for ever.
    ZEL_RESULT_T more(const Asked& asked, std::string_view cursor) {
        const std::string key = asked.listKey + "." + std::string(cursor);
        if (cursor.empty() || key == asked.key) {
            error(ZEL_ERR_INVALID_RESPONSE, "zel_smlGetZoneset", "The cursor did not move: %s",
                  asked.key.c_str());
            return ZEL_ERR_INVALID_RESPONSE;
        }
        next_.push_back(Asked{key, asked.kind, asked.listKey, asked.target});
        return ZEL_SUCCESS;
    }

    ZEL_RESULT_T handleZones(const Asked& asked, std::string_view value) {
        const std::vector<std::string_view> names = splitItems(value, EmptyItems::kSkipped);
        for (std::string_view name : names) {
            ZEL_TRY(full(zoneNames_, zel::most::kZoningNames, "zones", asked));
            ++zoneNames_;
            const std::string text(name);
            void* zone = zel_ZoneCreate(text.c_str());
            if (zone == nullptr) {
                error(ZEL_ERR_FAILED, "zel_smlGetZoneset", "ZoneCreate Failed");
                return ZEL_ERR_FAILED;
            }
            if (const ZEL_RESULT_T rc = zel_ZonesetAddZone(&set_, zone); rc != ZEL_SUCCESS) {
                zel_ZoneDestroy(&zone);
                // A page may begin with the last name of the one before.
                if (rc == ZEL_ERR_ZONE_ALREADY_EXISTS) continue;
                return rc;
            }
            auto* record = static_cast<zel_zone_s*>(zone);
            ask(row_.zoneMembers(text), Kind::kMembers, record);
            if (types_) ask(row_.zoneType(text), Kind::kZoneType, record);
        }
        if (value.back() != ',') return ZEL_SUCCESS;
        return more(asked, names.empty() ? std::string_view() : names.back());
    }

    ZEL_RESULT_T handleAliases(const Asked& asked, std::string_view value) {
        const std::vector<std::string_view> names = splitItems(value, EmptyItems::kSkipped);
        for (std::string_view name : names) {
            ZEL_TRY(full(aliasNames_, zel::most::kZoningNames, "aliases", asked));
            ++aliasNames_;
            if (zel::fzs::findAlias(set_, name) != nullptr) continue;
            ZEL_TRY(newAlias(asked, std::string(name), ZEL_ERR_FAILED));
        }
        if (value.back() != ',') return ZEL_SUCCESS;
        return more(asked, names.empty() ? std::string_view() : names.back());
    }

    ZEL_RESULT_T newAlias(const Asked& asked, const std::string& name, ZEL_RESULT_T createFailure) {
        ZEL_TRY(full(set_.AliasList.size(), zel::most::kZoningNames, "aliases", asked));
        void* alias = zel_ZoneAliasCreate(name.c_str());
        if (alias == nullptr) {
            error(createFailure, "zel_smlGetZoneset", "ZoneAliasCreate Failed");
            return createFailure;
        }
        if (const ZEL_RESULT_T rc = zel_ZonesetAddAlias(&set_, alias); rc != ZEL_SUCCESS) {
            zel_ZoneAliasDestroy(&alias);
            return rc;
        }
        ask(row_.aliasMembers(name), Kind::kMembers, static_cast<zel_zonealias_s*>(alias));
        return ZEL_SUCCESS;
    }

    ZEL_RESULT_T handleZoneTypes(const Asked& asked, std::string_view value) {
        auto* zone = static_cast<zel_zone_s*>(asked.target);
        const ZEL_FZS_ZONE_TYPE_T type = zel_smlCnvToZELZoneType(std::string(value).c_str());
        // The switch's own word on a hard zone stands whatever its members, or an upload of what was
        // read would make it soft.
        if (type == ZEL_ZT_HARD_ACL || type == ZEL_ZT_HARD_VPF) {
            zone->Type = type;
        } else {
            zel_ZoneSetType(zone, type);
        }
        return ZEL_SUCCESS;
    }

    ZEL_RESULT_T handleMembers(const Asked& asked, std::string_view value) {
        const bool inZone = asked.target->Key == zel_zone_s::kKey;
        // An empty item is no member; a lone "," then gives no cursor.
        const std::vector<std::string_view> items = splitItems(value, EmptyItems::kSkipped);
        for (std::string_view item : items) {
            ZEL_FZS_ZONEMEMBER_TYPE_T type = ZEL_ZMT_UNKNOWN;
            ZEL_FZS_ZONEMEMBER_IDENTIFIER_T id{};
            ZEL_TRY(zel::fzs::readItem(item, row_.byLength, type, id));
            ZEL_TRY(full(members_, zel::most::kZoneMembers, "members", asked));
            void* member = zel_MemberCreate(type, id);
            if (member == nullptr) {
                error(ZEL_ERR_FAILED, "zel_smlGetZoneset", "error creating member");
                return ZEL_ERR_FAILED;
            }
            const ZEL_RESULT_T added = inZone ? zel_ZoneAddMember(asked.target, member)
                                              : zel_ZoneAliasAddMember(asked.target, member);
            if (added != ZEL_SUCCESS) {
                zel_MemberDestroy(&member);
                return added;
            }
            ++members_;
            if (type == ZEL_ZMT_ALIASNAME && row_.aliasMembers.head != nullptr) {
                const std::string_view alias = zel::fzs::nameOf(id.AliasName);
                if (zel::fzs::findAlias(set_, alias) == nullptr)
                    ZEL_TRY(newAlias(asked, std::string(alias), ZEL_ERR_MEMORY_ALLOC_ERROR));
            }
        }
        if (value.back() != ',') return ZEL_SUCCESS;
        return more(asked, items.empty() ? std::string_view() : zel::fzs::itemValue(items.back()));
    }

    ZEL_CONNECTION_T* connection_;
    const Retrieval& row_;
    zel_zoneset_s& set_;
    bool types_;
    std::size_t zoneNames_ = 0;   // given by the zone list's pages
    std::size_t aliasNames_ = 0;  // given by the alias list's pages
    std::size_t members_ = 0;     // held in all zones and aliases of the set
    std::vector<Asked> next_;
};

struct ZonesetFree {
    void operator()(void* set) const { zel_ZonesetDestroy(&set); }
};

// Reads a zone set into a new object named `name`, handed to *out only when everything, the restored
// zoning context included, succeeded.
ZEL_RESULT_T retrieve(ZEL_CONNECTION_T* connection, const Retrieval& row, const std::string& name,
                      void** out) {
    std::unique_ptr<void, ZonesetFree> set;
    const auto body = [&] {
        set.reset(zel_ZonesetCreate(name.c_str()));
        if (!set) {
            error(ZEL_ERR_FAILED, "zel_smlGetZoneset", "ZonesetCreate Failed");
            return ZEL_ERR_FAILED;
        }
        Passes passes(connection, row, *static_cast<zel_zoneset_s*>(set.get()));
        if (row.aliasList != nullptr) passes.ask(row.aliasList, Kind::kAliasList);
        passes.ask(row.zoneList(name), Kind::kZoneList);
        return passes.run();
    };
    ZEL_TRY(row.configured ? zel::fzs::inConfiguredContext(connection, body) : body());
    *out = set.release();
    return ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetZoneset(ZEL_CONNECTION_T* pConnection, const char* pZonesetName,
                                       ZEL_FZS_ZONESET_T* pZoneset) {
    if (pZonesetName != nullptr) return retrieve(pConnection, kNamed, pZonesetName, pZoneset);
    std::array<char, zel::sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(pConnection, "Oper.Zoning.ActiveZoneSet", value.data()));
    const std::size_t length = std::strlen(value.data());
    if (length == 0) return ZEL_ERR_NO_ACTIVE_ZONESET;
    if (length > zel::fzs::kMaxName) {
        error(ZEL_ERR_INVALID_RESPONSE, __func__, "Active zone set name too long");
        return ZEL_ERR_INVALID_RESPONSE;
    }
    return retrieve(pConnection, kActive, value.data(), pZoneset);
}

ZEL_API ZEL_RESULT_T zel_fzsGetActiveZoneset(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FZS_ZONESET_T* pActiveZoneset) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(pActiveZoneset, "pActiveZoneset"));
        *pActiveZoneset = nullptr;
        return zel_smlGetZoneset(hSwitch, nullptr, pActiveZoneset);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneset(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                       ZEL_FZS_ZONESET_T* pZoneset) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(zonesetName, "zonesetName"));
        ZEL_TRY(call.notNull(pZoneset, "pZoneset"));
        ZEL_TRY(call.text(zonesetName, "zonesetName", zel::fzs::kMaxName));
        *pZoneset = nullptr;
        return zel_smlGetZoneset(hSwitch, zonesetName, pZoneset);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetAllZonesAndAliases(ZEL_SWITCH_HANDLE_T hSwitch, const char* zonesetName,
                                                  ZEL_FZS_ZONESET_T* zoneset) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(zoneset, "zoneset"));
        ZEL_TRY(call.notNull(zonesetName, "zonesetName"));
        const std::string name(zonesetName, strnlen(zonesetName, zel::fzs::kMaxName));
        return retrieve(hSwitch, kAll, name, zoneset);
    });
}

}  // extern "C"
