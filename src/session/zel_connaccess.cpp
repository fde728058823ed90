// What a connection tells about its switch: thin views of its session, its agent and its own copies.
#include <cstdlib>
#include <cstring>

#include "foundation/zel_locks.h"
#include "foundation/zel_numbers.h"
#include "foundation/zel_trace.h"
#include "session/zel_comagent.h"
#include "session/zel_connection.h"
#include "session/zel_session.h"
#include "session/zel_smlsingle.h"

namespace {

using zel::Held;

// The public feature record: each member and the capability it is read from, in record order.
constexpr ZEL_SWITCHFEATURE_T kPublicFeatures[] = {
    ZEL_SF_ZONING,
    ZEL_SF_SECURITY,
    ZEL_SF_HOT_RESET,
    ZEL_SF_NS,
    ZEL_SF_FDMI,
    ZEL_SF_THRESHOLD,
    ZEL_SF_EMBEDDED_GUI,
    ZEL_SF_TELNET,
    ZEL_SF_UTIL,
    ZEL_SF_SSH,
    ZEL_SF_SSL,
    ZEL_SF_SNMP,
    ZEL_SF_NTP,
    ZEL_SF_CIM,
    ZEL_SF_FTP,
    ZEL_SF_MS,
    ZEL_SF_FCOE,
    ZEL_SF_ETH_PASSTHROUGH,
    ZEL_SF_WRITABLE_SFP_DATA,
    ZEL_SF_TRANSPARENT,
    ZEL_SF_HYBRID,
    ZEL_SF_VEPORTS,
    ZEL_SF_DEFAULT_ZONE,
    ZEL_SF_DEFAULT_VISIBILITY,
    ZEL_SF_RESETFACTORY,
    ZEL_SF_CALLHOME,
    ZEL_SF_CALLHOME_TECH,
    ZEL_SF_IPSEC,
    ZEL_SF_IKE,
    ZEL_SF_NICKNAMES,
    ZEL_SF_ENHANCED_DIAGS,
    ZEL_SF_CPUFAILOVER,
};
static_assert(sizeof(kPublicFeatures) / sizeof(kPublicFeatures[0]) * sizeof(ZEL_BOOLEAN_T) ==
              sizeof(ZEL_SWITCH_FEATURES_T));

constexpr int kMaxSlotsUnknown = 0;

}  // namespace

