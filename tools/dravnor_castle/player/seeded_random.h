// A seeded random source for the game's draws, so that a played game can be repeated.
#pragma once

#include <cstdint>

// Installs the generator as the game's random source, started from the seed.
void use_seeded_random(uint32_t seed);
