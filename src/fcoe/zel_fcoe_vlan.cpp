// The switch's VLAN database: its VLANs and their member ports.
#include <array>
#include <cstdlib>

#include "fcoe/zel_fcoe.h"
#include "session/zel_smlsingle.h"

namespace {

using zel::Call;
using zel::key;
using zel::fcoe::add;
using zel::fcoe::kTimeoutMs;

using Value = std::array<char, zel::sml::kMaxCommand + 1>;

struct Vlan {
    uint16_t id = 0;
    std::vector<uint16_t> ports;
};

struct VlanFree {
    void operator()(ZEL_FCOE_VLAN_T* vlan) const { zel_fcoeVlanFree(1, vlan); }
};

// The records in storage the client frees with zel_fcoeVlanFree; NULL for none.
ZEL_FCOE_VLAN_T* handOut(const std::vector<Vlan>& vlans) {
    if (vlans.empty()) return nullptr;
    auto* records = static_cast<ZEL_FCOE_VLAN_T*>(std::calloc(vlans.size(), sizeof(ZEL_FCOE_VLAN_T)));
    if (records == nullptr) throw std::bad_alloc();
    for (std::size_t i = 0; i < vlans.size(); ++i) {
        records[i].Id = vlans[i].id;
        try {
            records[i].Ports = zel::mallocCopy(vlans[i].ports);
        } catch (...) {
            zel_fcoeVlanFree(static_cast<unsigned short>(i), records);
            throw;
        }
        records[i].PortCount = static_cast<uint32_t>(vlans[i].ports.size());
    }
    return records;
}

ZEL_RESULT_T invalidVid(const Call& call, unsigned short vid) {
    return call.value(zel::fcoe::isValidVid(vid) != 0, "invalid VLAN ID");
}

// One command per port, as given.
ZEL_RESULT_T portCommands(ZEL_SWITCH_HANDLE_T hSwitch, const Call& call, unsigned short vid,
                          unsigned int portCount, const unsigned short* ports, bool adding) {
    ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
    ZEL_TRY(call.notNull(ports, "ports"));
    ZEL_TRY(invalidVid(call, vid));
    zel::sml::GroupPtr group;
    ZEL_TRY(zel::fcoe::setGroup(portCount, group));
    for (unsigned int i = 0; i < portCount; ++i) {
        if (adding) {
            ZEL_TRY(add(group.get(), call.name(), "error building cmd to AddPort",
                        key("Cmd.Vlan.Entry.%u.AddPort.%u", vid, ports[i])));
        } else {
            ZEL_TRY(add(group.get(), call.name(), "error building cmd to RemovePort",
                        key("Cmd.Vlan.Entry.%u.RemovePort.%u", vid, ports[i])));
        }
    }
    return zel::fcoe::transaction(hSwitch, group.get());
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcoeVlanGetDefaultVid(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* vid) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(vid, "vid"));
        Value value{};
        ZEL_TRY(zel_smlGetAttribute(hSwitch, "Oper.Vlan.DefaultVlan", value.data()));
        const std::optional<uint32_t> number = zel::fcoe::unsignedDecimal(value.data());
        if (!number) return ZEL_ERR_INVALID_RESPONSE;
        *vid = static_cast<unsigned short>(*number);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanClearDb(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        zel::sml::GroupPtr group;
        ZEL_TRY(zel::fcoe::setGroup(1, group));
        ZEL_TRY(zel_smlMgAddCommand(group.get(), "Cmd.Vlan.ClearConfig"));
        return zel::fcoe::transaction(hSwitch, group.get());
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanCreate(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                        unsigned short portCount, const unsigned short* ports) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        if (portCount != 0) ZEL_TRY(call.notNull(ports, "ports"));
        if (zel::fcoe::isValidVid(vid) == 0) {
            zel::trace::error(ZEL_ERR_INVALID_VALUE, call.name(), "Invalid VLAN ID");
            return ZEL_ERR_INVALID_VALUE;
        }
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        return zel::fcoe::createOrSet(hSwitch, call.name(), [&](zel::sml::GroupPtr& group) -> ZEL_RESULT_T {
            ZEL_FCOE_VLAN_T* read = nullptr;
            const ZEL_RESULT_T rc = zel_fcoeVlanGet(hSwitch, vid, &read);
            const std::unique_ptr<ZEL_FCOE_VLAN_T, VlanFree> current(read);
            const bool isNew = rc == ZEL_SMLERR_FCOE_VLAN_ENTRY_DOES_NOT_EXIST;
            if (rc != ZEL_SUCCESS && !isNew) return rc;
            std::vector<uint16_t> additions(ports, ports + portCount);
            std::vector<uint16_t> removals;
            if (!isNew) {
                const int have = static_cast<int>(current->PortCount);
                additions.resize(portCount);
                additions.resize(static_cast<std::size_t>(zel::fcoe::getPortListDiff(
                    additions.data(), portCount, ports, portCount, current->Ports, have)));
                removals.resize(current->PortCount);
                removals.resize(static_cast<std::size_t>(zel::fcoe::getPortListDiff(
                    removals.data(), have, current->Ports, have, ports, portCount)));
            }
            ZEL_TRY(zel::fcoe::setGroup(removals.size() + additions.size() + 1, group));
            if (isNew) {
                ZEL_TRY(add(group.get(), call.name(), "error building cmd to Create VLAN",
                            key("Cmd.Vlan.Create.%d", vid)));
            }
            for (const uint16_t port : removals) {
                ZEL_TRY(add(group.get(), call.name(), "error building cmd to RemovePort",
                            key("Cmd.Vlan.Entry.%d.RemovePort.%d", vid, port)));
            }
            for (const uint16_t port : additions) {
                ZEL_TRY(add(group.get(), call.name(), "error building cmd to AddPort",
                            key("Cmd.Vlan.Entry.%d.AddPort.%d", vid, port)));
            }
            if (zel_traceGetLevel() == ZEL_TRACE_INFO) {
                for (int i = 0; i < group->cmdcount; ++i) {
                    zel::trace::line(ZEL_TRACE_INFO, call.name(), "%s", group->commands[i]);
                }
            }
            return ZEL_SUCCESS;
        });
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanGetVids(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short* vidCount,
                                         unsigned short** vids) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(vidCount, "vidCount"));
        ZEL_TRY(call.notNull(vids, "vids"));
        ZEL_FCOE_LIMITS_T limits{};
        ZEL_TRY(zel_fcoeGetLimits(hSwitch, &limits));
        ZEL_TRY(zel::fcoe::setSwitchContext(hSwitch));
        Value value{};
        ZEL_TRY(zel_smlGetAttribute(
            hSwitch, key("Oper.Vlan.VlanList.%u", limits.MaxVlansAllowed).text.c_str(), value.data()));
        const std::optional<std::vector<uint16_t>> list = zel::fcoe::numberList(value.data());
        if (!list) return ZEL_ERR_FAILED;
        *vids = zel::mallocCopy(*list);
        *vidCount = static_cast<unsigned short>(list->size());
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanGetList(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vidCount,
                                         const unsigned short* vids, ZEL_FCOE_VLAN_T** vlans) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(vids, "vids"));
        ZEL_TRY(call.notNull(vlans, "vlans"));
        Value value{};
        ZEL_TRY(zel_smlGetAttribute(hSwitch, "Oper.Switch.MaxPorts", value.data()));
        const std::optional<int32_t> maxPorts = zel::fcoe::signedDecimal(value.data());
        if (!maxPorts) return ZEL_ERR_INVALID_RESPONSE;
        ZEL_TRY(zel::fcoe::setSwitchContext(hSwitch));
        std::vector<Vlan> list(vidCount);
        zel::Query query{hSwitch};
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i].id = vids[i];
            query.read(key("Oper.Vlan.Entry.%d.UserPortList.%d", vids[i], *maxPorts),
                       [&vlan = list[i]](const zel::Answer& answer) {
                           std::optional<std::vector<uint16_t>> ports = zel::fcoe::numberList(answer.value);
                           if (!ports) return ZEL_ERR_FAILED;
                           vlan.ports = std::move(*ports);
                           return ZEL_SUCCESS;
                       });
        }
        ZEL_TRY(query.exchange(kTimeoutMs));
        if (query.answered() != query.size()) return ZEL_ERR_INVALID_RESPONSE;
        ZEL_TRY(query.verify());
        ZEL_TRY(query.readAll());
        *vlans = handOut(list);
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanGet(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                     ZEL_FCOE_VLAN_T** vlan) {
    return zel_fcoeVlanGetList(hSwitch, 1, &vid, vlan);
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanDelete(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid) {
    return zel::entry(__func__, hSwitch, [&](Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(invalidVid(call, vid));
        zel::sml::GroupPtr group;
        ZEL_TRY(zel::fcoe::setGroup(1, group));
        ZEL_TRY(add(group.get(), call.name(), "error building cmd to Delete VLAN",
                    key("Cmd.Vlan.Delete.%d", vid)));
        return zel::fcoe::transaction(hSwitch, group.get());
    });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanFree(unsigned short vlanCount, ZEL_FCOE_VLAN_T* vlans) {
    if (vlans == nullptr) return ZEL_SUCCESS;
    for (unsigned short i = 0; i < vlanCount; ++i) std::free(vlans[i].Ports);
    std::free(vlans);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanAddPorts(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                          unsigned int portCount, const unsigned short* ports) {
    return zel::entry(__func__, hSwitch,
                      [&](Call& call) { return portCommands(hSwitch, call, vid, portCount, ports, true); });
}

ZEL_API ZEL_RESULT_T zel_fcoeVlanRemovePorts(ZEL_SWITCH_HANDLE_T hSwitch, unsigned short vid,
                                             unsigned int portCount, const unsigned short* ports) {
    return zel::entry(__func__, hSwitch,
                      [&](Call& call) { return portCommands(hSwitch, call, vid, portCount, ports, false); });
}

}  // extern "C"
