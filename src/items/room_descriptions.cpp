// The room descriptions: six rooms say something of their own, the others the standard line.
#include "items/room_descriptions.h"

#include "state/item_table.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "world/castle_places.h"
#include "world/tiles.h"

namespace {

bool still_hidden(int item)
{
    const ItemRecord& it = game.items[item];
    return item_hidden(it) && !(game.carried & it.flag);
}

}  // namespace

void look_room()
{
    switch (game.current_room) {
    case START_ROOM:
        say_line(1, "There Is Something Scratched In the Wall!");
        sayf(2, "High Score: %s %d", game.high_score_name, static_cast<int>(game.high_score));
        break;
    case STATUE_ROOM:
        say("You See A Statue Of The King!", still_hidden(ITEM_NECKLACE) ? "The Statue is Wearing a Necklace!" : "");
        break;
    case WINDOW_ROOM:
        if (!player_on_search_spot())
            say("You Don't See Anything Special!", "");
        else
            say("You Look Out Over The Garden!",
                still_hidden(ITEM_LARGE_GEM) ? "There Is Something in the Fountain!" : "");
        break;
    case SHELVES_ROOM: say("The Shelves Are Empty, But There", "Somthing On That Middle Shelf"); break;
    case WRITING_ROOM: say("You See Something Written On The Walls!", "\"Vexmoor Was Here!\""); break;
    case BLOOD_ROOM: say("There Are Blood Stains", "On The Table! Yuch!"); break;
    default: say("You Don't See Anything Special!", "");
    }
}
