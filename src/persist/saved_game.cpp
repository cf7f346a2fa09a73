// The save and load commands.
#include "persist/saved_game.h"

#include <allegro.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "devices/data_files.h"
#include "display/boxes.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "state/game_state.h"
#include "state/messages.h"

namespace {

std::string save_file() { return player_path("dravnor.sav"); }

// Anything under the name counts (a FIFO too, which the read then refuses).
bool something_at(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A game that ended in this pass (drowned, or killed) is over: the end box follows, and
// nothing may be saved or loaded in between.
bool game_has_ended() { return player_drowned || game.health <= 0; }

// The running game's stream, when the load check would accept it; else says why on stderr.
bool sound_stream(std::vector<uint8_t>& stream)
{
    static SavedGame saved;   // 40 kB: kept off the stack
    stream = saved_game_stream();
    const char* fault = parse_saved_game(stream, saved) ? saved_game_fault(saved, game.datafile) : "its length";
    if (fault)
        std::fprintf(stderr, "dravnor: the game is not saved, it would not load again: %s\n", fault);
    return !fault;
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
    if (game_has_ended())
        return;
    const std::string file = save_file();
    if (something_at(file) && !confirm_box("Are You Sure You Want To Overwrite", "Saved Game? <Y/N>"))
        return;
    // Every file written must load again: a stream the load would refuse is not written.
    std::vector<uint8_t> stream;
    if (!sound_stream(stream)) {
        say("Unable To Save Game!");
        return;
    }
    say(write_packed_file_safely(file.c_str(), stream) ? "Game Saved Successful!" : "Unable To Save Game!");
}

void load_game()
{
    if (game_has_ended())
        return;
    const std::string file = save_file();
    if (!something_at(file)) {
        say("There Is No Saved Game To Load!");
        return;
    }
    if (!confirm_box("Are You Sure You Want To Load A Saved Game", "This Will End The Current Game? <Y/N>"))
        return;
    say(load_saved_game_file(file.c_str()) ? "Game Loaded Successful!" : "The Saved Game Is Damaged!");
}
