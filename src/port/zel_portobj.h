// The records behind the port objects and the fields they hold, private to the port component: every
// other component, the batched port calls included, goes through the functions of zel/portobj.h.
//
// Each record's fields are listed once below; the lists generate the records' members, their nil values
// and their accessors. A field's nil value means never set and never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zel/portobj.h"

namespace zel::portobj {

// Where the objects' heap storage comes from. Tests make an allocation fail through it; nullptr
// restores the C library's malloc.
using Allocator = void* (*)(std::size_t size);
void setAllocator(Allocator allocator) noexcept;
void* allocate(std::size_t size) noexcept;
void release(void* storage) noexcept;

// A list of up to `Inline` items held in the object itself, or a heap array of exactly `count` items
// owned by it. Count -1 is nil. Plain data, so that a record can be copied over with its nil record;
// the record's functions release the heap array.
template <typename T, int Inline>
struct List {
    int count;
    union {
        T inlined[Inline];
        T* heap;
    };

    bool onHeap() const noexcept { return count > Inline; }
    const T* items() const noexcept {
        if (count < 0) return nullptr;
        return onHeap() ? heap : inlined;
    }
    void releaseHeap() noexcept {
        if (onHeap()) release(heap);
    }

    // Stores `n` items, or nil for a negative n. The new storage is filled before the old is released,
    // so `items` may point into this very list. False, with the list as it was, when memory runs out or
    // items are missing.
    bool assign(int n, const T* source) noexcept {
        if (n < 0) n = -1;
        if (n > 0 && source == nullptr) return false;
        if (n > Inline) {
            T* fresh = static_cast<T*>(allocate(static_cast<std::size_t>(n) * sizeof(T)));
            if (fresh == nullptr) return false;
            copyItems(fresh, source, n);
            releaseHeap();
            heap = fresh;
        } else {
            T* const old = onHeap() ? heap : nullptr;
            if (n > 0) moveItems(inlined, source, n);
            release(old);
        }
        count = n;
        return true;
    }

    // A heap copy of the items for a list that holds its items on the heap; nullptr otherwise, or
    // when memory runs out (tell the two apart with onHeap()).
    T* heapCopy() const noexcept {
        if (!onHeap()) return nullptr;
        T* fresh = static_cast<T*>(allocate(static_cast<std::size_t>(count) * sizeof(T)));
        if (fresh != nullptr) copyItems(fresh, heap, count);
        return fresh;
    }

  private:
    static void copyItems(T* to, const T* from, int n) noexcept {
        std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(T));
    }
    static void moveItems(T* to, const T* from, int n) noexcept {
        std::memmove(to, from, static_cast<std::size_t>(n) * sizeof(T));
    }
};

// The symbolic port name: `size` is strlen + 1, or -1 for nil; up to 16 bytes are held in the object.
struct Name {
    static constexpr int kInline = 16;

    int size;
    union {
        char inlined[kInline];
        char* heap;
    };

    bool onHeap() const noexcept { return size > kInline; }
    const char* text() const noexcept {
        if (size < 0) return nullptr;
        return onHeap() ? heap : inlined;
    }
    void releaseHeap() noexcept {
        if (onHeap()) release(heap);
    }
    // Stores a copy of `name`, or nil for NULL; `name` may be this very name's text. False, with the
    // name as it was, when memory runs out.
    bool assign(const char* name) noexcept;
    // A heap copy of a name held on the heap; nullptr otherwise or when memory runs out.
    char* heapCopy() const noexcept;
};

}  // namespace zel::portobj

