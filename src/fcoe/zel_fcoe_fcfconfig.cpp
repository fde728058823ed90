// Changing the switch's FCoE forwarders: create or set, attributes, delete, rename, VLANs and ENode MACs.
#include <cstdlib>

#include "fcoe/zel_fcoe.h"

namespace {

using zel::Call;
using zel::key;
using zel::fcoe::add;
using zel::fcoe::kUnchanged;

// A new FCF's group: its create command and the four attribute commands before the list changes.
constexpr std::size_t kCreateCommand = 1;
constexpr std::size_t kAttributeCommands = 4;

struct Mac {
    ZEL_MAC_T bytes;
};

struct FcfFree {
    void operator()(ZEL_FCF_T* fcf) const { zel_fcoeFcfFree(1, fcf); }
};
using Current = std::unique_ptr<ZEL_FCF_T, FcfFree>;

const char* trueOrFalse(int32_t value) {
    return value == 0 ? "False" : "True";
}

ZEL_RESULT_T validFcMap(const Call& call, const unsigned char* fcmap) {
    return call.value(zel::fcoe::isValidFcMap(fcmap) != 0, "invalid FC-MAP");
}

// The attribute commands of the fields that are not -1, VEPortCapable only where the switch knows it.
ZEL_RESULT_T addAttributes(ZEL_CONNECTION_T* connection, ZEL_SML_MSGGROUP_T* group, const char* functionName,
                           const std::string& map, const ZEL_FCF_ATTRS_T* attrs) {
    if (attrs == nullptr) return ZEL_SUCCESS;
    if (attrs->EnforceKeepAliveTOV != kUnchanged) {
        ZEL_TRY(add(group, functionName, "error building cmd to EnforceKeepAliveTimer",
                    key("Cmd.Fcf.Entry.%s.EnforceKeepAliveTimer.%s", map.c_str(),
                        trueOrFalse(attrs->EnforceKeepAliveTOV))));
    }
    if (attrs->KeepAliveTOV != kUnchanged) {
        ZEL_TRY(add(group, functionName, "error building cmd to KeepAliveTimer",
                    key("Cmd.Fcf.Entry.%s.KeepAliveTimer.%d", map.c_str(), attrs->KeepAliveTOV)));
    }
    if (attrs->FIPPriority != kUnchanged) {
        ZEL_TRY(add(group, functionName, "error building cmd to FIPPriority",
                    key("Cmd.Fcf.Entry.%s.FIPPriority.%d", map.c_str(), attrs->FIPPriority)));
    }
    if (attrs->VEPortCapable != kUnchanged &&
        zel_connCheckFeature(connection, ZEL_SF_VEPORTS) == ZEL_SUCCESS) {
        ZEL_TRY(
            add(group, functionName, "error building cmd to VEPortCapable",
                key("Cmd.Fcf.Entry.%s.VEPortCapable.%s", map.c_str(), trueOrFalse(attrs->VEPortCapable))));
    }
    return ZEL_SUCCESS;
}

// The changes that make the lists equal to the wanted ones, removals first.
struct Changes {
    std::vector<uint16_t> vlanRemovals, vlanAdditions;
    std::vector<Mac> macRemovals, macAdditions;
};

std::vector<uint16_t> vidDiff(const uint16_t* first, std::size_t firstLength, const uint16_t* second,
                              std::size_t secondLength) {
    std::vector<uint16_t> diff(firstLength);
    diff.resize(static_cast<std::size_t>(zel::fcoe::getVidListDiff(diff.data(), static_cast<int>(firstLength),
                                                                   first, static_cast<int>(firstLength),
                                                                   second, static_cast<int>(secondLength))));
    return diff;
}

std::vector<Mac> macDiff(const ZEL_MAC_T* first, std::size_t firstLength, const ZEL_MAC_T* second,
                         std::size_t secondLength) {
    std::vector<Mac> diff(firstLength);
    diff.resize(static_cast<std::size_t>(zel::fcoe::getMacListDiff(
        reinterpret_cast<ZEL_MAC_T*>(diff.data()), static_cast<int>(firstLength), first,
        static_cast<int>(firstLength), second, static_cast<int>(secondLength))));
    return diff;
}

ZEL_RESULT_T addVlanChanges(ZEL_SML_MSGGROUP_T* group, const char* functionName, const std::string& map,
                            const Changes& changes) {
    for (const uint16_t vid : changes.vlanRemovals) {
        ZEL_TRY(add(group, functionName, "error building cmd to RemoveVlan",
                    key("Cmd.Fcf.Entry.%s.RemoveVlan.%d", map.c_str(), vid)));
    }
    for (const uint16_t vid : changes.vlanAdditions) {
        ZEL_TRY(add(group, functionName, "error building cmd to AddVlan",
                    key("Cmd.Fcf.Entry.%s.AddVlan.%d", map.c_str(), vid)));
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T addMacChanges(ZEL_SML_MSGGROUP_T* group, const char* functionName, const std::string& map,
                           const Changes& changes) {
    for (const Mac& mac : changes.macRemovals) {
        ZEL_TRY(
            add(group, functionName, "error building cmd to RemoveMAC",
                key("Cmd.Fcf.Entry.%s.RemoveMAC.%s", map.c_str(), zel::fcoe::macText(mac.bytes).c_str())));
    }
    for (const Mac& mac : changes.macAdditions) {
        ZEL_TRY(add(group, functionName, "error building cmd to AddMAC",
                    key("Cmd.Fcf.Entry.%s.AddMAC.%s", map.c_str(), zel::fcoe::macText(mac.bytes).c_str())));
    }
    return ZEL_SUCCESS;
}

std::size_t total(const Changes& changes) {
    return changes.vlanRemovals.size() + changes.vlanAdditions.size() + changes.macRemovals.size() +
           changes.macAdditions.size();
}

// Adds or removes the items of one of an FCF's lists, one command each, in the plain form. `command`
// adds an item's command to the group, or refuses the item, and then nothing is sent.
template <typename Item, typename Command>
ZEL_RESULT_T listCommands(ZEL_SWITCH_HANDLE_T hSwitch, const Call& call, const unsigned char* fcmap,
                          unsigned int count, const Item* items, const char* itemsName, Command&& command) {
    ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
    ZEL_TRY(call.notNull(fcmap, "fcmap"));
    if (count == 0) return ZEL_SUCCESS;
    ZEL_TRY(call.notNull(items, itemsName));
    ZEL_TRY(validFcMap(call, fcmap));
    const std::string map = zel::fcoe::fcmapText(fcmap);
    zel::sml::GroupPtr group;
    ZEL_TRY(zel::fcoe::setGroup(count, group));
    for (unsigned int i = 0; i < count; ++i) ZEL_TRY(command(group.get(), map, items[i]));
    return zel::fcoe::transaction(hSwitch, group.get());
}

// Makes an existing FCF's VLAN or MAC list equal to the wanted one.
template <typename Diff>
ZEL_RESULT_T setList(ZEL_SWITCH_HANDLE_T hSwitch, const Call& call, const unsigned char* fcmap, Diff&& diff) {
    const std::string map = zel::fcoe::fcmapText(fcmap);
    return zel::fcoe::createOrSet(hSwitch, call.name(), [&](zel::sml::GroupPtr& group) -> ZEL_RESULT_T {
        ZEL_FCF_T* read = nullptr;
        const ZEL_RESULT_T rc = zel_fcoeFcfGet(hSwitch, fcmap, &read);
        const Current current(read);
        ZEL_TRY(rc);
        const Changes changes = diff(*current);
        ZEL_TRY(zel::fcoe::setGroup(total(changes), group));
        ZEL_TRY(addVlanChanges(group.get(), call.name(), map, changes));
        return addMacChanges(group.get(), call.name(), map, changes);
    });
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcoeFcfClearDb(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        zel::sml::GroupPtr group;
        ZEL_TRY(zel::fcoe::setGroup(1, group));
        ZEL_TRY(zel_smlMgAddCommand(group.get(), "Cmd.Fcf.ClearConfig"));
        return zel::fcoe::transaction(hSwitch, group.get());
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfCreate(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                       const ZEL_FCF_ATTRS_T* attrs, unsigned short vidCount,
                                       const unsigned short* vids, unsigned short macCount,
                                       const ZEL_MAC_T* macs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        if (vidCount != 0) ZEL_TRY(call.notNull(vids, "vids"));
        if (macCount != 0) ZEL_TRY(call.notNull(macs, "macs"));
        ZEL_TRY(validFcMap(call, fcmap));
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        ZEL_TRY(call.value(vidCount <= limits.MaxVlansPerFcf, "too many VLANs"));
        ZEL_TRY(call.value(macCount <= limits.MaxMacsPerFcf, "too many MACs"));
        const std::string map = zel::fcoe::fcmapText(fcmap);
        return zel::fcoe::createOrSet(hSwitch, call.name(), [&](zel::sml::GroupPtr& group) -> ZEL_RESULT_T {
            ZEL_FCF_T* read = nullptr;
            const ZEL_RESULT_T rc = zel_fcoeFcfGet(hSwitch, fcmap, &read);
            const Current current(read);
            const bool isNew = rc == ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST;
            if (rc != ZEL_SUCCESS && !isNew) return rc;
            Changes changes;
            if (isNew) {
                changes.vlanAdditions.assign(vids, vids + vidCount);
                changes.macAdditions = macDiff(macs, macCount, nullptr, 0);
            } else {
                changes.vlanAdditions = vidDiff(vids, vidCount, current->VLANs, current->VLANCount);
                changes.vlanRemovals = vidDiff(current->VLANs, current->VLANCount, vids, vidCount);
                changes.macAdditions = macDiff(macs, macCount, current->MACs, current->MACCount);
                changes.macRemovals = macDiff(current->MACs, current->MACCount, macs, macCount);
            }
            ZEL_TRY(zel::fcoe::setGroup(kCreateCommand + kAttributeCommands + total(changes), group));
            if (isNew) {
                ZEL_TRY(add(group.get(), call.name(), "error building cmd to Create FCF",
                            key("Cmd.Fcf.Create.%s", map.c_str())));
            }
            ZEL_TRY(addAttributes(hSwitch, group.get(), call.name(), map, attrs));
            ZEL_TRY(addVlanChanges(group.get(), call.name(), map, changes));
            return addMacChanges(group.get(), call.name(), map, changes);
        });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfSetAttrs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         const ZEL_FCF_ATTRS_T* attrs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        ZEL_TRY(call.notNull(attrs, "attrs"));
        ZEL_TRY(validFcMap(call, fcmap));
        zel::sml::GroupPtr group;
        ZEL_TRY(zel::fcoe::setGroup(kAttributeCommands, group));
        ZEL_TRY(addAttributes(hSwitch, group.get(), call.name(), zel::fcoe::fcmapText(fcmap), attrs));
        return zel::fcoe::transaction(hSwitch, group.get());
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfDelete(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        if (zel::fcoe::isValidFcMap(fcmap) == 0) {
            zel::trace::error(ZEL_ERR_INVALID_VALUE, call.name(), "Invalid FC-MAP");
            return ZEL_ERR_INVALID_VALUE;
        }
        return zel::withAdmin(hSwitch, [&]() -> ZEL_RESULT_T {
            zel::sml::GroupPtr group;
            ZEL_TRY(zel::fcoe::setGroup(1, group));
            ZEL_TRY(add(group.get(), call.name(), "Failed making command to Delete FCF.",
                        key("Cmd.Fcf.Delete.%s", zel::fcoe::fcmapText(fcmap).c_str())));
            const ZEL_RESULT_T rc =
                zel_smlConfigTransactionHaveAdmin(hSwitch, group.get(), zel::fcoe::kTimeoutMs);
            // What the caller wants is an FCF that is gone.
            return rc == ZEL_SMLERR_FCOE_FCF_ENTRY_DOES_NOT_EXIST ? ZEL_SUCCESS : rc;
        });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfRename(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                       const unsigned char* newFcmap) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        ZEL_TRY(call.notNull(newFcmap, "newFcmap"));
        ZEL_TRY(validFcMap(call, fcmap));
        const zel::Command command = key("Cmd.Fcf.Rename.%s.%s", zel::fcoe::fcmapText(fcmap).c_str(),
                                         zel::fcoe::fcmapText(newFcmap).c_str());
        return zel_mgmtConfigTransactionSingle(hSwitch, command.text.c_str(), ZEL_MGMT_SWITCH_DB,
                                               zel::fcoe::kTimeoutMs);
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfAddVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         unsigned int vidCount, const unsigned short* vids) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        return listCommands(hSwitch, call, fcmap, vidCount, vids, "vids",
                            [&](ZEL_SML_MSGGROUP_T* group, const std::string& map, unsigned short vid) {
                                if (zel::fcoe::isValidVid(vid) == 0) return ZEL_ERR_INVALID_PARAMETER;
                                return add(group, call.name(), "error building cmd to AddVlan",
                                           key("Cmd.Fcf.Entry.%s.AddVlan.%u", map.c_str(), unsigned{vid}));
                            });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfRemoveVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                            unsigned int vidCount, const unsigned short* vids) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        return listCommands(hSwitch, call, fcmap, vidCount, vids, "vids",
                            [&](ZEL_SML_MSGGROUP_T* group, const std::string& map, unsigned short vid) {
                                if (zel::fcoe::isValidVid(vid) == 0) return ZEL_ERR_INVALID_PARAMETER;
                                return add(group, call.name(), "error building cmd to RemoveVlan",
                                           key("Cmd.Fcf.Entry.%s.RemoveVlan.%u", map.c_str(), unsigned{vid}));
                            });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfSetVlans(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                         unsigned int vlanCount, const unsigned short* vids) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        if (vlanCount != 0) ZEL_TRY(call.notNull(vids, "vids"));
        ZEL_TRY(validFcMap(call, fcmap));
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        ZEL_TRY(call.value(vlanCount <= limits.MaxVlansPerFcf, "too many VLANs"));
        return setList(hSwitch, call, fcmap, [&](const ZEL_FCF_T& current) {
            Changes changes;
            changes.vlanRemovals = vidDiff(current.VLANs, current.VLANCount, vids, vlanCount);
            changes.vlanAdditions = vidDiff(vids, vlanCount, current.VLANs, current.VLANCount);
            return changes;
        });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfAddMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                        unsigned int macCount, const ZEL_MAC_T* macAddrs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        return listCommands(
            hSwitch, call, fcmap, macCount, macAddrs, "macAddrs",
            [&](ZEL_SML_MSGGROUP_T* group, const std::string& map, const ZEL_MAC_T& mac) {
                return add(group, call.name(), "error building cmd to AddMAC",
                           key("Cmd.Fcf.Entry.%s.AddMAC.%s", map.c_str(), zel::fcoe::macText(mac).c_str()));
            });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfRemoveMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                           unsigned int macCount, const ZEL_MAC_T* macAddrs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        return listCommands(hSwitch, call, fcmap, macCount, macAddrs, "macAddrs",
                            [&](ZEL_SML_MSGGROUP_T* group, const std::string& map, const ZEL_MAC_T& mac) {
                                return add(group, call.name(), "error building cmd to RemoveMAC",
                                           key("Cmd.Fcf.Entry.%s.RemoveMAC.%s", map.c_str(),
                                               zel::fcoe::macText(mac).c_str()));
                            });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeFcfSetMacs(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* fcmap,
                                        unsigned int macCount, const ZEL_MAC_T* macAddrs) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(fcmap, "fcmap"));
        if (macCount != 0) ZEL_TRY(call.notNull(macAddrs, "macAddrs"));
        ZEL_TRY(validFcMap(call, fcmap));
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        ZEL_TRY(call.value(macCount <= limits.MaxMacsPerFcf, "too many ENode MACs"));
        return setList(hSwitch, call, fcmap, [&](const ZEL_FCF_T& current) {
            Changes changes;
            changes.macRemovals = macDiff(current.MACs, current.MACCount, macAddrs, macCount);
            changes.macAdditions = macDiff(macAddrs, macCount, current.MACs, current.MACCount);
            return changes;
        });
    });
}

}  // extern "C"
