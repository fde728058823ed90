// Switch events: the notification table, registration of a connection's events, the parsing of a
// notification, its acknowledgement and delivery, the event-handler thread, and the restore of
// registrations when a session re-opens.
#pragma once

#include "session/zel_records.h"

struct zel_sml_msggroup_s;

ZEL_EXTERN_C_BEGIN

typedef enum zel_eventregistration_e ZEL_ENUM_BASE {
    ZEL_ER_REGISTER_ALL = 0,
    ZEL_ER_REGISTER_REQUIRED = 1,
    ZEL_ER_DEREGISTER = 2
} ZEL_EVENTREGISTRATION_T;

typedef struct zel_notification_entry_s {
    ZEL_EVENTCODE_T eventCode;
    const char* cmd;         // the notification key; NULL for an event the library makes
    unsigned int fwVersion;  // the lowest revision that has it
    int required;            // registered by the session itself at login
    ZEL_SWITCHFEATURE_T feature;
    ZEL_BOOLEAN_T isDefault;
} ZEL_NOTIFICATION_ENTRY_T;

extern const ZEL_NOTIFICATION_ENTRY_T notificationTable[];
extern const int notificationTableSize;

ZEL_API ZEL_RESULT_T zel_smlRegisterForEventList(ZEL_CONNECTION_T* pConnection, ZEL_EVENT_CALLBACK_T* handler,
                                                 void* pAuxData, ZEL_EVENT_REGBLOCK_T* eventBlock,
                                                 int eventBlockCount);
ZEL_API ZEL_RESULT_T zel_smlDeRegisterForEvents(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlGetEventRegistrationMg(ZEL_CONNECTION_T* pConnection,
                                                   ZEL_EVENTREGISTRATION_T registration,
                                                   struct zel_sml_msggroup_s** msggroup);
ZEL_API ZEL_RESULT_T zel_smlGetEventListRegistrationMg(ZEL_CONNECTION_T* pConnection,
                                                       ZEL_EVENT_REGBLOCK_T* eventBlock, int* eventBlockMgIdx,
                                                       int eventBlockCount,
                                                       struct zel_sml_msggroup_s** msggroup);
ZEL_API ZEL_RESULT_T zel_enParseEvent(const void* eventMsg, int eventMsgLen, ZEL_EVENTOBJ_T* pEvent);
ZEL_API ZEL_RESULT_T zel_enGetEventResponse(ZEL_EVENTOBJ_T* pEvent, ZEL_STRING_T* pResponse);
ZEL_API ZEL_RESULT_T zel_sessionHandleInboundEvent(ZEL_SESSION_T* pSession, ZEL_EVENTOBJ_T* event);
ZEL_API int zel_CompareEventResp(void* item, void* searchval);
ZEL_API int EventHandlerFunction(ZEL_THREAD_T* pThread, void* pData, int* pDone);
ZEL_API void EventCallback(ZEL_CONNECTION_T* connection, ZEL_EVENT_T* event);
ZEL_API ZEL_RESULT_T zel_RestoreRegistrationReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_RestoreRegistrationRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);

ZEL_EXTERN_C_END

namespace zel::events {

// A switch WWN as registrations, tags and pings carry it: 16 lower-case hex digits.
using WwnText = char[2 * sizeof(ZEL_WWN_T) + 1];
void wwnText(const unsigned char* wwn, WwnText& text);

// An event that the library makes itself: code, the code in decimal as its tag, no text, source 0.
ZEL_EVENTOBJ_T libraryEvent(ZEL_EVENTCODE_T code);

// Whether a notification's tag is the session's ping: "PING_" and the switch WWN in lower-case hex.
bool isPing(const ZEL_SESSION_T* session, const char* tag);

}  // namespace zel::events
