// Reaching a fabric switch for one call, and the readers the fabric services share.
#include <cstdio>
#include <cstring>

#include "client/zel_connect.h"
#include "fabric/zel_fcs.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_try.h"
#include "session/zel_connection.h"
#include "zel/connect.h"
#include "zel/convert.h"

namespace zel::fabric {

namespace {

constexpr int kMaxCount = 32767;

}  // namespace

ZEL_RESULT_T onSwitch(ZEL_CONNECTION_T* connection, const unsigned char* switchWwn,
                      const std::function<ZEL_RESULT_T(ZEL_CONNECTION_T*)>& worker) {
    ZEL_WWN_T own{};
    ZEL_TRY(zel_connGetWWN(connection, &own));
    if (std::memcmp(own, switchWwn, sizeof own) == 0) return worker(connection);
    ZEL_CONNECTION_T* remote = nullptr;
    ZEL_TRY(zel_cnInternalConnect(connection, switchWwn, &remote));
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = worker(remote);
    } catch (...) {
        // The temporary connection is closed on every way out; the failure goes on to the entry's catch.
        zel_Disconnect(remote);
        throw;
    }
    const ZEL_RESULT_T closed = zel_Disconnect(remote);
    return rc != ZEL_SUCCESS ? rc : closed;
}

std::optional<int32_t> decimal(const char* text) {
    const numbers::Integer number = numbers::scan(text, 10);
    if (number.length == 0 || number.overflow) return std::nullopt;
    if (number.magnitude > (number.negative ? 0x80000000U : 0x7FFFFFFFU)) return std::nullopt;
    return number.asInt32();
}

std::optional<int> count(const char* text) {
    const std::optional<int32_t> value = decimal(text);
    if (!value || *value < 0 || *value > kMaxCount) return std::nullopt;
    return *value;
}

bool oneWwn(const char* text, unsigned char* wwn) {
    ZEL_WWN_T parsed[2]{};
    if (zel_strToWWNArray(parsed, 2, text) != 1) return false;
    std::memcpy(wwn, parsed[0], sizeof(ZEL_WWN_T));
    return true;
}

bool oneFcAddr(const char* text, unsigned char* address) {
    ZEL_FCADDR_T parsed[2]{};
    if (zel_strToFcaddrArray(parsed, 2, text) != 1) return false;
    std::memcpy(address, parsed[0], sizeof(ZEL_FCADDR_T));
    return true;
}

WwnText hex(const unsigned char* wwn) {
    WwnText out{};
    zel_ByteToStr(out.text, wwn, sizeof(ZEL_WWN_T));
    out.text[16] = '\0';
    return out;
}

}  // namespace zel::fabric
