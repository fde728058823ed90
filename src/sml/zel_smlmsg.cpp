// The message group: its commands, its responses and the reply buffers they point into.
#include "sml/zel_smlmsg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/zel_trace.h"
#include "sml/zel_smlcnv.h"

namespace {

using zel::trace::error;
using zel::trace::line;

constexpr char kReqAdmin[] = "Cmd.Switch.ReqAdmin";

// Grows an array to `wanted` entries, storing the bytes asked for; the old array stays as it was when
// it cannot.
template <typename T>
bool growArray(T*& array, int wanted, std::size_t* bytes) {
    const auto entries = static_cast<std::size_t>(wanted);
    if (entries > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
        *bytes = 0;
        return false;
    }
    *bytes = entries * sizeof(T);
    void* grown = std::realloc(array, *bytes == 0 ? 1 : *bytes);
    if (grown == nullptr) return false;
    array = static_cast<T*>(grown);
    return true;
}

// Grows one of the group's arrays to `wanted` entries for zel_smlMgSetRequestCount, tracing a failure
// with the array's name: "command" or "response".
template <typename T>
bool growTo(T*& array, int& allocated, int wanted, const char* what) {
    std::size_t bytes = 0;
    if (!growArray(array, wanted, &bytes)) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_smlMgSetRequestCount", "Failed resizing %ss list", what);
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, "zel_smlMgSetRequestCount", "Realloc %s count: %i, bytes %zu", what,
              wanted, bytes);
        return false;
    }
    allocated = wanted;
    return true;
}

// Checks the text and appends it; `allowSeparator` is the only difference between the two ways in.
ZEL_RESULT_T appendCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString, bool allowSeparator,
                           const char* functionName) {
    if (mg == nullptr || commandString == nullptr) {
        error(ZEL_ERR_INVALID_PARAMETER, functionName, "%s was NULL", mg == nullptr ? "mg" : "commandString");
        return ZEL_ERR_INVALID_PARAMETER;
    }
    const std::size_t length = strnlen(commandString, zel::sml::kMaxCommand + 1);
    if (length == 0 || length > zel::sml::kMaxCommand) {
        error(ZEL_ERR_INVALID_SML_CMD_LEN, functionName, "String size out of bounds");
        return ZEL_ERR_INVALID_SML_CMD_LEN;
    }
    if (!allowSeparator && std::memchr(commandString, ';', length) != nullptr) {
        error(ZEL_ERR_INVALID_VALUE, functionName, "Command holds the separator ';'");
        return ZEL_ERR_INVALID_VALUE;
    }
    if (mg->cmdcount >= mg->cmdAllocated) {
        std::size_t bytes = 0;
        if (mg->cmdAllocated == std::numeric_limits<int>::max() ||
            !growArray(mg->commands, mg->cmdAllocated + 1, &bytes)) {
            error(ZEL_ERR_MEMORY_ALLOC_ERROR, functionName, "Failed reallocating command array in mg");
            return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        ++mg->cmdAllocated;
    }
    char* slot = mg->commands[mg->cmdcount];
    std::memcpy(slot, commandString, length);
    slot[length] = '\0';
    ++mg->cmdcount;
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::sml {

ZEL_RESULT_T addRawCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString) {
    return appendCommand(mg, commandString, true, __func__);
}

ZEL_RESULT_T addCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString, bool secret) {
    const ZEL_RESULT_T rc = zel_smlMgAddCommand(mg, commandString);
    if (rc == ZEL_SUCCESS && secret) mg->secret = 1;
    return rc;
}

bool allPackable(const ZEL_SML_MSGGROUP_T* mg) {
    for (int i = 0; i < mg->cmdcount; ++i) {
        if (strnlen(mg->commands[i], kMaxCommand + 1) > kMaxPackedCommand) return false;
    }
    return true;
}

}  // namespace zel::sml

extern "C" {

ZEL_API ZEL_SML_MSGGROUP_T* zel_smlMgCreate(ZEL_MSGGROUP_TYPE_T type, int initialSize) {
    auto* mg = static_cast<ZEL_SML_MSGGROUP_T*>(std::calloc(1, sizeof(ZEL_SML_MSGGROUP_T)));
    if (mg == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Creating message group");
        return nullptr;
    }
    mg->cmdtype = type;
    if (initialSize < 1) {
        line(ZEL_TRACE_WARNINGS, __func__, "Questionable message group size: %i", initialSize);
        return mg;
    }
    if (zel_smlMgSetRequestCount(mg, initialSize) != ZEL_SUCCESS) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Setting initial size for message group");
        zel_smlMgFree(mg);
        return nullptr;
    }
    return mg;
}

