// The small containers: a FIFO of pointers with a limit, a growable pointer list, and lists of
// fixed-width strings. They hold pointers and never copy what they point to, and they have no lock:
// their owner serialises access. Results are 1 for success and 0 for failure unless said.
#pragma once

#include <cstddef>

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

typedef struct zel_fifoitem_s {
    struct zel_fifoitem_s* next;
    void* data;
    int datasize;
} ZEL_FIFOITEM_T;

typedef struct zel_fifostack_s {
    int reccount;
    int limit;
    ZEL_FIFOITEM_T* firstrec;
    ZEL_FIFOITEM_T* lastrec;
    ZEL_BOOLEAN_T enforceLimit;  // a push beyond the limit drops (and frees) the oldest records
    ZEL_BOOLEAN_T loggedOverflow;
    int bound;                      // 0, or the most records held whatever the limit says (zel::fifo::create)
    unsigned long long dropped;     // records dropped at the bound
    struct zel_fifoindex_s* index;  // the records by content, for zel::fifo::holds; NULL when not kept
} ZEL_FIFOSTACK_T;

typedef struct zel_ptrlist_t {
    int count;
    int listSize;
    void** items;
} ZEL_PTRLIST_T;

typedef int ZEL_FIFOCOMPARE_T(void* item, void* searchval);     // 0 is a match
typedef int ZEL_PTRLISTCOMPARE_T(void* item, void* searchval);  // 0 is a match

ZEL_API int zel_FIFOCreate(ZEL_FIFOSTACK_T** ppFIFOStack, int limit, ZEL_BOOLEAN_T enforceLimit);
ZEL_API int zel_FIFODestroy(ZEL_FIFOSTACK_T* pFIFOStack, int freeData);
ZEL_API int zel_FIFOPush(ZEL_FIFOSTACK_T* pFIFOStack, void* data);
ZEL_API int zel_FIFOPop(ZEL_FIFOSTACK_T* pFIFOStack, void** data);
ZEL_API int zel_FIFOFind(ZEL_FIFOSTACK_T* pFIFOStack, ZEL_FIFOCOMPARE_T* searchFunc, void* searchval);
ZEL_API int zel_FIFOIsFull(ZEL_FIFOSTACK_T* pFIFOStack);
ZEL_API int zel_FIFOIsEmpty(ZEL_FIFOSTACK_T* pFIFOStack);
ZEL_API int zel_FIFOSetLimit(ZEL_FIFOSTACK_T* pFIFOStack, int limit);

ZEL_API int zel_PtrListCreate(ZEL_PTRLIST_T** ppList);
ZEL_API int zel_PtrListDestroy(ZEL_PTRLIST_T* pList, int freeData);
ZEL_API int zel_PtrListAddItem(ZEL_PTRLIST_T* pList, void* item);
ZEL_API int zel_PtrListRemoveItem(ZEL_PTRLIST_T* pList, void* item);
ZEL_API void* zel_PtrListFind(ZEL_PTRLIST_T* pList, ZEL_PTRLISTCOMPARE_T* searchFunc, void* searchval);

// Lists of fixed-width strings: one heap array of `count` slots of `strSize` (`maxsize`) bytes, each
// holding a terminated string, freed by the caller with free(). A longer text is cut to the slot.
ZEL_API int zel_StringlistAdd(char** list, int* listCount, const char* str, int strSize);
ZEL_API char* zel_StringListFind(char* list, int listCount, const char* str, int strSize);
ZEL_API ZEL_RESULT_T zel_libAddStringToList(const char* str, int maxsize, char** list, int* listCount);
ZEL_API int zel_libFindStringInList(const char* str, int maxsize, char* list, int listCount);
ZEL_API ZEL_RESULT_T zel_libDelStringFromList(int strindex, int maxsize, char** list, int* listCount);

ZEL_EXTERN_C_END

namespace zel::fifo {

struct Options {
    // Above 0: every record is that many bytes, and the FIFO keeps an index of them by content.
    std::size_t recordSize = 0;
    // Above 0: the most records the FIFO holds. A push beyond it drops the oldest record, frees its data,
    // counts it in `dropped` and traces it at level 1, whether or not the FIFO enforces its limit.
    int bound = 0;
};

// zel_FIFOCreate with the options above.
bool create(ZEL_FIFOSTACK_T** ppFIFOStack, int limit, ZEL_BOOLEAN_T enforceLimit, const Options& options);

// Whether a record with the same `recordSize` bytes as `record` is held: zel_FIFOFind with a byte
// comparison, in constant time. False for a FIFO made without an index.
bool holds(const ZEL_FIFOSTACK_T* fifo, const void* record);

}  // namespace zel::fifo
