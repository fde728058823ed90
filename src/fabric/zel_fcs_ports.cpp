// The port list and the port topology of any switch of the fabric, reached in-band when it is not the
// connected one.
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_pager.h"
#include "client/zel_query.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_lib.h"
#include "foundation/zel_numbers.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"
#include "zel/library.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetPortList(ZEL_CONNECTION_T* pConnection, int* pPortCount,
                                        ZEL_FCS_PORT_T** pPortList);
ZEL_API ZEL_RESULT_T zel_smlGetPortTopology(ZEL_CONNECTION_T* pConnection, int portNo, int* pNodeCount,
                                            ZEL_FCS_ATTACHED_NODE_T** pNodeList);
ZEL_EXTERN_C_END

namespace {

using zel::Answer;
using zel::copyText;
using zel::key;
using zel::Query;

// Below it the switch has no media module key.
constexpr unsigned int kMediaModuleRevision = 0x04010000;
// Below it a remote entry carries no port number.
constexpr unsigned int kRemotePortNoRevision = 0x01030000;

ZEL_RESULT_T portList(ZEL_CONNECTION_T* connection, std::vector<ZEL_FCS_PORT_T>& ports) {
    const bool mediaModule = zel_connGetRevision(connection) >= kMediaModuleRevision;
    std::array<char, zel::sml::kMaxCommand + 1> value{};
    ZEL_TRY(zel_smlGetAttribute(connection, "Oper.Switch.MaxPorts", value.data()));
    const std::optional<int> count = zel::fabric::count(value.data());
    if (!count) return ZEL_ERR_INVALID_RESPONSE;
    // A deque keeps each record in place while the readers of later ports are added.
    std::deque<ZEL_FCS_PORT_T> read;
    const ZEL_RESULT_T rc = zel::readEntries(
        connection, *count, zel::most::kSwitchPorts,
        [&](Query& query, int number) {
            const auto i = static_cast<unsigned int>(number);
            ZEL_FCS_PORT_T& port = read.emplace_back();
            port.PortNo = number;
            query.read(key("Oper.UserPort.0.%u.WWN", i), [&port](const Answer& answer) {
                return zel::fabric::oneWwn(answer.value, port.PortName) ? ZEL_SUCCESS
                                                                        : ZEL_ERR_INVALID_RESPONSE;
            });
            query.read(key("Oper.UserPort.0.%u.PortID", i), [&port](const Answer& answer) {
                return zel::fabric::oneFcAddr(answer.value, port.PortID) ? ZEL_SUCCESS
                                                                         : ZEL_ERR_INVALID_RESPONSE;
            });
            query.read(key("Oper.UserPort.0.%u.RunningType", i), [&port](const Answer& answer) {
                port.Type = zel_smlCnvToZELPortType(answer.value);
                return ZEL_SUCCESS;
            });
            query.read(key("Oper.UserPort.0.%u.OperState", i), [&port](const Answer& answer) {
                port.State = zel_smlCnvToZELPortState(answer.value);
                return ZEL_SUCCESS;
            });
            query.read(key("Oper.UserPort.0.%u.GBICType", i), [&port](const Answer& answer) {
                port.TxType = zel_smlCnvToZELMediaType(answer.value);
                port.ModuleType = zel_smlCnvGBICTypeToTransType(answer.value);
                return ZEL_SUCCESS;
            });
            if (!mediaModule) return;
            query.read(key("Oper.UserPort.0.%u.MediaModuleType", i), [&port](const Answer& answer) {
                // Without a transceiver the module's own type means nothing.
                if (port.ModuleType != ZEL_PMT_NOT_INSTALLED) {
                    port.ModuleType = zel_smlCnvMediaModuleTypeToZELTransType(answer.value);
                }
                return ZEL_SUCCESS;
            });
        },
        zel::Judged::kRefusalsFirst);
    ZEL_TRY(rc);
    ports.assign(read.begin(), read.end());
    return ZEL_SUCCESS;
}

ZEL_RESULT_T topology(ZEL_CONNECTION_T* connection, int portNo, std::vector<ZEL_FCS_ATTACHED_NODE_T>& nodes) {
    const bool remotePortNo = zel_connGetRevision(connection) >= kRemotePortNoRevision;
    const zel::Walk remotes{
        .first = key("Oper.Topology.%i.%i.FirstRemoteEntry", 0, portNo).text,
        .most = zel::most::kPortDevices,
        .step =
            [&](const std::string& entry, std::string& next) {
                ZEL_FCS_ATTACHED_NODE_T node{};
                node.PortNo = -1;
                // The entry is named by the remote port's FC address.
                const uint32_t id = zel::numbers::scan(entry.c_str(), 16).asUInt32();
                node.PortID[0] = static_cast<unsigned char>(id >> 16);
                node.PortID[1] = static_cast<unsigned char>(id >> 8);
                node.PortID[2] = static_cast<unsigned char>(id);
                const char* name = entry.c_str();
                Query query{connection};
                auto& number =
                    query.read(key("Oper.Topology.%i.%i.Entry.%s.RemotePortNumber", 0, portNo, name),
                               [&node](const Answer& answer) {
                                   const std::optional<int32_t> value = zel::fabric::decimal(answer.value);
                                   if (!value) return ZEL_ERR_INVALID_RESPONSE;
                                   node.PortNo = *value;
                                   return ZEL_SUCCESS;
                               });
                if (!remotePortNo) number.ignored();
                query.read(key("Oper.Topology.%i.%i.Entry.%s.RemoteNodeWwn", 0, portNo, name),
                           [&node](const Answer& answer) {
                               zel_StrToByte(node.NodeName, answer.value, 2 * sizeof node.NodeName);
                               return ZEL_SUCCESS;
                           });
                query.read(key("Oper.Topology.%i.%i.Entry.%s.RemotePortWwn", 0, portNo, name),
                           [&node](const Answer& answer) {
                               zel_StrToByte(node.PortName, answer.value, 2 * sizeof node.PortName);
                               return ZEL_SUCCESS;
                           });
                query
                    .read(key("Oper.Topology.%i.%i.Entry.%s.RemoteIPAddr", 0, portNo, name),
                          [&node](const Answer& answer) {
                              zel_smlCnvToIPString(node.MgmtAddress, sizeof node.MgmtAddress, answer.value);
                              return ZEL_SUCCESS;
                          })
                    .orElse([&node] { node.MgmtAddress[0] = '\0'; });
                query.read(key("Oper.Topology.%i.%i.Entry.%s.RemotePortType", 0, portNo, name),
                           [&node](const Answer& answer) {
                               copyText(node.RemotePortType, sizeof node.RemotePortType, answer.value);
                               return ZEL_SUCCESS;
                           });
                query.answer(key("Oper.Topology.%i.%i.NextRemoteEntry.%s", 0, portNo, name),
                             zel::nextCursor(next));
                ZEL_TRY(query.run());
                nodes.push_back(node);
                return ZEL_SUCCESS;
            },
    };
    return zel::walk(connection, remotes);
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_fcsGetPortList(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* switchName,
                                        int* pPortCount, ZEL_FCS_PORT_T** ppPortList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(switchName, "switchName"));
        ZEL_TRY(call.notNull(pPortCount, "pPortCount"));
        ZEL_TRY(call.notNull(ppPortList, "ppPortList"));
        *pPortCount = 0;
        *ppPortList = nullptr;
        std::vector<ZEL_FCS_PORT_T> ports;
        // Handed out only when the temporary connection is closed too.
        ZEL_TRY(zel::fabric::onSwitch(hSwitch, switchName, [&](ZEL_CONNECTION_T* connection) {
            ports.clear();
            return portList(connection, ports);
        }));
        return zel::handOut(ports, ppPortList, pPortCount);
    });
}

