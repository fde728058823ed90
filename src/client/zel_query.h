// A query: the keys a worker asks, each on one line with what reads its answer and what a refusal
// means, sent as one message group. There is no running response index anywhere.
//
//     Query query{connection};
//     query.read(key("Oper.Switch.User.%s.AdminAuthority", name), readInt(user.AdminAccess));
//     query.read(key("Oper.Switch.User.%s.Expiration", name), readInt(user.DaysToExpire)).orElse([&] {
//         user.DaysToExpire = 0;
//     });
//     return query.run();
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/zel_listbounds.h"
#include "session/zel_records.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"

namespace zel {

// One SML command as a worker composes it; a secret one is masked, with its answer, in message dumps.
struct Command {
    std::string text;
    bool secret = false;
};

// A command composed from a printf format.
Command key(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a command that carries a password, a hash, a secret or a community.
Command secret(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The 16 lowercase hexadecimal digits, without separators, that a WWN (8 bytes) takes in an SML key.
std::string wwnKey(const unsigned char* wwn);

// The answer to one key: its value when the switch's SML error is 0.
struct Answer {
    // The value text; for read(), "" unless the switch's number is 0. A reader of answer() gets the
    // text the switch wrote before its number, whatever that number is.
    const char* value;
    int smlError;  // the switch's own number

    // The answer as a result: the switch's number mapped, so that 0x60 counts as success.
    ZEL_RESULT_T result() const { return zel_smlCnvToZELError(smlError); }
    // The value of a successful answer; "" for any other, 0x60 included, which brings no value.
    const char* text() const { return smlError == 0 && value != nullptr ? value : ""; }
};

// Reads an answer into its target; a nonzero result fails the query.
using Reader = std::function<ZEL_RESULT_T(const Answer&)>;

class Query {
  public:
    // What a refusal of one key means.
    enum class Policy {
        kRequired,     // any SML error is the query's result
        kDefault,      // any SML error: the default is filled in
        kDefaultOn96,  // the key is unknown to the firmware (96) or not for this port (4318): the default
        kIgnored,      // sent, and whatever comes back is not looked at
    };

    class Read {
      public:
        // The default for a refused key; any refusal, unless onlyWhenUnknown() narrows it.
        Read& orElse(std::function<void()> fallback);
        // Only a key unknown to the firmware or not for this port takes the default.
        Read& onlyWhenUnknown();
        Read& ignored();

      private:
        friend class Query;
        Command command;
        Reader reader;
        Policy policy = Policy::kRequired;
        std::function<void()> fallback;
    };

    explicit Query(ZEL_CONNECTION_T* connection, ZEL_MSGGROUP_TYPE_T type = ZEL_MGT_SMLGET);

    Read& read(Command command, Reader reader);
    // A key whose answer is judged by the reader itself, errors included.
    Read& answer(Command command, Reader reader);

    std::size_t size() const { return reads_.size(); }
    // The number of responses the exchange brought; 0 before it.
    std::size_t answered() const;

    // Exchanges the group (time-out per message) and runs the readers in key order; the first failure is
    // the result.
    ZEL_RESULT_T run(unsigned int timeout = kDefaultTimeoutMs) {
        const ZEL_RESULT_T rc = exchange(timeout);
        return rc != ZEL_SUCCESS ? rc : readAll();
    }

    // The two halves of run(), for a worker that tells an exchange failure from a reading failure.
    ZEL_RESULT_T exchange(unsigned int timeout = kDefaultTimeoutMs);
    // Where a failed exchange() stopped, for a worker that traces each step on its own.
    enum class Step : unsigned char { kCreate, kAdd, kExchange };
    Step failedStep() const { return failedStep_; }
    ZEL_RESULT_T readAll();
    // The first refusal of a required key, before any reader runs: the verification of a group of
    // settings, or of queries whose values are judged together.
    ZEL_RESULT_T verify() const;

    static constexpr unsigned int kDefaultTimeoutMs = 5000;

  private:
    ZEL_CONNECTION_T* connection_;
    ZEL_MSGGROUP_TYPE_T type_;
    std::deque<Read> reads_;  // a Read& stays valid while further keys are added
    std::vector<bool> judgesErrors_;
    Step failedStep_ = Step::kExchange;
    sml::GroupPtr group_;
};

// Reads `count` entries whose number the switch gave, a query of at most kEntriesAsked of them at a time,
// so that what is held grows with the entries the switch answers and not with the number it claims:
// `ask(query, entry)` adds the keys of one entry (and makes room for its record). Each query's answers
// are judged in key order, or with kRefusalsFirst every refusal of the query before its readers run
// (Query::verify). The first failure is the result, and no later entry is asked. A count above `most`
// (a bound of zel::most: more than a real switch has) gives ZEL_ERR_INVALID_RESPONSE with nothing asked.
inline constexpr int kEntriesAsked = 256;
enum class Judged : unsigned char { kInOrder, kRefusalsFirst };
ZEL_RESULT_T readEntries(ZEL_CONNECTION_T* connection, int count, std::size_t most,
                         const std::function<void(Query&, int)>& ask, Judged judged = Judged::kInOrder);

}  // namespace zel
