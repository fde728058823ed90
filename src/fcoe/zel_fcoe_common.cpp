// The FCoE context selection, transactions, texts and the limits query.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "fcoe/zel_fcoe.h"
#include "foundation/zel_numbers.h"
#include "session/zel_smlsingle.h"
#include "zel/convert.h"

namespace zel::fcoe {
namespace {

constexpr const char* kContextKey = "Oper.Switch.SetContext.Running";

// Whether the context selection is to be left out: in deferred activation the open edit is the context.
ZEL_RESULT_T suppressed(ZEL_CONNECTION_T* connection, const char* functionName, bool& suppress) {
    int inDeferred = 0;
    if (const ZEL_RESULT_T rc = zel_mgmtIsDeferredModeActive(connection, &inDeferred); rc != ZEL_SUCCESS) {
        trace::error(rc, functionName, "Failed to determine deferred state");
        return rc;
    }
    suppress = inDeferred != 0;
    if (suppress)
        trace::line(ZEL_TRACE_INFO, functionName, "Suppressing Oper.Switch.SetContext.* from deferred");
    return ZEL_SUCCESS;
}

// Writes the items of `first` that no item of `second` equals, in first-list order, duplicates kept.
template <typename T, typename Equal, typename Copy>
int writeDiff(T* diff, int diffLen, const T* first, int firstLength, const T* second, int secondLength,
              Equal equal, Copy copy) {
    if (diff == nullptr || first == nullptr || firstLength <= 0 || diffLen <= 0) return 0;
    int written = 0;
    for (int i = 0; i < firstLength && written < diffLen; ++i) {
        bool found = false;
        for (int j = 0; second != nullptr && j < secondLength && !found; ++j)
            found = equal(first[i], second[j]);
        if (!found) copy(diff[written++], first[i]);
    }
    return written;
}

}  // namespace

int isValidVid(int vid) {
    return vid >= kMinVid && vid <= kMaxVid ? 1 : 0;
}

int isValidFcMap(const unsigned char* fcmap) {
    return fcmap != nullptr && fcmap[0] == kFcMapPrefix[0] && fcmap[1] == kFcMapPrefix[1] ? 1 : 0;
}

ZEL_RESULT_T setSwitchContext(ZEL_CONNECTION_T* pConnection) {
    bool suppress = false;
    ZEL_TRY(suppressed(pConnection, "setSwitchContext", suppress));
    if (suppress) return ZEL_SUCCESS;
    std::array<char, sml::kMaxCommand + 4> value{};
    return zel_smlGetAttribute(pConnection, kContextKey, value.data());
}

ZEL_RESULT_T setSwitchContextMg(ZEL_CONNECTION_T* pConnection, Query& query) {
    bool suppress = false;
    ZEL_TRY(suppressed(pConnection, "setSwitchContextMg", suppress));
    // The answer is not used, but a refusal fails the group's verification.
    if (!suppress) query.read(key("%s", kContextKey), [](const Answer&) { return ZEL_SUCCESS; });
    return ZEL_SUCCESS;
}

ZEL_RESULT_T setGroup(std::size_t commands, sml::GroupPtr& group) {
    constexpr std::size_t kMostRoom = std::numeric_limits<int>::max();
    group.reset(zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(std::min(commands, kMostRoom))));
    return group ? ZEL_SUCCESS : ZEL_ERR_MEMORY_ALLOC_ERROR;
}

ZEL_RESULT_T add(ZEL_SML_MSGGROUP_T* group, const char* functionName, const char* buildError,
                 const Command& command) {
    if (command.text.empty() || command.text.size() > sml::kMaxCommand) {
        trace::error(ZEL_ERR_FAILED, functionName, "%s", buildError);
        return ZEL_ERR_FAILED;
    }
    return zel_smlMgAddCommand(group, command.text.c_str());
}

ZEL_RESULT_T transaction(ZEL_CONNECTION_T* connection, ZEL_SML_MSGGROUP_T* group) {
    return zel_smlConfigTransaction(connection, group, kTimeoutMs);
}

std::string fcmapText(const unsigned char* fcmap) {
    char text[2 * sizeof(ZEL_FCMAP_T) + 1];
    zel_ByteToStr(text, fcmap, sizeof(ZEL_FCMAP_T));
    return text;
}

std::string macText(const unsigned char* mac) {
    char text[2 * sizeof(ZEL_MAC_T) + 1];
    zel_ByteToStr(text, mac, sizeof(ZEL_MAC_T));
    return text;
}

