/*
 * Pins the exact colours colourDriftStep() returns. Each step moves the panel's channels by random
 * draws and derives the text colour from the new panel, with every channel wrapping modulo 256. A
 * new RandomGenerator repeats the same draws, which makes fixed expectations possible; each step
 * uses up draws, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "store/ColourDrift.h"
#include "store/RandomGenerator.h"
#include "store/RgbColour.h"

namespace memvane {

// GoogleTest finds this by argument-dependent lookup, so it has to be in the colour's own
// namespace. The conversion to int keeps byte-sized channels from printing as characters.
void PrintTo(const RgbColour& colour, std::ostream* out) {
    *out << '(' << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ')';
}

namespace {

struct Step {
    RgbColour panel;
    RgbColour text;
};

TEST(ColourDriftTest, FirstStepsFromButtonFace240) {
    // The text is the new panel plus (160, 96, 128): in the first row 240 + 160 = 400 wraps to
    // 144, 237 + 96 to 77 and 240 + 128 to 112.
    const std::array<Step, 3> steps = {{
        {{240, 237, 240}, {144, 77, 112}},
        {{239, 237, 240}, {143, 77, 112}},
        {{240, 238, 235}, {144, 78, 107}},
    }};
    RandomGenerator random;
    RgbColour panel{240, 240, 240};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        const DriftedColours drifted = colourDriftStep(panel, random);
        EXPECT_EQ(drifted.panel, steps[i].panel);
        EXPECT_EQ(drifted.text, steps[i].text);
        panel = drifted.panel;
    }
}

// The six draws of a step are pairs for red, green and blue; the first of a pair is subtracted and
// the second added.
TEST(ColourDriftTest, ChannelsWrapAtZeroAnd255) {
    // Step 1 draws (0, 0, 3, 0, 1, 1): green -3, blue -1 + 1.
    // Step 2 draws (1, 0, 1, 1, 0, 0): red -1.
    // Step 3 draws (0, 1, 0, 1, 5, 0): red +1, green +1, blue -5.
    RandomGenerator random;
    DriftedColours drifted = colourDriftStep(RgbColour{0, 1, 0}, random);
    EXPECT_EQ(drifted.panel, (RgbColour{0, 254, 0}));  // green at 1 loses 3
    EXPECT_EQ(drifted.text, (RgbColour{160, 94, 128}));

    drifted = colourDriftStep(RgbColour{0, 255, 255}, random);
    EXPECT_EQ(drifted.panel, (RgbColour{255, 255, 255}));  // red at 0 loses 1

    drifted = colourDriftStep(drifted.panel, random);
    EXPECT_EQ(drifted.panel, (RgbColour{0, 0, 250}));  // 255 gains 1
    EXPECT_EQ(drifted.text, (RgbColour{160, 96, 122}));
}

TEST(ColourDriftTest, TextOffsetWrapsRoundToo) {
    // Step 1 leaves red unchanged; the text's +160 must wrap past 255.
    RandomGenerator random;
    const DriftedColours drifted = colourDriftStep(RgbColour{200, 10, 255}, random);
    EXPECT_EQ(drifted.panel, (RgbColour{200, 7, 255}));
    EXPECT_EQ(drifted.text, (RgbColour{104, 103, 127}));
}

}  // namespace
}  // namespace memvane
