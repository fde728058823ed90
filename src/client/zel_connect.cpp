// The connect calls and zel_Disconnect: a handle is made on a new link, or joins a session of a gateway's
// link in-band, and is released with the session and the link once nothing else uses them.
#include "client/zel_connect.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "client/zel_entry.h"
#include "foundation/zel_locks.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "session/zel_session.h"
#include "session/zel_smlsingle.h"
#include "tls/zel_ssl.h"
#include "transport/zel_ipconn.h"
#include "zel/connect.h"
#include "zel/fabric.h"
#include "zel_settings.h"

// The fabric's switch list, from the fabric services: the one call this layer makes upwards.
ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetSwitchList(ZEL_CONNECTION_T* pConnection, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** pSwitchList);
ZEL_EXTERN_C_END

namespace {

using zel::Held;
using zel::trace::error;
using zel::trace::line;

constexpr std::size_t kMaxUserName = 15;
constexpr std::size_t kMaxPassword = 20;
constexpr std::size_t kMaxHost = 127;
constexpr unsigned int kEncryptionPlain = 1;
constexpr unsigned int kEncryptionTls = 2;
constexpr unsigned int kEncryptionBoth = 0xff;
constexpr unsigned int kWaitStepMs = 20;

bool credentialCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E && c != ';' && c != ',' && c != '.';
}

