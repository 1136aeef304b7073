#pragma once

#include "store/DateTime.h"

namespace memvane {

// Where the present moment comes from; tests set their own.
class Clock {
public:
    virtual ~Clock() = default;
    // The present local date and time, to the millisecond.
    virtual DateTime now() const = 0;
};

}  // namespace memvane
