// A FIFO behind a signal: producers enqueue, a consumer waits for data with a time-out. A full queue
// refuses new items, so nothing is ever dropped from a queue.
#pragma once

#include "foundation/zel_stack.h"
#include "foundation/zel_threads.h"

ZEL_EXTERN_C_BEGIN

typedef struct zel_queue_s {
    ZEL_FIFOSTACK_T* fifo;
    ZEL_SIGNAL_T* notEmptySignal;  // its lock guards the FIFO
} ZEL_QUEUE_T;

ZEL_API ZEL_QUEUE_T* zel_queueCreate(int desiredSize, ZEL_BOOLEAN_T enforceLimit);
ZEL_API void zel_queueDestroy(ZEL_QUEUE_T* queue);
// The queue owns `item` only when the result is ZEL_SUCCESS.
ZEL_API ZEL_RESULT_T zel_enqueue(ZEL_QUEUE_T* queue, void* item);
ZEL_API ZEL_RESULT_T zel_dequeue(ZEL_QUEUE_T* queue, void** item);
ZEL_API ZEL_RESULT_T zel_dequeueWithTimeout(ZEL_QUEUE_T* queue, void** item, int timeout_ms);

ZEL_EXTERN_C_END

namespace zel::queue {

// Frees (with free()) every item the queue holds, without waiting; returns how many there were.
int drain(ZEL_QUEUE_T* queue);

}  // namespace zel::queue
