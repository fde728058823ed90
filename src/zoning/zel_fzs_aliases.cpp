// Zone aliases in the zoning database: create, delete, their members, and the lists of alias names and
// of one alias's members.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_pager.h"
#include "foundation/zel_trace.h"
#include "zoning/zel_fzs_edit.h"
#include "zoning/zel_fzs_members.h"
#include "zoning/zel_fzs_reads.h"

// Serves the alias calls in two layers. The zel_fzs functions check the handle and arguments, then
// hand the same handle as the connection to the zel_sml functions, which build the keys and talk
// to the switch. Reads gather every page inside the configured context before anything is handed
// to the caller. Changes go through a zoning edit, so a create, a delete or a member change is
// saved or cancelled as a unit. The zel_sml functions do not repeat the pointer checks, so a
// caller that uses them directly must pass valid pointers.
ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetZoneAliasList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                             ZEL_FZS_ALIAS_NAME_T** ppZoneAliasNames);
ZEL_API ZEL_RESULT_T zel_smlGetZoneAliasMemberList(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                   int* pMemberCount,
                                                   ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                                   ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs);
ZEL_API ZEL_RESULT_T zel_smlAddZoneAlias(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName);
ZEL_API ZEL_RESULT_T zel_smlDeleteZoneAlias(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName);
ZEL_API ZEL_RESULT_T zel_smlAddZoneAliasMembers(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                int memberCount,
                                                const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
ZEL_API ZEL_RESULT_T zel_smlRemoveZoneAliasMembers(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                   int memberCount,
                                                   const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                   const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs);
ZEL_EXTERN_C_END

namespace {

using zel::key;
using zel::Page;
using zel::PagedList;

// The page size is the last part of the first key, so the list of names starts with
// Oper.Zoning.AliasList.2000.
constexpr int kAliasPage = 2000;
constexpr int kAliasMemberPage = 20;
// The closing dot belongs to the head, because memberEdit gets the alias name and the verb as
// separate arguments.
constexpr const char* kAliasHead = "Cmd.Zoning.Alias.";

}  // namespace

extern "C" {

// Both outputs are reset first, so a failed read leaves a count of 0 and a null array, not the
// caller's old values.
ZEL_API ZEL_RESULT_T zel_smlGetZoneAliasList(ZEL_CONNECTION_T* pConnection, int* pNameCount,
                                             ZEL_FZS_ALIAS_NAME_T** ppZoneAliasNames) {
    *pNameCount = 0;
    *ppZoneAliasNames = nullptr;
    std::vector<std::string> names;
    PagedList list;
    list.first = key("Oper.Zoning.AliasList.%i", kAliasPage).text;
    list.most = zel::most::kZoningNames;
    // Alias names longer than a slot are cut.
    list.take = [&names](Page& page) {
        // Each name is copied into a string of its own and so outlives the page. The limit is 64,
        // so a name of 70 characters is kept as its first 64.
        for (std::string_view name : page.items) names.emplace_back(name.substr(0, zel::fzs::kMaxName));
        return ZEL_SUCCESS;
    };
    // The next key is made from the first key and the cursor of the page just read. The lambda
    // refers to list itself, so list has to stay in place until readPages has returned.
    list.next = [&list](const Page& page) { return zel::fzs::nextPageKey(list.first, page.cursor()); };
    // An error on a later page returns here, and the names gathered so far are dropped, not handed
    // out as a short list.
    ZEL_TRY(zel::fzs::inConfiguredContext(pConnection, [&] { return zel::readPages(pConnection, list); }));
    return zel::fzs::handOutNames(names, ppZoneAliasNames, pNameCount);
}

// The three outputs are reset before the read, so after an error the caller finds a count of 0 and
// two null arrays.
ZEL_API ZEL_RESULT_T zel_smlGetZoneAliasMemberList(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                   int* pMemberCount,
                                                   ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                                   ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs) {
    *pMemberCount = 0;
    *ppMemberTypes = nullptr;
    *ppMemberIDs = nullptr;
    zel::fzs::MemberList members;
    // For an alias named disks the key is Oper.Zoning.Alias.disks.ZoneMemberList.20.
    const std::string first =
        key("Oper.Zoning.Alias.%s.ZoneMemberList.%i", zoneAliasName, kAliasMemberPage).text;
    // Taken outside the lambda, because __func__ inside it would name the lambda's call operator
    // and not this function.
    const char* const functionName = __func__;
    ZEL_TRY(zel::fzs::inConfiguredContext(pConnection, [&] {
        return zel::fzs::readMembers(pConnection, first, false, members, functionName);
    }));
    // Reached after a complete read, so the types and the identifiers are handed out together or
    // not at all.
    return members.handOut(pMemberCount, ppMemberTypes, ppMemberIDs);
}

// For the name disks the edit carries Cmd.Zoning.Alias.disks.Create. If the switch refuses it, the
// edit is cancelled and that refusal is the result.
ZEL_API ZEL_RESULT_T zel_smlAddZoneAlias(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName) {
    return zel::fzs::zoningEditSingle(pConnection, key("Cmd.Zoning.Alias.%s.Create", zoneAliasName).text);
}

// Takes the same path as the create, with Delete as the last word of the key.
ZEL_API ZEL_RESULT_T zel_smlDeleteZoneAlias(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName) {
    return zel::fzs::zoningEditSingle(pConnection, key("Cmd.Zoning.Alias.%s.Delete", zoneAliasName).text);
}

ZEL_API ZEL_RESULT_T zel_smlAddZoneAliasMembers(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                int memberCount,
                                                const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    // The name handed down is that of the public call, not of this function.
    return zel::fzs::memberEdit(pConnection, kAliasHead, zoneAliasName, "AddZoneMember", memberCount,
                                pMemberTypes, pMemberIDs, "zel_fzsAddZoneAliasMembers");
}

ZEL_API ZEL_RESULT_T zel_smlRemoveZoneAliasMembers(ZEL_CONNECTION_T* pConnection, const char* zoneAliasName,
                                                   int memberCount,
                                                   const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                   const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberEdit(pConnection, kAliasHead, zoneAliasName, "RemZoneMember", memberCount,
                                pMemberTypes, pMemberIDs, "zel_fzsRemoveZoneAliasMembers");
}

// The worker runs after the name and deferred checks of nameChange, so a refused name opens no
// edit.
ZEL_API ZEL_RESULT_T zel_fzsAddZoneAlias(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName) {
    return zel::fzs::nameChange(__func__, hSwitch, zoneAliasName, "zoneAliasName",
                                [&] { return zel_smlAddZoneAlias(hSwitch, zoneAliasName); });
}

ZEL_API ZEL_RESULT_T zel_fzsDeleteZoneAlias(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName) {
    return zel::fzs::nameChange(__func__, hSwitch, zoneAliasName, "zoneAliasName",
                                [&] { return zel_smlDeleteZoneAlias(hSwitch, zoneAliasName); });
}

ZEL_API ZEL_RESULT_T zel_fzsAddZoneAliasMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                int memberCount,
                                                const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    // The add names its holder kind, alias, while the removal below passes nullopt in that place.
    return zel::fzs::memberCall(__func__, hSwitch, zoneAliasName, "zoneAliasName", zel::fzs::Holder::kAlias,
                                memberCount, pMemberTypes, pMemberIDs, zel_smlAddZoneAliasMembers);
}

ZEL_API ZEL_RESULT_T zel_fzsRemoveZoneAliasMembers(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                   int memberCount,
                                                   const ZEL_FZS_ZONEMEMBER_TYPE_T* pMemberTypes,
                                                   const ZEL_FZS_ZONEMEMBER_IDENTIFIER_T* pMemberIDs) {
    return zel::fzs::memberCall(__func__, hSwitch, zoneAliasName, "zoneAliasName", std::nullopt, memberCount,
                                pMemberTypes, pMemberIDs, zel_smlRemoveZoneAliasMembers);
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneAliasList(ZEL_SWITCH_HANDLE_T hSwitch, int* pNameCount,
                                             ZEL_FZS_ALIAS_NAME_T** ppZoneAliasNames) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        // Both pointers are tested before the worker runs, because its first act is to write
        // through them.
        ZEL_TRY(call.notNull(pNameCount, "pNameCount"));
        ZEL_TRY(call.notNull(ppZoneAliasNames, "ppZoneAliasNames"));
        return zel_smlGetZoneAliasList(hSwitch, pNameCount, ppZoneAliasNames);
    });
}

