// random_below: a 64-bit linear congruential generator (Knuth's MMIX constants), its top 31
// bits modulo n. Being the game's own, a recorded seed replays the same draws anywhere.
#include "devices/random.h"

namespace {

uint64_t state = 0;

int next_draw()
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(state >> 33);
}

int (*draw)() = next_draw;

}  // namespace

void seed_random(uint32_t seed) { state = seed; }

void set_random_source(int (*source)()) { draw = source ? source : next_draw; }

int random_below(int n) { return draw() % n; }
