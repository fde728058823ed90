// The queue: a FIFO whose signal lock is the only lock any container has.
#include "foundation/zel_queue.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/zel_trace.h"

namespace {

using zel::trace::error;
using zel::trace::line;

}  // namespace

extern "C" {

ZEL_API ZEL_QUEUE_T* zel_queueCreate(int desiredSize, ZEL_BOOLEAN_T enforceLimit) {
    auto* queue = static_cast<ZEL_QUEUE_T*>(std::calloc(1, sizeof(ZEL_QUEUE_T)));
    if (queue == nullptr) return nullptr;
    if (zel_FIFOCreate(&queue->fifo, desiredSize, enforceLimit) == 0) {
        std::free(queue);
        return nullptr;
    }
    if (zel_mtCreateSignal(&queue->notEmptySignal) == 0) {
        zel_FIFODestroy(queue->fifo, 1);
        std::free(queue);
        return nullptr;
    }
    return queue;
}

ZEL_API void zel_queueDestroy(ZEL_QUEUE_T* queue) {
    if (queue == nullptr) return;
    zel_FIFODestroy(queue->fifo, 1);
    zel_mtDestroySignal(queue->notEmptySignal);
    std::free(queue);
}

ZEL_API ZEL_RESULT_T zel_enqueue(ZEL_QUEUE_T* queue, void* item) {
    if (queue == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (zel_mtLockSignalData(queue->notEmptySignal) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "LockSignalData failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (zel_FIFOIsFull(queue->fifo) != 0) {
        rc = ZEL_ERR_TO_MANY_ITEMS;
        error(rc, __func__, "Queue is full, can't enqueue.");
    } else if (zel_FIFOPush(queue->fifo, item) == 0) {
        rc = ZEL_ERR_FAILED;
        error(rc, __func__, "Enqueue failed.");
    } else {
        zel_mtBroadCastSignal(queue->notEmptySignal);
        if (zel_FIFOIsFull(queue->fifo) != 0) {
            line(ZEL_TRACE_INFO, __func__, "Just a note: Enqueue succeeded but queue is now full.");
        }
    }
    zel_mtUnlockSignalData(queue->notEmptySignal);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_dequeue(ZEL_QUEUE_T* queue, void** item) {
    if (queue == nullptr || item == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    if (zel_mtLockSignalData(queue->notEmptySignal) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "LockSignalData failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (zel_FIFOPop(queue->fifo, item) == 0) {
        rc = ZEL_ERR_NO_DATA;
        error(rc, __func__, "Dequeue failed.");
    }
    zel_mtUnlockSignalData(queue->notEmptySignal);
    return rc;
}

ZEL_API ZEL_RESULT_T zel_dequeueWithTimeout(ZEL_QUEUE_T* queue, void** item, int timeout_ms) {
    if (queue == nullptr || item == nullptr) return ZEL_ERR_INVALID_PARAMETER;
    const unsigned int budget = timeout_ms > 0 ? static_cast<unsigned int>(timeout_ms) : 0;
    if (zel_mtLockSignalData(queue->notEmptySignal) == 0) {
        error(ZEL_ERR_SYNCH_FAILURE, __func__, "LockSignalData failed");
        return ZEL_ERR_SYNCH_FAILURE;
    }
    ZEL_REALTIME_T start{};
    zel_RTime(&start);
    while (zel_FIFOIsEmpty(queue->fifo) != 0) {
        ZEL_REALTIME_T now{};
        zel_RTime(&now);
        const unsigned int spent = zel_MSDiffRTime(&now, &start);
        line(ZEL_TRACE_INFO, __func__, "DEBUG: queue EMPTY, going to sleep until data comes in...");
        const int rc =
            spent >= budget ? ETIMEDOUT : zel_mtWaitForSignal(queue->notEmptySignal, budget - spent);
        line(ZEL_TRACE_INFO, __func__, "DEBUG: Wait returned, checking status, looking for data.");
        zel_RTime(&now);
        if (rc == ETIMEDOUT || zel_MSDiffRTime(&now, &start) >= budget) {
            zel_mtUnlockSignalData(queue->notEmptySignal);
            error(ZEL_ERR_NO_DATA, __func__, "Dequeue timed out");
            return ZEL_ERR_NO_DATA;
        }
        if (rc != 0) {
            zel_mtUnlockSignalData(queue->notEmptySignal);
            error(ZEL_ERR_SYNCH_FAILURE, __func__, "Wait returned an error");
            return ZEL_ERR_SYNCH_FAILURE;
        }
    }
    zel_FIFOPop(queue->fifo, item);
    ZEL_RESULT_T rc = ZEL_SUCCESS;
    if (*item != nullptr) {
        line(ZEL_TRACE_INFO, __func__, "DEBUG: Dequeue succeeded");
    } else {
        rc = ZEL_ERR_FAILED;
    }
    zel_mtUnlockSignalData(queue->notEmptySignal);
    return rc;
}

}  // extern "C"

namespace zel::queue {

int drain(ZEL_QUEUE_T* queue) {
    if (queue == nullptr || zel_mtLockSignalData(queue->notEmptySignal) == 0) return 0;
    int count = 0;
    void* item = nullptr;
    while (zel_FIFOPop(queue->fifo, &item) != 0) {
        std::free(item);
        ++count;
    }
    zel_mtUnlockSignalData(queue->notEmptySignal);
    return count;
}

}  // namespace zel::queue
