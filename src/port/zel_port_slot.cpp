// The blade slot of a port: the connection's cache, checked against the blade it names, and rebuilt from
// the whole blade table when the blade no longer holds the port.
#include "port/zel_port_slot.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_query.h"
#include "foundation/zel_numbers.h"
#include "port/zel_port.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"

namespace zel::port::slots {

namespace {

constexpr const char* kIoBlade = "IO";
constexpr const char* kNotInstalled = "NotInstalled";

// Every entry of the connection's plain byte array is reached only through an atomic view of it, which
// a byte's own alignment must allow and which must not fall back to a lock.
static_assert(std::atomic_ref<unsigned char>::required_alignment <= alignof(unsigned char));
static_assert(std::atomic_ref<unsigned char>::is_always_lock_free);

std::atomic_ref<unsigned char> entry(ZEL_CONNECTION_T* connection, int port) {
    return std::atomic_ref<unsigned char>(connection->portSlots[port]);
}

}  // namespace

void askBlade(Query& query, unsigned int slot, BladeAnswers& blade, bool withState) {
    const auto keep = [](Answer& into) {
        return [&into](const Answer& answer) {
            into = answer;
            return ZEL_SUCCESS;
        };
    };
    query.answer(key("Oper.Blade.%u.Type", slot), keep(blade.type));
    if (withState) query.answer(key("Oper.Blade.%u.State", slot), keep(blade.state));
    query.answer(key("Oper.Blade.%u.FirstUserPort", slot), keep(blade.first));
    query.answer(key("Oper.Blade.%u.UserPorts", slot), keep(blade.count));
}

Judged judge(const BladeAnswers& answers, const Rules& rules, bool castrel) {
    const auto refused = [&rules](const Answer& answer) -> std::optional<Judged> {
        if (answer.result() == ZEL_SUCCESS) return std::nullopt;
        return rules.refusalPassesOver ? Judged{} : Judged{answer.result(), std::nullopt};
    };
    if (auto stop = refused(answers.type)) return *stop;
    if (std::strcmp(answers.type.text(), kIoBlade) != 0) return {};
    // Every answer of a blade that is not passed over counts, its state off Castrel too.
    if (auto stop = refused(answers.state)) return *stop;
    if (castrel && std::strstr(answers.state.text(), kNotInstalled) != nullptr) return {};
    if (auto stop = refused(answers.first)) return *stop;
    if (auto stop = refused(answers.count)) return *stop;
    const std::optional<int32_t> first = signedNumber(answers.first.text(), rules.base);
    const std::optional<int32_t> count = signedNumber(answers.count.text(), rules.base);
    if (!first || !count || *first < 0 || *count < 0) return {};
    if (static_cast<int64_t>(*first) + *count > kCachedPorts) return {};
    return {ZEL_SUCCESS, Blade{*first, *count}};
}

uint8_t cached(ZEL_CONNECTION_T* connection, int port) {
    return entry(connection, port).load(std::memory_order_relaxed);
}

ZEL_RESULT_T rebuild(ZEL_CONNECTION_T* connection, std::span<const int> lookedUp, const Rules& rules) {
    int slotCount = 0;
    ZEL_TRY(zel_connGetSlotCount(connection, &slotCount));
    // A byte of the cache names slots below kUnknownSlot only: a blade in a higher one could claim nothing,
    // and a count from the switch must not size the group beyond what can be used.
    const std::size_t slots =
        slotCount > 0 ? std::min<std::size_t>(static_cast<std::size_t>(slotCount), kUnknownSlot) : 0;
    std::vector<BladeAnswers> answers(slots);
    Query query{connection};
    for (std::size_t slot = 0; slot < slots; ++slot) {
        askBlade(query, static_cast<unsigned int>(slot), answers[slot], true);
    }
    ZEL_TRY(query.exchange());
    if (rules.countResponses && query.answered() != query.size()) return ZEL_ERR_INVALID_RESPONSE;
    ZEL_TRY(query.readAll());

    const bool castrel = zel_connGetPlatform(connection) == ZEL_PFM_CASTREL;
    std::array<uint8_t, kCachedPorts> claimed;
    claimed.fill(kUnknownSlot);
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const Judged judged = judge(answers[slot], rules, castrel);
        // A refusal ends the rebuild; the blades read before it keep their claims.
        if (judged.rc != ZEL_SUCCESS) {
            rc = judged.rc;
            break;
        }
        if (!judged.blade) continue;
        for (int32_t port = judged.blade->firstPort; port < judged.blade->firstPort + judged.blade->portCount;
             ++port) {
            claimed[static_cast<std::size_t>(port)] = static_cast<uint8_t>(slot);
        }
    }
    for (int port = 0; port < kCachedPorts; ++port) {
        const uint8_t slot = claimed[static_cast<std::size_t>(port)];
        const bool asked = std::find(lookedUp.begin(), lookedUp.end(), port) != lookedUp.end();
        if (slot != kUnknownSlot || asked) entry(connection, port).store(slot, std::memory_order_relaxed);
    }
    return rc;
}

namespace {

// Whether the blade in the cached slot still holds the port; a refused read is the result.
ZEL_RESULT_T cachedSlotHolds(ZEL_CONNECTION_T* connection, int port, uint8_t slot, bool& holds) {
    holds = false;
    BladeAnswers answers;
    Query query{connection};
    askBlade(query, slot, answers, false);
    ZEL_TRY(query.run());
    ZEL_TRY(answers.type.result());
    ZEL_TRY(answers.first.result());
    ZEL_TRY(answers.count.result());
    const std::optional<int32_t> first = signedNumber(answers.first.text(), 0);
    const std::optional<int32_t> count = signedNumber(answers.count.text(), 0);
    holds = std::strcmp(answers.type.text(), kIoBlade) == 0 && first && count &&
            Blade{*first, *count}.holds(port);
    return ZEL_SUCCESS;
}

ZEL_RESULT_T findSlot(ZEL_CONNECTION_T* connection, int portNo, int& slotNo) {
    if (portNo < 0 || portNo >= kCachedPorts) return ZEL_ERR_INVALID_VALUE;
    if (zel_connGetRevision(connection) < kBladeRangesRevision ||
        zel_connCheckFeature(connection, ZEL_SF_BLADED) != ZEL_SUCCESS) {
        slotNo = 0;
        return ZEL_SUCCESS;
    }
    char value[sizeof(ZEL_SML_STR)];
    ZEL_TRY(zel_smlGetAttribute(connection, "Oper.Switch.MaxPorts", value));
    if (portNo >= numbers::scan(value, 0).asInt32()) return ZEL_ERR_INVALID_INSTANCE;

    if (const uint8_t slot = cached(connection, portNo); slot != kUnknownSlot) {
        bool holds = false;
        ZEL_TRY(cachedSlotHolds(connection, portNo, slot, holds));
        if (holds) {
            slotNo = slot;
            return ZEL_SUCCESS;
        }
    }
    const int lookedUp[] = {portNo};
    ZEL_TRY(
        rebuild(connection, lookedUp, Rules{.base = 0, .refusalPassesOver = false, .countResponses = false}));
    slotNo = cached(connection, portNo);
    return ZEL_SUCCESS;
}

}  // namespace

}  // namespace zel::port::slots

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlFindSlot(ZEL_CONNECTION_T* pConnection, int portNo, int* slotNo) {
    return zel::guarded([&] { return zel::port::slots::findSlot(pConnection, portNo, *slotNo); });
}

}  // extern "C"
