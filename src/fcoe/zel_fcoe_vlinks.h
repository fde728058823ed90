// The two ways the virtual links are read, and what their parsers share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fcoe/zel_fcoe.h"

namespace zel::fcoe {

// One response of an exchanged query, copied out of its group.
struct Response {
    bool present = false;
    std::string value;
    int smlError = 0;  // the switch's own number
};

// Keys whose answers are kept, with their responses, after one exchange; a response the switch left out
// stays absent.
class Responses {
  public:
    explicit Responses(ZEL_CONNECTION_T* connection) : query_(connection) {}
    void ask(Command command);
    // Exchanges the keys; afterwards at(i) holds the answer to key i.
    ZEL_RESULT_T exchange(unsigned int timeout = kTimeoutMs);
    std::size_t size() const { return commands_.size(); }
    const Response& at(std::size_t i) const { return responses_[i]; }
    const std::string& command(std::size_t i) const { return commands_[i]; }
    // The first refusal among the responses received, converted, or ZEL_SUCCESS.
    ZEL_RESULT_T firstRefusal() const;

  private:
    Query query_;
    std::vector<std::string> commands_;
    std::vector<Response> responses_;
};

// A missing response, or one without a value, is ZEL_ERR_INVALID_RESPONSE; a refusal 4096 plus the switch's
// number; otherwise the number at the front of the value in `radix`, which must have a digit and fit 32 bits.
ZEL_RESULT_T parseUintResponse(const Response& response, unsigned int radix, unsigned int* result);
// The same, reading 2 x byteArrayLen hexadecimal digits into the bytes; a shorter value is
// ZEL_ERR_INVALID_RESPONSE.
ZEL_RESULT_T parseByteArrayResponse(const Response& response, unsigned char* byteArray, int byteArrayLen);

ZEL_VHOST_STATE_T vhostStateStrToEnum(const char* str);
ZEL_VISL_STATE_T vislStateStrToEnum(const char* str);

// The most characters of a state text that a record keeps.
inline constexpr std::size_t kMaxStateText = 50;

// The two levels of the server tree: every server, and the virtual hosts of one. More than
// most::kEnodeMacs servers, or more than most::kVirtualLinks hosts with the `hostsBefore` of the servers
// before, give ZEL_ERR_INVALID_RESPONSE.
ZEL_RESULT_T getFcfServers(ZEL_CONNECTION_T* pConnection, std::vector<ZEL_FCOE_SERVER_T>& servers);
ZEL_RESULT_T getFcfHosts(ZEL_CONNECTION_T* pConnection, ZEL_FCOE_SERVER_T* server, int serverIdx,
                         std::size_t hostsBefore);

ZEL_RESULT_T get_vlinks_via_old_sml(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks, size_t* vlinkCount);
ZEL_RESULT_T get_vlinks_via_new_sml(ZEL_SWITCH_HANDLE_T hSwitch, ZEL_VLINK_T** vlinks, size_t* vlinkCount);

}  // namespace zel::fcoe
