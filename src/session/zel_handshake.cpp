// The open handshake's steps on the agent thread: login, identification, two features queries and the
// session settings. Each answer handler runs with the session's lock held.
#include "session/zel_handshake.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/zel_bytes.h"
#include "foundation/zel_locks.h"
#include "foundation/zel_md5.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_events.h"
#include "session/zel_features.h"
#include "session/zel_session.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"
#include "transport/zel_utmsg.h"
#include "transport/zel_utmsg_wire.h"
#include "zel/convert.h"
#include "zel_settings.h"

namespace {

using zel::Held;
using zel::handshake::Items;
using zel::trace::error;
using zel::trace::line;
namespace wire = zel::wire;

constexpr unsigned int kStepTimeoutMs = 5000;
constexpr int kLoginRetries = 3;
constexpr int kQueryRetries = 2;  // identification and both features queries
constexpr int kSettingsRetries = 0;
constexpr int kLoginSize = 160;
constexpr std::size_t kOffUserName = 28;
constexpr std::size_t kOffPassword = 92;
constexpr std::size_t kCredentialField = 64;
constexpr int kLoginReplySize = 28;
constexpr std::size_t kOffLoginStatus = 21;
constexpr int kVersionReplySize = 88;
constexpr std::size_t kOffFlashRevision = 20;
constexpr std::size_t kOffChassisType = 40;
constexpr std::size_t kOffChassisNumber = 44;
constexpr std::size_t kOffWorldWideName = 60;
constexpr unsigned int kOldestRevision = 0x03FFFFFF;  // refused, and everything below
constexpr unsigned int kPingRevision = 0x01FFFFFF;    // ping supervision above it
constexpr int kPingPeriodMs = 5200;
constexpr int kSwitchPingSeconds = 5;

bool handshakeRunning(const ZEL_SESSION_T* session) {
    return session->asyncProcess == ZEL_SAP_OPEN || session->asyncProcess == ZEL_SAP_REOPEN;
}

// Ends the handshake with `rc` when it is an error; a success goes on to the next step.
void settle(ZEL_SESSION_T* session, ZEL_RESULT_T rc) {
    if (rc != ZEL_SUCCESS) zel::session::endHandshake(session, rc);
}

ZEL_RESULT_T queueStep(ZEL_SESSION_T* session, void* message, int size, int retries, int type) {
    return zel_SendMsg(session, session->asyncConnection, message, static_cast<unsigned int>(size),
                       kStepTimeoutMs, retries, type);
}

ZEL_RESULT_T queueSml(ZEL_SESSION_T* session, const char* text, ZEL_MSGGROUP_TYPE_T type, int retries,
                      int exchangeType, const char* functionName) {
    ZEL_SML_REQ_T* message = nullptr;
    int size = 0;
    if (const ZEL_RESULT_T rc = zel_smlCreateMessage(&message, &size, text, type, session->fcAddress);
        rc != ZEL_SUCCESS) {
        error(rc, functionName, "Failed creating message for smlstring.");
        return rc;
    }
    const ZEL_RESULT_T rc = queueStep(session, message, size, retries, exchangeType);
    std::free(message);
    return rc;
}

// A features request's text; false, traced, when there is no memory for it.
bool requestText(std::string (*build)(), std::string& text, const char* functionName) {
    try {
        text = build();
        return true;
    } catch (const std::bad_alloc&) {
        error(ZEL_ERR_MEMORY_ALLOC_ERROR, functionName, "Failed allocating memory for smlstring.");
        return false;
    }
}

ZEL_PLATFORM_T platformOfChassis(uint32_t chassisType, bool& supported) {
    supported = true;
    switch (chassisType) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
        case 34:
            supported = false;
            return ZEL_PFM_INITIALIZING;
        case 8:
        case 16:
        case 24:
        case 29:
        case 30:
        case 31:
        case 33:
        case 38:
        case 41:
        case 42:
            return ZEL_PFM_BREMOR;
        case 25:
        case 26:
        case 27:
        case 28:
        case 32:
            return ZEL_PFM_CASTREL;
        case 43:
        case 62:
        case 68:
        case 69:
        case 70:
            return ZEL_PFM_KIVRA;
        case 56:
            return ZEL_PFM_PELLOCK;
        case 71:
        case 73:
        case 81:
        case 82:
            return ZEL_PFM_GRANTHORN;
        case 84:
            return ZEL_PFM_MERRIT;
        default:
            return ZEL_PFM_LIDOVA;
    }
}

