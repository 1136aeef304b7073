#pragma once

#include "store/Clock.h"

namespace memvane::testing {

// A clock that stands still until a test sets or advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TDateTime now = 0.0) : now_(now) {}
    TDateTime now() const override { return now_; }
    void set(TDateTime now) { now_ = now; }
    void advanceSeconds(double seconds) { now_ += seconds / 86400.0; }

private:
    TDateTime now_;
};

}  // namespace memvane::testing
