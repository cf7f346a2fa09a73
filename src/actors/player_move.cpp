// Moving the player.
//
// A step tries the full 16 pixels first. When the tiles or a monster block it, the player
// goes back and creeps one pixel at a time until the next pixel would be blocked, so he
// ends flush against what stopped him. Every box tried touches what it meets (pick-ups, the
// door, stairs, messages), the creep's as well. Running into a monster attacks it once.
#include "actors/player_move.h"

#include <cstring>

#include "actors/collision.h"
#include "state/monster_table.h"
#include "state/item_table.h"
#include "state/facing_frames.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "devices/random.h"
#include "devices/sound.h"

namespace {

void offset(int dir, int amount, int& x, int& y)
{
    switch (dir) {
    case DIR_UP: y -= amount; break;
    case DIR_DOWN: y += amount; break;
    case DIR_LEFT: x -= amount; break;
    default: x += amount; break;
    }
}

// The tiles first: a monster is met only where the tiles let the box stand.
bool blocked_at(int x, int y) { return player_touches(tile_met(x, y)) || touch_monster(x, y); }

// The monster run into: the highest-numbered moving monster of the room still standing. (A
// castle may put two in a room: a dead one no longer blocks, nor takes the blows.)
int monster_run_into()
{
    int found = -1;
    for (int i = 0; i < MOVING_MONSTERS; ++i)
        if (game.monsters[i].room == game.current_room && game.monsters[i].state == MONSTER_ACTIVE)
            found = i;
    return found;
}

void attack(MonsterRecord& m)
{
    if (random_below(10) <= 3 && (game.carried & item_flag(ITEM_SWORD))) {
        m.hit_points -= random_below(10) + 10;
        sayf(1, "You Hit The %s %s!", m.adjective, m.name);
        if (m.hit_points <= 0) {
            sayf(1, "You Killed The %s %s!", m.adjective, m.name);
            m.state = MONSTER_DEAD;
            std::strcpy(m.adjective, "Dead");
        }
    } else {
        sayf(1, "You Missed The %s %s!", m.adjective, m.name);
    }
    say_line(2, "");
}

// The next frame of the facing's walk band, or its first.
void advance_walk_frame()
{
    ++game.player_frame;
    if (!in_walk_band(game.player_dir, game.player_frame))
        game.player_frame = walk_band_start(game.player_dir);
}

}  // namespace

void move_player(int dir)
{
    game.player_dir = dir;
    advance_walk_frame();
    play_step_sound();

    int marked = -1;
    const int start_x = game.player_x, start_y = game.player_y;
    int x = start_x, y = start_y;
    offset(dir, STEP, x, y);
    if (blocked_at(x, y)) {
        if (touch_monster(x, y))
            marked = monster_run_into();
        x = start_x;
        y = start_y;
        // The full step was blocked, so the creep meets the obstacle within 16 pixels.
        for (int i = 0; i < STEP; ++i) {
            offset(dir, 1, x, y);
            if (blocked_at(x, y)) {
                offset(dir, -1, x, y);
                break;
            }
        }
    }
    game.player_x = x;
    game.player_y = y;

    if (marked >= 0)
        attack(game.monsters[marked]);
}