// The password as a login on this link carries it: as typed over TLS, else its MD5-crypt text.
bool loginPassword(ZEL_SESSION_T* session, char* out, std::size_t size) {
    out[0] = '\0';
    if (zel_agentIsConnectionSecure(session->agent) != 0) {
        std::snprintf(out, size, "%s", session->password);
        return true;
    }
    if (session->password[0] == '\0') return true;
    const std::string setting = std::string("$1$") + zel::settings::kMd5Salt;
    char hashed[120];
    if (zel_md5_crypt(session->password, setting.c_str(), hashed) == nullptr) return false;
    std::snprintf(out, size, "%s", hashed);
    return true;
}

void refinePlatform(ZEL_SESSION_T* session, const std::optional<std::string>& asic) {
    if (asic) {
        if (*asic == "Bremor") {
            session->platform = ZEL_PFM_BREMOR;
        } else if (*asic == "Mirb" || *asic == "Telm") {
            session->platform = ZEL_PFM_KIVRA;
        } else if ((*asic == "Drelk" || *asic == "Drelk2") && session->platform != ZEL_PFM_CASTREL &&
                   session->platform != ZEL_PFM_PELLOCK) {
            session->platform = ZEL_PFM_LIDOVA;
        }
        line(ZEL_TRACE_INFO, "zel_FeaturesRsp", "asic=%s, platform=%x", asic->c_str(), session->platform);
    } else {
        line(ZEL_TRACE_INFO, "zel_FeaturesRsp", "asic=UNKNOWN, platform=%x", session->platform);
    }
}

void readCapability(ZEL_SESSION_T* session, Items& items, ZEL_SWITCHFEATURE_T number) {
    if (const std::optional<std::string> value = items.next()) {
        session->features.enabled[number] = zel_smlCnvToZELBoolean(value->c_str()) == ZEL_TRUE ? 1 : 0;
    }
}

// A decimal value as the C library reads one: its leading digits; none read as 0.
int decimal(const std::optional<std::string>& value, int fallback) {
    return value ? zel::numbers::scan(value->c_str(), 10).asInt32() : fallback;
}

// "V6.6.1.0": up to five numbers, each kept as a byte; without a usable first number the revision's
// bytes stand in.
void readFirmwareVersion(ZEL_SESSION_T* session, const std::optional<std::string>& value) {
    unsigned char* version = session->fwVersion;
    std::memset(version, 0, sizeof session->fwVersion);
    if (value && !value->empty() && (*value)[0] == 'V') {
        line(ZEL_TRACE_INFO, "zel_FeaturesRsp2", "Firmware %s", value->c_str());
        std::size_t filled = 0;
        std::size_t at = 1;
        while (filled < sizeof session->fwVersion && at <= value->size()) {
            const std::size_t dot = value->find('.', at);
            const std::string field =
                value->substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            at = dot == std::string::npos ? value->size() + 1 : dot + 1;
            if (field.empty()) continue;
            const zel::numbers::Integer number = zel::numbers::scan(field.c_str(), 10);
            // Read as a 32-bit long: what does not fit is a range error, not its saturated value.
            if (number.overflow || number.magnitude > (number.negative ? 0x80000000U : 0x7FFFFFFFU)) {
                version[0] = 0;
                break;
            }
            version[filled++] = static_cast<unsigned char>(number.asInt32());
        }
    }
    if (version[0] == 0) {
        for (int i = 0; i < 4; ++i)
            version[i] = static_cast<unsigned char>(session->revision >> (24 - 8 * i));
        version[4] = 0;
    }
}

