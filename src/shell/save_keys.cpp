// F1 and F2: the questions before a save or a load.
#include "shell/save_keys.h"

#include "display/boxes.h"
#include "persist/saved_game.h"
#include "shell/recording_session.h"
#include "state/messages.h"

extern const char REPLAY_SAVE_MESSAGE[] = "Saved, But A Replay Keeps Nothing!";

BoxResult save_game()
{
    if (game_has_ended())
        return BoxResult::CANCELLED;
    if (saved_game_exists()) {
        const BoxResult overwrite = confirm_box("Are You Sure You Want To Overwrite", "Saved Game? <Y/N>");
        if (overwrite != BoxResult::CHOSEN)
            return overwrite;
    }
    // Once a replay has run out, the save lasts only until the game ends.
    write_saved_game(replay_keeps_nothing() ? REPLAY_SAVE_MESSAGE : nullptr);
    return BoxResult::CHOSEN;
}

BoxResult load_game()
{
    if (game_has_ended())
        return BoxResult::CANCELLED;
    if (!saved_game_exists()) {
        say("There Is No Saved Game To Load!");
        return BoxResult::CANCELLED;
    }
    const BoxResult load =
        confirm_box("Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>");
    if (load == BoxResult::CHOSEN)
        read_saved_game();
    return load;
}
