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
 *
 * Behaviour under faults:
 * - How long a call blocks: a request waits at most (time-out + 100) x retries + 2000 ms, 12.2 s for the
 *   usual 5000 ms and 2 retries, then gives ZEL_ERR_NO_RESPONSE. A connect call races TLS, TCP and UDP
 *   for up to 4050 ms (1000 ms past a UDP answer that comes late) and then waits up to 22400 ms for the
 *   login and the session's opening.
 *   zel_Disconnect() against a switch that keeps its link but answers nothing takes about 15 s: the
 *   withdrawal of the event registrations waits its full 12.2 s and the close of the login its
 *   (500 + 100) x 2 + 2000 ms; about 11 s once the switch's pings have stopped too.
 * - A lost link: while it is down every call on its handles gives ZEL_ERR_CONNECTION_LOST at once, and
 *   requests that were waiting fail with it. A handle registered for them receives
 *   ZEL_EVENT_CONNECTION_LOST (253) and, once the session is open again, ZEL_EVENT_CONNECTION_RESTORED
 *   (254). The library reconnects every 5 s and re-opens the session at once, then every 10 s until it
 *   opens; the re-open restores the event registrations.
 * - A frozen switch (link open, nothing answered): every open session watches the switch's pings (the
 *   library opens firmware 0x04000000 and later only), each expiry 5.2 s after the last sign of life.
 *   After two expiries, about 10 s, the waiting request fails with ZEL_ERR_CONNECTION_LOST; after four,
 *   about 21 s, the session is lost as above. A switch that goes on pinging but does not answer a
 *   request ends it by its deadline with ZEL_ERR_NO_RESPONSE.
 * - A release: zel_Disconnect() first fails with ZEL_ERR_CONNECTION_LOST every request of the handle
 *   that is not yet on the wire, also those of threads still waiting for their turn. While the link is
 *   down, zel_enDeregisterForEvents() gives ZEL_ERR_CONNECTION_LOST but stops the handle's events all
 *   the same: the re-open does not renew them.
 * - Events waiting for a handle's callback: at most 4,096 events wait per handle; past it the oldest is
 *   dropped (traced at level 1).
 * - A list the switch never ends: every list read in pages, in batches or entry by entry ends with
 *   ZEL_ERR_INVALID_RESPONSE once it holds more entries than a real fabric has of its kind; the comment
 *   of each such call names its bound.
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
