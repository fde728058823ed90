// The port component's workers and the readers its record and object calls share: option lists, speed
// lists, port lists and the numbers in switch values.
//
// Every per-port key is a class, the word UserPort, the index 0, the port number and the attribute,
// joined by dots ("Oper.UserPort.0.%d.HWType"); a setting or command carries its value as one more part.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/zel_query.h"
#include "session/zel_records.h"
#include "sml/zel_smlmsg.h"
#include "zel/port.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlPortGetConfigCaps(ZEL_CONNECTION_T* pConnection, int portNo,
                                              ZEL_PORT_CONFIG_CAPS_T* pCaps);
ZEL_API ZEL_RESULT_T zel_smlPortGetAttributes(ZEL_CONNECTION_T* pConnection, int portNo,
                                              ZEL_PORT_ATTRIBUTES_T* pAttributes);
ZEL_API ZEL_RESULT_T zel_smlPortForceLip(ZEL_CONNECTION_T* pConnection, int portNo);
ZEL_API ZEL_RESULT_T zel_smlPortForceReset(ZEL_CONNECTION_T* pConnection, int portNo);
ZEL_API ZEL_RESULT_T zel_smlPortGetCounters(ZEL_CONNECTION_T* pConnection, int portNo,
                                            ZEL_PORT_COUNTERS_T* pCounters);
ZEL_API ZEL_RESULT_T zel_smlPortClearCounters(ZEL_CONNECTION_T* pConnection, int portNo);
ZEL_API ZEL_RESULT_T zel_smlPortGetConfig(ZEL_CONNECTION_T* pConnection, int portNo, ZEL_BOOLEAN_T defaults,
                                          ZEL_PORT_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlPortSetConfig(ZEL_CONNECTION_T* pConnection, int portNo,
                                          const ZEL_PORT_CONFIG_T* config);

// Exported for callers that sort port lists; not part of the client's interface.
ZEL_API int zel_lpcmp(const void* va, const void* vb);

// Nonzero when the two port lists differ other than in order; repeated ports count.
int zel_portListsDiffer(const uint16_t* newList, uint16_t newLen, const uint16_t* oldList, uint16_t oldLen);

// 64-bit counters: dest = a + b modulo 2^64 (dest may be a or b); an unsigned decimal number; up to 16
// hexadecimal digits, right-aligned in 16, read a byte (two digits) at a time, most significant first.
void zel_add64(ZEL_INT64* dest, const ZEL_INT64* a, const ZEL_INT64* b);
void zel_DecToUINT64(ZEL_INT64* dest, const char* str);
void zel_HexToUINT64(ZEL_INT64* dest, const char* str);

// Reads the speed list of response respindex of an exchanged group into speeds (room for speedsSz) and
// its count into *nspeeds. A refused list gives 1 and 2 Gb/s with fc_defaults, nothing without; with
// addAuto a list of more than one speed ends in ZEL_LINKSPEED_AUTO. 0 also when the switch does not
// know the key (96) or it is not for this port (4318); any other refusal is the result, with the
// defaults stored.
ZEL_RESULT_T parseSpeedResponse(ZEL_SML_MSGGROUP_T* mg, int respindex, int speedsSz, ZEL_LINKSPEED_T* speeds,
                                int* nspeeds, int fc_defaults, int addAuto);

ZEL_EXTERN_C_END

namespace zel::port {

// The largest TF port map or TH port list a port has.
inline constexpr int kMaxPortMap = 45;

// The key of a table row: each "%d" of the format takes the port.
Command portKey(const char* format, int port);

// Whether the switch does not know the key (96) or it is not for this port (4318).
inline bool unknownHere(ZEL_RESULT_T rc) {
    return rc == ZEL_ERR_BAD_SML_CMD || rc == ZEL_SMLERR_PORT_OPER_NOT_ALLOWED;
}

// What a list reader makes of an empty item ("a,,b", "a,"): the record reads pass over it, the batched
// reads judge it.
enum class EmptyItems { Skipped, Kept };

// Calls `each` with every item of a list separated by ","; an empty list has no items.
template <typename Each>
void forEachItem(std::string_view list, Each&& each, EmptyItems empty = EmptyItems::Skipped) {
    if (list.empty()) return;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (!item.empty() || empty == EmptyItems::Kept) each(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// A speed item without the blanks and tabs the switch may put after a comma; empty when nothing else
// is left.
inline std::string_view speedItem(std::string_view item) {
    const std::size_t start = item.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view{} : item.substr(start);
}

// What the speed reader does with a list it may not read.
struct SpeedOptions {
    bool fcDefaults = false;  // a refused list reads as 1 and 2 Gb/s
    bool addAuto = false;     // a list of several speeds ends in ZEL_LINKSPEED_AUTO
};

// The speed reader over one answer (see parseSpeedResponse).
ZEL_RESULT_T readSpeeds(const Answer& answer, std::span<ZEL_LINKSPEED_T> speeds, int& count,
                        SpeedOptions options);

// A port list into a port map of up to kMaxPortMap entries: "None" is the empty map; a list of more
// ports stores the first 45 and gives ZEL_ERR_FAILED with the count 45, a malformed one ZEL_ERR_FAILED
// with the count 0.
ZEL_RESULT_T readPortMap(const char* value, uint16_t (&map)[kMaxPortMap], int& count);

// A port list of any length into `ports`: "None" (exact case) is the empty list. False, with `rc` 38, for
// a value holding no port; false with 2 when memory runs out.
bool readPortList(const char* value, std::vector<uint16_t>& ports, ZEL_RESULT_T& rc);

// Exactly one WWN in the text.
bool oneWWN(const char* text, ZEL_WWN_T wwn);

// The 32-bit checks that `long` of 64 bits does not make: a number as strtol reads it in `base` (a text
// without digits reads as 0), nothing when it lies outside 32 bits.
std::optional<int32_t> signedNumber(const char* text, int base);
// A number as strtoul reads it in base 10, nothing when it lies outside 32 bits or is negative.
std::optional<uint32_t> unsignedNumber(const char* text);

}  // namespace zel::port
