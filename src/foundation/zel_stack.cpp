// FIFO, pointer list and string lists.
#include "foundation/zel_stack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "foundation/zel_hash.h"
#include "foundation/zel_trace.h"

// The records of a FIFO by their content's keyed hash; several share a hash only when their contents are
// alike or collide, which the key keeps rare whatever a peer sends.
struct zel_fifoindex_s {
    std::size_t recordSize;
    std::unordered_multimap<std::uint64_t, const void*> records;
};

namespace {

using zel::trace::line;

void nullFifo(const char* functionName) {
    line(ZEL_TRACE_ERRS, functionName, "NULL FIFO Pointer");
}

// The most an enforcing FIFO holds: a limit below 1 still keeps the record just pushed.
int keepAtMost(const ZEL_FIFOSTACK_T* fifo) {
    return fifo->limit > 1 ? fifo->limit : 1;
}

std::uint64_t contentHash(const zel_fifoindex_s& index, const void* record) {
    return zel::hash::keyed(record, index.recordSize);
}

// False when memory runs out; the index is then unchanged.
bool indexAdd(ZEL_FIFOSTACK_T* fifo, const void* data) {
    if (fifo->index == nullptr || data == nullptr) return true;
    try {
        fifo->index->records.emplace(contentHash(*fifo->index, data), data);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void indexRemove(ZEL_FIFOSTACK_T* fifo, const void* data) {
    if (fifo->index == nullptr || data == nullptr) return;
    auto [entry, end] = fifo->index->records.equal_range(contentHash(*fifo->index, data));
    for (; entry != end; ++entry) {
        if (entry->second == data) {
            fifo->index->records.erase(entry);
            return;
        }
    }
}

// Copies a text into a slot of `width` bytes, cut to fit.
void fillSlot(char* slot, int width, const char* str) {
    std::memset(slot, 0, static_cast<std::size_t>(width));
    std::strncpy(slot, str, static_cast<std::size_t>(width) - 1);
}

bool slotEquals(const char* slot, int width, const char* str) {
    return std::strncmp(slot, str, static_cast<std::size_t>(width)) == 0;
}

// True when the slot holds `str` as a slot of `width` stores it, that is cut to fit.
bool slotHolds(const char* slot, int width, const char* str) {
    return std::strncmp(slot, str, static_cast<std::size_t>(width) - 1) == 0;
}

// A string list needs its array and count variables, a text, and room for the terminator in a slot.
bool validList(char** list, const int* listCount, const char* str, int width) {
    return list != nullptr && listCount != nullptr && str != nullptr && width >= 1;
}

// Appends one slot to a string list; false with the list unchanged when memory runs out.
bool appendSlot(char** list, int* listCount, const char* str, int width) {
    const auto size = static_cast<std::size_t>(*listCount + 1) * static_cast<std::size_t>(width);
    void* grown = *list == nullptr ? std::malloc(size) : std::realloc(*list, size);
    if (grown == nullptr) return false;
    *list = static_cast<char*>(grown);
    fillSlot(*list + static_cast<std::size_t>(*listCount) * static_cast<std::size_t>(width), width, str);
    ++*listCount;
    return true;
}

}  // namespace

extern "C" {

ZEL_API int zel_FIFOCreate(ZEL_FIFOSTACK_T** ppFIFOStack, int limit, ZEL_BOOLEAN_T enforceLimit) {
    if (ppFIFOStack == nullptr) return 0;
    auto* fifo = static_cast<ZEL_FIFOSTACK_T*>(std::calloc(1, sizeof(ZEL_FIFOSTACK_T)));
    *ppFIFOStack = fifo;
    if (fifo == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "Malloc failed!");
        return 0;
    }
    fifo->limit = limit;
    fifo->enforceLimit = enforceLimit;
    fifo->loggedOverflow = ZEL_FALSE;
    line(ZEL_TRACE_INFO, __func__, "Created FIFO: %p. Limit: %d.", static_cast<void*>(fifo), limit);
    return 1;
}

ZEL_API int zel_FIFODestroy(ZEL_FIFOSTACK_T* pFIFOStack, int freeData) {
    if (pFIFOStack == nullptr) return 0;
    line(ZEL_TRACE_INFO, __func__, "Deleting FIFO: %p; Limit: %d; Current Size: %d.",
         static_cast<void*>(pFIFOStack), pFIFOStack->limit, pFIFOStack->reccount);
    delete pFIFOStack->index;  // the records go all at once, no need to look each one up
    pFIFOStack->index = nullptr;
    void* data = nullptr;
    while (zel_FIFOPop(pFIFOStack, &data) != 0) {
        if (freeData != 0) std::free(data);
    }
    std::free(pFIFOStack);
    return 1;
}

ZEL_API int zel_FIFOPush(ZEL_FIFOSTACK_T* pFIFOStack, void* data) {
    if (pFIFOStack == nullptr) {
        nullFifo(__func__);
        return 0;
    }
    auto* item = static_cast<ZEL_FIFOITEM_T*>(std::calloc(1, sizeof(ZEL_FIFOITEM_T)));
    if (item == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "Malloc failed!");
        return 0;
    }
    item->data = data;
    if (!indexAdd(pFIFOStack, data)) {
        std::free(item);
        line(ZEL_TRACE_ERRS, __func__, "Malloc failed!");
        return 0;
    }
    if (pFIFOStack->reccount > 0) {
        pFIFOStack->lastrec->next = item;
    } else {
        pFIFOStack->firstrec = item;
    }
    pFIFOStack->lastrec = item;
    ++pFIFOStack->reccount;

    if (pFIFOStack->reccount > pFIFOStack->limit && pFIFOStack->loggedOverflow == ZEL_FALSE) {
        pFIFOStack->loggedOverflow = ZEL_TRUE;
        line(ZEL_TRACE_ERRS, __func__, "INTERNAL ERROR: FIFO %p overflow. Limit: %d.",
             static_cast<void*>(pFIFOStack), pFIFOStack->limit);
    }
    if (pFIFOStack->reccount > pFIFOStack->limit && pFIFOStack->enforceLimit == ZEL_TRUE) {
        while (pFIFOStack->reccount > keepAtMost(pFIFOStack)) {
            void* oldest = nullptr;
            zel_FIFOPop(pFIFOStack, &oldest);
            std::free(oldest);
        }
    } else if (pFIFOStack->reccount > 4LL * pFIFOStack->limit) {
        line(ZEL_TRACE_ERRS, __func__, "SEVERE ERROR: FIFO Overflow");
    }
    if (pFIFOStack->bound > 0 && pFIFOStack->reccount > pFIFOStack->bound) {
        void* oldest = nullptr;
        zel_FIFOPop(pFIFOStack, &oldest);
        std::free(oldest);
        ++pFIFOStack->dropped;
        line(ZEL_TRACE_ERRS, __func__, "FIFO %p full at %d records: dropped the oldest (%llu dropped).",
             static_cast<void*>(pFIFOStack), pFIFOStack->bound, pFIFOStack->dropped);
    }
    return 1;
}

ZEL_API int zel_FIFOPop(ZEL_FIFOSTACK_T* pFIFOStack, void** data) {
    if (data != nullptr) *data = nullptr;
    if (pFIFOStack == nullptr || pFIFOStack->reccount <= 0) return 0;
    ZEL_FIFOITEM_T* oldest = pFIFOStack->firstrec;
    indexRemove(pFIFOStack, oldest->data);
    if (data != nullptr) *data = oldest->data;
    pFIFOStack->firstrec = oldest->next;
    if (--pFIFOStack->reccount == 0) {
        pFIFOStack->firstrec = nullptr;
        pFIFOStack->lastrec = nullptr;
    }
    std::free(oldest);
    return 1;
}

ZEL_API int zel_FIFOFind(ZEL_FIFOSTACK_T* pFIFOStack, ZEL_FIFOCOMPARE_T* searchFunc, void* searchval) {
    if (pFIFOStack == nullptr || searchFunc == nullptr) return 0;
    int seen = 0;
    for (ZEL_FIFOITEM_T* item = pFIFOStack->firstrec; item != nullptr && seen < pFIFOStack->reccount;
         item = item->next, ++seen) {
        if (searchFunc(item->data, searchval) == 0) return 1;
    }
    return 0;
}

ZEL_API int zel_FIFOIsFull(ZEL_FIFOSTACK_T* pFIFOStack) {
    if (pFIFOStack == nullptr) {
        nullFifo(__func__);
        return 0;
    }
    return pFIFOStack->reccount >= pFIFOStack->limit ? 1 : 0;
}

ZEL_API int zel_FIFOIsEmpty(ZEL_FIFOSTACK_T* pFIFOStack) {
    if (pFIFOStack == nullptr) {
        nullFifo(__func__);
        return 0;
    }
    return pFIFOStack->reccount <= 0 ? 1 : 0;
}

ZEL_API int zel_FIFOSetLimit(ZEL_FIFOSTACK_T* pFIFOStack, int limit) {
    if (pFIFOStack == nullptr) {
        nullFifo(__func__);
        return 0;
    }
    if (limit <= 0) {
        line(ZEL_TRACE_ERRS, __func__, "Bad size for FIFO %p; limit: %d, (bad) new limit: %d.",
             static_cast<void*>(pFIFOStack), pFIFOStack->limit, limit);
        return 0;
    }
    line(ZEL_TRACE_INFO, __func__, "Setting new limit for %p: From %d to %d.", static_cast<void*>(pFIFOStack),
         pFIFOStack->limit, limit);
    pFIFOStack->limit = limit;
    if (pFIFOStack->reccount > limit) {
        line(ZEL_TRACE_ERRS, __func__, "Losing data in FIFO %p; New limit: %d, Record count: %d.",
             static_cast<void*>(pFIFOStack), limit, pFIFOStack->reccount);
    }
    return 1;
}

ZEL_API int zel_PtrListCreate(ZEL_PTRLIST_T** ppList) {
    if (ppList == nullptr) return 0;
    *ppList = nullptr;
    auto* list = static_cast<ZEL_PTRLIST_T*>(std::calloc(1, sizeof(ZEL_PTRLIST_T)));
    if (list == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "malloc failed.");
        return 0;
    }
    list->items = static_cast<void**>(std::calloc(1, sizeof(void*)));
    if (list->items == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "malloc failed");
        std::free(list);
        return 0;
    }
    list->listSize = 1;
    *ppList = list;
    return 1;
}