// Fields as X(member, type, nil).
#define ZEL_PORTCFG_SCALARS(X)                              \
    X(State, ZEL_PORTSTATE_T, ZEL_PS_UNKNOWN)               \
    X(Type, ZEL_PORTTYPE_T, ZEL_PORTTYPE_UNKNOWN)           \
    X(LinkSpeed, ZEL_LINKSPEED_T, ZEL_LINKSPEED_UNKNOWN)    \
    X(ExtendedCredit, int, -1)                              \
    X(BBCredit, int, -1)                                    \
    X(ISLSecurity, ZEL_ISLSECURITY_T, ZEL_IS_UNKNOWN)       \
    X(LCFEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)              \
    X(VIEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)               \
    X(MFSMode, ZEL_MFS_MODE_T, ZEL_MFS_UNKNOWN)             \
    X(MFS_TOV, int, -1)                                     \
    X(AutoPerfTuning, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)         \
    X(IOStreamGuardMode, ZEL_IOSG_MODE_T, ZEL_IOSG_UNKNOWN) \
    X(MSEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)               \
    X(ScanEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)             \
    X(ALFairness, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)             \
    X(ARB_FF, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)                 \
    X(NoClose, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)                \
    X(PDiscEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)            \
    X(FANEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)              \
    X(EthLinkSpeed, ZEL_LINKSPEED_T, ZEL_LINKSPEED_UNKNOWN) \
    X(PFCPriority, int, -1)                                 \
    X(MaxNPIVConnections, int, -1)                          \
    X(AutoLoadBalance, ZEL_TF_BALANCING_T, ZEL_TFB_UNKNOWN)

// Lists as X(member, count function, item type, inline capacity).
#define ZEL_PORTCFG_LISTS(X)                        \
    X(PrimaryTFMap, PrimaryTFMapCount, uint16_t, 6) \
    X(BackupTFMap, BackupTFMapCount, uint16_t, 2)

#define ZEL_PORTCAPS_SCALARS(X)                         \
    X(MaxSymbolicNameLen, int, -1)                      \
    X(EditExtendedCredit, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN) \
    X(EditLCFEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)      \
    X(EditVIEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)       \
    X(EditAutoPerfTuning, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN) \
    X(EditMSEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)       \
    X(EditScanEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)     \
    X(EditALFairness, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)     \
    X(EditARB_FF, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)         \
    X(EditNoClose, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)        \
    X(EditPDiscEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)    \
    X(EditFANEnable, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)      \
    X(EditTFPortMap, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)

#define ZEL_PORTCAPS_LISTS(X)                                          \
    X(States, StatesCount, ZEL_PORTSTATE_T, 4)                         \
    X(Types, TypesCount, ZEL_PORTTYPE_T, 6)                            \
    X(Speeds, SpeedsCount, ZEL_LINKSPEED_T, 5)                         \
    X(MFSModes, MFSModesCount, ZEL_MFS_MODE_T, 4)                      \
    X(IOStreamGuardModes, IOStreamGuardModesCount, ZEL_IOSG_MODE_T, 4) \
    X(EthSpeeds, EthSpeedsCount, ZEL_LINKSPEED_T, 2)

// Fields with a comparison ReadOK as X(member, function name, type, nil).
#define ZEL_PORTATTRS_SCALARS(X)                                                \
    X(State, State, ZEL_PORTSTATE_T, ZEL_PS_UNKNOWN)                            \
    X(IsLoggedIn, IsLoggedIn, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)                     \
    X(IsSynchAcquired, IsSyncAcquired, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN)            \
    X(LinkState, LinkState, ZEL_LINKSTATE_T, ZEL_LINKSTATE_UNKNOWN)             \
    X(LinkSpeed, LinkSpeed, ZEL_LINKSPEED_T, ZEL_LINKSPEED_UNKNOWN)             \
    X(EPortConnState, EPortConnState, ZEL_EPORT_CONNSTATE_T, ZEL_ECS_UNKNOWN)   \
    X(IsolationReason, IsolationReason, ZEL_ISOLATION_REASON_T, ZEL_IR_UNKNOWN) \
    X(Credits, Credits, int, -1)                                                \
    X(DonorCredits, DonorCredits, int, -1)                                      \
    X(DonatedToPort, DonatedToPort, int, INT32_MIN)                             \
    X(Chassis, Chassis, int, -1)                                                \
    X(Slot, Slot, int, -1)                                                      \
    X(POSTStatus, POSTStatus, ZEL_HW_STATUS_T, ZEL_HS_UNKNOWN)                  \
    X(DonorGroupIndex, DonorGroupIndex, int, -1)                                \
    X(IOStreamGuardMode, IOStreamGuardMode, ZEL_IOSG_MODE_T, ZEL_IOSG_UNKNOWN)  \
    X(PerfTuningMode, PerfTuningMode, ZEL_PERFTUNING_MODE_T, ZEL_PTM_UNKNOWN)   \
    X(HWType, HWType, ZEL_PORT_HWTYPE_T, ZEL_PHWT_UNKNOWN)                      \
    X(PTPartner, PTPartner, int, INT32_MIN)

