// Paged lists and First/Next walks over scripted switch answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/zel_pager.h"
#include "foundation/zel_try.h"
#include "support/fabric_fixture.h"

namespace {

using testing::ElementsAre;
using zel::EmptyItems;
using zel::LaterPage;
using zel::Page;
using zel::PagedList;
using zel::PageEnd;
using zel::Query;
using zel::Walk;
using zel::sim::Answer;
using zel::sim::smlerr::kEndOfList;

// A comma ends an item instead of separating two, so "a,b," holds two items and "," holds one
// empty item. Empty text holds none, even when empty items are kept.
TEST(PageItems, ATrailingCommaAddsNothingAndEmptiesFollowTheRule) {
    using zel::splitItems;
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitItems("a,b,", EmptyItems::kKept), (V{"a", "b"}));
    EXPECT_EQ(splitItems("a,,b", EmptyItems::kKept), (V{"a", "", "b"}));
    EXPECT_EQ(splitItems(",", EmptyItems::kKept), (V{""}));
    EXPECT_EQ(splitItems(",a,,b,", EmptyItems::kSkipped), (V{"a", "b"}));
    EXPECT_EQ(splitItems(",,", EmptyItems::kSkipped), V{});
    EXPECT_EQ(splitItems("", EmptyItems::kKept), V{});
}

// Collects the items of the pages in names, while the fabric's log shows which commands were sent
// to get them.
class Pager : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        connect();
        fabric.clearLog();
    }

    // A zone list: 2000 names a page, its cursor the last name.
    PagedList zones(PageEnd end = PageEnd::kEmptyPage) {
        // A list is described by its first command, its bound, its end rule and two functions:
        // take receives each page, and next builds the following command. The functions capture
        // the fixture, so a list must not outlive its test.
        PagedList list;
        list.first = "Oper.Zoning.ZoneList.2000";
        list.most = zel::most::kZoningNames;
        list.end = end;
        list.take = [this](Page& page) {
            // The items are views, so they are copied into strings that do not depend on the
            // page's text.
            for (std::string_view item : page.items) names.emplace_back(item);
            return ZEL_SUCCESS;
        };
        list.next = [](const Page& page) {
            // The cursor is a view without a terminator, so it is made a string before it is
            // passed for %s. After the page "a,b," the command ends in ".b".
            return zel::key("Oper.Zoning.ZoneList.2000.%s", std::string(page.cursor()).c_str()).text;
        };
        return list;
    }

    // The queue of answers also serves the longer commands that carry a cursor, so each query of
    // the list takes the next answer.
    void pages(std::vector<Answer> answers) {
        fabric.gateway().answers("Oper.Zoning.ZoneList.2000", std::move(answers));
    }

    // Grows over all reads of a test; clear it where the next list is to be checked alone.
    std::vector<std::string> names;
};

// Under kEmptyPage the missing comma after "c" means nothing: the list is asked once more, after
// "c", and only the empty answer ends it.
TEST_F(Pager, AnEmptyPageEndsTheListAndEveryPageIsAskedAfterTheLastName) {
    pages({Answer::of("a,b,"), Answer::of("c"), Answer::of("")});
    ASSERT_EQ(readPages(handle, zones()), ZEL_SUCCESS);
    EXPECT_THAT(names, ElementsAre("a", "b", "c"));
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000", "Oper.Zoning.ZoneList.2000.b",
                                        "Oper.Zoning.ZoneList.2000.c"));
}

// The comma at the end of ",a,,b," promises more, and "c" without one ends the list, so no third
// query is sent.
TEST_F(Pager, APageWithoutATrailingCommaIsTheLast) {
    pages({Answer::of(",a,,b,"), Answer::of("c")});
    PagedList list = zones(PageEnd::kNoTrailingComma);
    list.emptyItems = EmptyItems::kSkipped;
    ASSERT_EQ(readPages(handle, list), ZEL_SUCCESS);
    EXPECT_THAT(names, ElementsAre("a", "b", "c"));
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000", "Oper.Zoning.ZoneList.2000.b"));

    fabric.clearLog();
    names.clear();
    // Empty text has no trailing comma either, so one query gives a successful, empty list.
    pages({Answer::of("")});
    ASSERT_EQ(readPages(handle, list), ZEL_SUCCESS);
    EXPECT_TRUE(names.empty());
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000"));
}

