/* Connecting to a switch and releasing the handle.
 *
 * User names have at most 15 characters and passwords at most 20; both may be empty. Every character is
 * printable (0x20 to 0x7E) and none is ';', ',' or '.'. A bad character gives ZEL_ERR_INVALID_VALUE and a
 * length beyond the limit ZEL_ERR_STRING_TOO_LARGE; the user name is checked before the password.
 *
 * A direct connect opens its own link, even to an address that is already connected: TLS to port 5002,
 * plain TCP to port 5000, or UDP to port 5000, whichever the call allows and answers first (within
 * 4050 ms), then logs in and learns the switch (up to 22400 ms more). Over TLS the password travels as
 * typed; over a plain link only its MD5-crypt hash is sent.
 */
#ifndef ZEL_CONNECT_H
#define ZEL_CONNECT_H

#include "zel/base.h"
#include "zel/library.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

/** Connects over plain TCP (or UDP when only the switch's UDP port answers). On success *phSwitch is the
 *  new handle; once the arguments have passed their checks it is NULL on failure. ZEL_ERR_INVALID_LOGIN
 *  when the switch refuses the credentials, ZEL_ERR_NO_SWITCH_AT_ADDR when nothing answers. */
ZEL_API ZEL_RESULT_T zel_IPConnect(const char* targetIPAddress, const char* userName,
                                   const char* userPassword, ZEL_SWITCH_HANDLE_T* phSwitch);

/** Connects over TLS; callback checks the switch's certificate at every handshake (NULL: no check, see
 *  ZEL_VALIDATE_CERT_CALLBACK_T). With allowClearText, plain TCP and UDP are tried as well and the first
 *  to answer wins. ZEL_ERR_SSL_NOT_INITIALIZED, before any other check, when zel_libInitializeSSL() has
 *  not been called and clear text is not allowed. */
ZEL_API ZEL_RESULT_T zel_SSLConnect(const char* targetIPAddress, const char* userName,
                                    const char* userPassword, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                                    ZEL_BOOLEAN_T allowClearText, ZEL_SWITCH_HANDLE_T* phSwitch);

/** As zel_SSLConnect(), without the UDP attempt. */
ZEL_API ZEL_RESULT_T zel_SSLConnect2(const char* targetIPAddress, const char* userName,
                                     const char* userPassword, ZEL_VALIDATE_CERT_CALLBACK_T* callback,
                                     ZEL_BOOLEAN_T allowClearText, ZEL_SWITCH_HANDLE_T* phSwitch);

/** Reaches the switch with WWN targetWWN (8 bytes) in-band, through the gateway handle's link. A handle of
 *  a switch that this link already serves joins its login, when the user name and password are those it
 *  was opened with (else ZEL_ERR_INVALID_LOGIN); a login that only the library's own short-lived handles
 *  hold is waited for to close (at most 22400 ms, else ZEL_ERR_NO_RESPONSE), and the call then logs in
 *  anew. ZEL_ERR_INVALID_TARGET when the fabric has no switch of that WWN. *phSwitch is written only on
 *  success. */
ZEL_API ZEL_RESULT_T zel_FabricConnect(ZEL_SWITCH_HANDLE_T gatewayHandle, const unsigned char* targetWWN,
                                       const char* userName, const char* userPassword,
                                       ZEL_SWITCH_HANDLE_T* phSwitch);

/** Releases the handle. First the requests that other threads have waiting on it fail with
 *  ZEL_ERR_CONNECTION_LOST, queued or waiting for their turn, the one on the wire included, so that the
 *  release does not wait behind them; then its event registrations end, and with the last handle of a
 *  link the login and the link close. It returns once those threads have left the handle; no call may be
 *  begun on it after the release has begun. The handle is invalid afterwards, also when an error is
 *  returned. Refused with ZEL_ERR_FAILED on the handle's own event callback thread. */
ZEL_API ZEL_RESULT_T zel_Disconnect(ZEL_SWITCH_HANDLE_T hSwitch);

/** Asks the switch to cancel the admin mode it holds (for any session). */
ZEL_API ZEL_RESULT_T zel_UnlockAdmin(ZEL_SWITCH_HANDLE_T hSwitch);

/** Deferred activation: from begin to finalize, configuration changes on this handle are only sent; the
 *  finalize saves them once and activates every database that was changed, cancel discards them. Begin
 *  gives ZEL_ERR_ADMINMODE_MISMATCH while admin or deferred mode is active, finalize and cancel while it
 *  is not. */
ZEL_API ZEL_RESULT_T zel_beginDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch);
/** Ends deferred activation: saves the changes sent since the begin once and activates every database they
 *  changed. When the save or an activation fails, the edit is cancelled and the first error returned;
 *  admin mode is released in every case. Activations that a failed save kept from being issued stay owed
 *  to this handle's next finalize. */
ZEL_API ZEL_RESULT_T zel_finalizeDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch);
/** Ends deferred activation, discards the changes sent since the begin and releases admin mode. The
 *  activations they recorded stay owed to this handle's next finalize. */
ZEL_API ZEL_RESULT_T zel_cancelDeferredActivation(ZEL_SWITCH_HANDLE_T hSwitch);
/** *inDeferred becomes 1 while the handle is in deferred activation, else 0. */
ZEL_API ZEL_RESULT_T zel_getDeferredActivationMode(ZEL_SWITCH_HANDLE_T hSwitch, int* inDeferred);

ZEL_EXTERN_C_END

#endif
