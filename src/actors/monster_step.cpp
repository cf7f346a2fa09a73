// The monster step.
#include "actors/monster_step.h"

#include <allegro.h>

#include "actors/collision.h"
#include "state/monster_table.h"
#include "state/facing_frames.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "devices/random.h"

namespace {

constexpr int MONSTER_STEP = 8;

// One move along an axis: taken back when it would touch the player (marking a strike),
// and again when the tiles block the position the contact test left.
void move_axis(int index, int32_t& coord, int amount, int& striker)
{
    MonsterRecord& m = game.monsters[index];
    coord += amount;
    if (touch_monster(game.player_x, game.player_y)) {
        striker = index;
        coord -= amount;
    }
    if (tiles_block(m.x, m.y))
        coord -= amount;
}

void strike(MonsterRecord& m)
{
    if (random_below(10) > 3) {
        sayf(2, "The %s %s Missed You!", m.adjective, m.name);
        return;
    }
    game.health -= m.damage;
    if (game.health < 1)
        game_over = true;
    sayf(2, "The %s %s Hit You!", m.adjective, m.name);
}

// itofix without its shift, which is undefined for a negative offset; the same value for
// every offset a room can hold.
fixed to_fixed(int v) { return v * 0x10000; }

}  // namespace

int monster_facing(int dx, int dy)
{
    // The library's angle: a full turn is 256, atan2 from -128 to 128; d lies in 0..256.
    const int d = fixtoi(itofix(128) - fixatan2(to_fixed(dx), to_fixed(dy)));
    if (d >= 96 && d <= 159)
        return DIR_UP;
    if (d >= 32 && d <= 95)
        return DIR_LEFT;
    if (d >= 160 && d <= 223)
        return DIR_RIGHT;
    return DIR_DOWN;
}

void monster_step()
{
    int striker = -1;
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        MonsterRecord& m = game.monsters[i];
        if (m.room != game.current_room || m.state == MONSTER_DEAD)
            continue;
        m.dir = monster_facing(m.x - game.player_x, m.y - game.player_y);
        if (i != MONSTER_VAMPIRE)
            ++m.frame;
        if (i < MOVING_MONSTERS) {
            if (m.y > game.player_y)
                move_axis(i, m.y, -MONSTER_STEP, striker);
            if (m.y < game.player_y)
                move_axis(i, m.y, MONSTER_STEP, striker);
            if (m.x > game.player_x)
                move_axis(i, m.x, -MONSTER_STEP, striker);
            if (m.x < game.player_x)
                move_axis(i, m.x, MONSTER_STEP, striker);
        }
        if (!in_walk_band(m.dir, m.frame))
            m.frame = walk_band_start(m.dir);
    }
    if (striker >= 0)
        strike(game.monsters[striker]);
}
