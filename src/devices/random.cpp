// random_below: a 64-bit linear congruential generator (Knuth's MMIX constants), its top 31
// bits modulo n. Being the game's own, a recorded seed replays the same draws anywhere.
#include "devices/random.h"

namespace {

int next_draw();

// The generator and the source the draws come from.
struct RandomDraws {
    uint64_t state = 0;
    int (*draw)() = next_draw;
};

RandomDraws random_draws;

int next_draw()
{
    random_draws.state = random_draws.state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(random_draws.state >> 33);
}

}  // namespace

void seed_random(uint32_t seed) { random_draws.state = seed; }

void set_random_source(int (*source)()) { random_draws.draw = source ? source : next_draw; }

int random_below(int n) { return random_draws.draw() % n; }

void reset_random() { random_draws = RandomDraws(); }
