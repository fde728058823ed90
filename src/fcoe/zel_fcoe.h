// What the FCoE calls share: the tests of VLAN IDs and FC-MAPs, the read context, the two forms of change
// transaction, command texts, number readers and list differences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/zel_admin.h"
#include "client/zel_entry.h"
#include "client/zel_handout.h"
#include "client/zel_query.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlmsg.h"
#include "zel/fcoe.h"

namespace zel::fcoe {

inline constexpr unsigned int kTimeoutMs = 5000;
inline constexpr int kMinVid = 1;
inline constexpr int kMaxVid = 4094;
inline constexpr unsigned char kFcMapPrefix[2] = {0x0E, 0xFC};
// The value of an attribute that is to stay as it is.
inline constexpr int kUnchanged = -1;

int isValidVid(int vid);
int isValidFcMap(const unsigned char* fcmap);

// Selects the running configuration as the read context, unless the connection is in deferred
// activation; as a query of its own, or as the next key of the caller's query.
ZEL_RESULT_T setSwitchContext(ZEL_CONNECTION_T* pConnection);
ZEL_RESULT_T setSwitchContextMg(ZEL_CONNECTION_T* pConnection, Query& query);

// A group of settings and commands with room for `commands` (as far as the group's int count reaches), or
// ZEL_ERR_MEMORY_ALLOC_ERROR.
ZEL_RESULT_T setGroup(std::size_t commands, sml::GroupPtr& group);

// Appends a command; a text longer than a group takes is ZEL_ERR_FAILED, traced at the error level as
// `buildError` ("error building cmd to AddPort").
ZEL_RESULT_T add(ZEL_SML_MSGGROUP_T* group, const char* functionName, const char* buildError,
                 const Command& command);

// The plain form: the whole group as one transaction on the switch database (nothing for an empty one).
ZEL_RESULT_T transaction(ZEL_CONNECTION_T* connection, ZEL_SML_MSGGROUP_T* group);

// The create-or-set form: under admin mode, `build(group)` reads the object and adds the changes; a
// group with commands then runs as a transaction with admin already held. Admin mode is released on
// every way out once it was granted; the first failure wins, else the release's result.
template <typename Build>
ZEL_RESULT_T createOrSet(ZEL_CONNECTION_T* connection, const char* functionName, Build&& build) {
    return withAdmin(connection, [&]() -> ZEL_RESULT_T {
        sml::GroupPtr group;
        ZEL_TRY(std::forward<Build>(build)(group));
        if (group == nullptr || group->cmdcount == 0) {
            if (zel_traceGetLevel() == ZEL_TRACE_INFO) {
                trace::line(ZEL_TRACE_INFO, functionName, "No changes necessary");
            }
            return ZEL_SUCCESS;
        }
        return zel_smlConfigTransactionHaveAdmin(connection, group.get(), kTimeoutMs);
    });
}

// Key texts: an FC-MAP as 6 and a MAC as 12 lowercase hexadecimal digits.
std::string fcmapText(const unsigned char* fcmap);
std::string macText(const unsigned char* mac);

// A decimal answer as strtoul and strtol read it: its leading number. Nothing when it has no digit or
// does not fit 32 bits.
std::optional<uint32_t> unsignedDecimal(const char* text);
std::optional<int32_t> signedDecimal(const char* text);

// The list differences of ports, VLAN IDs and ENode MACs: write into diff (room for firstListLen) and
// return the number written.
int getPortListDiff(uint16_t* diff, int diffLen, const uint16_t* firstList, int firstListLen,
                    const uint16_t* secondList, int secondListLen);
int getVidListDiff(uint16_t* diff, int diffLen, const uint16_t* firstList, int firstListLen,
                   const uint16_t* secondList, int secondListLen);
int getMacListDiff(ZEL_MAC_T* diff, int diffLen, const ZEL_MAC_T* firstList, int firstListLen,
                   const ZEL_MAC_T* secondList, int secondListLen);

// A number list in the port-list syntax ("1-3,10"): nothing when it is malformed.
std::optional<std::vector<uint16_t>> numberList(const char* text);

}  // namespace zel::fcoe
