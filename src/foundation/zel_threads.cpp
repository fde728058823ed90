// Locks, signals and threads over POSIX threads.
//
// Cancellation is a flag that the thread loop tests between two calls of the body: a call always runs to
// its end, so no lock is left held and no C++ frame is unwound by force.
#include "foundation/zel_threads.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "foundation/zel_clock.h"
#include "foundation/zel_trace.h"

namespace {

using zel::trace::withErrno;

bool failed(int rc, ZEL_TRACELEVEL_T level, const char* functionName, const char* text) {
    if (rc == 0) return false;
    withErrno(level, functionName, text, rc);
    return true;
}

// The real deadline of a wait of `timeout_ms` of the library's time, on the clock that the condition
// variables measure against.
timespec deadlineAfter(unsigned int timeout_ms) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto start = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    return zel::clock::toTimespec(start + zel::clock::toReal(std::chrono::milliseconds(timeout_ms)));
}

extern "C" void* threadMain(void* arg) {
    auto* thread = static_cast<ZEL_THREAD_T*>(arg);
    int done = 0;
    // As with deferred cancellation, a request is acted on only after a call: the body runs at least once.
    do {
        thread->pFunc(thread, thread->pData, &done);
    } while (done == 0 && !thread->stopRequested.load());
    return nullptr;
}

}  // namespace

extern "C" {

ZEL_API int zel_mtCreateLock(ZEL_DATALOCK_T* lock) {
    if (lock == nullptr) return 0;
    pthread_mutexattr_t attr;
    if (failed(pthread_mutexattr_init(&attr), ZEL_TRACE_ERRS, __func__, "pthread_mutexattr_init failed"))
        return 0;
    int ok = 0;
    if (!failed(pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE), ZEL_TRACE_ERRS, __func__,
                "pthread_mutexattr_settype failed") &&
        !failed(pthread_mutex_init(lock, &attr), ZEL_TRACE_ERRS, __func__, "pthread_mutex_init failed")) {
        ok = 1;
    }
    pthread_mutexattr_destroy(&attr);
    return ok;
}

ZEL_API int zel_mtCloseLock(ZEL_DATALOCK_T* lock) {
    if (lock == nullptr) return 1;
    return failed(pthread_mutex_lock(lock), ZEL_TRACE_ERRS, __func__, "pthread_mutex_lock failed") ? 0 : 1;
}

ZEL_API int zel_mtOpenLock(ZEL_DATALOCK_T* lock) {
    if (lock == nullptr) return 1;
    return failed(pthread_mutex_unlock(lock), ZEL_TRACE_ERRS, __func__, "pthread_mutex_unlock failed") ? 0
                                                                                                       : 1;
}

ZEL_API int zel_mtDestroyLock(ZEL_DATALOCK_T* lock) {
    if (lock == nullptr) return 1;
    return failed(pthread_mutex_destroy(lock), ZEL_TRACE_ERRS, __func__, "pthread_mutex_destroy failed") ? 0
                                                                                                         : 1;
}

ZEL_API int zel_mtCreateSignal(ZEL_SIGNAL_T** ppSignal) {
    if (ppSignal == nullptr) return 0;
    *ppSignal = nullptr;
    auto* signal = static_cast<ZEL_SIGNAL_T*>(std::calloc(1, sizeof(ZEL_SIGNAL_T)));
    if (signal == nullptr) return 0;
    if (failed(pthread_mutex_init(&signal->signalLock, nullptr), ZEL_TRACE_ERRS, __func__,
               "pthread_mutex_init failed")) {
        std::free(signal);
        return 0;
    }
    pthread_condattr_t attr;
    if (failed(pthread_condattr_init(&attr), ZEL_TRACE_ERRS, __func__, "pthread_condattr_init failed")) {
        failed(pthread_mutex_destroy(&signal->signalLock), ZEL_TRACE_ERRS, __func__,
               "pthread_mutex_destroy failed");
        std::free(signal);
        return 0;
    }
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    if (failed(pthread_cond_init(&signal->signal, &attr), ZEL_TRACE_ERRS, __func__,
               "pthread_cond_init failed")) {
        failed(pthread_condattr_destroy(&attr), ZEL_TRACE_ERRS, __func__,
               "pthread_condattr_destroy failed 2");
        failed(pthread_mutex_destroy(&signal->signalLock), ZEL_TRACE_ERRS, __func__,
               "pthread_mutex_destroy failed");
        std::free(signal);
        return 0;
    }
    failed(pthread_condattr_destroy(&attr), ZEL_TRACE_ERRS, __func__, "pthread_condattr_destroy failed 1");
    *ppSignal = signal;
    return 1;
}