// A bad character among the first max + 1 is reported before the length.
ZEL_RESULT_T checkCredential(const char* functionName, const char* value, std::size_t max, const char* what) {
    std::size_t i = 0;
    for (; i <= max && value[i] != '\0'; ++i) {
        if (!credentialCharacter(value[i])) {
            line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_INVALID_VALUE: invalid char in %s", what);
            return ZEL_ERR_INVALID_VALUE;
        }
    }
    if (i > max) {
        line(ZEL_TRACE_WARNINGS, functionName, "ZEL_ERR_INVALID_VALUE: %s too long", what);
        return ZEL_ERR_STRING_TOO_LARGE;
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T checkCredentials(const zel::Call& call, const char* userName, const char* userPassword) {
    ZEL_TRY(call.notNull(userName, "userName"));
    ZEL_TRY(call.notNull(userPassword, "userPassword"));
    ZEL_TRY(checkCredential(call.name(), userName, kMaxUserName, "userName"));
    return checkCredential(call.name(), userPassword, kMaxPassword, "userPassword");
}

// Open link, agent, session and handle, in that order; on failure nothing remains.
ZEL_RESULT_T connectDirect(const char* host, unsigned int encryption, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                           bool noUdp, const char* userName, const char* userPassword,
                           ZEL_SWITCH_HANDLE_T* phSwitch) {
    *phSwitch = nullptr;
    zel_ip_opencontext_opt_s options{};
    std::snprintf(options.host, sizeof options.host, "%.*s", static_cast<int>(kMaxHost), host);
    options.encryption = encryption;
    options.sslAuthCallback = callback;
    options.no_udp = noUdp ? ZEL_TRUE : ZEL_FALSE;
    ZEL_IP_CONTEXT_T* context = nullptr;
    ZEL_TRY(zel_ipOpenContext(&options, &context));
    ZEL_COMAGENT_T* agent = nullptr;
    if (const ZEL_RESULT_T rc = zel_agentCreate(context, &agent); rc != ZEL_SUCCESS) {
        zel_ipCloseContext(context);
        return rc;
    }
    ZEL_SESSION_T* session = nullptr;
    ZEL_RESULT_T rc = zel_sessionCreate(&session);
    if (rc == ZEL_SUCCESS) {
        rc = zel_agentAddSession(agent, session);
        // From here on the session belongs to the agent and goes with it.
        if (rc != ZEL_SUCCESS) zel_sessionDestroy(session);
    }
    if (rc == ZEL_SUCCESS) rc = zel_sessionOpenOB(session, userName, userPassword);
    ZEL_CONNECTION_T* connection = nullptr;
    if (rc == ZEL_SUCCESS) rc = zel_connCreate(&connection);
    if (rc == ZEL_SUCCESS) {
        rc = zel_sessionAddConnection(session, connection);
        if (rc != ZEL_SUCCESS) zel_connDestroy(connection);
    }
    if (rc != ZEL_SUCCESS) {
        zel_agentDestroy(agent);
        return rc;
    }
    *phSwitch = connection;
    return ZEL_SUCCESS;
}

// Whether a joiner may use the session's login: the same user name and password, or the library itself.
bool admits(ZEL_SESSION_T* session, const char* userName, const char* userPassword) {
    Held data(session->dataLock);
    return std::strcmp(session->userName, userName) == 0 && std::strcmp(session->password, userPassword) == 0;
}

// Whether every connection of the session is one of the library's own temporary ones.
bool heldOnlyInternally(ZEL_SESSION_T* session) {
    Held data(session->dataLock);
    const int count = session->connectionList->count;
    return count > 0 && std::strcmp(session->userName, zel::settings::kInternalUser) == 0;
}

ZEL_RESULT_T joinSession(ZEL_COMAGENT_T* agent, ZEL_SESSION_T* session, const char* functionName,
                         ZEL_CONNECTION_T** joined) {
    ZEL_CONNECTION_T* connection = nullptr;
    if (const ZEL_RESULT_T rc = zel_connCreate(&connection); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to create for existing session");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_sessionAddConnection(session, connection); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to add for existing session");
        zel_connDestroy(connection);
        return rc;
    }
    // A proxy session taken out of the list when its last handle went returns to it, so that the agent
    // lives while any of its sessions has a handle.
    bool listed = false;
    {
        Held lock(agent->dataLock);
        for (int i = 0; i < agent->sessionList->count; ++i)
            listed = listed || agent->sessionList->items[i] == session;
        if (!listed) listed = zel_PtrListAddItem(agent->sessionList, session) != 0;
    }
    if (!listed) {
        error(ZEL_ERR_FAILED, functionName, "Failed to add for existing session");
        zel_sessionDeleteConnection(session, connection);
        return ZEL_ERR_FAILED;
    }
    *joined = connection;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T openInband(ZEL_CONNECTION_T* gateway, ZEL_COMAGENT_T* agent, const unsigned char* wwn,
                        const char* userName, const char* userPassword, const char* functionName,
                        ZEL_CONNECTION_T** opened) {
    ZEL_FCADDR_T address{};
    if (const ZEL_RESULT_T rc = zel_cnGetFCAddrFromWWN(gateway, wwn, &address); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to get the FCAddr from WWN");
        return rc;
    }
    ZEL_SESSION_T* session = nullptr;
    if (const ZEL_RESULT_T rc = zel_sessionCreate(&session); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to create session");
        return rc;
    }
    if (const ZEL_RESULT_T rc = zel_agentAddSession(agent, session); rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to add session to agent");
        zel_sessionDestroy(session);
        return rc;
    }
    ZEL_RESULT_T rc = zel_sessionOpenIB(session, address, wwn, userName, userPassword);
    if (rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to open in-band session");
        zel_agentDeleteSession(agent, session);
        return rc;
    }
    ZEL_CONNECTION_T* connection = nullptr;
    rc = zel_connCreate(&connection);
    if (rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to create second connection");
        zel_agentDeleteSession(agent, session);
        return rc;
    }
    rc = zel_sessionAddConnection(session, connection);
    if (rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed to add second session to agent");
        zel_connDestroy(connection);
        zel_agentDeleteSession(agent, session);
        return rc;
    }
    *opened = connection;
    return ZEL_SUCCESS;
}

// In-band connect through the gateway's agent. `internal`: the library's own login, which joins any
// session without comparing credentials.
ZEL_RESULT_T connectFabric(ZEL_CONNECTION_T* gateway, const unsigned char* wwn, const char* userName,
                           const char* userPassword, bool internal, const char* functionName,
                           ZEL_CONNECTION_T** result) {
    ZEL_COMAGENT_T* agent = gateway->session->agent;
    const ZEL_REALTIME_T start = zel::now();
    while (true) {
        {
            std::lock_guard lifecycle(agent->lifecycle);
            ZEL_SESSION_T* session = nullptr;
            if (zel_agentFindSession(agent, wwn, &session) != ZEL_SUCCESS) {
                return openInband(gateway, agent, wwn, userName, userPassword, functionName, result);
            }
            if (internal || admits(session, userName, userPassword)) {
                return joinSession(agent, session, functionName, result);
            }
            if (!heldOnlyInternally(session)) return ZEL_ERR_INVALID_LOGIN;
        }
        // A session that only the library's own connections hold closes soon, within the time an open may
        // take; then this login opens anew.
        const ZEL_REALTIME_T now = zel::now();
        if (zel_MSDiffRTime(&now, &start) >= zel::session::kOpenBudgetMs) return ZEL_ERR_NO_RESPONSE;
        zel_msleep(kWaitStepMs);
    }
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_IPConnect(const char* targetIPAddress, const char* userName,
                                   const char* userPassword, ZEL_SWITCH_HANDLE_T* phSwitch) {
    return zel::entryWithoutHandle(__func__, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(targetIPAddress, "targetIPAddress"));
        ZEL_TRY(call.notNull(phSwitch, "phSwitch"));
        ZEL_TRY(checkCredentials(call, userName, userPassword));
        return connectDirect(targetIPAddress, kEncryptionPlain, nullptr, false, userName, userPassword,
                             phSwitch);
    });
}

namespace {

ZEL_RESULT_T connectTls(const char* functionName, const char* targetIPAddress, const char* userName,
                        const char* userPassword, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                        ZEL_BOOLEAN_T allowClearText, bool noUdp, ZEL_SWITCH_HANDLE_T* phSwitch) {
    const bool tls = zel_sslEnabled() != 0;
    if (!tls && allowClearText == ZEL_FALSE) return ZEL_ERR_SSL_NOT_INITIALIZED;
    return zel::entryWithoutHandle(functionName, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(targetIPAddress, "targetIPAddress"));
        ZEL_TRY(call.notNull(phSwitch, "phSwitch"));
        ZEL_TRY(checkCredentials(call, userName, userPassword));
        const unsigned int encryption = allowClearText == ZEL_FALSE ? kEncryptionTls
                                        : tls                       ? kEncryptionBoth
                                                                    : kEncryptionPlain;
        return connectDirect(targetIPAddress, encryption, callback, noUdp, userName, userPassword, phSwitch);
    });
}

}  // namespace

