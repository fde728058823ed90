// The blade slot of every port of a list: the connection's port-to-slot cache, checked against the
// switch's blades in one group and rebuilt from all of them when it no longer holds.
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "port/zel_portobj_batch.h"
#include "session/zel_connection.h"
#include "zel/features.h"

namespace zel::portobj {
namespace {

constexpr unsigned int kBladeRevision = 0x01040000;
constexpr unsigned int kTimeoutMs = 5000;
constexpr int kUnknownSlot = 255;
constexpr std::size_t kCachedPorts = 256;

// The four facts of one blade, in command order.
constexpr const char* kBladeKeys[] = {"Oper.Blade.%d.Type", "Oper.Blade.%d.State",
                                      "Oper.Blade.%d.FirstUserPort", "Oper.Blade.%d.UserPorts"};
constexpr std::size_t kKeysPerBlade = std::size(kBladeKeys);

// The cache is read and written without a lock by every lookup of the connection; each entry is one byte
// written whole, so two lookups at the same time at worst both rebuild.
std::atomic_ref<unsigned char> cached(ZEL_CONNECTION_T* connection, std::size_t port) {
    return std::atomic_ref<unsigned char>(connection->portSlots[port]);
}

// The ports of an IO blade, from its four answers; nothing for a blade that holds no user ports.
struct Range {
    int first;
    int count;
};
std::optional<Range> ioRange(PortAnswers blade, bool castrel) {
    for (const Answer& answer : blade) {
        if (answer.result() != ZEL_SUCCESS) return std::nullopt;
    }
    if (std::strcmp(blade[0].text(), "IO") != 0) return std::nullopt;
    // This platform reports an empty slot's blade as installed IO, with a state that says otherwise.
    if (castrel && std::string_view(blade[1].text()).find("NotInstalled") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int32_t> first = number(blade[2].text(), 10);
    const std::optional<int32_t> count = number(blade[3].text(), 10);
    if (!first || !count) return std::nullopt;
    return Range{*first, *count};
}

// Asks the four blade keys for each slot given; the answers live as long as the query.
ZEL_RESULT_T askBlades(Query& query, const std::vector<int>& slots, std::vector<Answer>& answers) {
    answers.assign(slots.size() * kKeysPerBlade, Answer{"", 0});
    for (std::size_t i = 0; i < slots.size(); ++i) {
        for (std::size_t k = 0; k < kKeysPerBlade; ++k) {
            Answer* slot = &answers[i * kKeysPerBlade + k];
            query.answer(Command{fields::fill(kBladeKeys[k], {slots[i]}), false},
                         [slot](const Answer& answer) {
                             *slot = answer;
                             return ZEL_SUCCESS;
                         });
        }
    }
    ZEL_TRY(query.exchange(kTimeoutMs));
    if (query.answered() != answers.size()) return ZEL_ERR_INVALID_RESPONSE;
    ZEL_TRY(query.readAll());
    return ZEL_SUCCESS;
}

}  // namespace

// Rebuilds the cache from every slot's blade. The ports looked up count as held by no blade until a
// blade claims them, so that a port whose blade went away reads as 255 rather than its old slot; a
// blade whose range is negative or reaches past the cache is passed over. Other entries no blade claims
// keep their values. 0 once the blades' answers came, whatever they said.
ZEL_RESULT_T rebuildSlotCache(ZEL_CONNECTION_T* connection, int slotCount, std::span<const int> lookedUp) {
    std::vector<int> slots(static_cast<std::size_t>(slotCount > 0 ? slotCount : 0));
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<int>(i);
    Query query{connection};
    std::vector<Answer> answers;
    ZEL_TRY(askBlades(query, slots, answers));
    unsigned char rebuilt[kCachedPorts];
    for (std::size_t port = 0; port < kCachedPorts; ++port) rebuilt[port] = cached(connection, port).load();
    for (const int port : lookedUp) rebuilt[port] = kUnknownSlot;
    const bool castrel = zel_connGetPlatform(connection) == ZEL_PFM_CASTREL;
    const PortAnswers all{answers};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::optional<Range> range = ioRange(all.subspan(slot * kKeysPerBlade, kKeysPerBlade), castrel);
        if (!range || range->first < 0 || range->count < 0) continue;
        if (static_cast<int64_t>(range->first) + range->count > static_cast<int64_t>(kCachedPorts)) continue;
        std::memset(rebuilt + range->first, static_cast<int>(slot), static_cast<std::size_t>(range->count));
    }
    for (std::size_t port = 0; port < kCachedPorts; ++port) cached(connection, port).store(rebuilt[port]);
    return ZEL_SUCCESS;
}

namespace {

// Whether the cached slot of every object's port still holds its port.
ZEL_RESULT_T cacheHolds(ZEL_CONNECTION_T* connection, const std::vector<int>& ports, bool& holds) {
    holds = false;
    std::vector<int> slots;
    slots.reserve(ports.size());
    for (const int port : ports) {
        const unsigned char slot = cached(connection, static_cast<std::size_t>(port)).load();
        if (slot == kUnknownSlot) return ZEL_SUCCESS;
        slots.push_back(slot);
    }
    Query query{connection};
    std::vector<Answer> answers;
    ZEL_TRY(askBlades(query, slots, answers));
    const bool castrel = zel_connGetPlatform(connection) == ZEL_PFM_CASTREL;
    const PortAnswers all{answers};
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const std::optional<Range> range = ioRange(all.subspan(i * kKeysPerBlade, kKeysPerBlade), castrel);
        if (!range || ports[i] < range->first ||
            static_cast<int64_t>(ports[i]) >= static_cast<int64_t>(range->first) + range->count) {
            return ZEL_SUCCESS;
        }
    }
    holds = true;
    return ZEL_SUCCESS;
}

}  // namespace
}  // namespace zel::portobj

ZEL_RESULT_T zel_smlGetSlot(ZEL_CONNECTION_T* pConnection, size_t count, ZEL_PORTATTRS_T** attrs) {
    using namespace zel::portobj;
    if (zel_connGetRevision(pConnection) < kBladeRevision ||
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
        if (port >= maxPorts || port >= static_cast<int>(kCachedPorts)) return ZEL_ERR_INVALID_INSTANCE;
        ports.push_back(port);
    }
    int slotCount = 0;
    ZEL_TRY(zel_connGetSlotCount(pConnection, &slotCount));
    bool holds = false;
    ZEL_TRY(cacheHolds(pConnection, ports, holds));
    if (!holds) ZEL_TRY(rebuildSlotCache(pConnection, slotCount, ports));
    for (std::size_t i = 0; i < count; ++i) {
        zel_PortAttrsSetSlot(attrs[i], cached(pConnection, static_cast<std::size_t>(ports[i])).load());
    }
    return ZEL_SUCCESS;
}
