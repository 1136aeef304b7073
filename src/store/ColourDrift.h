#pragma once

#include "store/RgbColour.h"

namespace memvane {

class RandomGenerator;

// The colours of the about box after one drift step.
struct DriftedColours {
    RgbColour panel;
    RgbColour text;
};

// One step of the about box's colour drift. Draws six numbers from `random`,
// always in the same order, and moves each channel of `panel` by a small
// amount, wrapping round at 0 and 255. The text colour is the new panel
// colour shifted by a fixed offset per channel, so the text stays readable
// whatever the panel has drifted to.
DriftedColours colourDriftStep(RgbColour panel, RandomGenerator& random);

}  // namespace memvane
