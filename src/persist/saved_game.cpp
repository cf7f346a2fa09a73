// Keeping one game in "dravnor.sav": the checked write and the checked read.
#include "persist/saved_game.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "devices/data_files.h"
#include "devices/kept_file.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "state/game_state.h"
#include "state/messages.h"
#include "state/shown_text.h"
#include "world/castle_places.h"

namespace {

// Anything under the name counts (a FIFO too, which the read then refuses).
bool something_at(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The running game's stream, when the load check would accept it; else says why on stderr.
bool loadable_save_stream(std::vector<uint8_t>& stream)
{
    static SavedGame saved;  // 40 kB: kept off the stack
    stream = saved_game_stream();
    const char* fault = parse_saved_game(stream, saved) ? saved_game_fault(saved) : "its length";
    if (fault)
        std::fprintf(stderr, "dravnor: the game is not saved, it would not load again: %s\n", fault);
    return !fault;
}

}  // namespace

std::string save_file() { return saved_game_path(); }

bool game_has_ended() { return player_drowned || game.health <= 0 || game.current_room == WAY_OUT_ROOM; }

bool saved_game_exists() { return something_at(save_file()); }

bool load_saved_game_file(const char* path)
{
    std::vector<uint8_t> stream;
    static SavedGame saved;  // 40 kB: kept off the stack
    if (!read_packed_file(path, SAVE_STREAM_BYTES, stream) || !parse_saved_game(stream, saved) ||
        saved_game_fault(saved))
        return false;
    apply_saved_game(saved);
    return true;
}

void write_saved_game(const char* saved_message)
{
    // Every file written must load again: a stream the load would refuse is not written.
    std::vector<uint8_t> stream;
    if (!loadable_save_stream(stream)) {
        say("Unable To Save Game!");
        return;
    }
    const char* saved = saved_message ? saved_message : "Game Saved Successful!";
    // A name the game may not replace (a link of someone else's, a file of another user) is
    // said on stderr too: the box's words cannot name it.
    const std::string path = save_file();
    std::string target;
    const std::string refused = file_to_replace(path.c_str(), target);
    if (!refused.empty())
        std::fprintf(stderr, "dravnor: %s: the game is not saved: %s; the file is left as it is\n",
                     shown_text(path).c_str(), shown_text(refused).c_str());
    say(refused.empty() && write_packed_file_safely(path.c_str(), stream) ? saved : "Unable To Save Game!");
}

void read_saved_game()
{
    say(load_saved_game_file(save_file().c_str()) ? "Game Loaded Successful!" : "The Saved Game Is Damaged!");
}
