// The switch service's SML workers: each takes the connection whose handle the public call has
// checked, and arguments the public call has checked as its own interface says.
#pragma once

#include "foundation/zel_try.h"
#include "session/zel_records.h"
#include "zel/switch.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlSwitchGetAttributes(ZEL_CONNECTION_T* pConnection,
                                                ZEL_SWITCH_ATTRIBUTES_T* pAttributes);

ZEL_API ZEL_RESULT_T zel_smlSwitchGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults,
                                            ZEL_SWITCH_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlSwitchSetConfig(ZEL_CONNECTION_T* pConnection, const ZEL_SWITCH_CONFIG_T* config);

ZEL_API ZEL_RESULT_T zel_smlSwitchGetFaultList(ZEL_CONNECTION_T* pConnection, int* pFaultCount,
                                               ZEL_FAULT_RECORD_T** pFaultList);
ZEL_API ZEL_RESULT_T zel_smlBladeGetFaultList(ZEL_CONNECTION_T* pConnection, int slotNo, int* pFaultCount,
                                              ZEL_FAULT_RECORD_T** pFaultList);
ZEL_API ZEL_RESULT_T zel_smlGetInterconnectStatus(ZEL_CONNECTION_T* pConnection,
                                                  ZEL_INTERCONNECT_STATUS_T** pStatus, int* pCnt);
ZEL_API ZEL_RESULT_T zel_smlSwitchOver(ZEL_CONNECTION_T* pConnection);

ZEL_API ZEL_RESULT_T zel_smlGetSupportFile(ZEL_CONNECTION_T* pConnection, char** imageBuf, int* imageSize,
                                           ZEL_DUMPSUPPORT_CALLBACK_T* callback);

ZEL_API ZEL_RESULT_T zel_smlSwitchForceReset(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlSwitchForcePostReset(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlSwitchForceHotReset(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlSwitchForceShutdown(ZEL_CONNECTION_T* pConnection);
ZEL_API ZEL_RESULT_T zel_smlSwitchGetCounters(ZEL_CONNECTION_T* pConnection, ZEL_SWITCH_COUNTERS* pCounters);
ZEL_API ZEL_RESULT_T zel_smlSwitchGetBeacon(ZEL_CONNECTION_T* pConnection, ZEL_BEACON_STATUS_T* pStatus);
ZEL_API ZEL_RESULT_T zel_smlSwitchSetBeacon(ZEL_CONNECTION_T* pConnection, ZEL_BEACON_STATUS_T status);
ZEL_API ZEL_RESULT_T zel_smlSwitchGetDonorGroups(ZEL_CONNECTION_T* pConnection, int* pGroupCount,
                                                 ZEL_DONOR_GROUP_T** pGroupList);

ZEL_API ZEL_RESULT_T zel_smlChassisGetAttributes(ZEL_CONNECTION_T* pConnection, int chassisNo,
                                                 ZEL_CHASSIS_ATTRIBUTES_T* pAttributes);
ZEL_API ZEL_RESULT_T zel_smlBladeGetConfig(ZEL_CONNECTION_T* pConnection, ZEL_BOOLEAN_T defaults, int slotNo,
                                           ZEL_BLADE_CONFIG_T* pConfig);
ZEL_API ZEL_RESULT_T zel_smlBladeSetConfig(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BLADE_CONFIG_T config);
ZEL_API ZEL_RESULT_T zel_smlBladeForceReset(ZEL_CONNECTION_T* pConnection, int slotNo);
ZEL_API ZEL_RESULT_T zel_smlBladeGetBeacon(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BEACON_STATUS_T* pStatus);
ZEL_API ZEL_RESULT_T zel_smlBladeSetBeacon(ZEL_CONNECTION_T* pConnection, int slotNo,
                                           ZEL_BEACON_STATUS_T status);
ZEL_API ZEL_RESULT_T zel_smlBladeGetAttributes(ZEL_CONNECTION_T* pConnection, int slotNo,
                                               ZEL_BLADE_ATTRIBUTES_T* pAttributes);

ZEL_EXTERN_C_END

namespace zel::sw {

// Firmware and platform facts shared by the switch's topics.
inline constexpr unsigned int kNoRevision = 0xFFFFFFFF;  // a switch that does not say its revision
inline constexpr int kCpuSlot0 = 8;                      // the director's CPU blades
inline constexpr int kCpuSlot1 = 9;

// The value of a single read, as zel_smlGetAttribute fills it.
struct Value {
    char text[1397] = {};
};

// Reads one key (zel_smlGetAttribute).
ZEL_RESULT_T get(ZEL_CONNECTION_T* connection, const char* key, Value& value);

}  // namespace zel::sw
