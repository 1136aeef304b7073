#include "store/RandomGenerator.h"

namespace memvane {

namespace {
constexpr std::uint32_t kMultiplier = 134775813U;
}  // namespace

std::uint32_t RandomGenerator::bounded(std::uint32_t n) {
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's step.
    seed_ = seed_ * kMultiplier + 1U;
    const std::uint64_t product = std::uint64_t{seed_} * std::uint64_t{n};
    return static_cast<std::uint32_t>(product >> 32U);
}

RandomGenerator& RandomGenerator::global() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace memvane
