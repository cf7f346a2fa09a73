// The booby trap of room 82 and the dark room 68.
#include "world/special_rooms.h"

#include <allegro.h>

#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "devices/sound.h"
#include "world/room_change.h"
#include "world/tiles.h"

namespace {

constexpr int FLOOD_ROWS[] = {FLOOD_ROW_A, FLOOD_ROW_B};

void show_frame(int hold_ms)
{
    if (show_trap_frame)
        show_trap_frame(hold_ms);
}

void spring_trap()
{
    play_trap_sound();
    say_line(1, "Oh No! A Booby Trap!");
    show_frame(0);
    flood_room();
    say_line(2, "You Drowned!");
    show_frame(1000);
    game_over = true;
    player_drowned = true;
}

}  // namespace

void (*show_trap_frame)(int hold_ms) = nullptr;

bool trap_zone_holds(int x) { return x >= TRAP_MIN_X && x <= TRAP_MAX_X; }

void flood_room()
{
    Room& room = game.rooms[TRAP_ROOM - 1];
    for (int row : FLOOD_ROWS) {
        room.tiles[row][FLOOD_FIRST_COL] = TILE_WALL;
        room.tiles[row][FLOOD_LAST_COL] = TILE_WALL;
    }
    for (int col = FLOOD_FIRST_COL + 1; col < FLOOD_LAST_COL; ++col) {
        for (int row : FLOOD_ROWS)
            room.tiles[row][col] = TILE_WATER;
        show_frame(0);
    }
}

void check_special_rooms()
{
    if (game.current_room == TRAP_ROOM && trap_zone_holds(game.player_x) && !(game.worn & item_flag(ITEM_NECKLACE)))
        spring_trap();

    if (game.current_room == DARK_ROOM && !(game.carried & item_flag(ITEM_LAMP))) {
        // With no way back up the player stays, but is still told why he sees nothing.
        enter_room(game.rooms[DARK_ROOM - 1].exits[EXIT_STAIR_M]);
        say("It's Too Dark To See Down There!");
    }
}
