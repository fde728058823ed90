// The port objects: creation, reset, copy and the accessors of every field. Nothing here traces or
// throws; the only failure is memory running out, reported as NULL with the object unchanged.
#include "port/zel_portobj.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zel::portobj {
namespace {

// Keeps each port record as plain data that can be overwritten whole, with heap arrays only for
// names and lists that outgrow their inline room. A record starts as a copy of a static nil
// record, is filled through setters generated from the field lists of zel_portobj.h, and has its
// heap arrays released before it is reset, copied over or freed. Setters return the object, so
// calls can be nested; those that may allocate return NULL on failure. All storage comes from one
// process-wide allocator and goes back through std::free.
std::atomic<Allocator> currentAllocator{nullptr};

}  // namespace

// Storage is given back with std::free whatever is set here, so a replacement must return memory
// that came from malloc, or nullptr to make the allocation fail.
void setAllocator(Allocator allocator) noexcept {
    currentAllocator.store(allocator);
}

void* allocate(std::size_t size) noexcept {
    // One load serves both the test and the call, so a change from another thread cannot slip a
    // null pointer in between.
    const Allocator allocator = currentAllocator.load();
    return allocator != nullptr ? allocator(size) : std::malloc(size);
}

// Accepts nullptr, which the assign and copy paths rely on to release only what was really
// allocated.
void release(void* storage) noexcept {
    std::free(storage);
}

bool Name::assign(const char* name) noexcept {
    if (name == nullptr) {
        // The union is left as it is; size -1 is what marks the name nil and keeps the released
        // pointer from being used or released again.
        releaseHeap();
        size = -1;
        return true;
    }
    // The terminator counts: 15 characters give 16 and stay inline, 16 characters give 17 and go
    // to the heap. An empty string gives 1 and is a set name, not nil.
    const std::size_t length = std::strlen(name) + 1;
    // size is an int, so a longer name could not be recorded; it is refused before anything
    // changes.
    if (length > static_cast<std::size_t>(INT_MAX)) return false;
    if (length > static_cast<std::size_t>(kInline)) {
        char* fresh = static_cast<char*>(allocate(length));
        if (fresh == nullptr) return false;
        // Copied before the old array goes, since name may point into it; only then is the pointer
        // replaced.
        std::memcpy(fresh, name, length);
        releaseHeap();
        heap = fresh;
    } else {
        // heap shares its bytes with inlined, so the old pointer is saved before the text
        // overwrites it. It is released last because name may point into that array, and memmove
        // is used because name may also lie within inlined.
        char* const old = onHeap() ? heap : nullptr;
        std::memmove(inlined, name, length);
        release(old);
    }
    size = static_cast<int>(length);
    return true;
}

char* Name::heapCopy() const noexcept {
    if (!onHeap()) return nullptr;
    char* fresh = static_cast<char*>(allocate(static_cast<std::size_t>(size)));
    if (fresh != nullptr) std::memcpy(fresh, heap, static_cast<std::size_t>(size));
    return fresh;
}

