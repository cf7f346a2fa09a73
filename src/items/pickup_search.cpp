// Item pick-up and search.
#include "items/pickup_search.h"

#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "world/tiles.h"

// Adds items to those carried, from a letter tile or from a hiding place in the current room. Both
// ways set the item's flag and raise the count together, and refuse at MAX_CARRIED, leaving the
// item where it was.
bool pick_up_item(char letter, int row, int col)
{
    const int i = item_of_letter(letter);
    if (i < 0 || !in_stored_grid(col, row))
        return false;
    if (game.carried_count >= MAX_CARRIED) {
        say_line(2, "But You Can't Carry Any More!");
        return false;
    }
    game.carried |= game.items[i].flag;
    current_room_record().tiles[row][col] = TILE_FLOOR;
    ++game.carried_count;
    sayf(1, "You Found a %s!", game.items[i].name);
    say_line(2, "");
    return true;
}

void search_here()
{
    bool found = false;
    if (player_on_search_spot()) {
        for (ItemRecord& it : game.items) {
            // Skipping carried items keeps a hidden one from being found twice.
            if (!item_hidden_in(it, game.current_room) || (game.carried & it.flag))
                continue;
            found = true;
            sayf(1, " You found a %.19s!", it.name);
            if (game.carried_count >= MAX_CARRIED) {
                say_line(2, "But You Can't Carry Any More!");
            } else {
                game.carried |= it.flag;
                ++game.carried_count;
            }
        }
    }
    if (!found) {
        say("You Didn't Find Anything!");
    }
}
