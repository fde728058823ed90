// What the switch's topics share: the single read and the command under admin mode.
#include "switch/zel_switch.h"

#include "client/zel_admin.h"
#include "foundation/zel_try.h"
#include "session/zel_smlsingle.h"

namespace zel::sw {

ZEL_RESULT_T get(ZEL_CONNECTION_T* connection, const char* key, Value& value) {
    return zel_smlGetAttribute(connection, key, value.text);
}

ZEL_RESULT_T commandUnderAdmin(ZEL_CONNECTION_T* connection, const char* command) {
    return withAdmin(connection, [&] { return zel_smlSetAttribute(connection, command); });
}

}  // namespace zel::sw
