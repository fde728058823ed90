/* VUVIDE: configure and monitor Fibre Channel switches.
 *
 * This is the one header a client includes. Rules common to every call:
 * - A call returns a ZEL_RESULT_T (zel/result.h) unless its comment says otherwise; ZEL_SUCCESS is 0.
 * - Records passed in are filled in place. Lists and buffers the library hands out are freed with
 *   zel_libFreeMemory().
 * - Input texts are not kept after the call returns.
 * - What a call's comment promises its outputs hold after a failure holds once the call has passed its
 *   argument, mode and feature checks; a call refused by those checks may leave its outputs as they were.
 * - The library starts no work of its own before a connect call, reads no file or environment
 *   variable, raises no signal and installs no handler; its threads block all signals.
 * - Every call may be made from any thread. Calls on one switch handle are served one after another.
 */
#ifndef ZEL_API_H
#define ZEL_API_H

#include "zel/base.h"
#include "zel/connect.h"
#include "zel/convert.h"
#include "zel/diagnostics.h"
#include "zel/events.h"
#include "zel/fabric.h"
#include "zel/fcoe.h"
#include "zel/fdmi.h"
#include "zel/features.h"
#include "zel/firmware.h"
#include "zel/library.h"
#include "zel/nameserver.h"
#include "zel/port.h"
#include "zel/port_states.h"
#include "zel/portobj.h"
#include "zel/result.h"
#include "zel/routing.h"
#include "zel/security.h"
#include "zel/setup.h"
#include "zel/sml.h"
#include "zel/states.h"
#include "zel/switch.h"
#include "zel/trace.h"
#include "zel/transceiver.h"
#include "zel/zoning.h"

#endif