// Fields with a read flag of their own as X(member, type, nil, nil of the flag).
#define ZEL_PORTATTRS_FLAGGED(X)                                  \
    X(MediaType, ZEL_MEDIATYPE_T, ZEL_MEDIA_UNKNOWN, 0)           \
    X(MediaModuleType, ZEL_TRANSCEIVERTYPE_T, ZEL_PMT_UNKNOWN, 0) \
    X(Type, ZEL_PORTTYPE_T, ZEL_PORTTYPE_UNKNOWN, 0)              \
    X(LoginLimitExceeded, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN, 0)        \
    X(IsFIPProcessingPort, ZEL_FLAG_T, ZEL_FLAG_UNKNOWN, 0)

// Byte arrays with a read flag of their own as X(member, size, nil of the flag).
#define ZEL_PORTATTRS_BYTES(X) \
    X(WWPN, 8, 0)              \
    X(PortID, 3, 0)            \
    X(FabricWWN, 8, 1)         \
    X(NeighborSwitchWWN, 8, 1) \
    X(ServerWWPN, 8, 0)        \
    X(EthMAC, 6, 0)

#define ZEL_PORTATTRS_LISTS(X)                       \
    X(ActiveTFPorts, ActiveTFPortCount, uint16_t, 4) \
    X(ActiveTHPorts, ActiveTHPortCount, uint16_t, 4)

#define ZEL_PORTOBJ_MEMBER(member, type, ...) type member;
#define ZEL_PORTOBJ_NAMED_MEMBER(member, function, type, nil) type member;
#define ZEL_PORTOBJ_LIST_MEMBER(member, countName, type, capacity) zel::portobj::List<type, capacity> member;
#define ZEL_PORTOBJ_FLAGGED_MEMBER(member, type, nil, flagNil) \
    type member;                                               \
    int member##ReadOK;
#define ZEL_PORTOBJ_BYTES_MEMBER(member, size, flagNil) \
    unsigned char member[size];                         \
    int member##ReadOK;

struct zel_portcfg_s {
    uint16_t Port;
    zel::portobj::Name SymbolicName;
    ZEL_PORTCFG_SCALARS(ZEL_PORTOBJ_MEMBER)
    ZEL_PORTCFG_LISTS(ZEL_PORTOBJ_LIST_MEMBER)
};

struct zel_portcaps_s {
    uint16_t Port;
    ZEL_PORTCAPS_SCALARS(ZEL_PORTOBJ_MEMBER)
    ZEL_PORTCAPS_LISTS(ZEL_PORTOBJ_LIST_MEMBER)
};

struct zel_portattrs_s {
    uint16_t Port;
    ZEL_PORTATTRS_SCALARS(ZEL_PORTOBJ_NAMED_MEMBER)
    ZEL_PORTATTRS_FLAGGED(ZEL_PORTOBJ_FLAGGED_MEMBER)
    ZEL_PORTATTRS_BYTES(ZEL_PORTOBJ_BYTES_MEMBER)
    ZEL_PORTATTRS_LISTS(ZEL_PORTOBJ_LIST_MEMBER)
};

#undef ZEL_PORTOBJ_MEMBER
#undef ZEL_PORTOBJ_NAMED_MEMBER
#undef ZEL_PORTOBJ_LIST_MEMBER
#undef ZEL_PORTOBJ_FLAGGED_MEMBER
#undef ZEL_PORTOBJ_BYTES_MEMBER
