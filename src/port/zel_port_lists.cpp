// The readers of list and number values that the port calls share.
#include <cstring>
#include <new>
#include <string>

#include "client/zel_fields.h"
#include "foundation/zel_numbers.h"
#include "port/zel_port.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace zel::port {

namespace {

constexpr const char* kNoList = "None";

// ASCII letters compared without case, whatever the client's locale.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The speed reader over a response's result and value.
ZEL_RESULT_T readSpeedList(ZEL_RESULT_T rc, const char* value, std::span<ZEL_LINKSPEED_T> speeds, int& count,
                           SpeedOptions options) {
    count = 0;
    std::size_t stored = 0;
    const auto store = [&](ZEL_LINKSPEED_T speed) {
        if (stored < speeds.size()) speeds[stored++] = speed;
    };
    if (rc != ZEL_SUCCESS) {
        if (options.fcDefaults) {
            store(ZEL_LINKSPEED_1GIG);
            store(ZEL_LINKSPEED_2GIG);
        }
    } else if (!sameIgnoringCase(value, kNoList)) {
        forEachItem(value, [&](std::string_view item) {
            const std::string_view speed = speedItem(item);
            if (speed.empty()) return;
            store(zel_smlCnvToZELLinkSpeed(std::string(speed).c_str()));
        });
    }
    // A full list gives its last place to AUTO: a port that offers many speeds also negotiates.
    if (options.addAuto && stored > 1) {
        if (stored == speeds.size()) --stored;
        store(ZEL_LINKSPEED_AUTO);
    }
    count = static_cast<int>(stored);
    return unknownHere(rc) ? ZEL_SUCCESS : rc;
}

}  // namespace

Command portKey(const char* format, int port) {
    return Command{fields::fill(format, {port}), false};
}

ZEL_RESULT_T readSpeeds(const Answer& answer, std::span<ZEL_LINKSPEED_T> speeds, int& count,
                        SpeedOptions options) {
    return readSpeedList(answer.result(), answer.text(), speeds, count, options);
}

ZEL_RESULT_T readPortMap(const char* value, uint16_t (&map)[kMaxPortMap], int& count) {
    count = 0;
    if (std::strcmp(value, kNoList) == 0) return ZEL_SUCCESS;
    const int found = zel_strToPortArray(map, kMaxPortMap, value);
    if (found < 0) return ZEL_ERR_FAILED;
    if (found > kMaxPortMap) {
        count = kMaxPortMap;
        return ZEL_ERR_FAILED;
    }
    count = found;
    return ZEL_SUCCESS;
}

bool readPortList(const char* value, std::vector<uint16_t>& ports, ZEL_RESULT_T& rc) {
    ports.clear();
    if (std::strcmp(value, kNoList) == 0) return true;
    const int found = zel_strToPortArray(nullptr, 0, value);
    if (found < 1) {
        rc = ZEL_ERR_INVALID_RESPONSE;
        return false;
    }
    try {
        ports.resize(static_cast<std::size_t>(found));
    } catch (const std::bad_alloc&) {
        rc = ZEL_ERR_MEMORY_ALLOC_ERROR;
        return false;
    }
    zel_strToPortArray(ports.data(), static_cast<unsigned int>(found), value);
    return true;
}

bool oneWWN(const char* text, ZEL_WWN_T wwn) {
    return zel_strToWWNArray(reinterpret_cast<ZEL_WWN_T*>(wwn), 1, text) == 1;
}

std::optional<int32_t> signedNumber(const char* text, int base) {
    const numbers::Integer parsed = numbers::scan(text, base);
    if (parsed.overflow) return std::nullopt;
    if (!parsed.negative && parsed.magnitude > INT32_MAX) return std::nullopt;
    if (parsed.negative && parsed.magnitude > static_cast<uint32_t>(INT32_MAX) + 1) return std::nullopt;
    return parsed.asInt32();
}

std::optional<uint32_t> unsignedNumber(const char* text) {
    const numbers::Integer parsed = numbers::scan(text, 10);
    if (parsed.overflow || (parsed.negative && parsed.magnitude != 0)) return std::nullopt;
    return parsed.magnitude;
}

}  // namespace zel::port

extern "C" {

ZEL_RESULT_T parseSpeedResponse(ZEL_SML_MSGGROUP_T* mg, int respindex, int speedsSz, ZEL_LINKSPEED_T* speeds,
                                int* nspeeds, int fc_defaults, int addAuto) {
    *nspeeds = 0;
    char* value = nullptr;
    const ZEL_RESULT_T rc = zel_smlMgResponseVal(zel_smlMgGetResponse(mg, respindex), &value);
    const std::size_t room = speedsSz > 0 ? static_cast<std::size_t>(speedsSz) : 0;
    return zel::port::readSpeedList(rc, value != nullptr ? value : "",
                                    std::span<ZEL_LINKSPEED_T>(speeds, room), *nspeeds,
                                    {fc_defaults != 0, addAuto != 0});
}

}  // extern "C"
