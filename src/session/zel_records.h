// The records of the session layer: the agent that owns a link, the sessions that log in over it, the
// connections that clients hold, and the requests in flight.
//
// Lock order, everywhere: an agent's lifecycle mutex; a connection's adminLock; a connection's
// exchangeLock; the agent's dataLock; a session's dataLock (an in-band session's before the proxy's); a
// connection's dataLock; a connection's receive-signal or event-signal mutex. The agent's seqNumLock and
// a connection's drain-signal mutex are leaves, and the trace lock is innermost of all.
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "foundation/zel_stack.h"
#include "foundation/zel_threads.h"
#include "zel/events.h"
#include "zel/features.h"

struct zel_ip_contex_s;
struct zel_sml_msggroup_s;

ZEL_EXTERN_C_BEGIN

typedef struct zel_connection_s ZEL_CONNECTION_T;
typedef struct zel_session_s ZEL_SESSION_T;
typedef struct zel_comagent_s ZEL_COMAGENT_T;

typedef char ZEL_USERNAME_T[16];

typedef struct zel_rawfeatures_s {
    char enabled[ZEL_SF_MAX];
} ZEL_RAWFEATURES_T;

typedef enum zel_adminstate_e ZEL_ENUM_BASE {
    ZEL_ADMINMODE_UNPRIVILEGED = 0,
    ZEL_ADMINMODE_ADMIN = 1,
    ZEL_ADMINMODE_DEFERRED = 2
} ZEL_ADMINMODE_T;

typedef enum zel_mgmt_db_e ZEL_ENUM_BASE {
    ZEL_MGMT_RADIUS_DB = 0,
    ZEL_MGMT_SERVICES_DB = 1,
    ZEL_MGMT_SNMP_DB = 2,
    ZEL_MGMT_SWITCH_DB = 3,
    ZEL_MGMT_SYSTEM_DB = 4
} ZEL_MGMT_DB_T;

enum { ZEL_MGMT_DB_COUNT = 5 };

// A parsed notification: the event and the tag it came with.
typedef struct zel_eventobj_s {
    ZEL_EVENT_T Event;
    char Tag[40];
} ZEL_EVENTOBJ_T;

// An internal listener: receives a new copy of every event of the connection and owns it.
typedef int ZEL_LISTEN_CALLBACK_T(ZEL_EVENTOBJ_T* event, void* data);

struct zel_connection_s {
    ZEL_SESSION_T* session;
    ZEL_DATALOCK_T dataLock;
    ZEL_DATALOCK_T exchangeLock;  // held for a whole request
    ZEL_DATALOCK_T adminLock;
    ZEL_ADMINMODE_T adminState;
    int adminModeActive;
    int currentAdminNesting;
    ZEL_SIGNAL_T* eventSignal;  // its mutex guards eventStack and the listener
    ZEL_FIFOSTACK_T* eventStack;
    ZEL_THREAD_T* eventHandlerThread;
    ZEL_EVENT_CALLBACK_T* eventCallbackFunc;
    void* eventData;
    ZEL_EVENT_REGBLOCK_T* registeredEvents;
    int registeredEventsCount;
    ZEL_LISTEN_CALLBACK_T* listenerCompareFunc;
    void* listenerData;
    ZEL_EVENTOBJ_T* listenerEventObj;
    ZEL_SIGNAL_T* recvMsgSignal;  // its mutex guards the receive slot
    void* recvMsg;
    unsigned int recvMsgSize;
    ZEL_RESULT_T recvMsgStatus;
    unsigned char portSlots[256];
    int maxSlots;
    unsigned char fwVersion[5];
    unsigned int revision;

    // Activations owed by this connection's deferred edit, one count per database, under adminLock.
    int deferredActivations[ZEL_MGMT_DB_COUNT];
    // Set while the event-handler thread is asked to stop, so that its wait ends at once.
    std::atomic<bool> eventThreadStopping;
    // Whether the last request's answer came with a header that refused it; the request still ends with
    // ZEL_ERR_NO_RESPONSE at its deadline. Under the exchange lock.
    bool lastAnswerRefused;
    // The operating mode before a mode change made inside the open deferred edit, put back when that
    // edit is cancelled; ZEL_OM_UNKNOWN when none was made. Under adminLock.
    ZEL_OPERATING_MODE_T modeBeforeDeferred;
    // Set when the release of the handle begins: from then on the session queues only the releasing
    // thread's own requests (its deregistration). Under the session's dataLock.
    bool releasing;
    pthread_t releaser;
    // Client threads inside zel_connExchangeMsgs, waiting for the exchange lock or for an answer; the
    // record is freed only once the last has left. Under drainSignal's mutex, which is taken alone.
    int threadsInside;
    ZEL_SIGNAL_T* drainSignal;
};

typedef enum zel_async_process ZEL_ENUM_BASE {
    ZEL_SAP_NONE = 0,
    ZEL_SAP_OPEN = 1,
    ZEL_SAP_REOPEN = 2
} ZEL_ASYNC_PROCESS_T;

// The requests of which a session keeps only a few on its exchange list, each counted there while it
// waits: one count a kind, so that testing a kind's bound costs nothing whatever the list holds.
typedef enum zel_counted_e ZEL_ENUM_BASE {
    ZEL_COUNTED_NONE = 0,
    ZEL_COUNTED_ACKNOWLEDGEMENT = 1,  // an event acknowledgement
    ZEL_COUNTED_ADDRESSQUERY = 2,     // an address query asked by a network change
    ZEL_COUNTED_KINDS = 3
} ZEL_COUNTED_T;

