// The host entries of a port of an NPIV gateway. The list is read one key per entry, so the switch's
// incarnation number is read before and with the entries, and the entries count only when the two agree.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "client/zel_entry.h"
#include "client/zel_fields.h"
#include "client/zel_listbounds.h"
#include "port/zel_port.h"
#include "zel/convert.h"

namespace {

using zel::Answer;
using zel::key;
using zel::Query;

constexpr unsigned int kHostEntriesRevision = 0x08FFFFFF;
constexpr int kListAttempts = 3;
constexpr int kWwnDigits = 2 * static_cast<int>(sizeof(ZEL_WWN_T));

ZEL_RESULT_T readIncarnation(const Answer& answer, uint32_t& incarnation) {
    const std::optional<uint32_t> value = zel::port::unsignedNumber(answer.text());
    if (!value) return ZEL_ERR_INVALID_RESPONSE;
    incarnation = *value;
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readHostEntries(ZEL_CONNECTION_T* connection, int portNo, unsigned int& incarnationOut,
                             unsigned int& countOut, ZEL_WWN_T*& entriesOut) {
    uint32_t count = 0;
    uint32_t first = 0;
    {
        Query query{connection};
        query.read(key("Oper.UserPort.0.%d.HostEntries", portNo), [&count](const Answer& answer) {
            const std::optional<uint32_t> value = zel::port::unsignedNumber(answer.text());
            // The list is read with one more key than it has entries, all in one query: a count beyond the
            // hosts that one port can have would be asked for at once.
            if (!value || *value > zel::most::kPortDevices) return ZEL_ERR_INVALID_RESPONSE;
            count = *value;
            return ZEL_SUCCESS;
        });
        query.read(key("Oper.UserPort.0.%d.HostIncarnation", portNo),
                   [&first](const Answer& answer) { return readIncarnation(answer, first); });
        ZEL_TRY(query.exchange());
        ZEL_TRY(query.verify());
        ZEL_TRY(query.readAll());
    }

    std::vector<const char*> wwpns(count, "");
    for (int attempt = 0; attempt < kListAttempts; ++attempt) {
        uint32_t incarnation = 0;
        Query query{connection};
        for (uint32_t i = 0; i < count; ++i) {
            query.read(key("Oper.UserPort.0.%d.HostEntry.%u.WWPN", portNo, i),
                       [&wwpns, i](const Answer& answer) {
                           wwpns[i] = answer.text();
                           return ZEL_SUCCESS;
                       });
        }
        query.read(key("Oper.UserPort.0.%d.HostIncarnation", portNo),
                   [&incarnation](const Answer& answer) { return readIncarnation(answer, incarnation); });
        ZEL_TRY(query.exchange());
        ZEL_TRY(query.verify());
        ZEL_TRY(query.readAll());
        // Always against the first incarnation: the entries belong to the count read with it.
        if (incarnation != first) continue;

        ZEL_WWN_T* entries = nullptr;
        if (count != 0) {
            entries = static_cast<ZEL_WWN_T*>(std::calloc(count, sizeof(ZEL_WWN_T)));
            if (entries == nullptr) return ZEL_ERR_MEMORY_ALLOC_ERROR;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const int digits = static_cast<int>(strnlen(wwpns[i], kWwnDigits));
            zel_StrToByte(entries[i], wwpns[i], digits);
        }
        entriesOut = entries;
        countOut = count;
        incarnationOut = first;
        return ZEL_SUCCESS;
    }
    return ZEL_ERR_INCARNATION_CHANGED;
}

}  // namespace

extern "C" {

ZEL_API ZEL_RESULT_T zel_swPortGetHostEntries(ZEL_SWITCH_HANDLE_T hSwitch, int portNo,
                                              unsigned int* incarnation, unsigned int* hostEntryCount,
                                              ZEL_WWN_T** hostEntries) {
    return zel::entry(__func__, hSwitch, [&](zel::Call& call) {
        ZEL_TRY(call.check(call.revisionAbove(kHostEntriesRevision) == ZEL_SUCCESS,
                           ZEL_ERR_COMMAND_NOT_SUPPORTED,
                           "ZEL_ERR_COMMAND_NOT_SUPPORTED: FW rev < 0x09000000"));
        ZEL_TRY(call.check(zel::fields::npivGateway(zel_connGetOperatingMode(hSwitch)),
                           ZEL_ERR_NOT_SUPPORTED_BY_MODE,
                           "ZEL_ERR_NOT_SUPPORTED_BY_MODE: not in an NPIV-gw mode"));
        ZEL_TRY(call.notNull(hostEntryCount, "hostEntryCount"));
        ZEL_TRY(call.notNull(hostEntries, "hostEntries"));
        ZEL_TRY(call.notNull(incarnation, "incarnation"));
        return readHostEntries(hSwitch, portNo, *incarnation, *hostEntryCount, *hostEntries);
    });
}

}  // extern "C"