namespace {

// The nil records. Every list and the name are nil; the storage behind them reads as zero bytes.
#define ZEL_PORTOBJ_NIL(member, type, nil, ...) r.member = nil;
#define ZEL_PORTOBJ_NIL_LIST(member, ...) r.member.count = -1;
#define ZEL_PORTOBJ_NIL_FLAGGED(member, type, nil, flagNil) \
    r.member = nil;                                         \
    r.member##ReadOK = flagNil;
#define ZEL_PORTOBJ_NIL_BYTES(member, size, flagNil) r.member##ReadOK = flagNil;

// The memset comes first so that padding and unused union bytes are defined too; the field lists
// then write the nil values, such as -1 for BBCredit.
const zel_portcfg_s nilPortCfg = [] {
    zel_portcfg_s r;
    std::memset(&r, 0, sizeof r);
    r.Port = 0xFFFF;
    r.SymbolicName.size = -1;
    ZEL_PORTCFG_SCALARS(ZEL_PORTOBJ_NIL)
    ZEL_PORTCFG_LISTS(ZEL_PORTOBJ_NIL_LIST)
    return r;
}();

const zel_portcaps_s nilPortCaps = [] {
    zel_portcaps_s r;
    std::memset(&r, 0, sizeof r);
    r.Port = 0xFFFF;
    ZEL_PORTCAPS_SCALARS(ZEL_PORTOBJ_NIL)
    ZEL_PORTCAPS_LISTS(ZEL_PORTOBJ_NIL_LIST)
    return r;
}();

// FabricWWN and NeighborSwitchWWN have a nil flag of 1 in the field list, so a new object already
// reports them as read, with zero bytes; the other flagged fields start at 0.
const zel_portattrs_s nilPortAttrs = [] {
    zel_portattrs_s r;
    std::memset(&r, 0, sizeof r);
    r.Port = 0xFFFF;
#define ZEL_PORTOBJ_NIL_NAMED(member, function, type, nil) r.member = nil;
    ZEL_PORTATTRS_SCALARS(ZEL_PORTOBJ_NIL_NAMED)
#undef ZEL_PORTOBJ_NIL_NAMED
    ZEL_PORTATTRS_FLAGGED(ZEL_PORTOBJ_NIL_FLAGGED)
    ZEL_PORTATTRS_BYTES(ZEL_PORTOBJ_NIL_BYTES)
    ZEL_PORTATTRS_LISTS(ZEL_PORTOBJ_NIL_LIST)
    return r;
}();

#undef ZEL_PORTOBJ_NIL
#undef ZEL_PORTOBJ_NIL_LIST
#undef ZEL_PORTOBJ_NIL_FLAGGED
#undef ZEL_PORTOBJ_NIL_BYTES

template <typename Record>
const Record& nilOf();
template <>
const zel_portcfg_s& nilOf<zel_portcfg_s>() {
    return nilPortCfg;
}
template <>
const zel_portcaps_s& nilOf<zel_portcaps_s>() {
    return nilPortCaps;
}
template <>
const zel_portattrs_s& nilOf<zel_portattrs_s>() {
    return nilPortAttrs;
}

// Frees the array but leaves count and pointer standing, so the caller must overwrite or free the
// record straight after, or the array would be released twice.
#define ZEL_PORTOBJ_RELEASE_LIST(member, ...) obj->member.releaseHeap();

// The lists come from the macro, but the name is released by hand; a further heap-held field
// outside the lists needs its own line here.
void releaseStorage(zel_portcfg_s* obj) noexcept {
    obj->SymbolicName.releaseHeap();
    ZEL_PORTCFG_LISTS(ZEL_PORTOBJ_RELEASE_LIST)
}
void releaseStorage(zel_portcaps_s* obj) noexcept {
    ZEL_PORTCAPS_LISTS(ZEL_PORTOBJ_RELEASE_LIST)
}
void releaseStorage(zel_portattrs_s* obj) noexcept {
    ZEL_PORTATTRS_LISTS(ZEL_PORTOBJ_RELEASE_LIST)
}

#undef ZEL_PORTOBJ_RELEASE_LIST

// Copying the nil record shares no storage, as its name and lists hold no heap array. NULL when
// memory runs out.
template <typename Record>
Record* create(uint16_t port) noexcept {
    auto* obj = static_cast<Record*>(allocate(sizeof(Record)));
    if (obj == nullptr) return nullptr;
    *obj = nilOf<Record>();
    obj->Port = port;
    return obj;
}

// The heap arrays go first, because the pointers to them lie in the record itself. NULL is
// accepted.
template <typename Record>
void destroy(Record* obj) noexcept {
    if (obj == nullptr) return;
    releaseStorage(obj);
    release(obj);
}

template <typename Record>
Record* init(Record* obj) noexcept {
    releaseStorage(obj);
    // Saved across the assignment, which would otherwise leave the nil record's 0xFFFF as the
    // port.
    const uint16_t port = obj->Port;
    *obj = nilOf<Record>();
    obj->Port = port;
    return obj;
}

}  // namespace
}  // namespace zel::portobj

using zel::portobj::nilOf;

// Creation, reset, Port.
#define ZEL_PORTOBJ_COMMON(Object, Record)                                  \
    ZEL_API Record* zel_Port##Object##Create(uint16_t port) {               \
        return zel::portobj::create<Record>(port);                          \
    }                                                                       \
    ZEL_API void zel_Port##Object##Destroy(Record* obj) {                   \
        zel::portobj::destroy(obj);                                         \
    }                                                                       \
    ZEL_API Record* zel_Port##Object##Init(Record* obj) {                   \
        return zel::portobj::init(obj);                                     \
    }                                                                       \
    ZEL_API Record* zel_Port##Object##SetPort(Record* obj, uint16_t port) { \
        obj->Port = port;                                                   \
        return obj;                                                         \
    }                                                                       \
    ZEL_API uint16_t zel_Port##Object##Port(const Record* obj) {            \
        return obj->Port;                                                   \
    }

