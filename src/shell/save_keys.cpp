// F1 and F2: the questions before a save or a load.
#include "shell/save_keys.h"

#include "display/boxes.h"
#include "display/resources.h"
#include "persist/saved_game.h"
#include "state/messages.h"

void save_game()
{
    if (game_has_ended())
        return;
    if (saved_game_exists() && !confirm_box("Are You Sure You Want To Overwrite", "Saved Game? <Y/N>"))
        return;
    write_saved_game(tile_has_picture);
}

void load_game()
{
    if (game_has_ended())
        return;
    if (!saved_game_exists()) {
        say("There Is No Saved Game To Load!");
        return;
    }
    if (!confirm_box("Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>"))
        return;
    read_saved_game(tile_has_picture);
}