ZEL_API ZEL_RESULT_T zel_fzsGetZoneAliasMemberList(ZEL_SWITCH_HANDLE_T hSwitch, const char* zoneAliasName,
                                                   int* pMemberCount,
                                                   ZEL_FZS_ZONEMEMBER_TYPE_T** ppMemberTypes,
                                                   ZEL_FZS_ZONEMEMBER_IDENTIFIER_T** ppMemberIDs) {
    return zel::fzs::entry(__func__, hSwitch, [&](zel::Call& call) {
        // Null tests run in parameter order and the first failure is the result. The content of
        // the name is checked last, so a malformed name together with a null pMemberCount is
        // reported as the null pointer.
        ZEL_TRY(call.notNull(zoneAliasName, "zoneAliasName"));
        ZEL_TRY(call.notNull(pMemberCount, "pMemberCount"));
        ZEL_TRY(call.notNull(ppMemberTypes, "ppMemberTypes"));
        ZEL_TRY(call.notNull(ppMemberIDs, "ppMemberIDs"));
        ZEL_TRY(zel::fzs::nameArgument(call, zoneAliasName, "zoneAliasName"));
        return zel_smlGetZoneAliasMemberList(hSwitch, zoneAliasName, pMemberCount, ppMemberTypes,
                                             ppMemberIDs);
    });
}

}  // extern "C"