extern "C" {

ZEL_API ZEL_CONN_METHOD_T zel_connGetConnectMethod(ZEL_CONNECTION_T* pConnection) {
    int isProxy = 0;
    if (zel_sessionGetIsProxy(pConnection->session, &isProxy) != ZEL_SUCCESS) return ZEL_CM_OUTINBAND;
    return isProxy != 0 ? ZEL_CM_OUTBAND : ZEL_CM_OUTINBAND;
}

ZEL_API ZEL_RESULT_T zel_connGetFCAddr(ZEL_CONNECTION_T* pConnection, ZEL_FCADDR_T* pFCAddr) {
    return zel_sessionGetFCAddr(pConnection->session, pFCAddr);
}

ZEL_API ZEL_DOMAINID_T zel_connGetDomainID(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionGetDomainID(pConnection->session);
}

ZEL_API ZEL_RESULT_T zel_connSetDomainID(ZEL_CONNECTION_T* pConnection, ZEL_DOMAINID_T domainID) {
    zel_sessionSetDomainID(pConnection->session, domainID);
    return ZEL_SUCCESS;
}

ZEL_API ZEL_OPERATING_MODE_T zel_connGetOperatingMode(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionGetOperatingMode(pConnection->session);
}

ZEL_API ZEL_RESULT_T zel_connSetOperatingMode(ZEL_CONNECTION_T* pConnection, ZEL_OPERATING_MODE_T mode) {
    zel_sessionSetOperatingMode(pConnection->session, mode);
    return ZEL_SUCCESS;
}

ZEL_API struct sockaddr_storage zel_connGetIPAddr(ZEL_CONNECTION_T* pConnection) {
    struct sockaddr_storage address {};
    if (zel_sessionGetIPAddr(pConnection->session, &address) != ZEL_SUCCESS) address = sockaddr_storage{};
    return address;
}

ZEL_API ZEL_RESULT_T zel_connSetIPAddr(ZEL_CONNECTION_T* pConnection, struct sockaddr_storage ipAddr) {
    return zel_sessionUpdateIPAddr(pConnection->session, ipAddr);
}

ZEL_API ZEL_RESULT_T zel_connGetFWVersion(ZEL_CONNECTION_T* pConnection, unsigned char* buf, size_t bufsz) {
    if (buf == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    std::memset(buf, 0, bufsz);
    Held data(pConnection->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    std::memcpy(buf, pConnection->fwVersion,
                bufsz < sizeof pConnection->fwVersion ? bufsz : sizeof pConnection->fwVersion);
    return ZEL_SUCCESS;
}

ZEL_API unsigned int zel_connGetRevision(ZEL_CONNECTION_T* pConnection) {
    Held data(pConnection->dataLock);
    return data.ok() ? pConnection->revision : 0;
}

ZEL_API ZEL_RESULT_T zel_connGetFeatures(ZEL_CONNECTION_T* pConnection, ZEL_SWITCH_FEATURES_T* features) {
    if (features == nullptr) return ZEL_ERR_INVALID_VALUE;
    std::memset(features, 0, sizeof *features);
    ZEL_RAWFEATURES_T raw{};
    if (zel_sessionGetFeatures(pConnection->session, &raw) != ZEL_SUCCESS) return ZEL_ERR_SYNCH_FAILURE;
    auto* members = reinterpret_cast<ZEL_BOOLEAN_T*>(features);
    for (std::size_t i = 0; i < sizeof kPublicFeatures / sizeof kPublicFeatures[0]; ++i) {
        members[i] = raw.enabled[kPublicFeatures[i]] != 0 ? ZEL_TRUE : ZEL_FALSE;
    }
    return ZEL_SUCCESS;
}

ZEL_API ZEL_RESULT_T zel_connCheckFeature(ZEL_CONNECTION_T* pConnection, ZEL_SWITCHFEATURE_T feature) {
    return zel_sessionCheckFeature(pConnection->session, feature);
}

ZEL_API int zel_connGetMaxPorts(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionGetMaxPorts(pConnection->session);
}

ZEL_API ZEL_PLATFORM_T zel_connGetPlatform(ZEL_CONNECTION_T* pConnection) {
    return zel_sessionGetPlatform(pConnection->session);
}

ZEL_API ZEL_RESULT_T zel_connGetWWN(ZEL_CONNECTION_T* pConnection, ZEL_WWN_T* pWWN) {
    return zel_sessionGetSwitchWWN(pConnection->session, pWWN);
}

ZEL_API ZEL_RESULT_T zel_connGetSlotCount(ZEL_CONNECTION_T* pConnection, int* pSlotCount) {
    if (pSlotCount == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    {
        Held data(pConnection->dataLock);
        if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
        if (pConnection->maxSlots >= 1) {
            *pSlotCount = pConnection->maxSlots;
            return ZEL_SUCCESS;
        }
    }
    int count = 1;
    if (zel_connCheckFeature(pConnection, ZEL_SF_BLADED) == ZEL_SUCCESS) {
        ZEL_SML_STR value;
        if (const ZEL_RESULT_T rc = zel_smlGetAttribute(pConnection, "Oper.Chassis.0.MaxSlots", value);
            rc != ZEL_SUCCESS) {
            return rc;
        }
        // As the C library reads a count: decimal, "0x" hexadecimal or a leading 0 for octal; 0 for no
        // number.
        count = zel::numbers::scan(value, 0).asInt32();
    }
    Held data(pConnection->dataLock);
    if (!data.ok()) return ZEL_ERR_SYNCH_FAILURE;
    // A count of 0 is not kept: the next call asks the switch again.
    pConnection->maxSlots = count > 0 ? count : kMaxSlotsUnknown;
    *pSlotCount = count;
    return ZEL_SUCCESS;
}

}  // extern "C"
