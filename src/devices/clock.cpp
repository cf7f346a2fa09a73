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
const TimeSource* time_in_use = &live_time;

}  // namespace

void start_monster_timer() { install_int(monster_timer_tick, MONSTER_TIMER_MS); }

void set_time_source(const TimeSource* source) { time_in_use = source ? source : &live_time; }

const TimeSource* time_source() { return time_in_use; }

void pace(int ms) { time_in_use->pace(ms); }

bool take_monster_tick() { return time_in_use->take_tick(); }

bool set_aside_monster_tick() { return monster_tick.exchange(0) != 0; }

void restore_monster_tick(bool flag) { monster_tick = flag ? 1 : 0; }
