// xorshift32 behind the game's random edge.
#include "player/seeded_random.h"

#include "devices/random.h"

namespace {

uint32_t state = 1;

int next_draw()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state >> 1);
}

}  // namespace

void use_seeded_random(uint32_t seed)
{
    // xorshift never leaves zero; any other start is fine.
    state = seed ? seed : 0x9e3779b9u;
    set_random_source(next_draw);
}
