// The room descriptions: six rooms say something of their own, the others the standard line.
#include "items/room_descriptions.h"

#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "state/castle_record.h"
#include "world/tiles.h"

namespace {

// An item already carried does not count as hidden, whatever its record says, so the hints for the
// necklace and the gem stop once the knight has them.
bool still_hidden(int item)
{
    const ItemRecord& it = game.items[item];
    return item_hidden(it) && !(game.carried & it.flag);
}

}  // namespace

// The room numbers come from the loaded castle's places, and the first match wins, so each visit
// gives one description.
void look_room()
{
    const CastlePlaces& p = castle.places;
    const int room = game.current_room;
    if (room == p.start_room) {
        say_line(1, "There Is Something Scratched In the Wall!");
        sayf(2, "High Score: %s %d", game.high_score_name, static_cast<int>(game.high_score));
    } else if (room == p.statue_room) {
        say("You See A Statue Of The King!", still_hidden(ITEM_NECKLACE) ? "The Statue is Wearing a Necklace!" : "");
    } else if (room == p.window_room) {
        // The garden and its fountain show only from a search spot; elsewhere in this room the
        // standard line gives nothing away, even while the gem is still hidden.
        if (!player_on_search_spot())
            say("You Don't See Anything Special!", "");
        else
            say("You Look Out Over The Garden!",
                still_hidden(ITEM_LARGE_GEM) ? "There Is Something in the Fountain!" : "");
    } else if (room == p.shelves_room) {
        say("The Shelves Are Empty, But There", "Somthing On That Middle Shelf");
    } else if (room == p.writing_room) {
        say("You See Something Written On The Walls!", "\"Vexmoor Was Here!\"");
    } else if (room == p.blood_room) {
        say("There Are Blood Stains", "On The Table! Yuch!");
    } else {
        say("You Don't See Anything Special!", "");
    }
}
