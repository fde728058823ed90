// Locks, signals, threads and monotonic time: the library's only synchronisation primitives.
//
// Internal calls return 1 for success and 0 for failure, except zel_mtWaitForSignal, which returns 0
// when woken and ETIMEDOUT when its time ran out. Every wait reads the library's one clock.
// A missing time (NULL) is never touched: comparisons and differences give 0, and a deadline that
// cannot be read has expired.
#pragma once

#include <pthread.h>
#include <time.h>

#include <atomic>

#include "zel/base.h"

ZEL_EXTERN_C_BEGIN

typedef pthread_mutex_t ZEL_DATALOCK_T;  // recursive

typedef struct zel_signal_t {
    int waitCount;
    pthread_cond_t signal;
    pthread_mutex_t signalLock;
} ZEL_SIGNAL_T;

typedef struct zel_thread_s ZEL_THREAD_T;
typedef int ZEL_THREADCALLBACK_T(ZEL_THREAD_T* pThread, void* pData, int* pDone);

struct zel_thread_s {
    void* pData;
    ZEL_THREADCALLBACK_T* pFunc;
    pthread_t threadHandle;
    ZEL_SIGNAL_T* threadCancelled;
    std::atomic<bool> stopRequested;  // the cancellation request, acted on between two calls
};

typedef struct timespec ZEL_REALTIME_T;

ZEL_API int zel_mtCreateLock(ZEL_DATALOCK_T* lock);
ZEL_API int zel_mtCloseLock(ZEL_DATALOCK_T* lock);
ZEL_API int zel_mtOpenLock(ZEL_DATALOCK_T* lock);
ZEL_API int zel_mtDestroyLock(ZEL_DATALOCK_T* lock);

ZEL_API int zel_mtCreateSignal(ZEL_SIGNAL_T** ppSignal);
ZEL_API int zel_mtLockSignalData(ZEL_SIGNAL_T* pSignal);
ZEL_API int zel_mtUnlockSignalData(ZEL_SIGNAL_T* pSignal);
ZEL_API int zel_mtWaitForSignal(ZEL_SIGNAL_T* pSignal, unsigned int timeout_ms);
ZEL_API int zel_mtBroadCastSignal(ZEL_SIGNAL_T* pSignal);
ZEL_API int zel_mtDestroySignal(ZEL_SIGNAL_T* pSignal);

ZEL_API int zel_mtCreateThread(ZEL_THREAD_T** ppThread, ZEL_THREADCALLBACK_T* callback, void* data);
ZEL_API int zel_mtDestroyThread(ZEL_THREAD_T* pThread);
ZEL_API int zel_mtThreadIsCurrent(ZEL_THREAD_T* pThread);
ZEL_API void zel_mtThreadTestCancelled(ZEL_THREAD_T* pThread);
ZEL_API unsigned long zel_mtCurrentThreadID(void);

ZEL_API void zel_RTime(ZEL_REALTIME_T* rtime);
ZEL_API void zel_IncRTime(ZEL_REALTIME_T* rtime, int inc_ms);
ZEL_API int zel_CompRTime(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2);
ZEL_API unsigned int zel_MSDiffRTime(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2);
ZEL_API int zel_IsRTimeExpired(const ZEL_REALTIME_T* time1, const ZEL_REALTIME_T* time2, unsigned int tov);
ZEL_API void zel_msleep(unsigned int time_ms);

ZEL_EXTERN_C_END

namespace zel {

// The library's time now.
inline ZEL_REALTIME_T now() {
    ZEL_REALTIME_T t{};
    zel_RTime(&t);
    return t;
}

// `base` plus `ms` milliseconds.
inline ZEL_REALTIME_T after(ZEL_REALTIME_T base, int ms) {
    zel_IncRTime(&base, ms);
    return base;
}

// Whether a timer of `period_ms` with this deadline has run out: its deadline has passed, or it lies
// further ahead than the period could have put it.
inline bool expired(const ZEL_REALTIME_T& current, const ZEL_REALTIME_T& deadline, unsigned int period_ms) {
    return zel_IsRTimeExpired(&current, &deadline, period_ms) != 0;
}

}  // namespace zel
