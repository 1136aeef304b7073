#pragma once

#include <cstdint>

namespace memvane {

// The program's pseudo-random generator: a 32-bit linear congruential
// generator (multiplier 134775813, increment 1) whose draws are the high half
// of seed × n. Its sequence from seed 0 is fixed, so the about window's colour
// drift is the same on every run.
class RandomGenerator final {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) : seed_(seed) {}

    // Advances the seed, then returns a number from 0 to n - 1 (0 when n is 0).
    std::uint32_t bounded(std::uint32_t n);

    std::uint32_t seed() const { return seed_; }

    // The one generator of the process. It starts at seed 0 and is never
    // reseeded, so its sequence runs on over the program's whole life.
    static RandomGenerator& global();

private:
    std::uint32_t seed_;
};

}  // namespace memvane
