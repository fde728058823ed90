// The steps of a session's open handshake. Each request queues one message that answers the session's
// waiting opener; each answer runs on the agent thread with the session's lock held and queues the next
// step, or ends the handshake with its error.
#pragma once

#include "session/zel_records.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_LoginReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_LoginRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);
ZEL_API ZEL_RESULT_T zel_IdentifySwitchReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_IdentifySwitchRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);
ZEL_API ZEL_RESULT_T zel_FeaturesReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_FeaturesRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);
ZEL_API ZEL_RESULT_T zel_FeaturesReq2(ZEL_SESSION_T* pSession);
ZEL_API void zel_FeaturesRsp2(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);
ZEL_API ZEL_RESULT_T zel_SessionSettingsReq(ZEL_SESSION_T* pSession);
ZEL_API void zel_SessionSettingsRsp(ZEL_SESSION_T* pSession, const char* responseMsg, int responseMsgLen);

ZEL_EXTERN_C_END

#include <optional>
#include <string>

namespace zel::handshake {

// Reads the items of an SML answer in order, one per key of its request: the value of an item whose
// SML error is 0, and nothing for one that carries an error or is missing. The text ends at the first
// NUL or at the end of the message.
class Items {
  public:
    Items(const char* message, int length);
    std::optional<std::string> next();

  private:
    std::string text_;
    std::size_t cursor_ = 0;
};

}  // namespace zel::handshake
