// What the switch's topics share: the single read.
#include "switch/zel_switch.h"

#include "foundation/zel_try.h"
#include "session/zel_smlsingle.h"

namespace zel::sw {

ZEL_RESULT_T get(ZEL_CONNECTION_T* connection, const char* key, Value& value) {
    return zel_smlGetAttribute(connection, key, value.text);
}

}  // namespace zel::sw
