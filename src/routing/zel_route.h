// The routing component: its SML workers, exported like every function of the library, and the block
// in which the two nested tables are handed out. Being callable from outside, the workers refuse a null
// output or text with ZEL_ERR_INVALID_PARAMETER.
#pragma once

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "session/zel_records.h"
#include "zel/routing.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetLinkStateDB(ZEL_CONNECTION_T* pConnection, int* pRecordCount,
                                           ZEL_LSDB_RECORD_T** ppRecords);
ZEL_API ZEL_RESULT_T zel_smlGetSteeringTable(ZEL_CONNECTION_T* pConnection, int* pRecordCount,
                                             ZEL_STEERING_T** ppRecords);
ZEL_API ZEL_RESULT_T zel_fspfCounters(ZEL_FSPF_PORT_COUNTERS_T* pCounters, const char* respstr);
ZEL_EXTERN_C_END

namespace zel::route {

// Hands out `records` followed by all their `items` as one allocation that the client frees once. Each
// record's count member (kCount) says how many of the items, in order, are its own; its pointer member
// (kItems) is set to the first of them inside the block, or NULL when it has none. Nothing is written
// when there are no records; on failure the outputs are untouched.
template <auto kCount, auto kItems, typename Record, typename Item>
ZEL_RESULT_T handOutNested(const std::vector<Record>& records, const std::vector<Item>& items,
                           int* recordCount, Record** block) {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_copyable_v<Item>);
    static_assert(sizeof(Record) % alignof(Item) == 0, "the items follow the records aligned");
    if (records.empty()) return ZEL_SUCCESS;
    const std::size_t bytes = records.size() * sizeof(Record) + items.size() * sizeof(Item);
    auto* memory = static_cast<unsigned char*>(std::calloc(1, bytes));
    if (memory == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    auto* out = reinterpret_cast<Record*>(memory);
    auto* outItems = reinterpret_cast<Item*>(memory + records.size() * sizeof(Record));
    std::memcpy(out, records.data(), records.size() * sizeof(Record));
    if (!items.empty()) std::memcpy(outItems, items.data(), items.size() * sizeof(Item));
    std::size_t next = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int count = out[i].*kCount;
        out[i].*kItems = count > 0 ? outItems + next : nullptr;
        if (count > 0) next += static_cast<std::size_t>(count);
    }
    *block = out;
    *recordCount = static_cast<int>(records.size());
    return ZEL_SUCCESS;
}

}  // namespace zel::route