ZEL_API int zel_PtrListDestroy(ZEL_PTRLIST_T* pList, int freeData) {
    if (pList == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "pList is empty");
        return 0;
    }
    if (freeData != 0) {
        for (int i = 0; i < pList->count; ++i) std::free(pList->items[i]);
    }
    std::free(pList->items);
    std::free(pList);
    return 1;
}

ZEL_API int zel_PtrListAddItem(ZEL_PTRLIST_T* pList, void* item) {
    if (pList == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "pList is NULL");
        return 0;
    }
    if (pList->count == pList->listSize) {
        const int grownSize = pList->listSize * 2;
        void* grown = std::realloc(pList->items, static_cast<std::size_t>(grownSize) * sizeof(void*));
        if (grown == nullptr) {
            line(ZEL_TRACE_ERRS, __func__, "realloc failed");
            return 0;
        }
        pList->items = static_cast<void**>(grown);
        pList->listSize = grownSize;
    }
    pList->items[pList->count++] = item;
    return 1;
}

ZEL_API int zel_PtrListRemoveItem(ZEL_PTRLIST_T* pList, void* item) {
    if (pList == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "pList is empty");
        return 0;
    }
    for (int i = 0; i < pList->count; ++i) {
        if (pList->items[i] != item) continue;
        std::memmove(&pList->items[i], &pList->items[i + 1],
                     static_cast<std::size_t>(pList->count - i - 1) * sizeof(void*));
        --pList->count;
        return 1;
    }
    line(ZEL_TRACE_ERRS, __func__, "Item not found");
    return 0;
}