ZEL_API ZEL_RESULT_T zel_fcsGetPortTopology(ZEL_SWITCH_HANDLE_T hSwitch, const unsigned char* portName,
                                            int* pNodeCount, ZEL_FCS_ATTACHED_NODE_T** ppNodeList) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(portName, "portName"));
        ZEL_TRY(call.notNull(pNodeCount, "pNodeCount"));
        ZEL_TRY(call.notNull(ppNodeList, "ppNodeList"));
        *pNodeCount = 0;
        *ppNodeList = nullptr;
        ZEL_WWN_T switchName{};
        int portNo = 0;
        if (zel_libCalcNodeNameFromPortName(portName, &switchName, &portNo) != ZEL_SUCCESS) {
            zel::trace::line(ZEL_TRACE_WARNINGS, call.name(), "Unable to resolve Node WWN from Port WWN");
            return ZEL_ERR_FAILED;
        }
        std::vector<ZEL_FCS_ATTACHED_NODE_T> nodes;
        ZEL_TRY(zel::fabric::onSwitch(hSwitch, switchName, [&](ZEL_CONNECTION_T* connection) {
            nodes.clear();
            return topology(connection, portNo, nodes);
        }));
        return zel::handOut(nodes, ppNodeList, pNodeCount);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetPortList(ZEL_CONNECTION_T* pConnection, int* pPortCount,
                                        ZEL_FCS_PORT_T** pPortList) {
    *pPortCount = 0;
    *pPortList = nullptr;
    return zel::guarded([&] {
        std::vector<ZEL_FCS_PORT_T> ports;
        ZEL_TRY(portList(pConnection, ports));
        return zel::handOut(ports, pPortList, pPortCount);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetPortTopology(ZEL_CONNECTION_T* pConnection, int portNo, int* pNodeCount,
                                            ZEL_FCS_ATTACHED_NODE_T** pNodeList) {
    *pNodeCount = 0;
    *pNodeList = nullptr;
    return zel::guarded([&] {
        std::vector<ZEL_FCS_ATTACHED_NODE_T> nodes;
        ZEL_TRY(topology(pConnection, portNo, nodes));
        return zel::handOut(nodes, pNodeList, pNodeCount);
    });
}

}  // extern "C"