// A connection that cannot be locked misses the copy and fails the step; the others still get theirs.
ZEL_RESULT_T copyVersionToConnections(ZEL_SESSION_T* session) {
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    for (int i = 0; i < session->connectionList->count; ++i) {
        auto* connection = static_cast<ZEL_CONNECTION_T*>(session->connectionList->items[i]);
        Held data(connection->dataLock);
        if (!data.ok()) {
            rc = ZEL_ERR_SYNCH_FAILURE;
            error(rc, "zel_FeaturesRsp2", "Close conn->dataLock failed");
            continue;
        }
        std::memcpy(connection->fwVersion, session->fwVersion, sizeof connection->fwVersion);
        connection->revision = session->revision;
    }
    return rc;
}

ZEL_RESULT_T checkReply(const char* message, int length, const char* functionName) {
    if (length < static_cast<int>(wire::kHeaderSize)) return ZEL_ERR_INVALID_RESPONSE;
    const ZEL_RESULT_T rc = zel_umCheckHeader1(message, ZEL_FALSE);
    if (rc != ZEL_SUCCESS) error(rc, functionName, "zel_umCheckHeader1 failed");
    return rc;
}

}  // namespace

namespace zel::handshake {

Items::Items(const char* message, int length) {
    const int end = length - static_cast<int>(wire::kChecksumSize);
    if (end > static_cast<int>(wire::kHeaderSize)) {
        const char* data = message + wire::kHeaderSize;
        const std::size_t size = static_cast<std::size_t>(end) - wire::kHeaderSize;
        text_.assign(data, strnlen(data, size));
    }
}

std::optional<std::string> Items::next() {
    const std::size_t hash = text_.find('#', cursor_);
    if (hash == std::string::npos) return std::nullopt;
    std::string value = text_.substr(cursor_, hash - cursor_);
    const std::size_t semicolon = text_.find(';', hash);
    const std::string number =
        text_.substr(hash + 1, semicolon == std::string::npos ? std::string::npos : semicolon - hash - 1);
    cursor_ = semicolon == std::string::npos ? text_.size() : semicolon + 1;
    // Only an error number that is wholly zero is a value; "#04" is not.
    const std::optional<uint32_t> error = zel::numbers::toUInt32(number.c_str(), 16);
    if (!error || *error != 0) return std::nullopt;
    return value;
}

}  // namespace zel::handshake

extern "C" {

ZEL_API ZEL_RESULT_T zel_LoginReq(ZEL_SESSION_T* pSession) {
    unsigned char message[kLoginSize] = {};
    char password[sizeof pSession->pwHash];
    {
        Held data(pSession->dataLock);
        if (!loginPassword(pSession, password, sizeof password)) return ZEL_ERR_FAILED;
        if (std::strlen(pSession->userName) >= kCredentialField ||
            std::strlen(password) >= kCredentialField) {
            return ZEL_ERR_INVALID_PARAMETER;
        }
        std::snprintf(pSession->pwHash, sizeof pSession->pwHash, "%s", password);
        zel_umInitMsgHdr(message, kLoginSize, pSession->fcAddress, wire::kCmdConfig);
        zel::bytes::store32(message + wire::kOffSubCommand, wire::kSubCmdLogin);
        std::memcpy(message + kOffUserName, pSession->userName, std::strlen(pSession->userName) + 1);
        std::memcpy(message + kOffPassword, password, std::strlen(password) + 1);
    }
    const ZEL_RESULT_T rc = queueStep(pSession, message, kLoginSize, kLoginRetries, ZEL_XT_LOGIN);
    zel::bytes::wipe(message, sizeof message);
    zel::bytes::wipe(password, sizeof password);
    return rc;
}

ZEL_API void zel_LoginRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    static constexpr const char* kName = "zel_LoginRsp";
    ZEL_RESULT_T rc = ZEL_ERR_INVALID_RESPONSE;
    if (responseMsgLen >= kLoginReplySize) rc = zel_umCheckHeader1(responseMsg, ZEL_TRUE);
    if (rc == ZEL_ERR_MSGHDR_SESSION_LIMIT && pSession->asyncLoginRetries > 0) {
        // The session timer logs in again once the retry delay has passed.
        --pSession->asyncLoginRetries;
        return;
    }
    if (rc == ZEL_ERR_MSGHDR_UNABLE_TO_OPEN) {
        const unsigned char status = static_cast<unsigned char>(responseMsg[kOffLoginStatus]);
        line(ZEL_TRACE_WARNINGS, kName, "Login failed with UNABLE_TO_OPEN_SESSION response: %d", status);
        if (status != 0) rc = ZEL_ERR_INVALID_LOGIN;
    }
    if (rc != ZEL_SUCCESS) {
        error(rc, kName, "Exchange failed");
    } else {
        rc = zel_IdentifySwitchReq(pSession);
    }
    settle(pSession, rc);
}

