// What the fabric services share: reaching another switch of the fabric for one call, and the readers
// of the switch's number, WWN and address texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "session/zel_records.h"
#include "zel/fabric.h"

ZEL_EXTERN_C_BEGIN
ZEL_API ZEL_RESULT_T zel_smlGetSwitchList(ZEL_CONNECTION_T* pConnection, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** pSwitchList);
ZEL_API ZEL_RESULT_T zel_smlGetFabricName(ZEL_CONNECTION_T* pConnection, ZEL_WWN_T* pName);
ZEL_API ZEL_RESULT_T cullStaleDomainRecords(ZEL_CONNECTION_T* hSwitch, int16_t* domainsCount,
                                            uint16_t* domains);
ZEL_EXTERN_C_END

namespace zel::fabric {

// Runs `worker` on the switch named `switchWwn`: on `connection` itself when that is the connected
// switch, else on a temporary in-band connection that is closed before returning. The worker's failure
// wins over the close's.
ZEL_RESULT_T onSwitch(ZEL_CONNECTION_T* connection, const unsigned char* switchWwn,
                      const std::function<ZEL_RESULT_T(ZEL_CONNECTION_T*)>& worker);

// A decimal number of 32 bits: nothing without a leading digit or beyond the signed range.
std::optional<int32_t> decimal(const char* text);
// A decimal count from 0 to 32767, the most any list of the switch holds.
std::optional<int> count(const char* text);

// Exactly one WWN, or one FC address, in the text.
bool oneWwn(const char* text, unsigned char* wwn);
bool oneFcAddr(const char* text, unsigned char* address);

// The WWN as 16 lowercase hexadecimal digits, as keys carry it.
struct WwnText {
    char text[17];
};
WwnText hex(const unsigned char* wwn);

}  // namespace zel::fabric
