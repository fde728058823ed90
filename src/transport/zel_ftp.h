// The FTP client to the switch: the plain TCP routines it stands on, the command channel with its login,
// and the transfers of a buffer to and from a file. Active mode only, binary type, no encryption.
//
// Every routine blocks the calling thread. Sockets are int descriptors: the plain TCP routines use -1 for
// no socket, the command-connection operations 0. Everything handed out (received bytes, reply texts,
// downloaded files) comes from malloc and is freed by the caller. No call raises the broken-pipe signal,
// and every wait is a poll on the library's clock.
//
// A command line holds at most 79 characters before its CR LF. A longer command is not sent and gives
// ZEL_ERR_STRING_TOO_LARGE; a CR or LF inside one (a user name, a password, a path) would start another
// command, so it is not sent either and gives ZEL_ERR_INVALID_VALUE.
#pragma once

#include <sys/socket.h>

#include <new>
#include <string>

#include "foundation/zel_try.h"
#include "zel/base.h"
#include "zel/result.h"

ZEL_EXTERN_C_BEGIN

typedef int SOCKET;

// Progress of a transfer: the share done in percent (0 to 100). Setting *cancel to ZEL_TRUE ends the
// transfer with ZEL_ERR_FTP_FAILED; the flag starts false and is not reset between calls.
typedef void ZEL_FTPSTOREBINARY_CALLBACK_T(int percent, ZEL_BOOLEAN_T* cancel);
typedef void ZEL_FTPGETBINARY_CALLBACK_T(int percent, ZEL_BOOLEAN_T* cancel);

/* Plain TCP routines. Sockets opened, accepted or closed here count in the socket layer's count. */

// Connects a blocking stream socket to the family, port and address of `ipaddr`. *hSocket is -1 on
// failure: ZEL_ERR_INVALID_IPADDRESS, ZEL_ERR_SOCKET_OPEN_FAILURE, ZEL_ERR_SOCKET_CONNECT_FAILURE.
ZEL_API ZEL_RESULT_T zel_ipOpenTCPSocket(struct sockaddr_storage ipaddr, SOCKET* hSocket);
// A non-blocking listener on the address and port of `ipaddr` (port 0: any free one), backlog 1.
ZEL_API ZEL_RESULT_T zel_ipCreateTCPListenerSocket(struct sockaddr_storage ipaddr, SOCKET* hListener);
// ZEL_ERR_INVALID_PARAMETER for a negative socket, ZEL_ERR_FAILED when close failed.
ZEL_API ZEL_RESULT_T zel_ipCloseTCPSocket(SOCKET hSocket);
// Waits up to timeout_ms for bytes and takes what has arrived, in one receive. A peer that has closed
// gives success with NULL and 0; a failed receive gives ZEL_ERR_SOCKET_FAILURE with NULL and 0.
ZEL_API ZEL_RESULT_T zel_ipTCPReceive(SOCKET hSocket, int timeout_ms, char** ppData, int* pDataLen);
// Waits up to timeout_ms until one of `rsockets` is readable or, when `newsocket` is given and
// `listenersocket` is not -1, a connection comes to the listener; then takes what each readable socket
// holds (an entry of NULL and 0 for a socket that was not readable or whose peer has closed) and stores
// an accepted connection, made blocking, in *newsocket. Only a connection from the address at the far end
// of one of `rsockets` is accepted: any other is closed and the wait goes on within the same time-out.
// A failed receive gives ZEL_ERR_SOCKET_FAILURE with every entry NULL and 0; ZEL_ERR_NO_RESPONSE when
// nothing came in time; ZEL_ERR_SOCKET_OPEN_FAILURE when the accept failed or the connection could not be
// made blocking. A connection stored in *newsocket is the caller's whatever the result.
ZEL_API ZEL_RESULT_T zel_ipTCPMultiReceive(const SOCKET* rsockets, char** dataptrs, int* datalens, int rcount,
                                           SOCKET listenersocket, SOCKET* newsocket, int timeout_ms);
// The first IPv4 address of the local host name, in network order; ZEL_ERR_FAILED when there is none.
ZEL_API ZEL_RESULT_T zel_ipGetHostIPAddress(unsigned int* addr);