ZEL_API ZEL_RESULT_T zel_IdentifySwitchReq(ZEL_SESSION_T* pSession) {
    unsigned char message[wire::kMinMessage] = {};
    zel_umInitMsgHdr(message, sizeof message, pSession->fcAddress, wire::kCmdGetVersion);
    return queueStep(pSession, message, sizeof message, kQueryRetries, ZEL_XT_IDENTIFY);
}

ZEL_API void zel_IdentifySwitchRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    static constexpr const char* kName = "zel_IdentifySwitchRsp";
    const auto* reply = reinterpret_cast<const unsigned char*>(responseMsg);
    ZEL_RESULT_T rc = ZEL_ERR_INVALID_RESPONSE;
    if (responseMsgLen >= static_cast<int>(wire::kHeaderSize)) {
        rc = zel_umCheckHeader1(responseMsg, ZEL_TRUE);
        if (rc != ZEL_SUCCESS) error(rc, kName, "zel_umCheckHeader1 failed");
        if (rc == ZEL_SUCCESS && responseMsgLen < kVersionReplySize) rc = ZEL_ERR_INVALID_RESPONSE;
    }
    if (rc == ZEL_SUCCESS) {
        bool supported = false;
        const ZEL_PLATFORM_T platform =
            platformOfChassis(zel::bytes::load32(reply + kOffChassisType), supported);
        if (!supported) {
            rc = ZEL_ERR_CFG_NOT_SUPPORTED;
        } else {
            const unsigned char domain =
                platform == ZEL_PFM_CASTREL ? reply[kOffChassisNumber + 3] : reply[wire::kOffDestAddr];
            const unsigned char address[3] = {domain, 0, 0};
            const uint32_t revision = zel::bytes::load32(reply + kOffFlashRevision);
            const unsigned char* wwn = reply + kOffWorldWideName;
            const bool ping = revision > kPingRevision || platform == ZEL_PFM_PELLOCK;
            static constexpr ZEL_WWN_T kNoWWN = {};
            Held data(pSession->dataLock);
            if (!data.ok()) {
                rc = ZEL_ERR_SYNCH_FAILURE;
                error(rc, kName, "Close Attribute Lock failed");
            } else if (!zel::session::isDirectAddress(pSession->fcAddress) &&
                       std::memcmp(pSession->fcAddress, address, sizeof address) != 0) {
                rc = ZEL_ERR_INVALID_TARGET;
                error(rc, kName, "GetVer: incorrect fcaddr");
            } else if (std::memcmp(pSession->switchName, kNoWWN, sizeof kNoWWN) != 0 &&
                       std::memcmp(pSession->switchName, wwn, sizeof kNoWWN) != 0) {
                rc = ZEL_ERR_INVALID_TARGET;
                error(rc, kName, "GetVer: incorrect WWN");
            } else {
                pSession->platform = platform;
                pSession->revision = revision;
                std::memcpy(pSession->fcAddress, address, sizeof address);
                std::memcpy(pSession->switchName, wwn, sizeof pSession->switchName);
                pSession->pingEnabled = ping ? ZEL_TRUE : ZEL_FALSE;
                if (ping) {
                    pSession->pingTimeout = zel::after(zel::now(), kPingPeriodMs);
                    pSession->pingTOCounter = 0;
                }
            }
        }
    }
    // Firmware below 4.0 is refused; a first identification that failed always ends here too.
    if (pSession->revision <= kOldestRevision) rc = ZEL_ERR_CFG_NOT_SUPPORTED;
    if (rc == ZEL_SUCCESS) {
        if (pSession->pingEnabled == ZEL_TRUE) line(ZEL_TRACE_INFO, kName, "Ping handling ENABLED");
        // An opener that has given up ends the handshake here: what it learnt stays.
        Held data(pSession->dataLock);
        if (!handshakeRunning(pSession)) return;
        rc = zel_FeaturesReq(pSession);
    }
    settle(pSession, rc);
}

