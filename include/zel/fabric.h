/* The fabric the connected switch belongs to: its name and its switches. */
#ifndef ZEL_FABRIC_H
#define ZEL_FABRIC_H

#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** One switch of the fabric. ManagementID is the switch's management FC address (domain, 00, 00), all
 *  zero when the switch reported none. FabricName is the principal switch's WWN. */
typedef struct zel_fcs_switch_s {
    ZEL_WWN_T Name;
    ZEL_DOMAINID_T DomainID;
    ZEL_FCADDR_T ManagementID;
    ZEL_WWN_T FabricName;
    ZEL_STRING_T LogicalName;
    ZEL_STRING_T MgmtAddress;
} ZEL_FCS_SWITCH_T;

/** The fabric's reachable switches, in the order of the switch's routing database. Free *ppSwitchList
 *  with zel_libFreeMemory(); on failure the count is 0 and the list NULL. */
ZEL_API ZEL_RESULT_T zel_fcsGetSwitchList(ZEL_SWITCH_HANDLE_T hSwitch, int* pSwitchCount,
                                          ZEL_FCS_SWITCH_T** ppSwitchList);

/** The fabric's name: the WWN of its principal switch. */
ZEL_API ZEL_RESULT_T zel_fcsGetFabricName(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_WWN_T* pName);

ZEL_EXTERN_C_END

#endif