ZEL_API void* zel_PtrListFind(ZEL_PTRLIST_T* pList, ZEL_PTRLISTCOMPARE_T* searchFunc, void* searchval) {
    if (pList == nullptr) {
        line(ZEL_TRACE_ERRS, __func__, "pList is empty");
        return nullptr;
    }
    if (searchFunc == nullptr) return nullptr;
    for (int i = 0; i < pList->count; ++i) {
        if (searchFunc(pList->items[i], searchval) == 0) return pList->items[i];
    }
    return nullptr;
}

ZEL_API int zel_StringlistAdd(char** list, int* listCount, const char* str, int strSize) {
    if (!validList(list, listCount, str, strSize)) return 0;
    // A text too long for the slot is already present when its cut form is.
    for (int i = 0; *list != nullptr && i < *listCount; ++i) {
        if (slotHolds(*list + static_cast<std::size_t>(i) * static_cast<std::size_t>(strSize), strSize, str))
            return 1;
    }
    return appendSlot(list, listCount, str, strSize) ? 1 : 0;
}

ZEL_API char* zel_StringListFind(char* list, int listCount, const char* str, int strSize) {
    if (list == nullptr || str == nullptr || strSize < 1) return nullptr;
    for (int i = 0; i < listCount; ++i) {
        char* slot = list + static_cast<std::size_t>(i) * static_cast<std::size_t>(strSize);
        if (slotEquals(slot, strSize, str)) return slot;
    }
    return nullptr;
}