ZEL_API ZEL_RESULT_T zel_FeaturesReq(ZEL_SESSION_T* pSession) {
    if (pSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    zel::features::preset(pSession->features, pSession->platform);
    std::string text;
    if (!requestText(zel::features::firstRequest, text, __func__)) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    return queueSml(pSession, text.c_str(), ZEL_MGT_SMLGET, kQueryRetries, ZEL_XT_FEATURES, __func__);
}

ZEL_API void zel_FeaturesRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    static constexpr const char* kName = "zel_FeaturesRsp";
    ZEL_RESULT_T rc = checkReply(responseMsg, responseMsgLen, kName);
    if (rc == ZEL_SUCCESS) {
        Held data(pSession->dataLock);
        if (!data.ok()) {
            rc = ZEL_ERR_SYNCH_FAILURE;
            error(rc, kName, "Close Attribute Lock failed");
        } else {
            Items items(responseMsg, responseMsgLen);
            zel_sessionSetMaxPorts(pSession, decimal(items.next(), 0));
            if (const std::optional<std::string> domain = items.next()) {
                zel_sessionSetDomainID(pSession, static_cast<ZEL_DOMAINID_T>(decimal(domain, 0)));
            }
            refinePlatform(pSession, items.next());
            const std::string merge = items.next().value_or("SW2");
            const std::string legacy = items.next().value_or("false");
            ZEL_OPERATING_MODE_T mode = zel_smlCnvToZELOperatingMode(merge.c_str(), legacy.c_str());
            if (items.next().value_or("") == "True") mode = ZEL_OM_TRANSPARENT;
            const std::string hybrid = items.next().value_or("");
            if (hybrid == "True") {
                mode = ZEL_OM_HYBRID;
            } else if (hybrid == "Auto") {
                mode = ZEL_OM_HYBRID_AUTO;
            }
            zel_sessionSetOperatingMode(pSession, mode);
            const int failovers = decimal(items.next(), 0);
            if (pSession->numberOfSwitchovers != 0 && failovers != pSession->numberOfSwitchovers) {
                ZEL_EVENTOBJ_T event = zel::events::libraryEvent(ZEL_EVENT_CPU_SWITCHOVER);
                for (int i = 0; i < pSession->connectionList->count; ++i) {
                    zel_connHandleEvent(static_cast<ZEL_CONNECTION_T*>(pSession->connectionList->items[i]),
                                        &event);
                }
            }
            pSession->numberOfSwitchovers = failovers;
            for (const zel::features::Feature& feature : zel::features::kTable) {
                if (zel::features::inFirstRequest(feature.number))
                    readCapability(pSession, items, feature.number);
            }
        }
    }
    if (rc == ZEL_SUCCESS) {
        Held data(pSession->dataLock);
        if (!handshakeRunning(pSession)) return;
        rc = zel_FeaturesReq2(pSession);
    }
    settle(pSession, rc);
}