ZEL_API int zel_mtLockSignalData(ZEL_SIGNAL_T* pSignal) {
    if (pSignal == nullptr) return 0;
    return failed(pthread_mutex_lock(&pSignal->signalLock), ZEL_TRACE_ERRS, __func__,
                  "pthread_mutex_lock failed")
               ? 0
               : 1;
}

ZEL_API int zel_mtUnlockSignalData(ZEL_SIGNAL_T* pSignal) {
    if (pSignal == nullptr) return 0;
    return failed(pthread_mutex_unlock(&pSignal->signalLock), ZEL_TRACE_ERRS, __func__,
                  "pthread_mutex_unlock failed")
               ? 0
               : 1;
}

ZEL_API int zel_mtWaitForSignal(ZEL_SIGNAL_T* pSignal, unsigned int timeout_ms) {
    if (pSignal == nullptr) return EINVAL;
    const timespec deadline = deadlineAfter(timeout_ms);
    const int rc = pthread_cond_timedwait(&pSignal->signal, &pSignal->signalLock, &deadline);
    if (rc != 0 && rc != ETIMEDOUT) withErrno(ZEL_TRACE_ERRS, __func__, "pthread_cond_timedwait failed", rc);
    return rc;
}

ZEL_API int zel_mtBroadCastSignal(ZEL_SIGNAL_T* pSignal) {
    if (pSignal == nullptr) return 0;
    return failed(pthread_cond_broadcast(&pSignal->signal), ZEL_TRACE_ERRS, __func__,
                  "pthread_cond_broadcast failed")
               ? 0
               : 1;
}

ZEL_API int zel_mtDestroySignal(ZEL_SIGNAL_T* pSignal) {
    if (pSignal == nullptr) return 0;
    failed(pthread_cond_destroy(&pSignal->signal), ZEL_TRACE_WARNINGS, __func__,
           "pthread_cond_destroy failed");
    failed(pthread_mutex_destroy(&pSignal->signalLock), ZEL_TRACE_WARNINGS, __func__,
           "pthread_mutex_destroy failed");
    std::free(pSignal);
    return 1;
}

ZEL_API int zel_mtCreateThread(ZEL_THREAD_T** ppThread, ZEL_THREADCALLBACK_T* callback, void* data) {
    if (callback == nullptr || ppThread == nullptr) return 0;
    *ppThread = nullptr;
    void* storage = std::calloc(1, sizeof(ZEL_THREAD_T));
    if (storage == nullptr) return 0;
    auto* thread = new (storage) ZEL_THREAD_T{data, callback, {}, nullptr, {false}};
    if (zel_mtCreateSignal(&thread->threadCancelled) == 0) {
        zel::trace::line(ZEL_TRACE_ERRS, __func__, "zel_mtCreateSignal failed");
        thread->~ZEL_THREAD_T();
        std::free(storage);
        return 0;
    }
    // Library threads take no signals of the process: they are started with every signal blocked.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const int rc = pthread_create(&thread->threadHandle, nullptr, threadMain, thread);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (failed(rc, ZEL_TRACE_ERRS, __func__, "pthread_create failed")) {
        zel_mtDestroySignal(thread->threadCancelled);
        thread->~ZEL_THREAD_T();
        std::free(storage);
        return 0;
    }
    *ppThread = thread;
    return 1;
}

ZEL_API int zel_mtDestroyThread(ZEL_THREAD_T* pThread) {
    if (pThread == nullptr) return 0;
    if (zel_mtBroadCastSignal(pThread->threadCancelled) == 0) {
        zel::trace::line(ZEL_TRACE_WARNINGS, __func__, "zel_mtBroadCastSignal failed");
    }
    pThread->stopRequested.store(true);
    failed(pthread_join(pThread->threadHandle, nullptr), ZEL_TRACE_WARNINGS, __func__, "pthread_join failed");
    if (zel_mtDestroySignal(pThread->threadCancelled) == 0) {
        zel::trace::line(ZEL_TRACE_WARNINGS, __func__, "zel_mtDestroySignal failed");
    }
    pThread->~ZEL_THREAD_T();
    std::free(pThread);
    return 1;
}

ZEL_API int zel_mtThreadIsCurrent(ZEL_THREAD_T* pThread) {
    return pThread != nullptr && pthread_equal(pThread->threadHandle, pthread_self()) != 0 ? 1 : 0;
}

ZEL_API void zel_mtThreadTestCancelled(ZEL_THREAD_T* pThread) {
    // A pending request ends the calling thread here. Only C frames may stand between this call and the
    // thread loop: the exit unwinds them.
    if (pThread != nullptr && pThread->stopRequested.load() && zel_mtThreadIsCurrent(pThread) != 0) {
        pthread_exit(nullptr);
    }
}

ZEL_API unsigned long zel_mtCurrentThreadID(void) {
    return static_cast<unsigned long>(pthread_self());
}

}  // extern "C"
