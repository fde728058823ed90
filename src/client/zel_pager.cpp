#include "client/zel_pager.h"

#include <array>
#include <cstdio>

#include "foundation/zel_trace.h"
#include "foundation/zel_try.h"
#include "session/zel_smlsingle.h"
#include "sml/zel_smlcnv.h"
#include "sml/zel_smlmsg.h"

namespace zel {
namespace {

using Value = std::array<char, sml::kMaxCommand + 1>;

constexpr unsigned int kPageTimeoutMs = 5000;

ZEL_RESULT_T repeated(const char* functionName, const std::string& key) {
    trace::error(ZEL_ERR_INVALID_RESPONSE, functionName, "The cursor did not move: %s", key.c_str());
    return ZEL_ERR_INVALID_RESPONSE;
}

// Reads a later page; `refused` tells a refusal the switch answered from an exchange that failed.
ZEL_RESULT_T readPage(ZEL_CONNECTION_T* connection, const std::string& key, Value& value, bool& refused) {
    refused = false;
    value[0] = '\0';
    sml::One one(ZEL_MGT_SMLGET, key.c_str(), false);
    ZEL_SML_RESPONSE_T* response = one.exchange(connection, kPageTimeoutMs);
    if (response == nullptr) return one.result();
    char* text = nullptr;
    const ZEL_RESULT_T rc = zel_smlMgResponseVal(response, &text);
    refused = rc != ZEL_SUCCESS;
    if (rc == ZEL_SUCCESS && text != nullptr) std::snprintf(value.data(), value.size(), "%s", text);
    return rc;
}

ZEL_RESULT_T pages(ZEL_CONNECTION_T* connection, const PagedList& list, std::string_view text) {
    static constexpr const char* kName = "zel::readPages";
    Value value{};
    std::string asked = list.first;
    std::size_t held = list.before;
    for (;;) {
        if (list.end == PageEnd::kEmptyPage && text.empty()) return ZEL_SUCCESS;
        Page page{text, splitItems(text, list.emptyItems), false};
        page.last = list.end == PageEnd::kNoTrailingComma && (text.empty() || text.back() != ',');
        held += page.items.size();
        if (held > list.most) return pastBound(kName, list.most, asked);
        ZEL_TRY(list.take(page));
        if (page.last) return ZEL_SUCCESS;
        if (page.cursor().empty()) {
            trace::error(ZEL_ERR_INVALID_RESPONSE, kName, "A page without a cursor after %s", asked.c_str());
            return ZEL_ERR_INVALID_RESPONSE;
        }
        const std::optional<std::string> next = list.next(page);
        if (!next) {
            trace::error(ZEL_ERR_INVALID_RESPONSE, kName, "No next page after %s", asked.c_str());
            return ZEL_ERR_INVALID_RESPONSE;
        }
        if (*next == asked) return repeated(kName, asked);
        asked = *next;
        bool refused = false;
        if (const ZEL_RESULT_T rc = readPage(connection, asked, value, refused); rc != ZEL_SUCCESS) {
            const bool ends = list.laterPage == LaterPage::kFailureEnds ||
                              (list.laterPage == LaterPage::kRefusalEnds && refused);
            return ends ? ZEL_SUCCESS : rc;
        }
        text = value.data();
    }
}

}  // namespace

std::vector<std::string_view> splitItems(std::string_view text, EmptyItems emptyItems) {
    std::vector<std::string_view> items;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!item.empty() || emptyItems == EmptyItems::kKept) items.push_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

ZEL_RESULT_T readPages(ZEL_CONNECTION_T* connection, const PagedList& list) {
    Value value{};
    ZEL_TRY(zel_smlGetAttribute(connection, list.first.c_str(), value.data()));
    return pages(connection, list, value.data());
}

ZEL_RESULT_T readPagesFrom(ZEL_CONNECTION_T* connection, const PagedList& list, std::string_view firstPage) {
    return pages(connection, list, firstPage);
}

ZEL_RESULT_T walk(ZEL_CONNECTION_T* connection, const Walk& walk) {
    std::string cursor;
    ZEL_TRY(readCursor(connection, walk.first, cursor));
    return walkFrom(walk, std::move(cursor));
}

ZEL_RESULT_T walkFrom(const Walk& walk, std::string cursor) {
    for (std::size_t held = 0; !cursor.empty(); ++held) {
        if (held == walk.most) return pastBound("zel::walk", walk.most, cursor);
        std::string next;
        ZEL_TRY(walk.step(cursor, next));
        if (next == cursor) return repeated("zel::walk", cursor);
        cursor = std::move(next);
    }
    return ZEL_SUCCESS;
}

ZEL_RESULT_T pastBound(const char* functionName, std::size_t most, const std::string& key) {
    trace::error(ZEL_ERR_INVALID_RESPONSE, functionName, "More than %zu entries, and the list goes on at %s",
                 most, key.c_str());
    return ZEL_ERR_INVALID_RESPONSE;
}

ZEL_RESULT_T readCursor(ZEL_CONNECTION_T* connection, const std::string& key, std::string& cursor) {
    Value value{};
    cursor.clear();
    const ZEL_RESULT_T rc = zel_smlGetAttribute(connection, key.c_str(), value.data());
    if (rc == ZEL_ERR_SML_END_OF_LIST) return ZEL_SUCCESS;
    if (rc == ZEL_SUCCESS) cursor = value.data();
    return rc;
}

Reader nextCursor(std::string& cursor) {
    return [&cursor](const Answer& answer) {
        cursor.clear();
        const ZEL_RESULT_T rc = zel_smlCnvToZELError(answer.smlError);
        if (rc == ZEL_ERR_SML_END_OF_LIST) return ZEL_SUCCESS;
        if (rc == ZEL_SUCCESS && answer.smlError == 0) cursor = answer.value;
        return rc;
    };
}

}  // namespace zel