// A field whose ReadOK compares it with the nil record.
#define ZEL_PORTOBJ_SCALAR(Object, Record, member, function, type)             \
    ZEL_API Record* zel_Port##Object##Set##function(Record* obj, type value) { \
        obj->member = value;                                                   \
        return obj;                                                            \
    }                                                                          \
    ZEL_API type zel_Port##Object##function(const Record* obj) {               \
        return obj->member;                                                    \
    }                                                                          \
    ZEL_API int zel_Port##Object##function##ReadOK(const Record* obj) {        \
        return obj->member != nilOf<Record>().member ? 1 : 0;                  \
    }

// Items are returned as a pointer into the object, good until the list is set again or the object
// is reset, copied over or destroyed. An empty list has count 0, a non-null items pointer and
// ReadOK 1; a nil one has -1, NULL and 0.
#define ZEL_PORTOBJ_LIST(Object, Record, member, countFunction, type)                          \
    ZEL_API Record* zel_Port##Object##Set##member(Record* obj, int count, const type* items) { \
        return obj->member.assign(count, items) ? obj : nullptr;                               \
    }                                                                                          \
    ZEL_API const type* zel_Port##Object##member(const Record* obj) {                          \
        return obj->member.items();                                                            \
    }                                                                                          \
    ZEL_API int zel_Port##Object##countFunction(const Record* obj) {                           \
        return obj->member.count;                                                              \
    }                                                                                          \
    ZEL_API int zel_Port##Object##member##ReadOK(const Record* obj) {                          \
        return obj->member.count != -1 ? 1 : 0;                                                \
    }

// A field with a read flag of its own, stored and read unchanged.
#define ZEL_PORTOBJ_FLAG(Object, Record, member)                                     \
    ZEL_API Record* zel_Port##Object##Set##member##ReadOK(Record* obj, int readOK) { \
        obj->member##ReadOK = readOK;                                                \
        return obj;                                                                  \
    }                                                                                \
    ZEL_API int zel_Port##Object##member##ReadOK(const Record* obj) {                \
        return obj->member##ReadOK;                                                  \
    }

// Value and flag are independent: setting the value leaves the flag alone, so a caller that has
// read a field sets both, as in SetTypeReadOK(SetType(obj, value), 1).
#define ZEL_PORTOBJ_FLAGGED(Object, Record, member, type)                    \
    ZEL_API Record* zel_Port##Object##Set##member(Record* obj, type value) { \
        obj->member = value;                                                 \
        return obj;                                                          \
    }                                                                        \
    ZEL_API type zel_Port##Object##member(const Record* obj) {               \
        return obj->member;                                                  \
    }                                                                        \
    ZEL_PORTOBJ_FLAG(Object, Record, member)

// value must point to size readable bytes, 8 for WWPN or 3 for PortID; NULL is not accepted.
// memmove lets it be the object's own array.
#define ZEL_PORTOBJ_BYTES(Object, Record, member, size)                                      \
    ZEL_API Record* zel_Port##Object##Set##member(Record* obj, const unsigned char* value) { \
        std::memmove(obj->member, value, size);                                              \
        return obj;                                                                          \
    }                                                                                        \
    ZEL_API const unsigned char* zel_Port##Object##member(const Record* obj) {               \
        return obj->member;                                                                  \
    }                                                                                        \
    ZEL_PORTOBJ_FLAG(Object, Record, member)

// Configuration.
#define ZEL_PORTCFG_SCALAR(member, type, nil) ZEL_PORTOBJ_SCALAR(Cfg, ZEL_PORTCFG_T, member, member, type)
#define ZEL_PORTCFG_LIST(member, countFunction, type, capacity) \
    ZEL_PORTOBJ_LIST(Cfg, ZEL_PORTCFG_T, member, countFunction, type)

ZEL_PORTOBJ_COMMON(Cfg, ZEL_PORTCFG_T)
ZEL_PORTCFG_SCALARS(ZEL_PORTCFG_SCALAR)
ZEL_PORTCFG_LISTS(ZEL_PORTCFG_LIST)

