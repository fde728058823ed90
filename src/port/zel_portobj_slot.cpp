// The blade slot of every port of a list: the connection's port-to-slot cache, checked against the
// switch's blades in one group and rebuilt from all of them when it no longer holds.
#include <vector>

#include "port/zel_port_slot.h"
#include "port/zel_portobj_batch.h"
#include "session/zel_connection.h"
#include "zel/features.h"

namespace zel::portobj {
namespace {

namespace slots = port::slots;

// The list lookup reads the blades' port numbers in decimal, passes over a blade whose read was refused,
// and wants every blade's answers back.
constexpr slots::Rules kListRules{.base = 10, .refusalPassesOver = true, .countResponses = true};

// Whether the cached slot of every object's port still holds its port: each cached blade is asked all
// four of its keys, and any refusal among them sends the lookup to a rebuild.
ZEL_RESULT_T cacheHolds(ZEL_CONNECTION_T* connection, const std::vector<int>& ports, bool& holds) {
    holds = false;
    std::vector<slots::BladeAnswers> blades(ports.size());
    Query query{connection};
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const uint8_t slot = slots::cached(connection, ports[i]);
        if (slot == slots::kUnknownSlot) return ZEL_SUCCESS;
        slots::askBlade(query, slot, blades[i], true);
    }
    ZEL_TRY(query.exchange());
    if (query.answered() != query.size()) return ZEL_ERR_INVALID_RESPONSE;
    ZEL_TRY(query.readAll());
    const bool castrel = zel_connGetPlatform(connection) == ZEL_PFM_CASTREL;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const slots::Judged judged = slots::judge(blades[i], kListRules, castrel);
        if (!judged.blade || !judged.blade->holds(ports[i])) return ZEL_SUCCESS;
    }
    holds = true;
    return ZEL_SUCCESS;
}

}  // namespace
}  // namespace zel::portobj

ZEL_RESULT_T zel_smlGetSlot(ZEL_CONNECTION_T* pConnection, size_t count, ZEL_PORTATTRS_T** attrs) {
    using namespace zel::portobj;
    if (zel_connGetRevision(pConnection) < slots::kBladeRangesRevision ||
        zel_connCheckFeature(pConnection, ZEL_SF_BLADED) != ZEL_SUCCESS) {
        // Every port is on the switch itself. The donor group just read stays: such a switch may have
        // several.
        for (std::size_t i = 0; i < count; ++i) zel_PortAttrsSetSlot(attrs[i], 0);
        return ZEL_SUCCESS;
    }
    const int maxPorts = zel_connGetMaxPorts(pConnection);
    std::vector<int> ports;
    ports.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int port = zel_PortAttrsPort(attrs[i]);
        if (port >= maxPorts || port >= slots::kCachedPorts) return ZEL_ERR_INVALID_INSTANCE;
        ports.push_back(port);
    }
    int slotCount = 0;
    ZEL_TRY(zel_connGetSlotCount(pConnection, &slotCount));
    bool holds = false;
    ZEL_TRY(cacheHolds(pConnection, ports, holds));
    // A rebuild that brought every blade's answers is a success, whatever the last blade said.
    if (!holds) ZEL_TRY(slots::rebuild(pConnection, ports, kListRules));
    for (std::size_t i = 0; i < count; ++i)
        zel_PortAttrsSetSlot(attrs[i], slots::cached(pConnection, ports[i]));
    return ZEL_SUCCESS;
}
