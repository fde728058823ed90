// The blade slot that holds a port, and the connection's cache of it (portSlots): one byte per port
// number, the slot or kUnknownSlot. The cache is read and written without a lock, each entry whole, and
// is checked against the switch on every lookup, so two lookups at once at worst both rebuild it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "client/zel_query.h"
#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

// The slot of portNo on a bladed switch, 0 on a switch without blades, kUnknownSlot when no I/O blade
// holds the port. ZEL_ERR_INVALID_VALUE for a port outside 0 to 255, ZEL_ERR_INVALID_INSTANCE for one the
// switch does not have.
ZEL_API ZEL_RESULT_T zel_smlFindSlot(ZEL_CONNECTION_T* pConnection, int portNo, int* slotNo);

ZEL_EXTERN_C_END

namespace zel::port::slots {

// Firmware from which a bladed switch reports its blades' port ranges; older firmware has every port in
// slot 0.
inline constexpr unsigned int kBladeRangesRevision = 0x01040000;
inline constexpr uint8_t kUnknownSlot = 255;
inline constexpr int kCachedPorts = 256;

// The cached slot of a port in 0 to 255.
uint8_t cached(ZEL_CONNECTION_T* connection, int port);

// The range of ports of an I/O blade.
struct Blade {
    int32_t firstPort = 0;
    int32_t portCount = 0;

    // Whether the blade's range of ports holds `port`; a range from the switch may lie anywhere in 32 bits.
    bool holds(int port) const {
        return firstPort <= port && static_cast<int64_t>(port) - firstPort < portCount;
    }
};

// How a rebuild reads the blade table; the two lookups differ on purpose.
struct Rules {
    // The base the port numbers are read in (0: the C forms).
    int base = 0;
    // A refused read passes its blade over; otherwise it ends the rebuild with its result.
    bool refusalPassesOver = false;
    // The response count must be four per slot, else ZEL_ERR_INVALID_RESPONSE.
    bool countResponses = false;
};

// The answers of one slot's blade; they point into the query that asked them.
struct BladeAnswers {
    Answer type{"", 0};
    Answer state{"", 0};
    Answer first{"", 0};
    Answer count{"", 0};
};

// Adds the blade keys of `slot` to `query`: Type, State (unless left out), FirstUserPort, UserPorts.
void askBlade(Query& query, unsigned int slot, BladeAnswers& blade, bool withState);

// What the rules make of one blade's answers: the blade whose ports it claims, nothing when it is passed
// over (not an installed I/O blade, a range that is not one), or the refusal that ends a rebuild.
struct Judged {
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    std::optional<Blade> blade;
};
Judged judge(const BladeAnswers& answers, const Rules& rules, bool castrel);

// Asks every slot's blade for its type, state and range of ports in one group and claims for each I/O
// blade (installed, on Castrel) its range in the cache. Slots from kUnknownSlot up, which a byte of the
// cache cannot name, are not asked. A blade with a negative first port or count, or a range beyond port
// 255, is passed over. The ports being looked up (`lookedUp`) count as unclaimed first, so a port whose blade
// went away reads kUnknownSlot. A refusal that ends the rebuild is its result; the blades read before it have
// claimed their ranges. Nothing is written when the exchange fails or brings the wrong count.
ZEL_RESULT_T rebuild(ZEL_CONNECTION_T* connection, std::span<const int> lookedUp, const Rules& rules);

}  // namespace zel::port::slots