ZEL_API ZEL_SML_MSGGROUP_T* zel_smlMgCreateCfgSet(int needAdmin, int initialSize) {
    const int64_t room = static_cast<int64_t>(initialSize) + 1 + (needAdmin != 0 ? 1 : 0);
    if (room > std::numeric_limits<int>::max()) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Creating message group");
        return nullptr;
    }
    ZEL_SML_MSGGROUP_T* mg = zel_smlMgCreate(ZEL_MGT_SMLSET, static_cast<int>(room));
    if (mg == nullptr) return nullptr;
    if (needAdmin != 0 && zel_smlMgAddCommand(mg, kReqAdmin) != ZEL_SUCCESS) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, __func__, "Adding ReqAdmin to message group");
        zel_smlMgFree(mg);
        return nullptr;
    }
    return mg;
}

ZEL_API ZEL_RESULT_T zel_smlMgSetRequestCount(ZEL_SML_MSGGROUP_T* mg, int commandCount) {
    if (mg == nullptr || commandCount < 0) return ZEL_ERR_INVALID_PARAMETER;
    if (mg->cmdAllocated < commandCount && !growTo(mg->commands, mg->cmdAllocated, commandCount, "command"))
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    if (mg->rspAllocated < commandCount && !growTo(mg->responses, mg->rspAllocated, commandCount, "response"))
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlMgAddCommand(ZEL_SML_MSGGROUP_T* mg, const char* commandString) {
    return appendCommand(mg, commandString, false, __func__);
}

ZEL_API ZEL_SML_RESPONSE_T* zel_smlMgGetResponse(ZEL_SML_MSGGROUP_T* mg, int msgindex) {
    if (mg == nullptr || msgindex < 0 || msgindex >= mg->rspcount) return nullptr;
    return &mg->responses[msgindex];
}

ZEL_API char* zel_smlMgGetCommand(ZEL_SML_MSGGROUP_T* mg, int cmdindex) {
    if (mg == nullptr || cmdindex < 0 || cmdindex >= mg->cmdcount) return nullptr;
    return mg->commands[cmdindex];
}

ZEL_API ZEL_SML_RESPONSE_T* zel_smlMgFindResponse(ZEL_SML_MSGGROUP_T* mg, const char* commandString) {
    if (mg == nullptr || commandString == nullptr) return nullptr;
    const std::size_t length = std::strlen(commandString);
    for (int i = 0; i < mg->cmdcount; ++i) {
        if (std::strncmp(mg->commands[i], commandString, length) == 0) return zel_smlMgGetResponse(mg, i);
    }
    return nullptr;
}

ZEL_API ZEL_RESULT_T zel_smlMgVerifyResponseList(ZEL_SML_MSGGROUP_T* mg) {
    if (mg == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    // The first failure that counts: an SML error that maps to success must not hide a later one.
    for (int i = 0; i < mg->rspcount; ++i) {
        if (mg->responses[i].errorCode == 0) continue;
        const ZEL_RESULT_T result = zel_smlCnvToZELError(mg->responses[i].errorCode);
        if (result != ZEL_SUCCESS) return result;
    }
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlMgResponseVal(ZEL_SML_RESPONSE_T* rsp, char** value) {
    if (value == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    *value = nullptr;
    if (rsp == nullptr) return ZEL_ERR_MISSING_SML_RESPONSE;
    if (rsp->errorCode == 0) {
        *value = rsp->value;
        return ZEL_SUCCESS;
    }
    const ZEL_RESULT_T result = zel_smlCnvToZELError(rsp->errorCode);
    if (result == ZEL_SUCCESS) {
        // Success always comes with a text, so that no reader meets NULL: here the empty one, at the
        // end of the response's own value inside the group.
        static char noValue[1] = "";
        *value = rsp->value != nullptr ? rsp->value + std::strlen(rsp->value) : noValue;
    }
    return result;
}

ZEL_API ZEL_RESULT_T zel_smlMgFree(ZEL_SML_MSGGROUP_T* mg) {
    if (mg == nullptr) return ZEL_SUCCESS;
    for (ZEL_SML_RET_T* reply = mg->rspHead; reply != nullptr;) {
        ZEL_SML_RET_T* next = reply->next;
        std::free(reply);
        reply = next;
    }
    std::free(mg->commands);
    std::free(mg->responses);
    std::free(mg);
    return ZEL_SUCCESS;
}

}  // extern "C"
