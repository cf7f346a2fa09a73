// The game's random draws: its own seeded generator, replaceable by a scripted source in tests.
#pragma once

#include <cstdint>

// 0 to n - 1, for n > 0.
int random_below(int n);

// Starts the game's generator afresh; the same seed gives the same draws on every machine.
void seed_random(uint32_t seed);

// nullptr restores the game's generator.
void set_random_source(int (*source)());

// For the tests: the game's generator, seeded with 0 as the program starts.
void reset_random();