ZEL_API ZEL_RESULT_T zel_libAddStringToList(const char* str, int maxsize, char** list, int* listCount) {
    if (!validList(list, listCount, str, maxsize)) return ZEL_ERR_INVALID_PARAMETER;
    return appendSlot(list, listCount, str, maxsize) ? ZEL_SUCCESS : ZEL_ERR_MEMORY_ALLOC_ERROR;
}

ZEL_API int zel_libFindStringInList(const char* str, int maxsize, char* list, int listCount) {
    if (list == nullptr || str == nullptr || maxsize < 1) return -1;
    for (int i = 0; i < listCount; ++i) {
        if (slotEquals(list + static_cast<std::size_t>(i) * static_cast<std::size_t>(maxsize), maxsize, str))
            return i;
    }
    return -1;
}

ZEL_API ZEL_RESULT_T zel_libDelStringFromList(int strindex, int maxsize, char** list, int* listCount) {
    if (list == nullptr || *list == nullptr || listCount == nullptr || maxsize < 1)
        return ZEL_ERR_INVALID_PARAMETER;
    if (strindex < 0 || strindex >= *listCount) return ZEL_ERR_INVALID_PARAMETER;
    const auto width = static_cast<std::size_t>(maxsize);
    char* slot = *list + static_cast<std::size_t>(strindex) * width;
    std::memmove(slot, slot + width, static_cast<std::size_t>(*listCount - strindex - 1) * width);
    --*listCount;
    if (*listCount == 0) {
        std::free(*list);
        *list = nullptr;
        return ZEL_SUCCESS;
    }
    void* shrunk = std::realloc(*list, static_cast<std::size_t>(*listCount) * width);
    if (shrunk == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    *list = static_cast<char*>(shrunk);
    return ZEL_SUCCESS;
}

}  // extern "C"

namespace zel::fifo {

bool create(ZEL_FIFOSTACK_T** ppFIFOStack, int limit, ZEL_BOOLEAN_T enforceLimit, const Options& options) {
    if (zel_FIFOCreate(ppFIFOStack, limit, enforceLimit) == 0) return false;
    ZEL_FIFOSTACK_T* fifo = *ppFIFOStack;
    fifo->bound = options.bound > 0 ? options.bound : 0;
    if (options.recordSize == 0) return true;
    fifo->index = new (std::nothrow) zel_fifoindex_s{options.recordSize, {}};
    if (fifo->index != nullptr) return true;
    line(ZEL_TRACE_ERRS, "zel_FIFOCreate", "Malloc failed!");
    zel_FIFODestroy(fifo, 0);
    *ppFIFOStack = nullptr;
    return false;
}

bool holds(const ZEL_FIFOSTACK_T* fifo, const void* record) {
    if (fifo == nullptr || fifo->index == nullptr || record == nullptr) return false;
    const zel_fifoindex_s& index = *fifo->index;
    auto [entry, end] = index.records.equal_range(contentHash(index, record));
    for (; entry != end; ++entry) {
        if (std::memcmp(entry->second, record, index.recordSize) == 0) return true;
    }
    return false;
}

}  // namespace zel::fifo
