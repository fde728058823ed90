#include "sim/admin.h"

#include "sim/keys.h"
#include "sim/sml.h"

namespace zel::sim {

namespace {

// The commands of one configuration database, the settings that belong to it, and the errors for an edit
// opened twice and for a save or cancel without an edit.
struct Database {
    const char* edit;
    const char* save;
    const char* cancel;
    const char* activate;
    const char* settings;  // key prefix of its settings
    uint32_t alreadyOpen;
    uint32_t notOpen;
};

constexpr Database kDatabaseTable[kDatabases] = {
    {"Cmd.Radius.StartSetup", "Cmd.Radius.SaveSetup", "Cmd.Radius.CancelSetup", "Cmd.Radius.ActSetup",
     "Config.Radius.", smlerr::kAlreadyInSetupMode, smlerr::kNotInSetupMode},
    {"Cmd.Services.StartSetup", "Cmd.Services.SaveSetup", "Cmd.Services.CancelSetup", "Cmd.Services.ActSetup",
     "Config.Services.", smlerr::kAlreadyInSetupMode, smlerr::kNotInSetupMode},
    {"Cmd.Snmp.StartSetup", "Cmd.Snmp.SaveSetup", "Cmd.Snmp.CancelSetup", "Cmd.Snmp.ActSetup", "Config.Snmp.",
     smlerr::kAlreadyInSetupMode, smlerr::kNotInSetupMode},
    {"Cmd.Switch.EditConfig", "Cmd.Switch.SaveConfig", "Cmd.Switch.CancelConfig", "Cmd.Switch.ActConfig",
     "Config.", smlerr::kAlreadyInConfigMode, smlerr::kNotEdit},
    {"Cmd.System.StartSetup", "Cmd.System.SaveSetup", "Cmd.System.CancelSetup", "Cmd.System.ActSetup",
     "Config.System.", smlerr::kAlreadyInSetupMode, smlerr::kNotInSetupMode},
};

// The database a setting belongs to: the one with the longest matching prefix; every other "Config."
// and "Default." key is the switch database's.
int databaseOf(const std::string& key) {
    int found = kSwitchDatabase;
    size_t longest = 0;
    for (int db = 0; db < kDatabases; ++db) {
        std::string prefix = kDatabaseTable[db].settings;
        if (sml::startsWith(key, prefix) && prefix.size() > longest) {
            found = db;
            longest = prefix.size();
        }
    }
    return found;
}

Outcome requestAdmin(Context& ctx) {
    SwitchState& sw = ctx.sw;
    if (sw.adminHolder && *sw.adminHolder != ctx.session.id) return refuse(smlerr::kAlreadyAdmin);
    uint64_t id = ctx.session.id;
    return done([&sw, id] { sw.adminHolder = id; });
}

Outcome releaseAdmin(Context& ctx) {
    SwitchState& sw = ctx.sw;
    if (!sw.adminHolder) return refuse(smlerr::kNotInAdmin);
    if (!holdsAdmin(ctx)) return refuse(smlerr::kReleaseAnothersAdmin);
    uint64_t id = ctx.session.id;
    return done([&sw, id] { releaseSession(sw, id); });
}

Outcome databaseCommand(Context& ctx, int db, const std::string& command) {
    const Database& table = kDatabaseTable[db];
    SwitchState& sw = ctx.sw;
    std::optional<Edit>& edit = sw.edits[static_cast<size_t>(db)];
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    uint64_t id = ctx.session.id;
    if (command == table.edit) {
        if (edit) return refuse(table.alreadyOpen);
        return done([&edit, id] { edit = Edit{id, {}, {}}; });
    }
    if (command == table.activate) return done();
    if (!edit || edit->session != id) return refuse(table.notOpen);
    if (command == table.save) {
        return done([&sw, &edit] {
            for (auto& [key, value] : edit->pending) sw.values[key] = value;
            if (edit->fcoe) sw.fcoe.running = std::move(*edit->fcoe);
            edit.reset();
        });
    }
    return done([&edit] { edit.reset(); });
}

Outcome setting(Context& ctx, const std::string& command) {
    auto split = splitSetting(ctx.sw, command);
    if (!split) return refuse(smlerr::kAttributeNotFound);
    if (!holdsAdmin(ctx)) return refuse(smlerr::kNotAdmin);
    int db = databaseOf(split->first);
    std::optional<Edit>& edit = ctx.sw.edits[static_cast<size_t>(db)];
    if (!edit || edit->session != ctx.session.id) return refuse(kDatabaseTable[db].notOpen);
    return done([&edit, key = split->first, value = split->second] { edit->pending[key] = value; });
}

}  // namespace

Outcome refuse(uint32_t error) {
    return {Answer::fail(error), {}};
}

Outcome done(std::function<void()> apply) {
    return {Answer::of(""), std::move(apply)};
}

Outcome value(std::string text) {
    return {Answer::of(std::move(text)), {}};
}

bool holdsAdmin(const Context& ctx) {
    return ctx.sw.adminHolder == ctx.session.id;
}

bool inEdit(const Context& ctx, int db) {
    const std::optional<Edit>& edit = ctx.sw.edits[static_cast<size_t>(db)];
    return holdsAdmin(ctx) && edit && edit->session == ctx.session.id;
}

std::optional<Outcome> adminCommand(Context& ctx, const std::string& command) {
    if (command == "Cmd.Switch.ReqAdmin") return requestAdmin(ctx);
    if (command == "Cmd.Switch.RelAdmin") return releaseAdmin(ctx);
    if (command == "Cmd.Switch.CancelAdmin") {
        SwitchState& sw = ctx.sw;
        return done([&sw] {
            if (sw.adminHolder) releaseSession(sw, *sw.adminHolder);
        });
    }
    for (int db = 0; db < kDatabases; ++db) {
        const Database& table = kDatabaseTable[db];
        if (command == table.edit || command == table.save || command == table.cancel ||
            command == table.activate) {
            return databaseCommand(ctx, db, command);
        }
    }
    if (sml::startsWith(command, "Config.") || sml::startsWith(command, "Default."))
        return setting(ctx, command);
    return std::nullopt;
}

void releaseSession(SwitchState& sw, uint64_t session) {
    if (sw.adminHolder == session) sw.adminHolder.reset();
    for (std::optional<Edit>& edit : sw.edits) {
        if (edit && edit->session == session) edit.reset();
    }
}

}  // namespace zel::sim
