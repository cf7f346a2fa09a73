// Keeping one game in "dravnor.sav": the checked write and the checked read.
#include "persist/saved_game.h"

#include <algorithm>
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
#include "state/castle_record.h"
#include "state/le_bytes.h"
#include "state/shown_text.h"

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

bool game_has_ended() { return player_drowned || game.health <= 0 || game.current_room == castle.places.way_out_room; }

bool saved_game_exists() { return something_at(save_file()); }

namespace {

// What a load found.
enum class SaveLoad { loaded, damaged, other_castle };

std::vector<uint8_t> castle_mark()
{
    std::vector<uint8_t> mark = {'C', 'S', 'T', 'L'};
    put_le32(mark, castle.identity);
    return mark;
}

SaveLoad load_saved_game_from(const char* path)
{
    std::vector<uint8_t> stream;
    static SavedGame saved;  // 40 kB: kept off the stack
    if (!read_packed_file(path, SAVE_STREAM_BYTES + CASTLE_MARK_BYTES, stream))
        return SaveLoad::damaged;
    const bool marked = stream.size() == SAVE_STREAM_BYTES + CASTLE_MARK_BYTES &&
                        std::equal(stream.end() - CASTLE_MARK_BYTES, stream.end() - 4, "CSTL");
    if (castle_keeps_own_files()) {
        // Only a save marked with this very castle: any other is another castle's, or an
        // earlier edit's of this one.
        if (!marked)
            return stream.size() == SAVE_STREAM_BYTES ? SaveLoad::other_castle : SaveLoad::damaged;
        if (!std::equal(stream.end() - CASTLE_MARK_BYTES, stream.end(), castle_mark().begin()))
            return SaveLoad::other_castle;
    } else if (marked) {
        return SaveLoad::other_castle;
    }
    if (marked)
        stream.resize(SAVE_STREAM_BYTES);
    if (!parse_saved_game(stream, saved) || saved_game_fault(saved))
        return SaveLoad::damaged;
    apply_saved_game(saved);
    return SaveLoad::loaded;
}

}  // namespace

bool load_saved_game_file(const char* path) { return load_saved_game_from(path) == SaveLoad::loaded; }

void write_saved_game(const char* saved_message)
{
    // Every file written must load again: a stream the load would refuse is not written.
    std::vector<uint8_t> stream;
    if (!loadable_save_stream(stream)) {
        say("Unable To Save Game!");
        return;
    }
    if (castle_keeps_own_files()) {
        const std::vector<uint8_t> mark = castle_mark();
        stream.insert(stream.end(), mark.begin(), mark.end());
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
    switch (load_saved_game_from(save_file().c_str())) {
    case SaveLoad::loaded: say("Game Loaded Successful!"); break;
    case SaveLoad::other_castle:
        say("The Saved Game Is Of Another Castle,", "Or Of An Earlier Edit Of This One!");
        break;
    case SaveLoad::damaged: say("The Saved Game Is Damaged!"); break;
    }
}