ZEL_API ZEL_RESULT_T zel_SSLConnect(const char* targetIPAddress, const char* userName,
                                    const char* userPassword, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                                    ZEL_BOOLEAN_T allowClearText, ZEL_SWITCH_HANDLE_T* phSwitch) {
    return connectTls(__func__, targetIPAddress, userName, userPassword, callback, allowClearText, false,
                      phSwitch);
}

ZEL_API ZEL_RESULT_T zel_SSLConnect2(const char* targetIPAddress, const char* userName,
                                     const char* userPassword, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                                     ZEL_BOOLEAN_T allowClearText, ZEL_SWITCH_HANDLE_T* phSwitch) {
    return connectTls(__func__, targetIPAddress, userName, userPassword, callback, allowClearText, true,
                      phSwitch);
}

ZEL_API ZEL_RESULT_T zel_FabricConnect(ZEL_SWITCH_HANDLE_T gatewayHandle, const unsigned char* targetWWN,
                                       const char* userName, const char* userPassword,
                                       ZEL_SWITCH_HANDLE_T* phSwitch) {
    return zel::entry(__func__, gatewayHandle, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(targetWWN, "targetWWN"));
        ZEL_TRY(call.notNull(phSwitch, "phSwitch"));
        ZEL_TRY(checkCredentials(call, userName, userPassword));
        ZEL_CONNECTION_T* connection = nullptr;
        ZEL_TRY(
            connectFabric(gatewayHandle, targetWWN, userName, userPassword, false, call.name(), &connection));
        *phSwitch = connection;
        return ZEL_SUCCESS;
    });
}

ZEL_API ZEL_RESULT_T zel_cnGetFCAddrFromWWN(ZEL_CONNECTION_T* pConnection, const unsigned char* wwn,
                                            ZEL_FCADDR_T* fcAddr) {
    // Cleared before the handle check: the address is all zero whatever the failure.
    if (fcAddr != nullptr) std::memset(*fcAddr, 0, sizeof(ZEL_FCADDR_T));
    return zel::entry(__func__, pConnection, [&](zel::Call&) {
        if (wwn == nullptr || fcAddr == nullptr) return ZEL_ERR_INVALID_PARAMETER;
        int count = 0;
        ZEL_FCS_SWITCH_T* switches = nullptr;
        ZEL_TRY(zel_smlGetSwitchList(pConnection, &count, &switches));
        ZEL_RESULT_T rc = ZEL_ERR_INVALID_TARGET;
        for (int i = 0; i < count; ++i) {
            if (std::memcmp(switches[i].Name, wwn, sizeof(ZEL_WWN_T)) != 0) continue;
            std::memcpy(*fcAddr, switches[i].ManagementID, sizeof(ZEL_FCADDR_T));
            if (zel_connGetOperatingMode(pConnection) == ZEL_OM_HARVON) {
                (*fcAddr)[0] = static_cast<unsigned char>((*fcAddr)[0] + zel::session::kHarvonDomainOffset);
            }
            rc = ZEL_SUCCESS;
            break;
        }
        zel_libFreeMemory(switches);
        return rc;
    });
}

