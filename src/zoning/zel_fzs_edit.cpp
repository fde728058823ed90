// The zoning edit, the zoning save, and the commands on the zoning database as a whole: clear, restore
// and the capture of the active zone set.
#include "zoning/zel_fzs_edit.h"

#include <cstring>
#include <memory>

#include "foundation/zel_trace.h"
#include "sml/zel_smlmsg.h"

namespace {

// The first revision that takes the longer edit word: 0x06080000 gets
// Cmd.Zoning.EditConfig.Configured, 0x0607FFFF still gets the short one.
constexpr unsigned int kConfiguredEditRevision = 0x06080000;
constexpr unsigned int kChecksumRevision = 0x01040001;
// An inclusive bound, unlike the two above: 0x0607FFFF is refused and 0x06080000 is the first
// revision that can capture.
constexpr unsigned int kLastWithoutCaptureRevision = 0x0607FFFF;
// Used for the save and for the checksum query after it; twelve times the default of sendGroup.
constexpr unsigned int kSaveTimeoutMs = 60000;

}  // namespace

namespace zel::fzs {

ZEL_RESULT_T sendGroup(ZEL_CONNECTION_T* connection, const std::vector<std::string>& commands, bool verify,
                       unsigned int timeout) {
    if (commands.empty()) return ZEL_SUCCESS;
    sml::GroupPtr group(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(commands.size())));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    // All commands are added before the exchange, so a failure here sends nothing. The group
    // pointer releases the message on each early return.
    for (const std::string& command : commands) ZEL_TRY(zel_smlMgAddCommand(group.get(), command.c_str()));
    ZEL_TRY(zel_smlMgExchange(connection, group.get(), timeout));
    // Without verify, a command refused by the switch goes unreported; just the failures of
    // building and exchanging the group come back.
    return verify ? zel_smlMgVerifyResponseList(group.get()) : ZEL_SUCCESS;
}

ZEL_RESULT_T notInAdmin(ZEL_CONNECTION_T* connection) {
    int nesting = 0;
    ZEL_TRY(zel_mgmtGetAdminNestingLevel(connection, &nesting));
    return nesting > 0 ? ZEL_ERR_ADMINMODE_MISMATCH : ZEL_SUCCESS;
}

ZEL_RESULT_T shortChecks(const Call& call, const char* first, const char* second, bool hasSecond) {
    // The null tests come first because strlen below needs real strings.
    if (call.connection() == nullptr || first == nullptr || (hasSecond && second == nullptr))
        return ZEL_ERR_INVALID_PARAMETER;
    // Both tests admit 64 characters and refuse 65, since the size of the name type counts the
    // terminator.
    if (std::strlen(first) > kMaxName || (hasSecond && std::strlen(second) >= sizeof(ZEL_FZS_ZONE_NAME_T)))
        return ZEL_ERR_INVALID_VALUE;
    ZEL_TRY(call.keyComponent(first, "name"));
    if (hasSecond) ZEL_TRY(call.keyComponent(second, "newName"));
    if (zel_connGetOperatingMode(call.connection()) == ZEL_OM_TRANSPARENT)
        return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
    return call.notDeferred();
}

}  // namespace zel::fzs

extern "C" {

ZEL_API const char* zoningEditConfigStr(ZEL_CONNECTION_T* pConnection) {
    return zel_connGetRevision(pConnection) < kConfiguredEditRevision ? "Cmd.Zoning.EditConfig"
                                                                      : "Cmd.Zoning.EditConfig.Configured";
}

ZEL_API ZEL_RESULT_T zel_smlSaveZoneConfig(ZEL_CONNECTION_T* pConnection) {
    zel::sml::GroupPtr save(zel_smlMgCreate(ZEL_MGT_SMLSET, 1));
    if (!save) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    // Each step runs only if the one before it succeeded, so rc keeps the first error.
    ZEL_RESULT_T rc = zel_smlMgAddCommand(save.get(), "Cmd.Zoning.SaveConfig");
    if (rc == ZEL_SUCCESS) rc = zel_smlMgExchange(pConnection, save.get(), kSaveTimeoutMs);
    if (rc == ZEL_SUCCESS) rc = zel_smlMgVerifyResponseList(save.get());
    if (zel_connGetRevision(pConnection) < kChecksumRevision) return rc;
    // The checksum query follows even a refused save; only an accepted save takes its result.
    zel::sml::GroupPtr checksum(zel_smlMgCreate(ZEL_MGT_SMLGET, 1));
    // Without memory for the query the result of the save stands, because the save has already
    // been tried.
    if (!checksum) return rc;
    ZEL_RESULT_T asked = zel_smlMgAddCommand(checksum.get(), "Oper.Zoning.InactiveChecksum");
    if (asked == ZEL_SUCCESS) asked = zel_smlMgExchange(pConnection, checksum.get(), kSaveTimeoutMs);
    // The answer to the query is not verified, so asked tells only whether it could be built and
    // exchanged.
    return rc != ZEL_SUCCESS ? rc : asked;
}

ZEL_API ZEL_RESULT_T zel_smlClearZoneDB(ZEL_CONNECTION_T* pConnection) {
    return zel::fzs::zoningEditSingle(pConnection, "Cmd.Zoning.ClearConfig");
}

ZEL_API ZEL_RESULT_T zel_fzsClearZoneDB(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        // There is no name to check here, so the deferred check stands alone before the edit.
        ZEL_TRY(call.notDeferred());
        return zel_smlClearZoneDB(hSwitch);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsRestoreZoneDB(ZEL_SWITCH_HANDLE_T hSwitch) {
    // No feature check: the restore is a command of the switch, not of its zoning.
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        ZEL_TRY(call.notDeferred());
        // The group below requests and releases admin mode itself, hence the test that none is
        // held.
        ZEL_TRY(zel::fzs::notInAdmin(hSwitch));
        return zel::fzs::sendGroup(
            hSwitch, {"Cmd.Switch.ReqAdmin", "Cmd.Zoning.RestoreConfig", "Cmd.Switch.RelAdmin"});
    });
}

ZEL_API ZEL_RESULT_T zel_fzsCaptureActiveZoneset(ZEL_SWITCH_HANDLE_T hSwitch) {
    if (hSwitch == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    return zel::guarded([&] {
        if (zel_connGetPlatform(hSwitch) == ZEL_PFM_VANTIX ||
            zel_connGetRevision(hSwitch) <= kLastWithoutCaptureRevision)
            return ZEL_ERR_COMMAND_NOT_SUPPORTED;
        if (zel_connGetOperatingMode(hSwitch) == ZEL_OM_TRANSPARENT) return ZEL_ERR_NOT_SUPPORTED_BY_MODE;
        // The name is written out because __func__ inside the lambda would give the lambda's
        // operator.
        const zel::Call call("zel_fzsCaptureActiveZoneset", hSwitch);
        ZEL_TRY(call.notDeferred());
        return zel::commandUnderAdmin(hSwitch, "Cmd.Zoning.Capture.Active");
    });
}

}  // extern "C"
