// The readers of list and number values that the batched port calls share.
#include <climits>
#include <new>
#include <string>

#include "foundation/zel_numbers.h"
#include "port/zel_portobj_batch.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace zel::portobj {

ZEL_RESULT_T firstFailure(std::size_t count, const ZEL_RESULT_T* rcList) {
    for (std::size_t i = 0; i < count; ++i) {
        if (rcList[i] != ZEL_SUCCESS) return rcList[i];
    }
    return ZEL_SUCCESS;
}

std::optional<int32_t> number(const char* text, int base) {
    const numbers::Integer read = numbers::scan(text, base);
    if (read.length == 0) return 0;
    const uint32_t limit = read.negative ? 0x80000000U : 0x7FFFFFFFU;
    if (read.overflow || read.magnitude > limit) return std::nullopt;
    return read.asInt32();
}

std::vector<std::string_view> items(std::string_view value) {
    std::vector<std::string_view> out;
    if (value.empty()) return out;
    for (;;) {
        const std::size_t comma = value.find(',');
        out.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return out;
}

namespace {

// ASCII letters compared without case, whatever the client's locale.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

ZEL_RESULT_T readSpeeds(const Answer& answer, std::span<ZEL_LINKSPEED_T> speeds, int& count,
                        SpeedOptions options) {
    std::size_t stored = 0;
    const auto store = [&](ZEL_LINKSPEED_T speed) {
        if (stored < speeds.size()) speeds[stored++] = speed;
    };
    const ZEL_RESULT_T rc = answer.result();
    if (rc != ZEL_SUCCESS) {
        if (options.fcDefaults) {
            store(ZEL_LINKSPEED_1GIG);
            store(ZEL_LINKSPEED_2GIG);
        }
    } else if (!sameIgnoringCase(answer.text(), "None")) {
        for (const std::string_view item : items(answer.text())) {
            const std::size_t start = item.find_first_not_of(" \t");
            if (start == std::string_view::npos) continue;
            const std::string speed(item.substr(start));
            store(zel_smlCnvToZELLinkSpeed(speed.c_str()));
        }
    }
    // A list that filled its room gives its last place to AUTO, so that no more are stored than fit.
    if (options.addAuto && stored > 1) {
        if (stored == speeds.size()) --stored;
        store(ZEL_LINKSPEED_AUTO);
    }
    count = static_cast<int>(stored);
    return unknownHere(rc) ? ZEL_SUCCESS : rc;
}

bool readPortList(const char* value, std::vector<uint16_t>& ports, ZEL_RESULT_T& rc) {
    ports.clear();
    if (std::string_view(value) == "None") return true;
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

}  // namespace zel::portobj
