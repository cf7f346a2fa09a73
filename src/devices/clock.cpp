// pace and take_monster_tick over the library's rest and the timer's flag.
#include "devices/clock.h"

#include <allegro.h>

#include "devices/recording.h"
#include "state/game_state.h"

void pace(int ms)
{
    if (!pace_dropped())
        rest(ms);
}

bool take_monster_tick() { return recording_timer_flag(monster_tick.exchange(0) != 0); }

bool set_aside_monster_tick() { return monster_tick.exchange(0) != 0; }

void restore_monster_tick(bool flag) { monster_tick = flag ? 1 : 0; }
