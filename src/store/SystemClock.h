#pragma once

#include "store/Clock.h"

namespace memvane {

// The machine's clock in the local time zone, which it reads afresh at
// every call.
class SystemClock final : public Clock {
public:
    DateTime now() const override;
};

}  // namespace memvane
