/*
 * Exercises the C-style FIFO, queue, pointer list and fixed-slot string lists through their public
 * calls, reading a few struct fields such as reccount and listSize directly. Ownership drives most
 * of the set-up: a record that goes into a FIFO or queue comes from malloc, and whoever takes it
 * out frees it, while the destroy call releases what is left. The pointer list instead holds
 * addresses of stack variables, so it is destroyed without freeing them. Trace captures are opened
 * before the FIFO is created, so that overflow messages can be counted afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "foundation/zel_queue.h"
#include "foundation/zel_stack.h"
#include "support/zel_test.h"

namespace {

using zel::test::TraceCapture;

// Uses malloc, not new, because popValue and the tests release these boxes with std::free.
int* boxed(int value) {
    auto* box = static_cast<int*>(std::malloc(sizeof(int)));
    *box = value;
    return box;
}

// Frees the box after reading it, so each successful pop ends the record's life. An empty FIFO
// gives -1, which is why the tests push positive values only.
int popValue(ZEL_FIFOSTACK_T* fifo) {
    void* data = nullptr;
    if (zel_FIFOPop(fifo, &data) == 0) return -1;
    const int value = *static_cast<int*>(data);
    std::free(data);
    return value;
}

TEST(Fifo, EnforcedLimitDropsOldestAndTracesOnce) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_FIFOSTACK_T* fifo = nullptr;
    ASSERT_EQ(zel_FIFOCreate(&fifo, 2, ZEL_TRUE), 1);
    // With an enforced limit of 2, pushing 3 drops 1 and pushing 4 drops 2. The push still reports
    // 1, since the new record was taken.
    for (int v : {1, 2, 3, 4}) EXPECT_EQ(zel_FIFOPush(fifo, boxed(v)), 1);
    EXPECT_EQ(fifo->reccount, 2);
    EXPECT_EQ(popValue(fifo), 3);
    EXPECT_EQ(popValue(fifo), 4);
    EXPECT_EQ(popValue(fifo), -1);
    int overflowLines = 0;
    for (const auto& line : trace.lines())
        overflowLines += line.find("INTERNAL ERROR: FIFO") != std::string::npos;
    // Two records were dropped, yet a single line is expected: the message must not repeat with
    // each drop.
    EXPECT_EQ(overflowLines, 1);
    zel_FIFODestroy(fifo, 1);
}

TEST(Fifo, LimitBelowOneKeepsThePushedRecord) {
    // Creation accepts 0 and a negative limit. Both must act like a limit of 1, since otherwise a
    // push would discard the very record it just added.
    for (int limit : {0, -3}) {
        ZEL_FIFOSTACK_T* fifo = nullptr;
        ASSERT_EQ(zel_FIFOCreate(&fifo, limit, ZEL_TRUE), 1);
        EXPECT_EQ(zel_FIFOPush(fifo, boxed(1)), 1);
        EXPECT_EQ(zel_FIFOPush(fifo, boxed(2)), 1);
        EXPECT_EQ(fifo->reccount, 1) << limit;
        EXPECT_EQ(popValue(fifo), 2) << limit;
        zel_FIFODestroy(fifo, 1);
    }
}

TEST(Fifo, UnenforcedLimitKeepsAllAndWarnsPastFourTimes) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_FIFOSTACK_T* fifo = nullptr;
    ASSERT_EQ(zel_FIFOCreate(&fifo, 2, ZEL_FALSE), 1);
    // Four times the limit is 4 * 2 = 8, so pushes one to eight stay silent and the ninth and
    // tenth are each reported. Nothing is dropped, because the limit isn't enforced.
    for (int v = 1; v <= 10; ++v) zel_FIFOPush(fifo, boxed(v));
    EXPECT_EQ(fifo->reccount, 10);
    int severe = 0;
    for (const auto& line : trace.lines())
        severe += line.find("SEVERE ERROR: FIFO Overflow") != std::string::npos;
    EXPECT_EQ(severe, 2);  // the ninth and tenth push
    // Value 1 is still at the head, which shows that the oldest record survived. The other nine
    // are left for the destroy call to free.
    EXPECT_EQ(popValue(fifo), 1);
    zel_FIFODestroy(fifo, 1);
}

TEST(Fifo, HugeLimitIsNoOverflow) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_FIFOSTACK_T* fifo = nullptr;
    // Four times this limit doesn't fit an int: 1073741823 * 4 wraps to -4 in 32 bits, and a
    // single record would then count as past the threshold.
    ASSERT_EQ(zel_FIFOCreate(&fifo, INT_MAX / 2, ZEL_FALSE), 1);
    EXPECT_EQ(zel_FIFOPush(fifo, boxed(1)), 1);
    EXPECT_FALSE(trace.has("SEVERE ERROR"));
    zel_FIFODestroy(fifo, 1);
}

// Records of a fixed size, told apart by content: a and its twin differ in their last byte only.
struct Record {
    char bytes[16];
};

// The record is zeroed and at most 15 characters are copied, so the last byte belongs to the
// caller's marker. Equal arguments thus give records equal in all 16 bytes, which matching by
// content depends on.
Record recordOf(const char* text, char last = 0) {
    Record record{};
    std::strncpy(record.bytes, text, sizeof record.bytes - 1);
    record.bytes[sizeof record.bytes - 1] = last;
    return record;
}

// A heap copy for the FIFO to own.
Record* pushed(const Record& record) {
    // Each push needs its own allocation, as every record is freed separately once it has left.
    auto* copy = static_cast<Record*>(std::malloc(sizeof(Record)));
    *copy = record;
    return copy;
}

TEST(Fifo, IndexedRecordsAreHeldByContentUntilTheyLeaveAndTheBoundDropsTheOldest) {
    TraceCapture trace(ZEL_TRACE_ERRS);
    ZEL_FIFOSTACK_T* fifo = nullptr;
    // The braces give the record size and a bound of 3. The plain limit of 2 isn't enforced, so it
    // is the bound that drops records here.
    ASSERT_TRUE(zel::fifo::create(&fifo, 2, ZEL_FALSE, {sizeof(Record), 3}));
    const Record a = recordOf("a");
    const Record twin = recordOf("a", 'x');
    const Record c = recordOf("c");
    zel_FIFOPush(fifo, pushed(a));
    zel_FIFOPush(fifo, pushed(recordOf("b")));
    // Only the sixteenth byte separates the twin from the stored a, so a comparison that stopped
    // at the end of the text would wrongly find it.
    EXPECT_FALSE(zel::fifo::holds(fifo, &twin));
    zel_FIFOPush(fifo, pushed(twin));
    EXPECT_TRUE(zel::fifo::holds(fifo, &a));
    EXPECT_TRUE(zel::fifo::holds(fifo, &twin));
    EXPECT_FALSE(zel::fifo::holds(fifo, &c));

    // A fourth record passes the bound: the first a goes, the one pushed again stays held.
    zel_FIFOPush(fifo, pushed(a));
    EXPECT_EQ(fifo->reccount, 3);
    EXPECT_EQ(fifo->dropped, 1U);
    EXPECT_TRUE(trace.has("dropped the oldest (1 dropped)"));
    // Two equal copies of a were in the FIFO and one has gone. Bookkeeping that forgot the content
    // at the first departure would fail here.
    EXPECT_TRUE(zel::fifo::holds(fifo, &a));

    void* data = nullptr;
    ASSERT_EQ(zel_FIFOPop(fifo, &data), 1);
    // The order was a, b, twin, a. With the first a dropped, b is now the oldest.
    EXPECT_STREQ(static_cast<Record*>(data)->bytes, "b");
    // The popped record belongs to the test now, so it can still be read as the key. It must be
    // freed after this lookup, not before.
    EXPECT_FALSE(zel::fifo::holds(fifo, data));
    std::free(data);
    // Takes out the twin and the second a, which leaves the FIFO empty and must leave no content
    // marked as held.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(zel_FIFOPop(fifo, &data), 1);
        std::free(data);
    }
    EXPECT_FALSE(zel::fifo::holds(fifo, &a));
    EXPECT_FALSE(zel::fifo::holds(fifo, &twin));
    // One record stays behind, so destruction is also tried on an indexed FIFO that isn't empty.
    zel_FIFOPush(fifo, pushed(c));
    zel_FIFODestroy(fifo, 1);
}

// Follows the comparison convention in which 0 means equal. Both the FIFO search and the pointer
// list search call it with the stored item first and the wanted value second.
int matches(void* item, void* wanted) {
    return *static_cast<int*>(item) == *static_cast<int*>(wanted) ? 0 : 1;
}

TEST(Fifo, QueriesAndNulls) {
    ZEL_FIFOSTACK_T* fifo = nullptr;
    ASSERT_EQ(zel_FIFOCreate(&fifo, 1, ZEL_FALSE), 1);
    EXPECT_EQ(zel_FIFOIsEmpty(fifo), 1);
    EXPECT_EQ(zel_FIFOIsFull(fifo), 0);
    zel_FIFOPush(fifo, boxed(7));
    EXPECT_EQ(zel_FIFOIsFull(fifo), 1);
    int seven = 7;
    int eight = 8;
    EXPECT_EQ(zel_FIFOFind(fifo, matches, &seven), 1);
    EXPECT_EQ(zel_FIFOFind(fifo, matches, &eight), 0);
    // Changing the limit is stricter than creation: 0 is refused here and the old limit of 1 stays
    // in force.
    EXPECT_EQ(zel_FIFOSetLimit(fifo, 0), 0);
    EXPECT_EQ(fifo->limit, 1);
    EXPECT_EQ(zel_FIFOSetLimit(fifo, 5), 1);
    // A null FIFO answers 0 to both questions, so a 0 from the empty check doesn't prove that
    // there is something to pop.
    EXPECT_EQ(zel_FIFOIsEmpty(nullptr), 0);
    EXPECT_EQ(zel_FIFOIsFull(nullptr), 0);
    EXPECT_EQ(zel_FIFOPush(nullptr, nullptr), 0);
    // Starts out non-null so that the check below proves the failed pop cleared it.
    void* data = &seven;
    EXPECT_EQ(zel_FIFOPop(nullptr, &data), 0);
    EXPECT_EQ(data, nullptr);
    zel_FIFODestroy(fifo, 1);
}

TEST(Queue, FullQueueRefusesAndCallerKeepsTheItem) {
    ZEL_QUEUE_T* queue = zel_queueCreate(1, ZEL_FALSE);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(zel_enqueue(queue, boxed(1)), ZEL_SUCCESS);
    int* second = boxed(2);
    EXPECT_EQ(zel_enqueue(queue, second), ZEL_ERR_TO_MANY_ITEMS);
    // The refused item never entered the queue, so the test still owns it and must free it itself.
    std::free(second);
    void* item = nullptr;
    EXPECT_EQ(zel_dequeue(queue, &item), ZEL_SUCCESS);
    EXPECT_EQ(*static_cast<int*>(item), 1);
    std::free(item);
    EXPECT_EQ(zel_dequeue(queue, &item), ZEL_ERR_NO_DATA);
    // A null item is accepted and takes the single slot. The timed dequeue then reports
    // ZEL_ERR_FAILED for it, not ZEL_ERR_NO_DATA, which keeps it apart from an empty queue.
    EXPECT_EQ(zel_enqueue(queue, nullptr), ZEL_SUCCESS);
    EXPECT_EQ(zel_dequeueWithTimeout(queue, &item, 10), ZEL_ERR_FAILED);
    EXPECT_EQ(zel_dequeue(queue, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_dequeueWithTimeout(queue, nullptr, 10), ZEL_ERR_INVALID_PARAMETER);
    zel_queueDestroy(queue);
    EXPECT_EQ(zel_enqueue(nullptr, &item), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_dequeue(nullptr, &item), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_dequeueWithTimeout(nullptr, &item, 10), ZEL_ERR_INVALID_PARAMETER);
}

TEST(Queue, TimedDequeueWaitsOrWakes) {
    ZEL_QUEUE_T* queue = zel_queueCreate(4, ZEL_FALSE);
    void* item = nullptr;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(zel_dequeueWithTimeout(queue, &item, 200), ZEL_ERR_NO_DATA);
    // The lower bound sits 5 ms under the requested 200 ms to leave some slack for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(195));
    // A negative timeout on an empty queue ends with the same result as one that ran out.
    EXPECT_EQ(zel_dequeueWithTimeout(queue, &item, -5), ZEL_ERR_NO_DATA);

    // The delay gives the consumer time to start waiting before the item arrives. The lambda
    // refers to the local queue variable, so the thread must be joined before the queue is
    // destroyed.
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        zel_enqueue(queue, boxed(9));
    });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(zel_dequeueWithTimeout(queue, &item, 5000), ZEL_SUCCESS);
    // Finishing well under the 5000 ms timeout shows that the enqueue woke the waiter. The wide
    // margin over 30 ms tolerates a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(*static_cast<int*>(item), 9);
    std::free(item);
    producer.join();
    zel_enqueue(queue, boxed(3));  // freed with the queue
    zel_queueDestroy(queue);
    zel_queueDestroy(nullptr);
}

TEST(PtrList, GrowsByDoublingAndRemovesFirstOccurrence) {
    ZEL_PTRLIST_T* list = nullptr;
    ASSERT_EQ(zel_PtrListCreate(&list), 1);
    int a = 1;
    int b = 2;
    std::vector<int> sizes;
    for (void* item : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a),
                       static_cast<void*>(&b), static_cast<void*>(&a)}) {
        zel_PtrListAddItem(list, item);
        sizes.push_back(list->listSize);
    }
    // Capacity after each of the five additions: it doubles when the list is full, so the third
    // item raises it to 4 and the fifth to 8.
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 4, 4, 8}));
    // The list a, b, a, b, a loses only its first a and closes up to b, a, b, a. The capacity
    // stays at 8, as removal doesn't shrink it.
    EXPECT_EQ(zel_PtrListRemoveItem(list, &a), 1);
    ASSERT_EQ(list->count, 4);
    EXPECT_EQ(list->items[0], &b);
    EXPECT_EQ(list->items[1], &a);
    EXPECT_EQ(list->listSize, 8);
    int c = 3;
    EXPECT_EQ(zel_PtrListRemoveItem(list, &c), 0);
    EXPECT_EQ(zel_PtrListFind(list, matches, &b), &b);
    EXPECT_EQ(zel_PtrListFind(list, matches, &c), nullptr);
    // The 0 tells the list to leave its items alone. They are stack variables here and must not be
    // freed.
    EXPECT_EQ(zel_PtrListDestroy(list, 0), 1);
    EXPECT_EQ(zel_PtrListAddItem(nullptr, &a), 0);
    EXPECT_EQ(zel_PtrListCreate(nullptr), 0);
}

TEST(StringList, AddFindCutAndDuplicates) {
    char* list = nullptr;
    int count = 0;
    // The list is one heap block of equal slots, here 8 bytes each, so entry n starts at list + n
    // * 8. Adding a text that is already present succeeds without raising the count.
    EXPECT_EQ(zel_StringlistAdd(&list, &count, "alpha", 8), 1);
    EXPECT_EQ(zel_StringlistAdd(&list, &count, "alpha", 8), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(zel_StringlistAdd(&list, &count, "much-too-long", 8), 1);
    ASSERT_EQ(count, 2);
    // An 8-byte slot holds seven characters and the terminator, so the text is cut to "much-to".
    EXPECT_STREQ(list + 8, "much-to");
    EXPECT_EQ(zel_StringlistAdd(&list, &count, "much-too-long", 8), 1);
    EXPECT_EQ(count, 2);  // its cut form is there already
    EXPECT_EQ(zel_StringListFind(list, count, "alpha", 8), list);
    EXPECT_EQ(zel_StringListFind(list, count, "beta", 8), nullptr);
    std::free(list);
}

TEST(StringList, SecondFamilyAddsAgainAndDeletesByIndex) {
    char* list = nullptr;
    int count = 0;
    // Unlike zel_StringlistAdd, this call stores duplicates, so the two equal texts take two
    // slots.
    EXPECT_EQ(zel_libAddStringToList("zone1", 6, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(zel_libAddStringToList("zone1", 6, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(zel_libAddStringToList("zone-two", 6, &list, &count), ZEL_SUCCESS);
    ASSERT_EQ(count, 3);
    // Slot 2 starts at 2 * 6 = 12, and five characters plus the terminator fit into it.
    EXPECT_STREQ(list + 12, "zone-");
    EXPECT_EQ(zel_libFindStringInList("zone-", 6, list, count), 2);
    EXPECT_EQ(zel_libFindStringInList("none", 6, list, count), -1);
    EXPECT_EQ(zel_libFindStringInList("zone1", 6, nullptr, 0), -1);
    // The nearest invalid indexes on either side of the valid range 0 to 2.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(zel_libDelStringFromList(bad, 6, &list, &count), ZEL_ERR_INVALID_PARAMETER);
        EXPECT_EQ(count, 3);
    }
    EXPECT_EQ(zel_libDelStringFromList(0, 6, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(count, 2);
    // Removing slot 0 moves the later entries down, so "zone-" now sits in slot 1, at offset 6.
    EXPECT_STREQ(list + 6, "zone-");
    EXPECT_EQ(zel_libDelStringFromList(0, 6, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(zel_libDelStringFromList(0, 6, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(count, 0);
    // Deleting the last entry releases the block and resets the pointer, so this test has nothing
    // to free.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(zel_libDelStringFromList(0, 6, &list, &count), ZEL_ERR_INVALID_PARAMETER);
}

TEST(StringList, SlotWithoutRoomOrMissingArgumentsIsRefused) {
    char* list = nullptr;
    int count = 0;
    // A slot of 0 bytes can't hold even the terminator, so both families refuse it and leave list
    // and count as they were.
    EXPECT_EQ(zel_StringlistAdd(&list, &count, "a", 0), 0);
    EXPECT_EQ(zel_libAddStringToList("a", 0, &list, &count), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_StringlistAdd(&list, &count, nullptr, 8), 0);
    EXPECT_EQ(zel_libAddStringToList(nullptr, 8, &list, &count), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_libAddStringToList("a", 8, nullptr, &count), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
    // A real entry is needed here: on an empty list, index 0 would be refused anyway and the two
    // bad arguments below would prove nothing.
    ASSERT_EQ(zel_libAddStringToList("a", 8, &list, &count), ZEL_SUCCESS);
    EXPECT_EQ(zel_libDelStringFromList(0, 0, &list, &count), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(zel_libDelStringFromList(0, 8, &list, nullptr), ZEL_ERR_INVALID_PARAMETER);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(list, "a");
    EXPECT_EQ(zel_libFindStringInList(nullptr, 8, list, count), -1);
    EXPECT_EQ(zel_StringListFind(list, count, nullptr, 8), nullptr);
    std::free(list);
}

}  // namespace
