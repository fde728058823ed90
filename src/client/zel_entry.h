// What every public call stands on: its call trace, the handle check, argument and gate checks with
// their trace texts, and the catch that keeps exceptions inside the library.
//
//     return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
//         ZEL_TRY(call.notNull(pName, "pName"));
//         return zel_smlGetFabricName(hSwitch, *pName);
//     });
#pragma once

#include <cstddef>
#include <new>

#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "session/zel_connection.h"

namespace zel {

// The checks of one public call, each traced with the call's name.
class Call {
  public:
    Call(const char* functionName, ZEL_CONNECTION_T* connection)
        : name_(functionName), connection_(connection) {}

    const char* name() const { return name_; }
    ZEL_CONNECTION_T* connection() const { return connection_; }

    // ZEL_ERR_INVALID_PARAMETER for a missing pointer: "ZEL_ERR_INVALID_PARAMETER: <what> was NULL".
    ZEL_RESULT_T notNull(const void* pointer, const char* what) const;
    // A text of at most `maxLength` characters; ZEL_ERR_STRING_TOO_LARGE, traced
    // "ZEL_ERR_STRING_TOO_LARGE: <what>", when longer.
    ZEL_RESULT_T text(const char* value, const char* what, std::size_t maxLength) const;
    // The same for a text in a field of `size` bytes, which is too long also when it fills the field
    // without a terminator (it is never read past the field).
    ZEL_RESULT_T text(const char* value, std::size_t size, const char* what, std::size_t maxLength) const;
    // ZEL_ERR_INVALID_VALUE, traced "ZEL_ERR_INVALID_VALUE: <what>", when `ok` is false.
    ZEL_RESULT_T value(bool ok, const char* what) const;
    // Where caller text stands in an SML key: a middle component ends at the next '.', the last one runs
    // to the end of the command.
    enum class KeyPlace : unsigned char { kMiddle, kLast };
    // Caller text placed in an SML key: ZEL_ERR_INVALID_PARAMETER when it is missing; ZEL_ERR_INVALID_VALUE,
    // traced "ZEL_ERR_INVALID_VALUE: <what>", for a ';' (it would start another command) and, in a middle
    // component, a '.' (it would shift the components after it).
    ZEL_RESULT_T keyComponent(const char* value, const char* what = "key component",
                              KeyPlace place = KeyPlace::kMiddle) const;
    // ZEL_ERR_COMMAND_NOT_SUPPORTED unless the switch has the feature.
    ZEL_RESULT_T feature(ZEL_SWITCHFEATURE_T feature) const;
    // The same with the check's own result (ZEL_ERR_FAILED, ZEL_ERR_SYNCH_FAILURE included), traced as a
    // warning "ERROR: <featureName> not supported".
    ZEL_RESULT_T feature(ZEL_SWITCHFEATURE_T feature, const char* featureName) const;
    // ZEL_ERR_NOT_SUPPORTED_BY_MODE in ZEL_OM_TRANSPARENT: "ZEL_ERR_NOT_SUPPORTED_BY_MODE: in
    // ZEL_OM_TRANSPARENT".
    ZEL_RESULT_T notTransparent() const;
    // `rc`, traced with `text` as it stands, unless `ok`: a refusal whose trace text is the call's own.
    ZEL_RESULT_T check(bool ok, ZEL_RESULT_T rc, const char* text) const;
    // ZEL_ERR_COMMAND_NOT_SUPPORTED unless the switch's firmware revision is above `threshold`.
    ZEL_RESULT_T revisionAbove(unsigned int threshold) const;
    // ZEL_ERR_DEFERRED_MODE_ACTIVE while the handle is in deferred activation.
    ZEL_RESULT_T notDeferred() const;

  private:
    const char* name_;
    ZEL_CONNECTION_T* connection_;
};

// Whether a text can stand in an SML key at `place` (see Call::keyComponent).
bool isKeyComponent(const char* value, Call::KeyPlace place = Call::KeyPlace::kMiddle);

// A public call on a switch handle: traces the call, checks the handle (ZEL_ERR_INVALID_HANDLE,
// ZEL_ERR_CONNECTION_LOST), then runs `body(call)` guarded.
template <typename Body>
ZEL_RESULT_T entry(const char* functionName, ZEL_CONNECTION_T* connection, Body&& body) noexcept {
    trace::call(functionName);
    if (const ZEL_RESULT_T rc = zel_connCheckStatus(connection); rc != ZEL_SUCCESS) return rc;
    Call call(functionName, connection);
    return guarded([&] { return body(call); });
}

// A public call that still has work when the handle's session is not open: `body(call, status)` runs
// with the handle check's ZEL_SUCCESS or ZEL_ERR_CONNECTION_LOST; ZEL_ERR_INVALID_HANDLE returns at once.
template <typename Body>
ZEL_RESULT_T entryEvenIfLost(const char* functionName, ZEL_CONNECTION_T* connection, Body&& body) noexcept {
    trace::call(functionName);
    const ZEL_RESULT_T status = zel_connCheckStatus(connection);
    if (status != ZEL_SUCCESS && status != ZEL_ERR_CONNECTION_LOST) return status;
    Call call(functionName, connection);
    return guarded([&] { return body(call, status); });
}

// A public call without a handle to check.
template <typename Body>
ZEL_RESULT_T entryWithoutHandle(const char* functionName, Body&& body) noexcept {
    trace::call(functionName);
    Call call(functionName, nullptr);
    return guarded([&] { return body(call); });
}

}  // namespace zel
