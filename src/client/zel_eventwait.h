// The wait for a switch event that completes an operation: the connection's one internal listener, the
// queue it fills, the switch's registration for the notification, and their undoing.
//
// The order is the safe one. The queue and the listener come first, so that an operation finding the
// listener taken (ZEL_ERR_SYNCH_FAILURE) sends nothing; the registration follows, and only when the client
// has not registered the event itself. Afterwards the registration is withdrawn (if this wait made it)
// while the listener still holds the connection, so that no other wait can attach and register in
// between and then lose its notification to this withdrawal; then the listener is detached and the queue
// destroyed with whatever it still holds. The first error wins: the withdrawal's result counts only when
// everything before it succeeded.
//
//     constexpr EventWaitRow kSupportDone{.notification = "Notify.Switch.SupportComplete",
//                                         .code = ZEL_EVENT_CREATE_SUPPORT_DONE};
//     return waitForEvent(connection, kSupportDone, __func__, [&](EventWait& wait) {
//         ZEL_TRY(wait.start("Cmd.Switch.DumpSupport"));
//         Event event;
//         ZEL_TRY(wait.next(kSupportTimeoutMs, event));
//         return std::strcmp(event->Event.Text, "Passed") == 0 ? ZEL_SUCCESS : ZEL_ERR_FAILED;
//     });
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "session/zel_records.h"

struct zel_queue_s;

namespace zel {

// How a withdrawal of the registration is written.
enum class Deregistration : unsigned char {
    kAckFalse,  // "<key>.<tag>.Ack.False.Reg.False", as the operations that wait for an event send it
    kAckTrue,   // "<key>.<tag>.Ack.True.Reg.False", as the client's own deregistration does
};

// Which events the listener keeps; it frees every other one.
enum class Keep : unsigned char {
    kCodes,  // an event of `code` or `alsoKept`
    kTag,    // an event whose tag is exactly the wait's: the code, "_" and the switch WWN (traced at level 3)
};

// What one kind of wait registers for and keeps.
struct EventWaitRow {
    const char* notification;  // "Notify.Switch.SupportComplete"
    ZEL_EVENTCODE_T code;      // registered with, and asked of the client's own registrations
    ZEL_EVENTCODE_T alsoKept = ZEL_EVENT_UNKNOWN;  // a second code kept by kCodes; UNKNOWN: none
    Keep keep = Keep::kCodes;
    int queueLimit = 1;  // kept events held at a time; one that finds the queue full is freed
    Deregistration deregistration = Deregistration::kAckFalse;
    // The result when another operation holds the connection's listener; ZEL_SUCCESS: the attach's own
    // (ZEL_ERR_SYNCH_FAILURE).
    ZEL_RESULT_T listenerBusy = ZEL_SUCCESS;
    // The caller's trace texts (error level, with the result) for a failure of these steps; none when null.
    const char* checkFailed = nullptr;     // asking whether the client registered the event
    const char* wwnFailed = nullptr;       // reading the switch WWN for the tag
    const char* registerFailed = nullptr;  // the registration
    const char* withdrawFailed = nullptr;  // its withdrawal
};

struct EventFree {
    void operator()(ZEL_EVENTOBJ_T* event) const { std::free(event); }
};
using Event = std::unique_ptr<ZEL_EVENTOBJ_T, EventFree>;

// A wait in progress, handed to the body of waitForEvent.
class EventWait {
  public:
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Sends the command that makes the switch raise the event (zel_smlSetAttribute), first dropping every
    // event kept so far: none of them can be the answer to it.
    ZEL_RESULT_T start(const char* command);
    // The next kept event within `timeoutMs`: ZEL_ERR_NO_DATA when the time runs out, ZEL_ERR_SYNCH_FAILURE
    // when waiting fails, ZEL_ERR_FAILED for an empty entry.
    ZEL_RESULT_T next(int timeoutMs, Event& event);

    // The tag of this wait's events: the code in decimal, "_" and the switch WWN in lowercase hex.
    const std::string& tag() const { return tag_; }
    // Whether this wait registered the event (the client had not).
    bool registered() const { return registered_; }

  private:
    template <typename Body>
    friend ZEL_RESULT_T waitForEvent(ZEL_CONNECTION_T*, const EventWaitRow&, const char*, Body&&);
    friend int keepListener(ZEL_EVENTOBJ_T* event, void* wait);

    EventWait(ZEL_CONNECTION_T* connection, const EventWaitRow& row, const char* functionName)
        : connection_(connection), row_(row), name_(functionName) {}
    ZEL_RESULT_T begin();
    ZEL_RESULT_T end(ZEL_RESULT_T rc);

    ZEL_CONNECTION_T* connection_;
    const EventWaitRow& row_;
    const char* name_;
    std::string tag_;
    zel_queue_s* queue_ = nullptr;
    bool attached_ = false;
    bool registered_ = false;
};

// The listener of every wait: queues an event that the wait keeps, frees any other.
int keepListener(ZEL_EVENTOBJ_T* event, void* wait);

// Runs `body(wait)` between the set-up and the undoing described at the top; traces carry
// `functionName`. A failed set-up is the result, and `body` does not run. The undoing runs also when
// `body` throws.
template <typename Body>
ZEL_RESULT_T waitForEvent(ZEL_CONNECTION_T* connection, const EventWaitRow& row, const char* functionName,
                          Body&& body) {
    EventWait wait(connection, row, functionName);
    if (const ZEL_RESULT_T rc = wait.begin(); rc != ZEL_SUCCESS) return wait.end(rc);
    ZEL_RESULT_T rc = ZEL_ERR_FAILED;
    try {
        rc = std::forward<Body>(body)(wait);
    } catch (...) {
        wait.end(ZEL_ERR_FAILED);
        throw;
    }
    return wait.end(rc);
}

}  // namespace zel
