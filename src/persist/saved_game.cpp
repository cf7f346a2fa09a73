// The save and load commands.
#include "persist/saved_game.h"

#include <allegro.h>
#include <cstdio>

#include "display/boxes.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "state/game_state.h"

namespace {

constexpr const char* SAVE_FILE = "dravnor.sav";

void say(const char* line1)
{
    std::snprintf(game.message_line1, sizeof game.message_line1, "%s", line1);
    game.message_line2[0] = '\0';
}

}  // namespace

bool load_saved_game_file(const char* path)
{
    std::vector<uint8_t> stream;
    static SavedGame saved;   // 40 kB: kept off the stack
    if (!read_packed_file(path, SAVE_STREAM_BYTES, stream) || !parse_saved_game(stream, saved) ||
        saved_game_fault(saved, game.datafile))
        return false;
    apply_saved_game(saved);
    return true;
}

void save_game()
{
    if (exists(SAVE_FILE) && !confirm_box("Are You Sure You Want To Overwrite", "Saved Game? <Y/N>"))
        return;
    say(write_packed_file_safely(SAVE_FILE, saved_game_stream()) ? "Game Saved Successful!"
                                                                 : "Unable To Save Game!");
}

void load_game()
{
    if (!exists(SAVE_FILE)) {
        say("There Is No Saved Game To Load!");
        return;
    }
    if (!confirm_box("Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>"))
        return;
    say(load_saved_game_file(SAVE_FILE) ? "Game Loaded Successful!" : "The Saved Game Is Damaged!");
}
