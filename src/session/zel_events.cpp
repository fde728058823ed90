// Registration of a connection's events with the switch, the parsing, acknowledgement and delivery of
// notifications, and the event-handler thread that calls the client.
#include "session/zel_events.h"

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/zel_locks.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"
#include "zel/convert.h"

namespace {

using zel::Held;
using zel::HeldSignal;
using zel::trace::error;
using zel::trace::line;

constexpr unsigned int kRegistrationTimeoutMs = 5000;
constexpr int kEventWaitMs = 60000;  // the stop ends the wait at once
constexpr std::size_t kMaxTag = sizeof(ZEL_EVENTOBJ_T::Tag) - 1;

const ZEL_NOTIFICATION_ENTRY_T* rowOf(ZEL_EVENTCODE_T code) {
    for (int i = 0; i < notificationTableSize; ++i) {
        if (notificationTable[i].eventCode == code) return &notificationTable[i];
    }
    return nullptr;
}

bool available(ZEL_CONNECTION_T* connection, unsigned int revision, const ZEL_NOTIFICATION_ENTRY_T& row) {
    return revision >= row.fwVersion && zel_connCheckFeature(connection, row.feature) == ZEL_SUCCESS;
}

using zel::events::WwnText;

// Fixed buffers throughout: these run on the agent thread and under the C interface, where nothing may
// throw.
using Command = char[256];

ZEL_RESULT_T wwnText(ZEL_CONNECTION_T* connection, WwnText& text) {
    ZEL_WWN_T wwn{};
    const ZEL_RESULT_T rc = zel_connGetWWN(connection, &wwn);
    zel::events::wwnText(wwn, text);
    return rc;
}

const char* registrationCommand(const ZEL_NOTIFICATION_ENTRY_T& row, const WwnText& wwn, bool on,
                                Command& command) {
    std::snprintf(command, sizeof command, "%s.%i_%s.Ack.True.Reg.%s", row.cmd,
                  static_cast<int>(row.eventCode), wwn, on ? "True" : "False");
    return command;
}

// Every table code is below 256; a code beyond has no row and so nothing to keep.
using Codes = std::bitset<256>;

// The codes that the session's other connections are registered for, and whether one of them waits on
// an internal listener.
struct Others {
    Codes codes;
    bool listening = false;
};

Others othersOf(ZEL_CONNECTION_T* connection) {
    Others others;
    ZEL_SESSION_T* session = connection->session;
    Held data(session->dataLock);
    for (int i = 0; i < session->connectionList->count; ++i) {
        auto* other = static_cast<ZEL_CONNECTION_T*>(session->connectionList->items[i]);
        if (other == connection) continue;
        {
            Held otherData(other->dataLock);
            for (int j = 0; j < other->registeredEventsCount; ++j) {
                const auto code = static_cast<unsigned>(other->registeredEvents[j].eventCode);
                if (code < others.codes.size()) others.codes.set(code);
            }
        }
        HeldSignal events(other->eventSignal);
        others.listening = others.listening || other->listenerCompareFunc != nullptr;
    }
    return others;
}

ZEL_RESULT_T copyEventBlock(const ZEL_EVENT_REGBLOCK_T* src, int srcCount, ZEL_EVENT_REGBLOCK_T** dest,
                            int* destCount) {
    if (srcCount == 0) return ZEL_ERR_INVALID_PARAMETER;
    auto* copy = static_cast<ZEL_EVENT_REGBLOCK_T*>(std::malloc(sizeof(ZEL_EVENT_REGBLOCK_T) * srcCount));
    if (copy == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    std::memcpy(copy, src, sizeof(ZEL_EVENT_REGBLOCK_T) * srcCount);
    *dest = copy;
    *destCount = srcCount;
    return ZEL_SUCCESS;
}

// The copy delivered before a switch, chassis or blade event: its attribute-change event.
bool attributeChange(ZEL_EVENTCODE_T code, ZEL_EVENTCODE_T& change) {
    if (code == ZEL_EVENT_SWITCH_OPERCHANGE || code == ZEL_EVENT_SWITCH_STATE_CHANGE) {
        change = ZEL_EVENT_SWITCH_ATTR_CHANGE;
    } else if (code >= ZEL_EVENT_CHASSIS_OPERCHANGE && code <= ZEL_EVENT_FAN_OK_ALARM) {
        change = ZEL_EVENT_CHASSIS_ATTR_CHANGE;
    } else if (code >= ZEL_EVENT_BLADE_OPERCHANGE && code <= ZEL_EVENT_TEMP_OK_ALARM) {
        change = ZEL_EVENT_BLADE_ATTR_CHANGE;
    } else {
        return false;
    }
    return true;
}

// The SML text of an exchange record's message, when it is an SML setting.
bool settingText(const ZEL_EXCHANGE_T* exchange, std::string_view& text) {
    const auto* message = static_cast<const unsigned char*>(exchange->message);
    uint16_t command = 0;
    if (zel_umGetCommand(message, static_cast<int>(exchange->messageSize), &command) != ZEL_SUCCESS ||
        command != zel::wire::kCmdSmlSet || exchange->messageSize <= zel::wire::kMinMessage) {
        return false;
    }
    const char* data = reinterpret_cast<const char*>(message + zel::wire::kHeaderSize);
    text = std::string_view(data, strnlen(data, exchange->messageSize - zel::wire::kMinMessage));
    return true;
}

// The registration group of a mode, leaving out the codes in `keep`.
ZEL_RESULT_T groupByMode(ZEL_CONNECTION_T* connection, ZEL_EVENTREGISTRATION_T registration,
                         const Codes& keep, ZEL_SML_MSGGROUP_T** msggroup) {
    static constexpr const char* kName = "zel_smlGetEventRegistrationMg";
    *msggroup = nullptr;
    const unsigned int revision = zel_connGetRevision(connection);
    WwnText wwn;
    if (const ZEL_RESULT_T rc = wwnText(connection, wwn); rc != ZEL_SUCCESS) return rc;
    ZEL_SML_MSGGROUP_T* group = zel_smlMgCreate(ZEL_MGT_SMLSET, notificationTableSize);
    if (group == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    const bool on = registration != ZEL_ER_DEREGISTER;
    for (int i = 0; i < notificationTableSize; ++i) {
        const ZEL_NOTIFICATION_ENTRY_T& row = notificationTable[i];
        if (row.cmd == nullptr || row.isDefault != ZEL_TRUE || !available(connection, revision, row))
            continue;
        if (registration == ZEL_ER_REGISTER_REQUIRED && row.required == 0) continue;
        if (registration == ZEL_ER_DEREGISTER && row.required != 0) continue;
        if (keep.test(static_cast<unsigned>(row.eventCode))) continue;
        line(ZEL_TRACE_INFO, kName, "New state: %5s for %s.", on ? "True" : "False",
             zel_streventcode(row.eventCode));
        Command command;
        if (const ZEL_RESULT_T added = zel_smlMgAddCommand(group, registrationCommand(row, wwn, on, command));
            added != ZEL_SUCCESS) {
            error(added, kName, "Error adding %s.", zel_streventcode(row.eventCode));
            zel_smlMgFree(group);
            return added;
        }
    }
    *msggroup = group;
    return ZEL_SUCCESS;
}

}  // namespace

namespace zel::events {

ZEL_EVENTOBJ_T libraryEvent(ZEL_EVENTCODE_T code) {
    ZEL_EVENTOBJ_T event{};
    event.Event.Code = code;
    std::snprintf(event.Tag, sizeof event.Tag, "%i", static_cast<int>(code));
    return event;
}

void wwnText(const unsigned char* wwn, WwnText& text) {
    zel_ByteToStr(text, wwn, sizeof(ZEL_WWN_T));
}

bool isPing(const ZEL_SESSION_T* session, const char* tag) {
    static constexpr char kPrefix[] = "PING_";
    if (std::strncmp(tag, kPrefix, sizeof kPrefix - 1) != 0) return false;
    WwnText wwn;
    wwnText(session->switchName, wwn);
    return std::strcmp(tag + sizeof kPrefix - 1, wwn) == 0;
}

}  // namespace zel::events

extern "C" {

ZEL_API ZEL_RESULT_T zel_smlGetEventRegistrationMg(ZEL_CONNECTION_T* pConnection,
                                                   ZEL_EVENTREGISTRATION_T registration,
                                                   struct zel_sml_msggroup_s** msggroup) {
    return groupByMode(pConnection, registration, Codes{}, msggroup);
}

ZEL_API ZEL_RESULT_T zel_smlGetEventListRegistrationMg(ZEL_CONNECTION_T* pConnection,
                                                       ZEL_EVENT_REGBLOCK_T* eventBlock, int* eventBlockMgIdx,
                                                       int eventBlockCount,
                                                       struct zel_sml_msggroup_s** msggroup) {
    static constexpr const char* kName = "zel_smlGetEventListRegistrationMg";
    *msggroup = nullptr;
    const unsigned int revision = zel_connGetRevision(pConnection);
    WwnText wwn;
    if (const ZEL_RESULT_T rc = wwnText(pConnection, wwn); rc != ZEL_SUCCESS) return rc;
    ZEL_SML_MSGGROUP_T* group = zel_smlMgCreate(ZEL_MGT_SMLSET, eventBlockCount);
    if (group == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (int i = 0; i < eventBlockCount; ++i) {
        ZEL_EVENT_REGBLOCK_T& block = eventBlock[i];
        eventBlockMgIdx[i] = -1;
        const char* name = zel_streventcode(block.eventCode);
        const ZEL_NOTIFICATION_ENTRY_T* row = rowOf(block.eventCode);
        if (row == nullptr) {
            block.result = ZEL_ERR_FAILED;
            line(ZEL_TRACE_INFO, kName, "No table entry for %s.", name);
        } else if (row->required != 0) {
            block.result = ZEL_SUCCESS;
            line(ZEL_TRACE_INFO, kName, "Skipping required %s.", name);
        } else if (row->cmd == nullptr) {
            block.result = ZEL_SUCCESS;
            line(ZEL_TRACE_INFO, kName, "Skipping internal %s.", name);
        } else if (!available(pConnection, revision, *row)) {
            block.result = ZEL_ERR_FAILED;
            line(ZEL_TRACE_INFO, kName, "Version/Feature mismatch %s.", name);
        } else {
            Command command;
            if (const ZEL_RESULT_T added =
                    zel_smlMgAddCommand(group, registrationCommand(*row, wwn, true, command));
                added != ZEL_SUCCESS) {
                error(added, kName, "Error adding %s.", name);
                zel_smlMgFree(group);
                for (int j = 0; j < eventBlockCount; ++j) eventBlockMgIdx[j] = -1;
                return added;
            }
            block.result = ZEL_SUCCESS;
            eventBlockMgIdx[i] = group->cmdcount - 1;
            line(ZEL_TRACE_INFO, kName, "New state: True %s.", name);
        }
    }
    *msggroup = group;
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_smlRegisterForEventList(ZEL_CONNECTION_T* pConnection, ZEL_EVENT_CALLBACK_T* handler,
                                                 void* pAuxData, ZEL_EVENT_REGBLOCK_T* eventBlock,
                                                 int eventBlockCount) {
    auto* index = static_cast<int*>(std::calloc(static_cast<std::size_t>(eventBlockCount), sizeof(int)));
    if (index == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    for (int i = 0; i < eventBlockCount; ++i) {
        eventBlock[i].result = ZEL_ERR_FAILED;
        index[i] = -1;
    }
    {
        Held data(pConnection->dataLock);
        pConnection->eventCallbackFunc = handler;
        pConnection->eventData = pAuxData;
    }
    ZEL_RESULT_T rc = zel_connStartEventHandler(pConnection, EventHandlerFunction);
    ZEL_SML_MSGGROUP_T* group = nullptr;
    if (rc == ZEL_SUCCESS)
        rc = zel_smlGetEventListRegistrationMg(pConnection, eventBlock, index, eventBlockCount, &group);
    if (rc != ZEL_SUCCESS) {
        std::free(index);
        return rc;
    }
    const ZEL_RESULT_T exchanged = zel_smlMgExchange(pConnection, group, kRegistrationTimeoutMs);
    for (int i = 0; i < eventBlockCount; ++i) {
        if (index[i] < 0) continue;
        if (const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group, index[i])) {
            eventBlock[i].result = static_cast<ZEL_RESULT_T>(response->errorCode);
        } else if (exchanged != ZEL_SUCCESS) {
            // Never answered, or never sent: not registered, whatever a later operation asks.
            eventBlock[i].result = ZEL_ERR_FAILED;
        }
    }
    zel_smlMgFree(group);
    std::free(index);
    ZEL_EVENT_REGBLOCK_T* copy = nullptr;
    int copyCount = 0;
    const ZEL_RESULT_T copied = copyEventBlock(eventBlock, eventBlockCount, &copy, &copyCount);
    if (copied == ZEL_SUCCESS) {
        Held data(pConnection->dataLock);
        std::free(pConnection->registeredEvents);
        pConnection->registeredEvents = copy;
        pConnection->registeredEventsCount = copyCount;
    }
    return exchanged != ZEL_SUCCESS ? exchanged : copied;
}

ZEL_API ZEL_RESULT_T zel_smlDeRegisterForEvents(ZEL_CONNECTION_T* pConnection) {
    static constexpr const char* kName = "zel_smlDeRegisterForEvents";
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    // The switch's registrations belong to the session: what another handle of it still uses stays on,
    // and nothing is switched off while another handle waits for a switch event.
    const Others others = othersOf(pConnection);
    if (!others.listening) {
        ZEL_SML_MSGGROUP_T* group = nullptr;
        rc = groupByMode(pConnection, ZEL_ER_DEREGISTER, others.codes, &group);
        if (rc == ZEL_SUCCESS) {
            rc = zel_smlMgExchange(pConnection, group, kRegistrationTimeoutMs);
            if (rc != ZEL_SUCCESS) error(rc, kName, "Failed to deregister events.");
        }
        zel_smlMgFree(group);
    }
    const ZEL_RESULT_T stopped = zel_connStopEventHandler(pConnection);
    return stopped != ZEL_SUCCESS ? stopped : rc;
}

ZEL_API ZEL_RESULT_T zel_enParseEvent(const void* eventMsg, int eventMsgLen, ZEL_EVENTOBJ_T* pEvent) {
    std::memset(pEvent, 0, sizeof *pEvent);  // a notification without text has an empty one
    ZEL_SML_STR tag = {};
    int chassis = 0;
    int blade = 0;
    int port = 0;
    const ZEL_RESULT_T rc =
        zel_smlParseNotification(eventMsg, eventMsgLen, &tag, &chassis, &blade, &port, pEvent->Event.Text);
    if (rc != ZEL_SUCCESS) {
        line(ZEL_TRACE_WARNINGS, "zel_enParseEvent", "ParseNotification Failed");
        std::memset(pEvent, 0, sizeof *pEvent);
        return rc;
    }
    const zel::numbers::Integer number = zel::numbers::scan(tag, 10);
    const int code = number.length > 0 ? number.asInt32() : 0;
    pEvent->Event.Code = code >= 1 && code <= 254 ? static_cast<ZEL_EVENTCODE_T>(code) : ZEL_EVENT_OTHER;
    pEvent->Event.Source = ZEL_EVENTSOURCE_T{chassis, blade, port};
    if (std::strlen(tag) > kMaxTag) error(ZEL_ERR_FAILED, "zel_enParseEvent", "Event Tag Too Large");
    std::snprintf(pEvent->Tag, sizeof pEvent->Tag, "%.39s", tag);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_enGetEventResponse(ZEL_EVENTOBJ_T* pEvent, ZEL_STRING_T* pResponse) {
    static constexpr const char* kName = "zel_enGetEventResponse";
    (*pResponse)[0] = '\0';
    const zel::numbers::Integer number = zel::numbers::scan(pEvent->Tag, 0);
    const ZEL_NOTIFICATION_ENTRY_T* row =
        number.length > 0 ? rowOf(static_cast<ZEL_EVENTCODE_T>(number.asInt32())) : nullptr;
    if (row == nullptr) {
        zel__trace_errorstring(ZEL_TRACE_ERRS, kName, "Invalid Event Tag, not acknowledged!", pEvent->Tag);
        return ZEL_ERR_FAILED;
    }
    if (row->cmd == nullptr) {
        zel::trace::withText(ZEL_TRACE_WARNINGS, kName, "Internal event. No need to acknowledge.",
                             pEvent->Tag);
        return ZEL_ERR_FAILED;
    }
    std::snprintf(*pResponse, sizeof *pResponse, "%s.%s.Ack.True.Reg.True", row->cmd, pEvent->Tag);
    return ZEL_SUCCESS;
}

ZEL_API int zel_CompareEventResp(void* item, void* searchval) {
    std::string_view text;
    if (!settingText(static_cast<const ZEL_EXCHANGE_T*>(item), text)) return 1;
    return text == static_cast<const char*>(searchval) ? 0 : 1;
}

ZEL_API ZEL_RESULT_T zel_sessionHandleInboundEvent(ZEL_SESSION_T* pSession, ZEL_EVENTOBJ_T* event) {
    static constexpr const char* kName = "zel_sessionHandleInboundEvent";
    zel_HandleSessionEvent(pSession, event);
    if (zel::events::isPing(pSession, event->Tag)) return ZEL_SUCCESS;
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    ZEL_STRING_T acknowledgement;
    if (zel_enGetEventResponse(event, &acknowledgement) == ZEL_SUCCESS) {
        bool queued = false;
        unsigned long long refused = 0;
        {
            // The list holds at most kMaxWaitingAcknowledgements acknowledgements besides one request per
            // connection and the session's own few (keep-alive, handshake step, address query), so the
            // search is bounded whatever the switch sends. Only this thread queues acknowledgements: the
            // count can only fall before the one queued below is added.
            Held data(pSession->dataLock);
            queued =
                zel_PtrListFind(pSession->exchangeList, zel_CompareEventResp, acknowledgement) != nullptr;
            if (!queued &&
                pSession->waiting[ZEL_COUNTED_ACKNOWLEDGEMENT] >= zel::session::kMaxWaitingAcknowledgements)
                refused = ++pSession->refusedAcknowledgements;
        }
        if (refused != 0) {
            line(ZEL_TRACE_ERRS, kName,
                 "Exchange list full at %d acknowledgements: %s not acknowledged (%llu refused).",
                 zel::session::kMaxWaitingAcknowledgements, event->Tag, refused);
        } else if (!queued) {
            ZEL_FCADDR_T address;
            zel_sessionGetFCAddr(pSession, &address);
            ZEL_SML_REQ_T* message = nullptr;
            int size = 0;
            rc = zel_smlCreateMessage(&message, &size, acknowledgement, ZEL_MGT_SMLSET, address);
            if (rc == ZEL_SUCCESS)
                rc = zel::session::queueAcknowledgement(pSession, message, static_cast<unsigned int>(size));
            if (rc != ZEL_SUCCESS) error(rc, kName, "zel_SendMsg failed");
            std::free(message);
        }
    }
    Held data(pSession->dataLock);
    if (!data.ok()) {
        error(ZEL_ERR_SYNCH_FAILURE, kName, "Init DataLock Failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    for (int i = 0; i < pSession->connectionList->count; ++i) {
        zel_connHandleEvent(static_cast<ZEL_CONNECTION_T*>(pSession->connectionList->items[i]), event);
    }
    return rc;
}

ZEL_API int EventHandlerFunction(ZEL_THREAD_T*, void* pData, int* pDone) {
    auto* connection = static_cast<ZEL_CONNECTION_T*>(pData);
    ZEL_EVENT_T* event = nullptr;
    zel::conn::waitForEvent(connection, &event, kEventWaitMs);
    if (event != nullptr) {
        ZEL_EVENTCODE_T change{};
        if (attributeChange(event->Code, change)) {
            ZEL_EVENT_T copy = *event;
            copy.Code = change;
            EventCallback(connection, &copy);
        }
        EventCallback(connection, event);
        std::free(event);
    }
    *pDone = 0;
    return 1;
}

ZEL_API void EventCallback(ZEL_CONNECTION_T* connection, ZEL_EVENT_T* event) {
    static constexpr const char* kName = "EventCallback";
    ZEL_FLAG_T registered = ZEL_FLAG_UNKNOWN;
    if (zel_connIsRegisteredForEvent(connection, event->Code, &registered) != ZEL_SUCCESS) {
        error(ZEL_ERR_SYNCH_FAILURE, kName, "Can't determine event registration");
        return;
    }
    if (registered != ZEL_FLAG_TRUE) return;
    if (zel::trace::at(ZEL_TRACE_INFO)) {
        WwnText wwn;
        wwnText(connection, wwn);
        line(ZEL_TRACE_INFO, kName, "0x%8lx For %s: 0x%x '%s' (%d:%d:%d:%s)", zel_mtCurrentThreadID(), wwn,
             static_cast<unsigned>(event->Code), zel_streventcode(event->Code), event->Source.Chassis,
             event->Source.Blade, event->Source.Port, event->Text);
    }
    ZEL_EVENT_CALLBACK_T* callback = nullptr;
    void* aux = nullptr;
    {
        Held data(connection->dataLock);
        if (!data.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "couldn't lock connection");
            return;
        }
        callback = connection->eventCallbackFunc;
        aux = connection->eventData;
    }
    if (callback != nullptr) callback(connection, event, aux);
}

}  // extern "C"