ZEL_API ZEL_RESULT_T zel_cnInternalConnect(ZEL_CONNECTION_T* pConnection, const unsigned char* targetWWN,
                                           ZEL_CONNECTION_T** ppTargetConnection) {
    return zel::entry(__func__, pConnection, [&](zel::Call& call) {
        ZEL_TRY(call.notNull(ppTargetConnection, "ppTargetConnection"));
        *ppTargetConnection = nullptr;
        ZEL_TRY(call.notNull(targetWWN, "targetWWN"));
        return connectFabric(pConnection, targetWWN, zel::settings::kInternalUser,
                             zel::settings::kInternalPassword, true, call.name(), ppTargetConnection);
    });
}

ZEL_API ZEL_RESULT_T zel_Disconnect(ZEL_SWITCH_HANDLE_T hSwitch) {
    static constexpr const char* kName = "zel_Disconnect";
    if (hSwitch == nullptr || hSwitch->session == nullptr) return ZEL_ERR_INVALID_HANDLE;
    ZEL_SESSION_T* session = nullptr;
    ZEL_COMAGENT_T* agent = nullptr;
    {
        Held data(hSwitch->dataLock);
        if (!data.ok()) {
            error(ZEL_ERR_SYNCH_FAILURE, kName, "failed to lock connection");
            return ZEL_ERR_SYNCH_FAILURE;
        }
        session = hSwitch->session;
        agent = session->agent;
        ZEL_TRY(zel::conn::notOnOwnEventThread(hSwitch, kName));
    }
    // Nothing the handle had waiting goes out any more, so that the release's own exchanges need not
    // wait behind it: its queued requests fail now, and the threads still waiting for its exchange lock
    // fail as they get it. The connection is freed only once they have left.
    if (const ZEL_RESULT_T rc = zel::session::beginRelease(session, hSwitch); rc != ZEL_SUCCESS) {
        error(rc, kName, "failed to lock session");
        return rc;
    }
    zel_smlDeRegisterForEvents(hSwitch);  // its failure (a lost session) does not stop the release
    bool destroyAgent = false;
    {
        std::lock_guard lifecycle(agent->lifecycle);
        ZEL_TRY(zel_sessionDeleteConnection(session, hSwitch));
        int connections = 0;
        ZEL_TRY(zel_sessionGetConnectionCount(session, &connections));
        if (connections > 0) {
            line(ZEL_TRACE_INFO, kName, "Connection removed; session remains");
            return ZEL_SUCCESS;
        }
        line(ZEL_TRACE_INFO, kName, "Last connection removed; destroying session");
        ZEL_TRY(zel_agentDeleteSession(agent, session));
        int sessions = 0;
        ZEL_TRY(zel_agentGetSessionCount(agent, &sessions));
        if (sessions > 0) return ZEL_SUCCESS;
        line(ZEL_TRACE_INFO, kName, "Last session removed; destroying agent");
        destroyAgent = true;
    }
    // Only the thread that emptied the agent destroys it, after letting go of its lifecycle lock.
    return destroyAgent ? zel_agentDestroy(agent) : ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_UnlockAdmin(ZEL_SWITCH_HANDLE_T hSwitch) {
    return zel::entry(__func__, hSwitch, [&](zel::Call&) { return zel_smlUnlockAdmin(hSwitch); });
}

ZEL_API ZEL_RESULT_T zel_smlUnlockAdmin(ZEL_CONNECTION_T* pConnection) {
    return zel_smlSetAttribute(pConnection, "Cmd.Switch.CancelAdmin");
}

}  // extern "C"
