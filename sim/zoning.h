// The zone server of a simulated switch: a saved zoning database and the copy an edit changes, the
// active zone set, each session's zoning context, and the zoning limits. Settings of "Config.Zoning."
// are plain keys of the switch database.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "sim/state.h"

namespace zel::sim {

// Names in the order they were added, each with its value; found, added and removed by name at once.
template <typename T>
struct Ordered {
    std::map<uint64_t, std::string> order;
    std::unordered_map<std::string, std::pair<uint64_t, T>> items;
    uint64_t next = 0;

    T* find(const std::string& name) {
        auto it = items.find(name);
        return it == items.end() ? nullptr : &it->second.second;
    }
    bool contains(const std::string& name) const { return items.contains(name); }
    bool add(const std::string& name, T value) {
        if (items.contains(name)) return false;
        items.emplace(name, std::make_pair(next, std::move(value)));
        order.emplace(next++, name);
        return true;
    }
    bool erase(const std::string& name) {
        auto it = items.find(name);
        if (it == items.end()) return false;
        order.erase(it->second.first);
        items.erase(it);
        return true;
    }
    size_t size() const { return items.size(); }
};

// A member as the switch lists it: its type character and its value text.
using Members = Ordered<char>;

struct SimZone {
    std::string type = "Soft";
    Members members;
};

struct ZoningDatabase {
    Ordered<Ordered<char>> zonesets;  // each the names of its zones
    Ordered<SimZone> zones;
    Ordered<Members> aliases;
};

struct ZoningState {
    ZoningDatabase saved;
    std::optional<ZoningDatabase> edit;
    uint64_t editSession = 0;
    std::optional<std::pair<std::string, Ordered<SimZone>>> active;  // with aliases resolved
    std::map<uint64_t, std::string> contexts;                        // by session
    size_t pageSize = 0;                                             // 0: the size each key asks for
};

// The zoning keys and commands: "Oper.Zoning." queries and "Cmd.Zoning." commands.
std::optional<Outcome> zoningCommand(Context& ctx, const std::string& command, bool set);

}  // namespace zel::sim