// One request of a session, in flight or waiting.
typedef struct zel_exchange_s {
    unsigned int exchangeType;
    ZEL_CONNECTION_T* connection;  // receives the answer; null when nobody waits
    unsigned int sequenceNo;
    unsigned int idleCounter;
    unsigned int busyCounter;
    unsigned int noRespCounter;
    unsigned int resendCount;
    unsigned int maxRetries;
    unsigned int sendNow;
    unsigned int timeout_ms;
    ZEL_REALTIME_T expires;
    void* message;
    unsigned int messageSize;
    int secret;             // the request and its answer are masked in message dumps
    ZEL_COUNTED_T counted;  // the kind it counts as in its session's `waiting`
} ZEL_EXCHANGE_T;

enum {
    ZEL_XT_NOANSWER = 0,  // keep-alive and acknowledgements
    ZEL_XT_REQUEST = 1,   // a connection's request
    ZEL_XT_LOGIN = 2,
    ZEL_XT_IDENTIFY = 3,
    ZEL_XT_FEATURES = 4,
    ZEL_XT_SETTINGS = 5,
    ZEL_XT_RESTORE = 6,
    ZEL_XT_IPADDRESS = 7,
    ZEL_XT_FEATURES2 = 8
};

struct zel_session_s {
    std::atomic<int> status;  // 1 open, 0 closed; read without a lock by the handle check
    ZEL_COMAGENT_T* agent;
    ZEL_USERNAME_T userName;
    ZEL_STRING_T pwHash;  // the password as the last login sent it
    unsigned int magicNum;
    ZEL_BOOLEAN_T pingEnabled;
    ZEL_REALTIME_T pingTimeout;
    unsigned int pingTOCounter;
    ZEL_REALTIME_T keepAliveTimeout;
    ZEL_REALTIME_T reOpenTimeout;
    int isProxy;
    ZEL_WWN_T switchName;
    ZEL_FCADDR_T fcAddress;
    unsigned int revision;
    ZEL_RAWFEATURES_T features;
    ZEL_PLATFORM_T platform;
    ZEL_OPERATING_MODE_T operatingMode;
    ZEL_DOMAINID_T domainID;
    int maxPorts;
    ZEL_PTRLIST_T* connectionList;
    ZEL_PTRLIST_T* exchangeList;
    ZEL_DATALOCK_T adminLock;
    ZEL_CONNECTION_T* adminConnection;
    ZEL_DATALOCK_T dataLock;
    ZEL_ASYNC_PROCESS_T asyncProcess;
    int asyncLoginRetries;
    ZEL_CONNECTION_T* asyncConnection;
    int rrOffset;
    int numberOfSwitchovers;
    unsigned char fwVersion[5];

    // The password as given, kept to hash it for a login on a plain link and to admit joiners;
    // wiped when the session is destroyed.
    ZEL_STRING_T password;
    int everOpened;                           // re-opened only after a first successful open
    struct zel_sml_msggroup_s* restoreGroup;  // the registrations being restored, chunk by chunk
    // The counted requests on the exchange list by kind, and the acknowledgements not queued at their
    // bound; under dataLock.
    int waiting[ZEL_COUNTED_KINDS];
    unsigned long long refusedAcknowledgements;
};

typedef enum zel_ipmode_e ZEL_ENUM_BASE {
    ZEL_IPM_UNKNOWN = 0,
    ZEL_IPM_TCP = 1,
    ZEL_IPM_UDP = 2
} ZEL_IPMODE_T;

struct zel_comagent_s {
    ZEL_IPMODE_T ipMode;
    unsigned int seqNum;
    ZEL_DATALOCK_T seqNumLock;
    struct zel_ip_contex_s* ipContext;
    ZEL_PTRLIST_T* sessionList;
    ZEL_SESSION_T* proxySession;
    ZEL_DATALOCK_T dataLock;
    ZEL_THREAD_T* comThread;
    int isBulkTransfer;
    unsigned char* writeBuffer;
    int writeBufferSize;
    int writeBufferAllocated;
    unsigned char* readBuffer;
    int readBufferSize;
    int readBufferAllocated;
    ZEL_REALTIME_T reconnectTimer;
    int reconnecting;
    int reset;

    // Outermost: held while a connect finds, opens or joins a session of this agent and while a
    // disconnect removes one. Never taken by the agent thread.
    std::mutex lifecycle;
    std::atomic<bool> secure;           // the link runs TLS
    std::atomic<bool> stopping;         // the thread is being stopped
    std::atomic<unsigned long> passes;  // passes the thread has made, for telling how often it wakes
    int wakeRead;                       // a byte on this pipe ends the thread's wait
    int wakeWrite;
    // The last pass stopped reading after a full read, so that more may wait where poll cannot see it (in
    // the TLS layer): the next pass reads without waiting. The agent thread's own.
    bool readMore;
    std::deque<int> datagrams;  // the sizes of the messages in writeBuffer, sent one datagram each
    // The switch's address as clients see and change it, under dataLock; the thread applies a change
    // to the link before its next connect or datagram.
    struct sockaddr_storage remote;
    int remoteChanged;
};

ZEL_EXTERN_C_END
