// The raw SML calls: texts the client composes itself, with the switch's SML numbers beside the result.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/zel_entry.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "zel/sml.h"

namespace {

using zel::trace::line;

constexpr unsigned int kTimeoutMs = 5000;
constexpr std::size_t kMaxRawCommand = 255;
constexpr int kNoResponse = -1;

ZEL_RESULT_T checkBatch(const zel::Call& call, const ZEL_SML_TRANSACTION_T* list, int count) {
    ZEL_TRY(call.notNull(list, "transactionList"));
    if (count <= 0) {
        line(ZEL_TRACE_WARNINGS, call.name(), "ZEL_ERR_INVALID_VALUE: command count <= 0");
        return ZEL_ERR_INVALID_VALUE;
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t length = strnlen(list[i].command, sizeof list[i].command);
        if (length == 0 || length > kMaxRawCommand) return ZEL_ERR_INVALID_VALUE;
    }
    return ZEL_SUCCESS;
}

// One group for every item; the items are filled in order until one is left unanswered.
ZEL_RESULT_T batch(ZEL_CONNECTION_T* connection, ZEL_SML_TRANSACTION_T* list, int count,
                   ZEL_MSGGROUP_TYPE_T type) {
    for (int i = 0; i < count; ++i) {
        std::memset(list[i].response, 0, sizeof list[i].response);
        list[i].smlerror = kNoResponse;
    }
    const zel::sml::GroupPtr group(zel_smlMgCreate(type, count));
    if (!group) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (int i = 0; i < count; ++i) ZEL_TRY(zel_smlMgAddCommand(group.get(), list[i].command));
    ZEL_TRY(zel_smlMgExchange(connection, group.get(), kTimeoutMs));
    bool cut = false;
    for (int i = 0; i < count; ++i) {
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group.get(), i);
        if (response == nullptr) return ZEL_ERR_FAILED;
        list[i].smlerror = response->errorCode;
        if (type == ZEL_MGT_SMLGET) {
            cut = cut || std::strlen(response->value) >= sizeof list[i].response;
            std::snprintf(list[i].response, sizeof list[i].response, "%s", response->value);
        }
    }
    return cut ? ZEL_ERR_STRING_TOO_LARGE : ZEL_SUCCESS;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlSet(ZEL_SWITCH_HANDLE_T hSwitch, const char* command, int* smlerror) {
    if (smlerror != nullptr) *smlerror = kNoResponse;  // also when the handle is refused
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.text(command, "command", kMaxRawCommand));
        zel::sml::One one(ZEL_MGT_SMLSET, command, true);
        ZEL_SML_RESPONSE_T* response = one.exchange(hSwitch, kTimeoutMs);
        if (response == nullptr) return one.result();
        if (smlerror != nullptr) *smlerror = response->errorCode;
        return zel_smlCnvToZELError(response->errorCode);
    });
}

ZEL_API ZEL_RESULT_T zel_smlGet(ZEL_SWITCH_HANDLE_T hSwitch, const char* command, char** response,
                                int* smlerror) {
    // No text and no answer, also when the handle is refused.
    if (response != nullptr) *response = nullptr;
    if (smlerror != nullptr) *smlerror = kNoResponse;
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(command, "command"));
        if (response == nullptr) return call.notNull(response, "response");
        ZEL_TRY(call.text(command, "command", kMaxRawCommand));
        zel::sml::One one(ZEL_MGT_SMLGET, command, true);
        ZEL_SML_RESPONSE_T* answer = one.exchange(hSwitch, kTimeoutMs);
        if (answer == nullptr) return one.result();
        if (smlerror != nullptr) *smlerror = answer->errorCode;
        char* value = nullptr;
        ZEL_TRY(zel_smlMgResponseVal(answer, &value));
        const std::size_t size = std::strlen(value) + 1;
        auto* copy = static_cast<char*>(std::malloc(size));
        if (copy == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        std::memcpy(copy, value, size);
        *response = copy;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_smlGetBatch(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SML_TRANSACTION_T* transactionList,
                                     int transactionCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(checkBatch(call, transactionList, transactionCount));
        return batch(hSwitch, transactionList, transactionCount, ZEL_MGT_SMLGET);
    });
}

ZEL_API ZEL_RESULT_T zel_smlSetBatch(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_SML_TRANSACTION_T* transactionList,
                                     int transactionCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(checkBatch(call, transactionList, transactionCount));
        return batch(hSwitch, transactionList, transactionCount, ZEL_MGT_SMLSET);
    });
}

}  // extern "C"
