// Scopes over the library's locks: a lock taken is released on every way out.
#pragma once

#include "foundation/zel_threads.h"

namespace zel {

// Holds a data lock for its life. ok() is false when the lock could not be taken.
class Held {
  public:
    explicit Held(ZEL_DATALOCK_T& lock) : lock_(&lock), held_(zel_mtCloseLock(&lock) != 0) {}
    ~Held() { release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    bool ok() const { return held_; }
    void release() {
        if (held_) zel_mtOpenLock(lock_);
        held_ = false;
    }

  private:
    ZEL_DATALOCK_T* lock_;
    bool held_;
};

// Holds a signal's mutex for its life.
class HeldSignal {
  public:
    explicit HeldSignal(ZEL_SIGNAL_T* signal) : signal_(signal), held_(zel_mtLockSignalData(signal) != 0) {}
    ~HeldSignal() { release(); }
    HeldSignal(const HeldSignal&) = delete;
    HeldSignal& operator=(const HeldSignal&) = delete;

    bool ok() const { return held_; }
    void release() {
        if (held_) zel_mtUnlockSignalData(signal_);
        held_ = false;
    }

  private:
    ZEL_SIGNAL_T* signal_;
    bool held_;
};

}  // namespace zel
