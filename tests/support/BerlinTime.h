#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace memvane::testing {

// Every case runs in Berlin, whose clocks went forward at 02:00 on
// 2025-03-30 (to 03:00) and back at 03:00 on 2025-10-26 (to 02:00), and
// in 2027 on 03-28 and 10-31.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace memvane::testing
