#include "store/ColourDrift.h"

#include "store/RandomGenerator.h"

namespace memvane {

namespace {

// The channel moves down by draw(down) and up by draw(up); a result outside
// 0..255 wraps round.
std::uint8_t driftChannel(std::uint8_t channel, RandomGenerator& random, std::uint32_t down,
                          std::uint32_t up) {
    // Both draws are taken before the sum, and in this order: the sequence of
    // draws is part of what makes every run drift the same way.
    const std::uint32_t fall = random.bounded(down);
    const std::uint32_t rise = random.bounded(up);
    // Unsigned arithmetic wraps modulo 2^32; its low byte is the sum modulo 256.
    return static_cast<std::uint8_t>(std::uint32_t{channel} - fall + rise);
}

std::uint8_t shiftChannel(std::uint8_t channel, std::uint8_t offset) {
    return static_cast<std::uint8_t>(std::uint32_t{channel} + offset);
}

}  // namespace

DriftedColours colourDriftStep(RgbColour panel, RandomGenerator& random) {
    DriftedColours result;
    result.panel.red = driftChannel(panel.red, random, 4, 2);
    result.panel.green = driftChannel(panel.green, random, 4, 4);
    result.panel.blue = driftChannel(panel.blue, random, 6, 2);
    result.text.red = shiftChannel(result.panel.red, 160);
    result.text.green = shiftChannel(result.panel.green, 96);
    result.text.blue = shiftChannel(result.panel.blue, 128);
    return result;
}

}  // namespace memvane