// Without this check a switch repeating its answer would keep the reader asking. In the first case
// "b," comes back for the query after "b", so the cursor has not moved. An empty cursor stops the
// list before another query, and the last case has one because "a,," ends in a kept empty item.
TEST_F(Pager, ACursorThatDoesNotMoveEndsTheListWithInvalidResponse) {
    struct Case {
        PageEnd end;
        std::vector<Answer> answers;
        std::size_t queries;
    } cases[] = {
        {PageEnd::kEmptyPage,
         {Answer::of("a,b,"), Answer::of("b,"), Answer::of("")},
         2},  // the same last name
        {PageEnd::kEmptyPage, {Answer::of("a,b"), Answer::of("a,b"), Answer::of("")}, 2},  // the same page
        {PageEnd::kEmptyPage, {Answer::of(","), Answer::of("")}, 1},                       // no cursor at all
        {PageEnd::kNoTrailingComma, {Answer::of("a,,"), Answer::of("c")}, 1},              // an empty one
    };
    for (const Case& c : cases) {
        fabric.clearLog();
        // A case that stops early leaves answers unused; they are dropped before the next case is
        // scripted.
        fabric.gateway().unscript("Oper.Zoning.ZoneList.2000");
        pages(c.answers);
        EXPECT_EQ(readPages(handle, zones(c.end)), ZEL_ERR_INVALID_RESPONSE) << c.answers[0].value;
        // The result alone would not show when the reader gave up, so the queries are counted as
        // well.
        EXPECT_EQ(commands().size(), c.queries) << c.answers[0].value;
    }
}

TEST_F(Pager, ALaterPageFailsTheListOrEndsItAsTheListSays) {
    // One script for three reads: the first takes "a," and a failure, the second the same again,
    // and the third meets the last failure on its first page.
    pages({Answer::of("a,"), Answer::fail(zel::sim::smlerr::kBadValue), Answer::of("a,"),
           Answer::fail(zel::sim::smlerr::kBadValue), Answer::fail(zel::sim::smlerr::kBadValue)});
    PagedList list = zones();
    EXPECT_EQ(readPages(handle, list), ZEL_ERR_INVALID_VALUE);
    list.laterPage = LaterPage::kFailureEnds;
    EXPECT_EQ(readPages(handle, list), ZEL_SUCCESS);
    // One "a" comes from each of the first two reads. What was taken before a failure stays, even
    // when the read itself fails.
    EXPECT_THAT(names, ElementsAre("a", "a"));
    // The first page's failure is the list's whatever the rule.
    EXPECT_EQ(readPages(handle, list), ZEL_ERR_INVALID_VALUE);
}

