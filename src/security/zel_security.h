// The security component: the entry checks every security operation makes and the checks of the names
// it places into SML keys.
#pragma once

#include <cstring>
#include <string>

#include "client/zel_entry.h"
#include "zel/features.h"
#include "zel/security.h"

namespace zel::security {

// The longest set or group name.
inline constexpr std::size_t kMaxName = 64;
inline constexpr unsigned int kTimeoutMs = 5000;

// What an operation needs of the switch.
enum class Needs : unsigned char { kSecurity, kPortBinding };

// A public security call: the call trace and handle check, then transparent mode and the feature, in
// this order and before any argument is looked at, then `body(call)`.
template <typename Body>
ZEL_RESULT_T securityCall(const char* functionName, ZEL_SWITCH_HANDLE_T hSwitch, Needs needs,
                          Body&& body) noexcept {
    return zel::entry(functionName, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notTransparent());
        if (needs == Needs::kPortBinding) {
            ZEL_TRY(call.feature(ZEL_SF_PORT_BINDING, "ZEL_SF_PORT_BINDING"));
        } else {
            ZEL_TRY(call.feature(ZEL_SF_SECURITY, "ZEL_SF_SECURITY"));
        }
        return body(call);
    });
}

// A set or group name already known not to be null: at most 64 characters, and nothing that would
// change the key it goes into.
inline ZEL_RESULT_T checkName(const zel::Call& call, const char* name, const char* what) {
    ZEL_TRY(call.text(name, what, kMaxName));
    return call.keyComponent(name, what);
}

}  // namespace zel::security
