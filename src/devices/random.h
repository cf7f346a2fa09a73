// The game's random draws, replaceable by a seeded or scripted source in tests.
#pragma once

// 0 to n - 1, for n > 0.
int random_below(int n);

// nullptr restores the C library's rand().
void set_random_source(int (*source)());