ZEL_API ZEL_PORTCFG_T* zel_PortCfgSetSymbolicName(ZEL_PORTCFG_T* obj, const char* name) {
    // NULL makes the name nil and counts as success, so a NULL return means that the name could
    // not be stored.
    return obj->SymbolicName.assign(name) ? obj : nullptr;
}

ZEL_API const char* zel_PortCfgSymbolicName(const ZEL_PORTCFG_T* obj) {
    return obj->SymbolicName.text();
}

ZEL_API int zel_PortCfgSymbolicNameReadOK(const ZEL_PORTCFG_T* obj) {
    return obj->SymbolicName.size != -1 ? 1 : 0;
}

// Every heap copy is made before `to` is touched, so that a failure leaves it as it was and a copy
// onto itself reads nothing already released.
ZEL_API ZEL_PORTCFG_T* zel_PortCfgCopy(ZEL_PORTCFG_T* to, const ZEL_PORTCFG_T* from) {
    if (to == from) return to;
    char* name = from->SymbolicName.heapCopy();
    uint16_t* primary = from->PrimaryTFMap.heapCopy();
    uint16_t* backup = from->BackupTFMap.heapCopy();
    // heapCopy also gives nullptr for an inline field, so only a field that is on the heap can
    // have failed. A PrimaryTFMap of 6 ports is inline and needs no copy; one of 7 does.
    const bool failed = (from->SymbolicName.onHeap() && name == nullptr) ||
                        (from->PrimaryTFMap.onHeap() && primary == nullptr) ||
                        (from->BackupTFMap.onHeap() && backup == nullptr);
    if (failed) {
        zel::portobj::release(name);
        zel::portobj::release(primary);
        zel::portobj::release(backup);
        return nullptr;
    }
    // Must come before the assignment, which overwrites the only pointers to the arrays of `to`.
    zel::portobj::releaseStorage(to);
    const uint16_t port = to->Port;
    *to = *from;
    to->Port = port;
    // After the assignment `to` still points at the arrays of `from`; each must be replaced, or
    // both objects would release the same one. A new list in zel_portcfg_s needs its copy, check,
    // release and replacement added to this function by hand.
    if (name != nullptr) to->SymbolicName.heap = name;
    if (primary != nullptr) to->PrimaryTFMap.heap = primary;
    if (backup != nullptr) to->BackupTFMap.heap = backup;
    return to;
}

// Capabilities.
#define ZEL_PORTCAPS_SCALAR(member, type, nil) ZEL_PORTOBJ_SCALAR(Caps, ZEL_PORTCAPS_T, member, member, type)
#define ZEL_PORTCAPS_LIST(member, countFunction, type, capacity) \
    ZEL_PORTOBJ_LIST(Caps, ZEL_PORTCAPS_T, member, countFunction, type)

// Capabilities have no name and no copy function; the lists are their only heap storage.
ZEL_PORTOBJ_COMMON(Caps, ZEL_PORTCAPS_T)
ZEL_PORTCAPS_SCALARS(ZEL_PORTCAPS_SCALAR)
ZEL_PORTCAPS_LISTS(ZEL_PORTCAPS_LIST)

// Attributes.
#define ZEL_PORTATTRS_SCALAR(member, function, type, nil) \
    ZEL_PORTOBJ_SCALAR(Attrs, ZEL_PORTATTRS_T, member, function, type)
#define ZEL_PORTATTRS_FLAGGED_FIELD(member, type, nil, flagNil) \
    ZEL_PORTOBJ_FLAGGED(Attrs, ZEL_PORTATTRS_T, member, type)
#define ZEL_PORTATTRS_BYTES_FIELD(member, size, flagNil) \
    ZEL_PORTOBJ_BYTES(Attrs, ZEL_PORTATTRS_T, member, size)
#define ZEL_PORTATTRS_LIST(member, countFunction, type, capacity) \
    ZEL_PORTOBJ_LIST(Attrs, ZEL_PORTATTRS_T, member, countFunction, type)

ZEL_PORTOBJ_COMMON(Attrs, ZEL_PORTATTRS_T)
ZEL_PORTATTRS_SCALARS(ZEL_PORTATTRS_SCALAR)
ZEL_PORTATTRS_FLAGGED(ZEL_PORTATTRS_FLAGGED_FIELD)
ZEL_PORTATTRS_BYTES(ZEL_PORTATTRS_BYTES_FIELD)
ZEL_PORTATTRS_LISTS(ZEL_PORTATTRS_LIST)
