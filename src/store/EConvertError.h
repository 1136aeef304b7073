#pragma once

#include <stdexcept>

namespace memvane {

// A text that is not a number, a key that is no valid date and time, or a
// character reference whose digits are not a number.
class EConvertError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace memvane
