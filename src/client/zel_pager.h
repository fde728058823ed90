// Paged lists and First/Next walks: the two ways a switch hands out a list too long for one answer, each
// with the guard against a cursor that does not move, which would ask one query for ever.
//
// A paged list: one key gives a page of items joined by ","; the next page is asked with a key built from
// the page's cursor, its last item, until the page that the list's end rule calls the last. Every page is
// one query (zel_smlGetAttribute, 5000 ms).
//
//     std::vector<std::string> names;
//     const PagedList zones{
//         .first = key("Oper.Zoning.ZoneList.%i", kPageSize).text,
//         .most = most::kZoningNames,
//         .take = [&](Page& page) {
//             for (std::string_view name : page.items) names.emplace_back(name);
//             return ZEL_SUCCESS;
//         },
//         .next = [&](const Page& page) {
//             return key("Oper.Zoning.ZoneList.%i.%s", kPageSize, std::string(page.cursor()).c_str()).text;
//         },
//     };
//     return readPages(connection, zones);
//
// A walk: the first key names the first entry; each step reads its entry together with the name of the
// next one, until the switch answers an empty name or the end of the list (103).
//
//     const Walk users{
//         .first = "Oper.Switch.FirstPotentialUser",
//         .most = most::kAccounts,
//         .step = [&](const std::string& name, std::string& next) {
//             ZEL_USER_INFO_T user{};
//             Query query{connection};
//             query.read(key("Oper.Switch.User.%s.AdminAuthority", name.c_str()), admin(user));
//             query.answer(key("Oper.Switch.NextPotentialUser.%s", name.c_str()), nextCursor(next));
//             ZEL_TRY(query.run());
//             list.push_back(user);
//             return ZEL_SUCCESS;
//         },
//     };
//     return walk(connection, users);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/zel_listbounds.h"
#include "client/zel_query.h"

namespace zel {

// Which page is the last.
enum class PageEnd : unsigned char {
    kEmptyPage,        // only an empty page; it has no items
    kNoTrailingComma,  // a page whose text does not end with "," (an empty one too); its items count
};

// What a "," next to another, or at the start, makes.
enum class EmptyItems : unsigned char {
    kKept,     // an empty item
    kSkipped,  // nothing: a run of commas is one separator
};

// What a failed query of a page after the first means; the first page's failure is always the result.
enum class LaterPage : unsigned char {
    kFailureFails,  // the list fails with it
    kFailureEnds,   // the list ends there with what it has
    kRefusalEnds,   // a refusal the switch answers ends the list there; a failed exchange fails it
};

// One page, valid while `take` and `next` look at it.
struct Page {
    std::string_view text;                // as the switch wrote it
    std::vector<std::string_view> items;  // split at ","; a trailing "," adds nothing
    bool last = false;                    // by the end rule; `take` may set it to end the list here

    std::string_view cursor() const { return items.empty() ? std::string_view() : items.back(); }
};

struct PagedList {
    std::string first;       // the first page's key
    std::size_t most = 0;    // the most items it can hold, a bound of zel::most; none unless given
    std::size_t before = 0;  // items that an enclosing read already counted against `most`
    PageEnd end = PageEnd::kEmptyPage;
    EmptyItems emptyItems = EmptyItems::kKept;
    LaterPage laterPage = LaterPage::kFailureFails;
    // Takes the page's items; its failure ends the list with that result.
    std::function<ZEL_RESULT_T(Page& page)> take;
    // The next page's key; nothing when the page gives no cursor by the list's own rule.
    std::function<std::optional<std::string>(const Page& page)> next;
};

// Reads the pages of `list`, from its first key on. A page that is not the last gives
// ZEL_ERR_INVALID_RESPONSE when its cursor is empty or missing, when `next` gives nothing, or when the
// next key equals the key just asked: the switch would answer the same page for ever. So does a page
// that would bring the items, with `list.before`, past `list.most`, before `take` sees it, and no further
// page is asked.
ZEL_RESULT_T readPages(ZEL_CONNECTION_T* connection, const PagedList& list);
// The same, with the first page already in hand as the answer to `list.first`.
ZEL_RESULT_T readPagesFrom(ZEL_CONNECTION_T* connection, const PagedList& list, std::string_view firstPage);

// The items of a page's text, as above.
std::vector<std::string_view> splitItems(std::string_view text, EmptyItems emptyItems);

struct Walk {
    std::string first;     // the key that names the first entry
    std::size_t most = 0;  // the most entries it can hold, a bound of zel::most; none unless given
    // Reads the entry named `cursor` and stores the next entry's name in `next` (empty: the last entry);
    // its failure ends the walk with that result.
    std::function<ZEL_RESULT_T(const std::string& cursor, std::string& next)> step;
};

// Walks from the first entry to the last. No entry when the first key answers 103 or an empty name; a
// step that names its own entry as the next gives ZEL_ERR_INVALID_RESPONSE, and so does a next entry
// past `walk.most`, which is not read.
ZEL_RESULT_T walk(ZEL_CONNECTION_T* connection, const Walk& walk);
// The same from a first entry already named (by an answer of an enclosing walk); `walk.first` is unused.
ZEL_RESULT_T walkFrom(const Walk& walk, std::string firstCursor);

// The end of a list that goes on past `most` entries, at the key that asks for more: traced as such, and
// ZEL_ERR_INVALID_RESPONSE. For the reads that walk a list of their own.
ZEL_RESULT_T pastBound(const char* functionName, std::size_t most, const std::string& key);

// Reads one name with zel_smlGetAttribute: the value, or empty when the switch answers that the list
// has ended (103); any other failure is the result.
ZEL_RESULT_T readCursor(ZEL_CONNECTION_T* connection, const std::string& key, std::string& cursor);

// The reader of a Next key inside a step's query (Query::answer): the value, or empty at 103; any other
// refusal is the query's result.
Reader nextCursor(std::string& cursor);

}  // namespace zel
