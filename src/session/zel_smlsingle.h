// One SML value or one SML command, over a message group of one command.
#pragma once

#include "session/zel_records.h"
#include "sml/zel_smlmsg.h"
#include "zel/states.h"

ZEL_EXTERN_C_BEGIN

ZEL_API ZEL_RESULT_T zel_smlMgExchange(ZEL_CONNECTION_T* pConnection, ZEL_SML_MSGGROUP_T* mg,
                                       unsigned int timeout);
ZEL_API ZEL_RESULT_T zel_smlGetAttribute(ZEL_CONNECTION_T* pConnection, const char* cmd, char* rspval);
ZEL_API ZEL_RESULT_T zel_smlSetAttribute(ZEL_CONNECTION_T* pConnection, const char* cmd);
ZEL_API ZEL_RESULT_T zel_smlSetAttributeR(ZEL_CONNECTION_T* pConnection, const char* cmd, char* rspval);
ZEL_API ZEL_RESULT_T zel_smlRegisterForNotification(ZEL_CONNECTION_T* pConnection, const char* notifyCmd,
                                                    const char* tag);
ZEL_API ZEL_RESULT_T zel_smlDeRegisterForNotification(ZEL_CONNECTION_T* pConnection, const char* notifyCmd,
                                                      const char* tag);
ZEL_API ZEL_RESULT_T zel_smlGetSwitchConfigContext(ZEL_CONNECTION_T* pConnection,
                                                   ZEL_SWITCH_CONTEXT_T* context);

ZEL_EXTERN_C_END

namespace zel::sml {

// One command in a group of its own; `raw` lets a client's ';' through.
class One {
  public:
    One(ZEL_MSGGROUP_TYPE_T type, const char* command, bool raw, bool secret = false);

    // Exchanges the command: its response, or NULL with the reason in result() (1 when the switch
    // gave no answer to it).
    ZEL_SML_RESPONSE_T* exchange(ZEL_CONNECTION_T* connection, unsigned int timeout);
    ZEL_RESULT_T result() const { return rc_; }
    // Whether the group got as far as its exchange.
    bool exchanged() const { return exchanged_; }

  private:
    GroupPtr group_;
    ZEL_RESULT_T rc_ = ZEL_SUCCESS;
    bool exchanged_ = false;
};

// zel_smlSetAttributeR for a command that carries a secret.
ZEL_RESULT_T setAttribute(ZEL_CONNECTION_T* connection, const char* cmd, char* rspval, bool secret);

}  // namespace zel::sml
