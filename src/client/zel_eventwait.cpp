#include "client/zel_eventwait.h"

#include <cstdio>
#include <cstring>

#include "foundation/zel_queue.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"
#include "zel/convert.h"

namespace zel {
namespace {

using trace::error;

void traceFailure(ZEL_RESULT_T rc, const char* functionName, const char* text) {
    if (text != nullptr) error(rc, functionName, "%s", text);
}

// The withdrawal of a registration, in the form the row asks for.
ZEL_RESULT_T withdraw(ZEL_CONNECTION_T* connection, const EventWaitRow& row, const std::string& tag) {
    if (row.deregistration == Deregistration::kAckFalse) {
        return zel_smlDeRegisterForNotification(connection, row.notification, tag.c_str());
    }
    char command[sizeof(ZEL_SML_STR) + 1];
    const int length =
        std::snprintf(command, sizeof command, "%s.%s.Ack.True.Reg.False", row.notification, tag.c_str());
    if (length < 0 || static_cast<std::size_t>(length) > sml::kMaxCommand) return ZEL_ERR_INVALID_SML_CMD_LEN;
    return zel_smlSetAttribute(connection, command);
}

}  // namespace

int keepListener(ZEL_EVENTOBJ_T* event, void* data) {
    const auto* wait = static_cast<const EventWait*>(data);
    const EventWaitRow& row = wait->row_;
    const ZEL_EVENTCODE_T code = event->Event.Code;
    bool kept = false;
    if (row.keep == Keep::kTag) {
        trace::line(ZEL_TRACE_INFO, wait->name_, "comparing [%s] with [%.*s]", wait->tag_.c_str(),
                    static_cast<int>(sizeof event->Tag), event->Tag);
        kept = std::strncmp(event->Tag, wait->tag_.c_str(), sizeof event->Tag) == 0;
    } else {
        kept = code == row.code || (row.alsoKept != ZEL_EVENT_UNKNOWN && code == row.alsoKept);
    }
    // The queue owns what it takes; a full queue takes nothing.
    if (!kept || zel_enqueue(wait->queue_, event) != ZEL_SUCCESS) std::free(event);
    return kept ? 1 : 0;
}

ZEL_RESULT_T EventWait::begin() {
    ZEL_FLAG_T clientRegistered = ZEL_FLAG_UNKNOWN;
    if (const ZEL_RESULT_T rc = zel_connIsRegisteredForEvent(connection_, row_.code, &clientRegistered);
        rc != ZEL_SUCCESS) {
        traceFailure(rc, name_, row_.checkFailed);
        return rc;
    }
    const bool registering = clientRegistered != ZEL_FLAG_TRUE;
    if (registering || row_.keep == Keep::kTag) {
        ZEL_WWN_T wwn{};
        if (const ZEL_RESULT_T rc = zel_connGetWWN(connection_, &wwn); rc != ZEL_SUCCESS) {
            traceFailure(rc, name_, row_.wwnFailed);
            return rc;
        }
        char wwnText[2 * sizeof wwn + 1];
        zel_ByteToStr(wwnText, wwn, sizeof wwn);
        tag_ = std::to_string(static_cast<int>(row_.code)) + "_" + wwnText;
    }
    // The listener holds the connection before anything goes to the switch: an operation that finds it
    // taken must not touch the registration the other one relies on.
    queue_ = zel_queueCreate(row_.queueLimit, ZEL_FALSE);
    if (queue_ == nullptr) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, name_, "Can't allocate event queue");
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    }
    if (const ZEL_RESULT_T rc = zel_connAddInternalListener(connection_, keepListener, this);
        rc != ZEL_SUCCESS) {
        error(rc, name_, "Failed to set internal listener.");
        return row_.listenerBusy != ZEL_SUCCESS ? row_.listenerBusy : rc;
    }
    attached_ = true;
    if (!registering) return ZEL_SUCCESS;
    if (const ZEL_RESULT_T rc = zel_smlRegisterForNotification(connection_, row_.notification, tag_.c_str());
        rc != ZEL_SUCCESS) {
        traceFailure(rc, name_, row_.registerFailed);
        return rc;
    }
    registered_ = true;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T EventWait::end(ZEL_RESULT_T rc) {
    if (registered_) {
        const ZEL_RESULT_T withdrawn = withdraw(connection_, row_, tag_);
        if (withdrawn != ZEL_SUCCESS) traceFailure(withdrawn, name_, row_.withdrawFailed);
        zel_setErrIfNotSet(&rc, withdrawn);
        registered_ = false;
    }
    if (attached_) {
        const ZEL_RESULT_T detached = zel_connRemoveInternalListener(connection_, keepListener);
        attached_ = false;
        if (detached != ZEL_SUCCESS) {
            // The agent thread may still hand events to the queue: it must outlive the connection.
            error(detached, name_, "Event queue kept: the listener could not be detached");
            zel_setErrIfNotSet(&rc, detached);
            queue_ = nullptr;
        }
    }
    zel_queueDestroy(queue_);
    queue_ = nullptr;
    return rc;
}

ZEL_RESULT_T EventWait::start(const char* command) {
    queue::drain(queue_);
    return zel_smlSetAttribute(connection_, command);
}

ZEL_RESULT_T EventWait::next(int timeoutMs, Event& event) {
    event.reset();
    void* item = nullptr;
    const ZEL_RESULT_T rc = zel_dequeueWithTimeout(queue_, &item, timeoutMs);
    event.reset(static_cast<ZEL_EVENTOBJ_T*>(item));
    return rc;
}

}  // namespace zel
