// F1 and F2: the questions before a save or a load.
#include "shell/save_keys.h"

#include "display/boxes.h"
#include "display/resources.h"
#include "persist/saved_game.h"
#include "shell/recording_session.h"
#include "state/messages.h"

extern const char REPLAY_SAVE_MESSAGE[] = "Saved, But A Replay Keeps Nothing!";

void save_game()
{
    if (game_has_ended())
        return;
    if (saved_game_exists() &&
        confirm_box("Are You Sure You Want To Overwrite", "Saved Game? <Y/N>") != BoxResult::CHOSEN)
        return;
    // Once a replay has run out, the save lasts only until the game ends.
    write_saved_game(tile_has_picture, replay_keeps_nothing() ? REPLAY_SAVE_MESSAGE : nullptr);
}

void load_game()
{
    if (game_has_ended())
        return;
    if (!saved_game_exists()) {
        say("There Is No Saved Game To Load!");
        return;
    }
    if (confirm_box("Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>") !=
        BoxResult::CHOSEN)
        return;
    read_saved_game(tile_has_picture);
}