ZEL_API ZEL_RESULT_T zel_FeaturesReq2(ZEL_SESSION_T* pSession) {
    if (pSession == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    std::string text;
    if (!requestText(zel::features::secondRequest, text, __func__)) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    return queueSml(pSession, text.c_str(), ZEL_MGT_SMLGET, kQueryRetries, ZEL_XT_FEATURES2, __func__);
}

ZEL_API void zel_FeaturesRsp2(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    static constexpr const char* kName = "zel_FeaturesRsp2";
    line(ZEL_TRACE_INFO, kName, "entry");
    ZEL_RESULT_T rc = checkReply(responseMsg, responseMsgLen, kName);
    if (rc == ZEL_SUCCESS) {
        Held data(pSession->dataLock);
        Items items(responseMsg, responseMsgLen);
        for (const zel::features::Feature& feature : zel::features::kTable) {
            if (zel::features::inSecondRequestBeforeVersion(feature.number)) {
                readCapability(pSession, items, feature.number);
            }
        }
        readFirmwareVersion(pSession, items.next());
        rc = copyVersionToConnections(pSession);
        for (const zel::features::Feature& feature : zel::features::kTable) {
            if (zel::features::inSecondRequestAfterVersion(feature.number)) {
                readCapability(pSession, items, feature.number);
            }
        }
    }
    if (rc == ZEL_SUCCESS) {
        Held data(pSession->dataLock);
        if (!handshakeRunning(pSession)) return;
        rc = zel_SessionSettingsReq(pSession);
    }
    settle(pSession, rc);
}

ZEL_API ZEL_RESULT_T zel_SessionSettingsReq(ZEL_SESSION_T* pSession) {
    ZEL_CONNECTION_T* reader = nullptr;
    if (const ZEL_RESULT_T rc = zel_connCreate(&reader); rc != ZEL_SUCCESS) return rc;
    if (const ZEL_RESULT_T rc = zel_sessionAddConnection(pSession, reader); rc != ZEL_SUCCESS) {
        zel_connDestroy(reader);
        return rc;
    }
    ZEL_SML_MSGGROUP_T* group = nullptr;
    const ZEL_RESULT_T built = zel_smlGetEventRegistrationMg(reader, ZEL_ER_REGISTER_REQUIRED, &group);
    zel_sessionDeleteConnection(pSession, reader);
    if (built != ZEL_SUCCESS) return built;

    ZEL_RESULT_T rc = ZEL_SUCCESS;
    char command[128];
    if (pSession->features.enabled[ZEL_SF_IPV6] == 1)
        rc = zel_smlMgAddCommand(group, "Cmd.System.NF-IPAddress.True");
    if (rc == ZEL_SUCCESS && pSession->revision > kOldestRevision) {
        std::snprintf(command, sizeof command, "Cmd.Switch.SessionMagic.%8.8X", pSession->magicNum);
        rc = zel_smlMgAddCommand(group, command);
    }
    if (rc == ZEL_SUCCESS && pSession->revision > kPingRevision) {
        std::snprintf(command, sizeof command, "Cmd.Switch.PingTimer.%i", kSwitchPingSeconds);
        rc = zel_smlMgAddCommand(group, command);
        if (rc == ZEL_SUCCESS) {
            zel::events::WwnText wwn;
            zel::events::wwnText(pSession->switchName, wwn);
            std::snprintf(command, sizeof command, "Notify.Switch.Ping.PING_%s.Ack.False.Reg.True", wwn);
            rc = zel_smlMgAddCommand(group, command);
        }
    }
    if (rc == ZEL_SUCCESS) {
        ZEL_SML_REQ_T request{};
        int dataLength = 0;
        if (zel_smlMgPackCommands(group, 0, &request, &dataLength) < 1) {
            rc = ZEL_ERR_FAILED;
        } else {
            rc = queueSml(pSession, reinterpret_cast<const char*>(request.data), ZEL_MGT_SMLSET,
                          kSettingsRetries, ZEL_XT_SETTINGS, __func__);
        }
    }
    zel_smlMgFree(group);
    return rc;
}

ZEL_API void zel_SessionSettingsRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen) {
    static constexpr const char* kName = "zel_SessionSettingsRsp";
    Held data(pSession->dataLock);
    ZEL_RESULT_T rc = checkReply(responseMsg, responseMsgLen, kName);
    if (rc == ZEL_SUCCESS) {
        // A re-open ends with the restore of the registrations, which opens the session when done.
        if (pSession->asyncProcess == ZEL_SAP_REOPEN) {
            rc = zel_RestoreRegistrationReq(pSession);
        } else {
            zel_sessionUpdateStatus(pSession, 1);
        }
    }
    zel::session::endHandshake(pSession, rc);
}

}  // extern "C"
