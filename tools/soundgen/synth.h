// synth.h: renders a parsed sound recipe into floating-point samples.
#pragma once

#include <vector>

#include "recipe.h"

namespace soundgen {

// Renders the whole sound: every voice mixed, echo, fade-out and normalising applied.
// The same recipe always gives the same samples (all randomness comes from the seed).
std::vector<float> render(const Recipe& recipe);

}  // namespace soundgen
