// The monster timer and its flag, the live time source over them and the library's rest,
// and the source in use.
#include "devices/clock.h"

#include <allegro.h>

std::atomic<int32_t> monster_tick{0};

namespace {

constexpr int MONSTER_TIMER_MS = 45;

// Called by the library's timer thread.
void monster_timer_tick() { monster_tick = 1; }

bool take_live_tick() { return monster_tick.exchange(0) != 0; }

void rest_live(int ms) { rest(ms); }

const TimeSource live_time = {take_live_tick, rest_live};

// The time as the run has it wired: the source in use, and whether the timer runs.
struct ClockWiring {
    const TimeSource* in_use = &live_time;
    bool timer_on = false;
};

ClockWiring clock_wiring;

}  // namespace

void start_monster_timer() { clock_wiring.timer_on = install_int(monster_timer_tick, MONSTER_TIMER_MS) == 0; }

void set_time_source(const TimeSource* source) { clock_wiring.in_use = source ? source : &live_time; }

const TimeSource* time_source() { return clock_wiring.in_use; }

void pace(int ms) { clock_wiring.in_use->pace(ms); }

bool take_monster_tick() { return clock_wiring.in_use->take_tick(); }

bool set_aside_monster_tick() { return monster_tick.exchange(0) != 0; }

void restore_monster_tick(bool flag) { monster_tick = flag ? 1 : 0; }

void forget_monster_tick() { monster_tick = 0; }

void reset_clock()
{
    if (clock_wiring.timer_on)
        remove_int(monster_timer_tick);
    clock_wiring = ClockWiring();
}