/* Command channel. */

// Sends `cmd` followed by CR LF.
ZEL_API ZEL_RESULT_T zel_ftpSendCMD(const char* cmd, int hSocket);
// Reads one reply: *responseCode is its code, *respStr (when given) the text after the code on its last
// line, in new storage. Each wait for more bytes may take timeout_ms. Only the reply's own bytes are
// taken from the socket, so a reply that follows in the same read is the next call's. With a listener
// and `newsocket`, a data connection may come instead: when it comes before any byte of a reply, the
// call returns success with code 0 ("no reply yet") and the connection in *newsocket, which is the
// caller's to close whatever the result. A reply that has begun is always read to its end. Until a reply
// is complete, *responseCode is 0 and *respStr NULL. ZEL_ERR_FTP_FAILED when the server has closed the
// command connection, or when it has sent 64 KiB without ending the reply (far more than any real reply
// holds); the caller then closes the command connection as after any failure.
ZEL_API ZEL_RESULT_T zel_ftpReceiveResponse(SOCKET hSocket, int timeout_ms, int* responseCode,
                                            SOCKET hListener, SOCKET* newsocket, char** respStr);
// Connects to port 21 of `ipaddr` and logs in; PASS and ACCT are sent only when the server asks, each at
// most once. ZEL_ERR_INVALID_LOGIN when the server refuses the login or asks for what was not given.
ZEL_API ZEL_RESULT_T zel_ftpOpenCMDSocket(struct sockaddr_storage ipaddr, const char* userID,
                                          const char* password, const char* account, SOCKET* hSocket);
// Sends QUIT, awaits any reply and closes the socket in every case.
ZEL_API ZEL_RESULT_T zel_ftpCloseCMDSocket(SOCKET hSocket);

/* Transfers over a logged-in command connection, which they leave open. */

// Uploads dataLen bytes to `destpath`, in about one hundred chunks paced 10 ms apart. Success once the
// server has confirmed the file (226 or 250).
ZEL_API ZEL_RESULT_T zel_ftpStoreBinary(SOCKET hSocket, const char* data, int dataLen, const char* destpath,
                                        ZEL_FTPSTOREBINARY_CALLBACK_T* callback);
// Downloads `sourceFile` into new storage of the size the server announces. On failure *dataPtr is NULL;
// *dataLen keeps the announced size once it was read.
ZEL_API ZEL_RESULT_T zel_ftpGetBinary(SOCKET hSocket, char** dataPtr, int* dataLen, const char* sourceFile,
                                      ZEL_FTPGETBINARY_CALLBACK_T* callback);

ZEL_EXTERN_C_END

namespace zel::ftp {

// Reads the data connection's bytes and the command socket's replies in one place.
enum class Take { Consume, Peek };

// zel_ipTCPMultiReceive, which with Take::Peek leaves the bytes it hands out in the sockets.
ZEL_RESULT_T multiReceive(const char* caller, const SOCKET* rsockets, char** dataptrs, int* datalens,
                          int rcount, SOCKET listener, SOCKET* newsocket, int timeoutMs, Take take);

// 0 when `text` may go out as one command line, else why not (traced under `caller`).
ZEL_RESULT_T checkCommand(const char* caller, const char* text);

// A command's text from a format and its fields, uncut: checkCommand decides whether it may go.
std::string command(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What a failed step traces at level 1 under its caller's name; a null text traces nothing.
struct StepTexts {
    const char* sendFailed;
    const char* replyFailed;
    const char* unexpected;
};

// Sends `text` and awaits the reply for `timeoutMs`; `code` is the reply's code. With `replyText`, the
// reply's text too (the caller frees it).
ZEL_RESULT_T ask(SOCKET socket, const char* caller, const StepTexts& texts, const std::string& text,
                 int timeoutMs, int& code, char** replyText = nullptr);

// ask, then ZEL_ERR_FTP_FAILED unless the code is `expected`.
ZEL_RESULT_T exchange(SOCKET socket, const char* caller, const StepTexts& texts, const std::string& text,
                      int timeoutMs, int expected, char** replyText = nullptr);

}  // namespace zel::ftp
