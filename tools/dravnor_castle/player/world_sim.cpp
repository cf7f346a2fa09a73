// Saving, restoring and stepping copies of the world through the game's own code.
#include "player/world_sim.h"

#include <cstring>

#include "actors/arrow_step.h"
#include "shell/pass_commands.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

void save_world(WorldCopy& into)
{
    std::memcpy(&into.game, &game, sizeof game);
    into.stair_touch = stair_touch;
    into.game_over = game_over;
    into.player_drowned = player_drowned;
}

void load_world(const WorldCopy& from)
{
    std::memcpy(&game, &from.game, sizeof game);
    stair_touch = from.stair_touch;
    game_over = from.game_over;
    player_drowned = from.player_drowned;
}

Place place_now() { return {game.current_room, game.player_x, game.player_y, game.player_dir}; }

StepSim::StepSim(const WorldCopy& base) : base_(base)
{
    load_world(base_);
    for (const MonsterRecord& m : base_.game.monsters)
        if (m.room >= 1 && m.room <= ROOM_COUNT)
            monster_in_[m.room] = true;
}

StepSim::~StepSim() { load_world(base_); }

void StepSim::touch(int room)
{
    if (room >= 1 && room <= ROOM_COUNT && !is_touched_[room]) {
        is_touched_[room] = true;
        touched_.push_back(room);
    }
}

namespace {

// Puts back what differs: a step seldom changes a room, an item or a monster, and comparing
// reads half of what copying writes (the restore runs four times a place searched).
template <typename T>
void put_back(T& now, const T& base)
{
    if (std::memcmp(&now, &base, sizeof now) != 0)
        std::memcpy(&now, &base, sizeof now);
}

}  // namespace

void StepSim::restore()
{
    const GameState& b = base_.game;
    // A step meets only the monsters of the rooms it passes through, and the items only by
    // picking one up (what is carried changes): nothing else of them can differ from the base.
    bool monsters_met = false;
    for (int r : touched_) {
        put_back(game.rooms[r - 1], b.rooms[r - 1]);
        monsters_met = monsters_met || monster_in_[r];
        is_touched_[r] = false;
    }
    touched_.clear();
    const bool items_met = game.carried != b.carried || game.carried_count != b.carried_count || game.worn != b.worn;
    game.current_room = b.current_room;
    game.player_x = b.player_x;
    game.player_y = b.player_y;
    game.player_dir = b.player_dir;
    game.player_frame = b.player_frame;
    game.carried = b.carried;
    game.carried_count = b.carried_count;
    game.worn = b.worn;
    game.health = b.health;
    game.rooms_visited = b.rooms_visited;
    if (items_met)
        put_back(game.items, b.items);
    if (monsters_met)
        put_back(game.monsters, b.monsters);
    game.message_line1[0] = '\0';
    game.message_line2[0] = '\0';
    stair_touch = 0;
    game_over = false;
    player_drowned = false;
}

void StepSim::place(const Place& p)
{
    restore();
    touch(base_.game.current_room);
    touch(p.room);
    if (p.room != game.current_room) {
        deactivate_room_monsters(game.current_room);
        game.current_room = p.room;
        activate_room_monsters(p.room);
    }
    game.player_x = p.x;
    game.player_y = p.y;
    game.player_dir = p.dir;
}

void StepSim::step(int arrow_key)
{
    touch(game.current_room);
    const int before = game.current_room;
    const ArrowStep step = handle_arrow(direction_of_arrow_key(arrow_key));
    touch(before);
    touch(step.room);
    touch(game.current_room);
    check_special_rooms();
    finish_flood();
    touch(game.current_room);
}

bool StepSim::ended() const { return game_over || game.current_room == castle.places.way_out_room; }