std::optional<uint32_t> unsignedDecimal(const char* text) {
    const numbers::Integer number = numbers::scan(text, 10);
    if (number.length == 0 || number.overflow) return std::nullopt;
    return number.asUInt32();
}

std::optional<int32_t> signedDecimal(const char* text) {
    const numbers::Integer number = numbers::scan(text, 10);
    if (number.length == 0 || number.overflow) return std::nullopt;
    const uint64_t limit = number.negative ? 0x80000000ULL : 0x7FFFFFFFULL;
    if (number.magnitude > limit) return std::nullopt;
    return number.asInt32();
}

int getPortListDiff(uint16_t* diff, int diffLen, const uint16_t* firstList, int firstListLen,
                    const uint16_t* secondList, int secondListLen) {
    return writeDiff(
        diff, diffLen, firstList, firstListLen, secondList, secondListLen,
        [](uint16_t a, uint16_t b) { return a == b; }, [](uint16_t& to, uint16_t from) { to = from; });
}

int getVidListDiff(uint16_t* diff, int diffLen, const uint16_t* firstList, int firstListLen,
                   const uint16_t* secondList, int secondListLen) {
    return getPortListDiff(diff, diffLen, firstList, firstListLen, secondList, secondListLen);
}

int getMacListDiff(ZEL_MAC_T* diff, int diffLen, const ZEL_MAC_T* firstList, int firstListLen,
                   const ZEL_MAC_T* secondList, int secondListLen) {
    return writeDiff(
        diff, diffLen, firstList, firstListLen, secondList, secondListLen,
        [](const ZEL_MAC_T& a, const ZEL_MAC_T& b) { return std::memcmp(a, b, sizeof(ZEL_MAC_T)) == 0; },
        [](ZEL_MAC_T& to, const ZEL_MAC_T& from) { std::memcpy(to, from, sizeof(ZEL_MAC_T)); });
}

std::optional<std::vector<uint16_t>> numberList(const char* text) {
    const int count = zel_strToPortArray(nullptr, 0, text);
    if (count < 0) return std::nullopt;
    std::vector<uint16_t> numbers(static_cast<std::size_t>(count));
    if (count > 0 && zel_strToPortArray(numbers.data(), static_cast<unsigned int>(count), text) != count) {
        return std::nullopt;
    }
    return numbers;
}

}  // namespace zel::fcoe

using zel::fcoe::unsignedDecimal;

extern "C" ZEL_API ZEL_RESULT_T zel_fcoeGetLimits(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_FCOE_LIMITS_T* limits) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.feature(ZEL_SF_FCOE, "ZEL_SF_FCOE"));
        ZEL_TRY(call.notNull(limits, "limits"));
        *limits = ZEL_FCOE_LIMITS_T{};
        // Each value is stored as soon as it reads; the ones after a bad one stay 0.
        const auto limit = [&](const char* name, auto store) {
            return [name, store, fn = call.name()](const zel::Answer& answer) {
                const std::optional<uint32_t> value = unsignedDecimal(answer.value);
                if (!value) {
                    zel::trace::line(ZEL_TRACE_WARNINGS, fn, "ZEL_ERR_INVALID_RESPONSE: invalid %s", name);
                    return ZEL_ERR_INVALID_RESPONSE;
                }
                store(*value);
                return ZEL_SUCCESS;
            };
        };
        zel::Query query{hSwitch};
        query.read(zel::key("Oper.Vlan.MaxVlansAllowed"), limit("MaxVlansAllowed", [&](uint32_t v) {
                       limits->MaxVlansAllowed = static_cast<uint16_t>(v);
                   }));
        query.read(zel::key("Oper.Fcf.MaxFCFsAllowed"),
                   limit("MaxFcfsAllowed", [&](uint32_t v) { limits->MaxFcfsAllowed = v; }));
        query.read(zel::key("Oper.Fcf.MaxMACsPerFCF"),
                   limit("MaxMacsPerFcf", [&](uint32_t v) { limits->MaxMacsPerFcf = v; }));
        query.read(zel::key("Oper.Fcf.MaxVlansPerFCF"),
                   limit("MaxVlansPerFcf", [&](uint32_t v) { limits->MaxVlansPerFcf = v; }));
        ZEL_TRY(query.exchange(zel::fcoe::kTimeoutMs));
        ZEL_TRY(query.verify());
        return query.readAll();
    });
}
