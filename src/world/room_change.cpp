// Room changes: edge exits, stairs and the swap of active monsters.
#include "world/room_change.h"

#include "state/game_state.h"
#include "state/messages.h"
#include "world/monster_units.h"

namespace {

// What a direction leads to: the edge it leaves by, and the facing after stairs.
struct DirectionRule {
    int exit_slot;
    int facing_after_stairs;
};

// By Direction.
constexpr DirectionRule direction_rules[] = {
    {EXIT_UP, DIR_DOWN},
    {EXIT_DOWN, DIR_UP},
    {EXIT_LEFT, DIR_RIGHT},
    {EXIT_RIGHT, DIR_LEFT},
};

}  // namespace

void deactivate_room_monsters(int room)
{
    for (MonsterRecord& m : game.monsters)
        if (m.room == room) {
            // The division snaps to the tile corner: x = 200 gives 6, which comes back as 192.
            // Dead monsters are converted too; only their state is left alone.
            place_in_tiles(m);
            if (m.state != MONSTER_DEAD)
                m.state = MONSTER_INACTIVE;
        }
}

void activate_room_monsters(int room)
{
    for (MonsterRecord& m : game.monsters)
        if (m.room == room) {
            place_in_pixels(m);
            if (m.state != MONSTER_DEAD)
                m.state = MONSTER_ACTIVE;
        }
}

void enter_room(int n)
{
    if (n < 1 || n > ROOM_COUNT)
        return;
    clear_messages();
    // Must run before current_room changes, since a monster's units depend on whether its room is
    // current. Entering the same room again goes through tiles and back, so its monsters snap to
    // tile corners.
    deactivate_room_monsters(game.current_room);
    game.current_room = n;
    activate_room_monsters(n);
    Room& room = game.rooms[n - 1];
    if (room.visited == 0) {
        room.visited = 1;
        ++game.rooms_visited;
    }
}

void take_edge_exit(Direction dir)
{
    const DirectionRule& r = direction_rules[dir];
    if (!at_exit_edge(r.exit_slot, game.player_x, game.player_y))
        return;
    const int target = current_room_record().exits[r.exit_slot];
    if (target == 0)
        return;
    enter_room(target);
    const BoxCorner across = across_exit_edge(r.exit_slot, {game.player_x, game.player_y});
    game.player_x = across.x;
    game.player_y = across.y;
}

// Any value but STAIR_N gives the M slot, so take_stairs rules out STAIR_NONE first.
int stair_exit_slot(int touched) { return touched == STAIR_N ? EXIT_STAIR_N : EXIT_STAIR_M; }

void take_stairs(Direction dir)
{
    if (stair_touch == STAIR_NONE)
        return;
    const int target = current_room_record().exits[stair_exit_slot(stair_touch)];
    // A stair without a room behind it leaves the player where he stands.
    if (target != 0) {
        game.player_dir = direction_rules[dir].facing_after_stairs;
        enter_room(target);
    }
    stair_touch = STAIR_NONE;
}
