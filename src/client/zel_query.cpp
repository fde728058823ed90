#include "client/zel_query.h"
#include "session/zel_smlsingle.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "client/zel_entry.h"
#include "foundation/zel_trace.h"
#include "sml/zel_smlcnv.h"
#include "zel/convert.h"

namespace zel {
namespace {

// A command from a printf format and its arguments: measured on a copy of the list, then written.
Command compose(bool secret, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return Command{std::move(text), secret};
}

}  // namespace

Command key(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Command command = compose(false, format, args);
    va_end(args);
    return command;
}

Command secret(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Command command = compose(true, format, args);
    va_end(args);
    return command;
}

std::string wwnKey(const unsigned char* wwn) {
    char text[2 * sizeof(ZEL_WWN_T) + 1];
    zel_ByteToStr(text, wwn, sizeof(ZEL_WWN_T));
    return text;
}

Query::Read& Query::Read::orElse(std::function<void()> defaultValue) {
    fallback = std::move(defaultValue);
    if (policy == Policy::kRequired) policy = Policy::kDefault;
    return *this;
}

Query::Read& Query::Read::onlyWhenUnknown() {
    policy = Policy::kDefaultOn96;
    return *this;
}

Query::Read& Query::Read::ignored() {
    policy = Policy::kIgnored;
    return *this;
}

Query::Query(ZEL_CONNECTION_T* connection, ZEL_MSGGROUP_TYPE_T type) : connection_(connection), type_(type) {}

Query::Read& Query::read(Command command, Reader reader) {
    Read& added = reads_.emplace_back();
    added.command = std::move(command);
    added.reader = std::move(reader);
    judgesErrors_.push_back(false);
    return added;
}

Query::Read& Query::answer(Command command, Reader reader) {
    Read& added = read(std::move(command), std::move(reader));
    judgesErrors_.back() = true;
    return added;
}

ZEL_RESULT_T Query::exchange(unsigned int timeout) {
    failedStep_ = Step::kCreate;
    group_.reset(zel_smlMgCreate(type_, static_cast<int>(reads_.size())));
    if (!group_) return ZEL_ERR_MEMORY_ALLOC_ERROR;
    if (reads_.empty()) return ZEL_SUCCESS;
    failedStep_ = Step::kAdd;
    for (const Read& read : reads_) {
        ZEL_TRY(zel::sml::addCommand(group_.get(), read.command.text.c_str(), read.command.secret));
    }
    failedStep_ = Step::kExchange;
    return zel_smlMgExchange(connection_, group_.get(), timeout);
}

std::size_t Query::answered() const {
    return group_ && group_->rspcount > 0 ? static_cast<std::size_t>(group_->rspcount) : 0;
}

ZEL_RESULT_T Query::verify() const {
    for (std::size_t i = 0; i < reads_.size(); ++i) {
        if (reads_[i].policy != Policy::kRequired || judgesErrors_[i]) continue;
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group_.get(), static_cast<int>(i));
        if (response == nullptr) return ZEL_ERR_MISSING_SML_RESPONSE;
        ZEL_TRY(zel_smlCnvToZELError(response->errorCode));
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T Query::readAll() {
    for (std::size_t i = 0; i < reads_.size(); ++i) {
        const Read& read = reads_[i];
        const ZEL_SML_RESPONSE_T* response = zel_smlMgGetResponse(group_.get(), static_cast<int>(i));
        if (read.policy == Policy::kIgnored) continue;
        if (response == nullptr) return ZEL_ERR_MISSING_SML_RESPONSE;
        const ZEL_RESULT_T mapped = zel_smlCnvToZELError(response->errorCode);
        if (judgesErrors_[i]) {
            ZEL_TRY(
                read.reader(Answer{response->value != nullptr ? response->value : "", response->errorCode}));
            continue;
        }
        if (mapped == ZEL_SUCCESS) {
            // An answer that counts as success but carries an error number (0x60) has no value.
            ZEL_TRY(
                read.reader(Answer{response->errorCode == 0 ? response->value : "", response->errorCode}));
            continue;
        }
        // A key that this firmware does not know, or that is not for this port: the value is not available.
        const bool unknown = mapped == ZEL_ERR_BAD_SML_CMD || mapped == ZEL_SMLERR_PORT_OPER_NOT_ALLOWED;
        if (read.policy == Policy::kDefault || (read.policy == Policy::kDefaultOn96 && unknown)) {
            if (read.fallback) read.fallback();
            continue;
        }
        return mapped;
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T readEntries(ZEL_CONNECTION_T* connection, int count, std::size_t most,
                         const std::function<void(Query&, int)>& ask, Judged judged) {
    if (count > 0 && static_cast<std::size_t>(count) > most) {
        trace::error(ZEL_ERR_INVALID_RESPONSE, "zel::readEntries", "%d entries, more than %zu", count, most);
        return ZEL_ERR_INVALID_RESPONSE;
    }
    for (int first = 0; first < count;) {
        Query query{connection};
        const int end = count - first > kEntriesAsked ? first + kEntriesAsked : count;
        for (; first < end; ++first) ask(query, first);
        ZEL_TRY(query.exchange());
        if (judged == Judged::kRefusalsFirst) ZEL_TRY(query.verify());
        ZEL_TRY(query.readAll());
    }
    return ZEL_SUCCESS;
}

}  // namespace zel
