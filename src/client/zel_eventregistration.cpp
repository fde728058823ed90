// The public event registration calls: their checks, then the session layer's registration.
#include <vector>

#include "client/zel_entry.h"
#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "zel/events.h"

namespace {

ZEL_RESULT_T checkHandler(const zel::Call& call, ZEL_EVENT_CALLBACK_T* handler) {
    return call.notNull(reinterpret_cast<const void*>(handler), "handler");
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_enRegisterForEvents(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_EVENT_CALLBACK_T* handler,
                                             void* pAuxData) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(checkHandler(call, handler));
        // Every row a client may register, in table order: a code with two rows is asked for twice.
        std::vector<ZEL_EVENT_REGBLOCK_T> blocks;
        for (int i = 0; i < notificationTableSize; ++i) {
            const ZEL_NOTIFICATION_ENTRY_T& row = notificationTable[i];
            if (row.isDefault == ZEL_TRUE && row.required == 0)
                blocks.push_back({row.eventCode, ZEL_SUCCESS});
        }
        return zel_smlRegisterForEventList(hSwitch, handler, pAuxData, blocks.data(),
                                           static_cast<int>(blocks.size()));
    });
}

ZEL_API ZEL_RESULT_T zel_enRegisterForEventList(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_EVENT_CALLBACK_T* handler,
                                                void* pAuxData, ZEL_EVENT_REGBLOCK_T* eventBlock,
                                                int eventBlockCount) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(checkHandler(call, handler));
        ZEL_TRY(call.notNull(eventBlock, "eventBlock"));
        if (eventBlockCount <= 0) return ZEL_ERR_INVALID_PARAMETER;
        return zel_smlRegisterForEventList(hSwitch, handler, pAuxData, eventBlock, eventBlockCount);
    });
}

// A session that is not open cannot tell the switch, but the handle's events stop all the same: the
// re-open then renews nothing of this handle, and its callback is never called again.
ZEL_API ZEL_RESULT_T zel_enDeregisterForEvents(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entryEvenIfLost(__func__, hSwitch, [&](zel::Call& call, ZEL_RESULT_T status) {
        ZEL_TRY(zel::conn::notOnOwnEventThread(hSwitch, call.name()));
        if (status == ZEL_SUCCESS) return zel_smlDeRegisterForEvents(hSwitch);
        ZEL_TRY(zel_connStopEventHandler(hSwitch));
        return status;
    });
}

}  // extern "C"
