/*
 * Exercises the lock, signal, thread and time calls, with a steady clock as the independent
 * measure. A thread test hands a body and a data pointer to zel_mtCreateThread; the body is called
 * again and again until it sets its done flag or the thread is destroyed. The data live on the
 * test's stack, so zel_mtDestroyThread has to end the thread before the test returns. Locks,
 * signals and threads report success as 1, while a wait returns 0 when woken and an errno value
 * otherwise.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "foundation/zel_threads.h"
#include "support/zel_test.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Rounds down to whole milliseconds, so 99.9 ms counts as 99; the lower bounds in the tests sit a
// few milliseconds under the nominal time.
long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

TEST(DataLock, RecursiveUntilEveryTakeIsReleased) {
    ZEL_DATALOCK_T lock;
    ASSERT_EQ(zel_mtCreateLock(&lock), 1);
    ASSERT_EQ(zel_mtCloseLock(&lock), 1);
    ASSERT_EQ(zel_mtCloseLock(&lock), 1);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        zel_mtCloseLock(&lock);
        taken = true;
        zel_mtOpenLock(&lock);
    });
    zel_mtOpenLock(&lock);
    // Time for the other thread to reach the lock after only one of two releases. A slow start of
    // that thread cannot fail the test, since taken is then false too.
    std::this_thread::sleep_for(milliseconds(30));
    EXPECT_FALSE(taken.load());
    zel_mtOpenLock(&lock);
    other.join();
    EXPECT_TRUE(taken.load());
    EXPECT_EQ(zel_mtDestroyLock(&lock), 1);
}

TEST(DataLock, NullArguments) {
    EXPECT_EQ(zel_mtCreateLock(nullptr), 0);
    // Taking, releasing or destroying a null lock reports success, whereas creating into null or
    // locking a null signal reports failure.
    EXPECT_EQ(zel_mtCloseLock(nullptr), 1);
    EXPECT_EQ(zel_mtOpenLock(nullptr), 1);
    EXPECT_EQ(zel_mtDestroyLock(nullptr), 1);
    EXPECT_EQ(zel_mtLockSignalData(nullptr), 0);
    EXPECT_EQ(zel_mtWaitForSignal(nullptr, 10), EINVAL);
    EXPECT_EQ(zel_mtCreateThread(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(zel_mtDestroyThread(nullptr), 0);
    EXPECT_EQ(zel_mtThreadIsCurrent(nullptr), 0);
    zel_mtThreadTestCancelled(nullptr);
}

TEST(Signal, TimesOutOrWakesAtOnce) {
    ZEL_SIGNAL_T* signal = nullptr;
    ASSERT_EQ(zel_mtCreateSignal(&signal), 1);
    ASSERT_EQ(zel_mtLockSignalData(signal), 1);
    auto start = Clock::now();
    EXPECT_EQ(zel_mtWaitForSignal(signal, 100), ETIMEDOUT);
    EXPECT_GE(msSince(start), 95);

    // The signal's lock is still held here, so the waker blocks until the wait below lets go of
    // it. The broadcast therefore cannot come before the wait has begun and be lost.
    std::thread waker([&] {
        std::this_thread::sleep_for(milliseconds(20));
        zel_mtLockSignalData(signal);
        zel_mtBroadCastSignal(signal);
        zel_mtUnlockSignalData(signal);
    });
    start = Clock::now();
    EXPECT_EQ(zel_mtWaitForSignal(signal, 5000), 0);
    // Well under the 5000 ms limit, which tells a wake from a wait that ran its full length.
    EXPECT_LT(msSince(start), 2000);
    // The wait returns with the lock held again, also after a timeout, so one release is due
    // whichever way it ended.
    zel_mtUnlockSignalData(signal);
    waker.join();
    EXPECT_EQ(zel_mtDestroySignal(signal), 1);
}

TEST(Signal, LongWaitPassesQuicklyOnAFastClock) {
    zel::test::FastClock fast(100);
    ZEL_SIGNAL_T* signal = nullptr;
    ASSERT_EQ(zel_mtCreateSignal(&signal), 1);
    zel_mtLockSignalData(signal);
    ZEL_REALTIME_T before{};
    ZEL_REALTIME_T after{};
    zel_RTime(&before);
    const auto start = Clock::now();
    // At factor 100 these 10000 ms take about 100 ms on the steady clock, while zel_RTime must
    // still advance by nearly the full 10000.
    EXPECT_EQ(zel_mtWaitForSignal(signal, 10000), ETIMEDOUT);
    zel_RTime(&after);
    EXPECT_LT(msSince(start), 1000);
    EXPECT_GE(zel_MSDiffRTime(&after, &before), 9900u);
    zel_mtUnlockSignalData(signal);
    zel_mtDestroySignal(signal);
}

// Shared between a test and its library thread. The atomics change while both run; the plain
// fields are set before the thread is created and only read after that.
struct Calls {
    std::atomic<int> count{0};
    std::atomic<bool> inside{false};
    int stopAfter = 0;
    int sleepMs = 0;
};

int countingBody(ZEL_THREAD_T*, void* data, int* done) {
    auto* calls = static_cast<Calls*>(data);
    calls->inside = true;
    std::this_thread::sleep_for(milliseconds(calls->sleepMs));
    // The count is raised before it is compared, so the first call sees 1. A stopAfter of 0 thus
    // leaves the ending to zel_mtDestroyThread.
    if (++calls->count == calls->stopAfter) *done = 1;
    calls->inside = false;
    return 0;
}

TEST(Thread, StopFlagEndsTheLoopAfterOneCall) {
    Calls calls;
    calls.stopAfter = 1;
    ZEL_THREAD_T* thread = nullptr;
    ASSERT_EQ(zel_mtCreateThread(&thread, countingBody, &calls), 1);
    // Without a sleep in the body, a loop that ignored the done flag would make many more calls in
    // this time.
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(zel_mtDestroyThread(thread), 1);
    EXPECT_EQ(calls.count.load(), 1);
}

TEST(Thread, DestroyWaitsForTheCallInProgress) {
    Calls calls;
    calls.sleepMs = 80;
    ZEL_THREAD_T* thread = nullptr;
    ASSERT_EQ(zel_mtCreateThread(&thread, countingBody, &calls), 1);
    while (!calls.inside.load()) std::this_thread::yield();
    EXPECT_EQ(zel_mtDestroyThread(thread), 1);
    // The body clears inside as its last act, so true here would mean that destroy returned in the
    // middle of the 80 ms call.
    EXPECT_FALSE(calls.inside.load());
    EXPECT_GE(calls.count.load(), 1);
}

// Has no return or break: once destroy has asked for the end, zel_mtThreadTestCancelled must not
// come back to this loop.
int cancellableBody(ZEL_THREAD_T* self, void* data, int*) {
    static_cast<Calls*>(data)->inside = true;
    for (;;) {  // a long body: only a cancellation point ends it
        zel_mtThreadTestCancelled(self);
        std::this_thread::sleep_for(milliseconds(1));
    }
}

TEST(Thread, LongBodyEndsAtItsCancellationPoint) {
    Calls calls;
    ZEL_THREAD_T* thread = nullptr;
    ASSERT_EQ(zel_mtCreateThread(&thread, cancellableBody, &calls), 1);
    while (!calls.inside.load()) std::this_thread::yield();
    zel_mtThreadTestCancelled(thread);  // not that thread, and no request yet: nothing happens
    const auto start = Clock::now();
    EXPECT_EQ(zel_mtDestroyThread(thread), 1);
    EXPECT_LT(msSince(start), 2000);
}

int identityBody(ZEL_THREAD_T* self, void* data, int* done) {
    *static_cast<int*>(data) = zel_mtThreadIsCurrent(self);
    *done = 1;
    return 0;
}

TEST(Thread, KnowsItsOwnThread) {
    // Neither 0 nor 1, so a body that never ran would show.
    int current = -1;
    ZEL_THREAD_T* thread = nullptr;
    ASSERT_EQ(zel_mtCreateThread(&thread, identityBody, &current), 1);
    EXPECT_EQ(zel_mtThreadIsCurrent(thread), 0);
    zel_mtDestroyThread(thread);
    // A plain int is enough, because it is read only after destroy has ended the thread that
    // writes it.
    EXPECT_EQ(current, 1);
}

int signalMaskBody(ZEL_THREAD_T*, void* data, int* done) {
    sigset_t mask;
    // With a null new set the call changes nothing and only reads the mask.
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    *static_cast<int*>(data) = sigismember(&mask, SIGPIPE) && sigismember(&mask, SIGINT);
    *done = 1;
    return 0;
}

TEST(Thread, LibraryThreadsBlockSignals) {
    int blocked = 0;
    ZEL_THREAD_T* thread = nullptr;
    ASSERT_EQ(zel_mtCreateThread(&thread, signalMaskBody, &blocked), 1);
    zel_mtDestroyThread(thread);
    EXPECT_EQ(blocked, 1);
    // A new thread inherits its creator's mask, so signals blocked around the creation must be
    // unblocked in the creator afterwards. The check needs a test process that started with SIGINT
    // unblocked.
    sigset_t mine;
    pthread_sigmask(SIG_SETMASK, nullptr, &mine);
    EXPECT_FALSE(sigismember(&mine, SIGINT));
}

struct TimeCase {
    ZEL_REALTIME_T start;
    int inc;
    ZEL_REALTIME_T expected;
};

TEST(RealTime, IncrementKeepsWholeMilliseconds) {
    // Anything below a millisecond is dropped first: 999999999 ns count as 999 ms, and one more
    // gives {6, 0}. Nanoseconds stay positive even for a negative time: 5 s less 5001 ms is -1 ms,
    // held as {-1, 999000000}.
    const TimeCase cases[] = {
        {{5, 999999999}, 1, {6, 0}},
        {{5, 500000000}, -700, {4, 800000000}},
        {{5, 1500000}, 0, {5, 1000000}},
        {{5, 0}, -5001, {-1, 999000000}},
    };
    for (const auto& c : cases) {
        ZEL_REALTIME_T t = c.start;
        zel_IncRTime(&t, c.inc);
        EXPECT_EQ(t.tv_sec, c.expected.tv_sec) << c.start.tv_sec << "+" << c.inc;
        EXPECT_EQ(t.tv_nsec, c.expected.tv_nsec) << c.start.tv_sec << "+" << c.inc;
    }
}

TEST(RealTime, CompareDiffAndExpiry) {
    const ZEL_REALTIME_T a{10, 100000000};
    const ZEL_REALTIME_T b{9, 900000000};
    // 10.1 s less 9.9 s; the nanoseconds have to borrow from the seconds.
    EXPECT_EQ(zel_MSDiffRTime(&a, &b), 200u);
    // The difference of the seconds when they differ, else that of the nanoseconds.
    EXPECT_EQ(zel_CompRTime(&a, &b), 1);
    const ZEL_REALTIME_T c{14, 0};
    EXPECT_EQ(zel_CompRTime(&b, &c), -5);
    const ZEL_REALTIME_T d{10, 100000250};
    EXPECT_EQ(zel_CompRTime(&d, &a), 250);
    EXPECT_EQ(zel_CompRTime(&a, &d), -250);
    EXPECT_EQ(zel_CompRTime(&a, &a), 0);

    // With a 10000 ms timeout, 99.999 s is still before the deadline of 100 s and 100.001 s is
    // past it. At 89.999 s the deadline lies 10001 ms ahead, further than the timeout allows, and
    // that counts as expired too.
    ZEL_REALTIME_T deadline{100, 0};
    ZEL_REALTIME_T now = deadline;
    zel_IncRTime(&now, -1);
    EXPECT_EQ(zel_IsRTimeExpired(&now, &deadline, 10000), 0);
    zel_IncRTime(&now, 2);
    EXPECT_EQ(zel_IsRTimeExpired(&now, &deadline, 10000), 1);
    now = deadline;
    zel_IncRTime(&now, -10001);
    EXPECT_EQ(zel_IsRTimeExpired(&now, &deadline, 10000), 1);
}

// A missing time is never read or written; a wait that asks with one has run out.
TEST(RealTime, MissingTimesAreNeverTouched) {
    const ZEL_REALTIME_T t{10, 0};
    zel_RTime(nullptr);
    zel_IncRTime(nullptr, 5);
    EXPECT_EQ(zel_CompRTime(nullptr, &t), 0);
    EXPECT_EQ(zel_CompRTime(&t, nullptr), 0);
    EXPECT_EQ(zel_MSDiffRTime(nullptr, &t), 0u);
    EXPECT_EQ(zel_MSDiffRTime(&t, nullptr), 0u);
    EXPECT_EQ(zel_IsRTimeExpired(nullptr, &t, 1000), 1);
    EXPECT_EQ(zel_IsRTimeExpired(&t, nullptr, 1000), 1);
}

TEST(RealTime, MonotonicAndSleeps) {
    ZEL_REALTIME_T before{};
    ZEL_REALTIME_T after{};
    zel_RTime(&before);
    const auto start = Clock::now();
    zel_msleep(120);
    zel_RTime(&after);
    EXPECT_GE(msSince(start), 115);
    EXPECT_GE(zel_MSDiffRTime(&after, &before), 115u);
    // The clock yields whole microseconds.
    EXPECT_EQ(after.tv_nsec % 1000, 0);
}

}  // namespace
