// Texts of the result and event codes, both read from the lists that define the enumerations.
#include <array>

#include "zel/events.h"
#include "zel/result.h"

namespace {

constexpr int kLastResult = ZEL_SMLERR_END;
constexpr int kLastEvent = ZEL_EVENT_OTHER;

constexpr auto kResultTexts = [] {
    std::array<const char*, kLastResult + 1> texts{};
#define ZEL_RESULT_TEXT_(value, name, text) \
    if (texts[value] == nullptr) texts[value] = text;
    ZEL_RESULT_CODES(ZEL_RESULT_TEXT_)
#undef ZEL_RESULT_TEXT_
    return texts;
}();

constexpr auto kEventNames = [] {
    std::array<const char*, kLastEvent + 1> names{};
#define ZEL_EVENT_NAME_(value, name) names[value] = #name;
    ZEL_EVENT_CODES(ZEL_EVENT_NAME_)
#undef ZEL_EVENT_NAME_
    return names;
}();

template <std::size_t N>
const char* lookup(const std::array<const char*, N>& table, int value, const char* fallback) {
    const auto index = static_cast<unsigned>(value);  // a negative value falls to the default
    if (index >= N || table[index] == nullptr) return fallback;
    return table[index];
}

}  // namespace

extern "C" {

ZEL_API const char* zel_strerror(ZEL_RESULT_T result) {
    return lookup(kResultTexts, result, "Other Error");
}

ZEL_API const char* zel_streventcode(ZEL_EVENTCODE_T eventcode) {
    return lookup(kEventNames, eventcode, "Unrecognized event code");
}

ZEL_API void zel_setErrIfNotSet(ZEL_RESULT_T* oldErr, ZEL_RESULT_T newErr) {
    if (oldErr != nullptr && *oldErr == ZEL_SUCCESS) *oldErr = newErr;
}

}  // extern "C"
