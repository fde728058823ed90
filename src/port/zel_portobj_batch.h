// The batched port calls: one SML message group carries the keys of every port of a list of port
// objects, each port's own failure goes into its entry of the caller's result list, and the call's result
// is its own failure or else the first nonzero entry in list order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_query.h"
#include "port/zel_port.h"
#include "port/zel_portobj.h"
#include "session/zel_records.h"
#include "zel/portobj.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlPortCapsGet(ZEL_CONNECTION_T* pConnection, size_t count,
                                        ZEL_PORTCAPS_T** capsList, ZEL_RESULT_T* rcList);
ZEL_API ZEL_RESULT_T zel_smlPortCfgGet(ZEL_CONNECTION_T* pConnection, int defaults, size_t count,
                                       ZEL_PORTCFG_T** cfgList, ZEL_RESULT_T* rcList);
ZEL_API ZEL_RESULT_T zel_smlPortCfgSet(ZEL_CONNECTION_T* pConnection, size_t count, ZEL_PORTCFG_T** cfgList,
                                       ZEL_RESULT_T* rcList);
ZEL_API ZEL_RESULT_T zel_smlPortAttrsGet(ZEL_CONNECTION_T* pConnection, size_t count,
                                         ZEL_PORTATTRS_T** attrsList, ZEL_RESULT_T* rcList);

// The blade slot of every object's port, from the connection's cache, checked against the switch and
// rebuilt when it no longer holds.
ZEL_RESULT_T zel_smlGetSlot(ZEL_CONNECTION_T* pConnection, size_t count, ZEL_PORTATTRS_T** attrs);

ZEL_EXTERN_C_END

namespace zel::portobj {

// The readers the record calls share.
using port::EmptyItems;
using port::forEachItem;
using port::oneWWN;
using port::readPortList;
using port::readSpeeds;
using port::signedNumber;
using port::SpeedOptions;
using port::unknownHere;

// The checks of a batched call before anything is touched: the object list and the result list, and
// every object in the list (a NULL entry gives ZEL_ERR_INVALID_PARAMETER like a NULL list).
template <typename Object>
ZEL_RESULT_T checkLists(const Call& call, std::size_t count, Object* const* list, const char* listName,
                        const ZEL_RESULT_T* rcList) {
    ZEL_TRY(call.notNull(list, listName));
    ZEL_TRY(call.notNull(rcList, "rcList"));
    for (std::size_t i = 0; i < count; ++i) ZEL_TRY(call.notNull(list[i], listName));
    return ZEL_SUCCESS;
}

// The first nonzero entry in list order, else 0.
inline ZEL_RESULT_T firstFailure(std::size_t count, const ZEL_RESULT_T* rcList) {
    for (std::size_t i = 0; i < count; ++i) {
        if (rcList[i] != ZEL_SUCCESS) return rcList[i];
    }
    return ZEL_SUCCESS;
}

// The two ways a failure is recorded in a port's entry.
inline void firstCode(ZEL_RESULT_T& entry, ZEL_RESULT_T rc) {
    if (entry == ZEL_SUCCESS) entry = rc;
}
inline void replace(ZEL_RESULT_T& entry, ZEL_RESULT_T rc) {
    entry = rc;
}

// The objects' own Init, by type.
inline void reset(ZEL_PORTCFG_T* obj) {
    zel_PortCfgInit(obj);
}
inline void reset(ZEL_PORTCAPS_T* obj) {
    zel_PortCapsInit(obj);
}
inline void reset(ZEL_PORTATTRS_T* obj) {
    zel_PortAttrsInit(obj);
}
inline int portOf(const ZEL_PORTCFG_T* obj) {
    return zel_PortCfgPort(obj);
}
inline int portOf(const ZEL_PORTCAPS_T* obj) {
    return zel_PortCapsPort(obj);
}
inline int portOf(const ZEL_PORTATTRS_T* obj) {
    return zel_PortAttrsPort(obj);
}

// One port's share of an exchanged batch: its answers in key order.
using PortAnswers = std::span<const Answer>;

// The batch read: resets every object and sets its entry to 1, asks `keys` (each filled with the
// object's port) for every object in one query group, checks that every command was answered, and
// then, object by object in list order, sets the entry to 0 and calls fill(index, object, answers,
// entry). A fill that returns false ends the filling: the objects after it keep nil and entry 1. The
// result is the group's failure, or 38 for a missing response; 0 once the objects were filled, whatever
// their entries say (see batchResult).
template <typename Object, typename Fill>
ZEL_RESULT_T readBatch(ZEL_CONNECTION_T* connection, std::size_t count, Object** list, ZEL_RESULT_T* rcList,
                       std::span<const char* const> keys, Fill&& fill) {
    for (std::size_t i = 0; i < count; ++i) {
        reset(list[i]);
        rcList[i] = ZEL_ERR_FAILED;
    }
    const std::size_t perPort = keys.size();
    // The group counts its commands in an int.
    if (perPort != 0 && count > static_cast<std::size_t>(INT32_MAX) / perPort)
        return ZEL_ERR_MEMORY_ALLOC_ERROR;
    std::vector<Answer> answers(count * perPort);
    Query query{connection};
    for (std::size_t i = 0; i < count; ++i) {
        const int port = portOf(list[i]);
        for (std::size_t k = 0; k < perPort; ++k) {
            Answer* slot = &answers[i * perPort + k];
            query.answer(Command{fields::fill(keys[k], {port}), false}, [slot](const Answer& answer) {
                *slot = answer;
                return ZEL_SUCCESS;
            });
        }
    }
    ZEL_TRY(query.exchange());
    if (query.answered() != answers.size()) return ZEL_ERR_INVALID_RESPONSE;
    ZEL_TRY(query.readAll());
    const PortAnswers all{answers};
    for (std::size_t i = 0; i < count; ++i) {
        rcList[i] = ZEL_SUCCESS;
        if (!fill(i, list[i], all.subspan(i * perPort, perPort), rcList[i])) break;
    }
    return ZEL_SUCCESS;
}

// A batched call's result: its own failure, or else the first nonzero entry.
inline ZEL_RESULT_T batchResult(ZEL_RESULT_T own, std::size_t count, const ZEL_RESULT_T* rcList) {
    return own != ZEL_SUCCESS ? own : firstFailure(count, rcList);
}

}  // namespace zel::portobj
