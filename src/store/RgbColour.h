#pragma once

#include <cstdint>

namespace memvane {

// A plain colour, one byte per channel.
struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

}  // namespace memvane
