#pragma once

#include "store/Clock.h"

namespace memvane::testing {

// A clock that stands still until a test sets or advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime now = {}) : now_(now) {}
    DateTime now() const override { return now_; }
    void set(DateTime now) { now_ = now; }
    void advanceSeconds(double seconds) { now_ = now_.addSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace memvane::testing
