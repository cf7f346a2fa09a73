// The rooms with rules of their own: the booby trap of room 82, the dark room 68 and its door,
// the start room's gate.
#include "world/special_rooms.h"

#include <array>

#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "devices/sound.h"
#include "world/room_change.h"
#include "world/tiles.h"

namespace {

// The flood's two rows, and the columns of water between its walls.
std::array<int, 2> flood_rows() { return {castle.places.flood_row_a, castle.places.flood_row_b}; }
int flood_columns() { return castle.places.flood_last_col - castle.places.flood_first_col - 1; }
constexpr int DROWNED_HOLD_MS = 1000;

// The flood in progress: how many of its frames have been made (0 when none is pending).
// Frame 1 shows the warning alone, frames 2 to 11 one more column of water each, frame 12
// the drowning.
struct TrapFlood {
    bool pending;
    int frames_made;
};
TrapFlood flood;

void fill_column(int col)
{
    Room& room = game.rooms[castle.places.trap_room - 1];
    if (col == castle.places.flood_first_col + 1)
        for (int row : flood_rows()) {
            room.tiles[row][castle.places.flood_first_col] = TILE_WALL;
            room.tiles[row][castle.places.flood_last_col] = TILE_WALL;
        }
    for (int row : flood_rows())
        room.tiles[row][col] = TILE_WATER;
}

void spring_trap()
{
    play_trap_sound();
    say_line(1, "Oh No! A Booby Trap!");
    game_over = true;
    player_drowned = true;
    flood = {true, 0};
}

}  // namespace

bool flood_pending() { return flood.pending; }

int advance_flood()
{
    if (!flood.pending)
        return 0;
    const int frame = ++flood.frames_made;
    if (frame == 1)
        return 0;
    if (frame <= 1 + flood_columns()) {
        fill_column(castle.places.flood_first_col + frame - 1);
        return 0;
    }
    say_line(2, "You Drowned!");
    flood = {false, 0};
    return DROWNED_HOLD_MS;
}

void finish_flood()
{
    while (flood_pending())
        advance_flood();
}

void forget_flood() { flood = {false, 0}; }

bool door_blocks_knight()
{
    if (game.current_room == castle.places.dark_room) {
        if (game.carried & item_flag(ITEM_KEY)) {
            for (const int col : {castle.places.dark_door_col_a, castle.places.dark_door_col_b})
                game.rooms[castle.places.dark_room - 1].tiles[castle.places.dark_door_row][col] = TILE_FLOOR;
            return false;
        }
        say("The Door Is Locked!");
        return true;
    }
    if (game.current_room == castle.places.start_room)
        say("The Gate Is Magically Sealed!");
    return true;
}

void check_special_rooms()
{
    if (game.current_room == castle.places.trap_room && trap_zone_holds(game.player_x) &&
        !(game.worn & item_flag(ITEM_NECKLACE)))
        spring_trap();

    if (game.current_room == castle.places.dark_room && !(game.carried & item_flag(ITEM_LAMP))) {
        // With no way back up the player stays, but is still told why he sees nothing.
        enter_room(game.rooms[castle.places.dark_room - 1].exits[EXIT_STAIR_M]);
        say("It's Too Dark To See Down There!");
    }
}