TEST_F(Pager, TheListDecidesItsOwnEndAndCursor) {
    pages({Answer::of("a,b,"), Answer::of("c,d,")});
    PagedList list = zones();
    list.take = [this](Page& page) {
        for (std::string_view item : page.items) names.emplace_back(item);
        // The first page brings two items and two names, so the list goes on; the second makes
        // four names and ends it, though its trailing comma and the kEmptyPage rule would call for
        // another query.
        page.last = page.items.size() < 2 || names.size() >= 4;
        return ZEL_SUCCESS;
    };
    ASSERT_EQ(readPages(handle, list), ZEL_SUCCESS);
    EXPECT_THAT(names, ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(commands().size(), 2u);

    // A member page continues after its last item without the type and the character after it.
    fabric.clearLog();
    pages({Answer::of("1,x"), Answer::of("")});
    list.take = [](Page&) { return ZEL_SUCCESS; };
    list.next = [](const Page& page) -> std::optional<std::string> {
        // The last item is "x", too short to leave anything after two characters are cut off.
        // Having no next command while the page is not the last gives ZEL_ERR_INVALID_RESPONSE,
        // with no second query.
        if (page.cursor().size() < 3) return std::nullopt;
        return "Oper.Zoning.ZoneList.2000." + std::string(page.cursor().substr(2));
    };
    EXPECT_EQ(readPages(handle, list), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_EQ(commands().size(), 1u);
}

// The bound counts items, not pages, and is checked before a page is taken. With a bound of 2 the
// first page fits exactly and "c," is refused whole; with 1 even the first page, holding two
// items, is too much.
TEST_F(Pager, AListHoldsItsBoundAndEndsWithInvalidResponseAtAPagePastIt) {
    struct Case {
        std::size_t most;
        ZEL_RESULT_T rc;
        std::vector<std::string> taken;
        std::size_t queries;
    } cases[] = {
        {3, ZEL_SUCCESS, {"a", "b", "c"}, 3},
        {2, ZEL_ERR_INVALID_RESPONSE, {"a", "b"}, 2},  // the page past the bound is not taken
        {1, ZEL_ERR_INVALID_RESPONSE, {}, 1},
    };
    for (const Case& c : cases) {
        fabric.clearLog();
        names.clear();
        pages({Answer::of("a,b,"), Answer::of("c,"), Answer::of("")});
        PagedList list = zones();
        list.most = c.most;
        EXPECT_EQ(readPages(handle, list), c.rc) << c.most;
        EXPECT_EQ(names, c.taken) << c.most;
        EXPECT_EQ(commands().size(), c.queries) << c.most;
    }
}

// The text passed in stands for the first page, so list.first is never sent and the only query
// continues after "y".
TEST_F(Pager, AFirstPageInHandIsNotAskedAgain) {
    pages({Answer::of("")});
    ASSERT_EQ(readPagesFrom(handle, zones(), "x,y,"), ZEL_SUCCESS);
    EXPECT_THAT(names, ElementsAre("x", "y"));
    EXPECT_THAT(commands(), ElementsAre("Oper.Zoning.ZoneList.2000.y"));
}

// The accounts form a chain, ann to bob to cy, and the query for the one after cy fails with the
// end-of-list code.
class Walker : public zel::test::FabricTest {
  protected:
    void SetUp() override {
        zel::sim::Switch sw = fabric.gateway();
        sw.set("Oper.Switch.FirstPotentialUser", "ann");
        for (const char* name : {"ann", "bob", "cy"}) {
            sw.set(std::string("Oper.Switch.User.") + name + ".AdminAuthority", "True");
        }
        sw.set("Oper.Switch.NextPotentialUser.ann", "bob");
        sw.set("Oper.Switch.NextPotentialUser.bob", "cy");
        sw.fail("Oper.Switch.NextPotentialUser.cy", kEndOfList);
        connect();
        fabric.clearLog();
    }

    // The account list: one group per account, the next name asked with it.
    Walk users() {
        // The step gets one name, reads that entry and stores the following name in next. The walk
        // itself only reads the first name, calls the step and checks the bound and the cursor.
        Walk walk;
        walk.first = "Oper.Switch.FirstPotentialUser";
        walk.most = zel::most::kAccounts;
        walk.step = [this](const std::string& name, std::string& next) {
            Query query{handle};
            std::string admin;
            // The answer arrives during run(), so admin is still empty here and must outlive the
            // query.
            query.read(zel::key("Oper.Switch.User.%s.AdminAuthority", name.c_str()),
                       [&](const zel::Answer& a) {
                           admin = a.value;
                           return ZEL_SUCCESS;
                       });
            // nextCursor takes the end-of-list refusal as the end of the walk and not as a
            // failure, so run() succeeds for cy and the entry is recorded.
            query.answer(zel::key("Oper.Switch.NextPotentialUser.%s", name.c_str()), zel::nextCursor(next));
            // Returns before the entry is recorded, so an account whose queries fail does not
            // appear in visited.
            ZEL_TRY(query.run());
            visited.push_back(name + "=" + admin);
            return ZEL_SUCCESS;
        };
        return walk;
    }

    // Keeps its entries from one walk to the next within a test.
    std::vector<std::string> visited;
};

TEST_F(Walker, WalksFromTheFirstEntryToTheEndOfTheList) {
    ASSERT_EQ(walk(handle, users()), ZEL_SUCCESS);
    EXPECT_THAT(visited, ElementsAre("ann=True", "bob=True", "cy=True"));
    EXPECT_THAT(commands(),
                ElementsAre("Oper.Switch.FirstPotentialUser", "Oper.Switch.User.ann.AdminAuthority",
                            "Oper.Switch.NextPotentialUser.ann", "Oper.Switch.User.bob.AdminAuthority",
                            "Oper.Switch.NextPotentialUser.bob", "Oper.Switch.User.cy.AdminAuthority",
                            "Oper.Switch.NextPotentialUser.cy"));
}

TEST_F(Walker, AnEndOfListOrAnEmptyFirstNameIsAnEmptyList) {
    fabric.gateway().fail("Oper.Switch.FirstPotentialUser", kEndOfList);
    EXPECT_EQ(walk(handle, users()), ZEL_SUCCESS);
    // Removes the scripted failure so that the empty name set next is what the switch answers.
    fabric.gateway().unscript("Oper.Switch.FirstPotentialUser");
    fabric.gateway().set("Oper.Switch.FirstPotentialUser", "");
    EXPECT_EQ(walk(handle, users()), ZEL_SUCCESS);
    EXPECT_TRUE(visited.empty());
    // One query for each walk: no step ran.
    EXPECT_EQ(commands().size(), 2u);
}

// Bob is read once and then names himself. The five queries are the first name and two each for
// ann and bob.
TEST_F(Walker, AnEntryNamingItselfAsTheNextEndsTheWalk) {
    fabric.gateway().set("Oper.Switch.NextPotentialUser.bob", "bob");
    EXPECT_EQ(walk(handle, users()), ZEL_ERR_INVALID_RESPONSE);
    EXPECT_THAT(visited, ElementsAre("ann=True", "bob=True"));
    EXPECT_EQ(commands().size(), 5u);
}

// The bound counts entries and is checked before the step runs, so a chain of exactly three passes
// with 3. With 0 even the first entry is past it.
TEST_F(Walker, AWalkHoldsItsBoundAndEndsWithInvalidResponseAtAnEntryPastIt) {
    struct Case {
        std::size_t most;
        ZEL_RESULT_T rc;
        std::vector<std::string> visited;
    } cases[] = {
        {3, ZEL_SUCCESS, {"ann=True", "bob=True", "cy=True"}},
        {2, ZEL_ERR_INVALID_RESPONSE, {"ann=True", "bob=True"}},  // "cy" is named but not read
        {0, ZEL_ERR_INVALID_RESPONSE, {}},
    };
    for (const Case& c : cases) {
        visited.clear();
        Walk walk = users();
        walk.most = c.most;
        // Qualified because the local variable walk hides the function of that name.
        EXPECT_EQ(zel::walk(handle, walk), c.rc) << c.most;
        EXPECT_EQ(visited, c.visited) << c.most;
    }
}

// Bob's own entry was readable, but asking for his successor failed in the same query, so he is
// not recorded. Unlike the end-of-list code, a bad value for the first name is an error and not an
// empty list.
TEST_F(Walker, AFailedStepOrFirstReadIsTheResult) {
    fabric.gateway().fail("Oper.Switch.NextPotentialUser.bob", zel::sim::smlerr::kBadValue);
    EXPECT_EQ(walk(handle, users()), ZEL_ERR_INVALID_VALUE);
    EXPECT_THAT(visited, ElementsAre("ann=True"));
    fabric.gateway().fail("Oper.Switch.FirstPotentialUser", zel::sim::smlerr::kBadValue);
    EXPECT_EQ(walk(handle, users()), ZEL_ERR_INVALID_VALUE);
}

TEST_F(Walker, AnInnerWalkStartsFromAnAnswerOfTheOuterOne) {
    zel::sim::Switch sw = fabric.gateway();
    sw.set("Oper.Steering.FirstTableEntry", "1");
    sw.set("Oper.Steering.Entry.1.FirstInPort", "4");
    sw.set("Oper.Steering.Entry.1.NextInPort.4", "5");
    sw.fail("Oper.Steering.Entry.1.NextInPort.5", kEndOfList);
    sw.fail("Oper.Steering.NextTableEntry.1", kEndOfList);
    // Has no first command: walkFrom is handed the starting port that the outer step has read.
    Walk ports;
    ports.most = zel::most::kSwitchPorts;
    // Shared by both steps. The outer one sets it before starting the inner walk, which builds its
    // keys from it.
    std::string entry;
    ports.step = [&](const std::string& port, std::string& next) {
        visited.push_back(entry + ":" + port);
        return zel::readCursor(handle, "Oper.Steering.Entry." + entry + ".NextInPort." + port, next);
    };
    Walk entries;
    entries.first = "Oper.Steering.FirstTableEntry";
    entries.most = zel::most::kDomains;
    entries.step = [&](const std::string& id, std::string& next) {
        entry = id;
        std::string firstPort;
        ZEL_TRY(zel::readCursor(handle, "Oper.Steering.Entry." + id + ".FirstInPort", firstPort));
        // Finishes all ports of this entry before the next entry is asked for. An error of the
        // inner walk leaves the step here and becomes the result of the outer walk.
        ZEL_TRY(zel::walkFrom(ports, firstPort));
        return zel::readCursor(handle, "Oper.Steering.NextTableEntry." + id, next);
    };
    ASSERT_EQ(walk(handle, entries), ZEL_SUCCESS);
    EXPECT_THAT(visited, ElementsAre("1:4", "1:5"));

    // An inner cursor that does not move ends the outer walk too.
    sw.set("Oper.Steering.Entry.1.NextInPort.4", "4");
    visited.clear();
    EXPECT_EQ(walk(handle, entries), ZEL_ERR_INVALID_RESPONSE);
    // Port 4 is visited once; its answer names port 4 again, and port 5 is never reached.
    EXPECT_THAT(visited, ElementsAre("1:4"));
}

}  // namespace
