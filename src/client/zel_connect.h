// The exported internals of the connect calls: the management address of a fabric switch named by its
// WWN, the in-band connect of the library's own fabric services, and the switch-side admin cancel.
#pragma once

#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_cnGetFCAddrFromWWN(ZEL_CONNECTION_T* pConnection, const unsigned char* wwn,
                                            ZEL_FCADDR_T* fcAddr);
// Logs in with the library's internal account, which joins any session of the target; the caller
// releases the connection with zel_Disconnect.
ZEL_API ZEL_RESULT_T zel_cnInternalConnect(ZEL_CONNECTION_T* pConnection, const unsigned char* targetWWN,
                                           ZEL_CONNECTION_T** ppTargetConnection);
ZEL_API ZEL_RESULT_T zel_smlUnlockAdmin(ZEL_CONNECTION_T* pConnection);

ZEL_EXTERN_C_END
