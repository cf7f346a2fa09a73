// The fuzz targets' headless library, resource file and new game.
#include "fuzz_fixture.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "devices/clock.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "support/fixture_data.h"
#include "world/castle_file.h"

namespace {

// Builds one complete game state at start-up and keeps a byte copy of it, so that every fuzz input
// starts from the same state without the set-up running again. Setup must come first: resetting
// copies from that snapshot, and writing an input uses the path setup chose.
GameState fresh_game;
std::string input_path;

void remove_input_file() { std::remove(input_path.c_str()); }

void build_fresh_game()
{
    std::memset(&game, 0, sizeof game);
    game.datafile = fixture_datafile();
    game.game_font = font;
    for (Room& room : game.rooms) {
        for (int r = 0; r < ROOM_ROWS; ++r) {
            // Leaves rows 1 to 16 and columns 1 to 22 as open floor; everything around them is
            // wall.
            for (int c = 0; c < ROOM_COLS; ++c)
                room.tiles[r][c] = (r == 0 || r >= 17 || c == 0 || c >= 23) ? 'c' : ' ';
            room.tiles[r][ROOM_COLS] = '\0';
        }
        std::snprintf(room.text[0], TEXT_WIDTH, "A room");
    }
    // The shipped castle when the test names it: the seeds were saved in it.
    if (const char* castle = std::getenv("DRAVNOR_FUZZ_CASTLE")) {
        const std::string why = load_whole_castle(castle);
        if (!why.empty())
            std::fprintf(stderr, "fuzz: %s: %s; a castle of empty rooms instead\n", castle, why.c_str());
    }
    start_new_game();
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Fuzz");
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
    game.high_score = 121;
    // Taken last, so the snapshot includes the names and score set after the new game started.
    std::memcpy(&fresh_game, &game, sizeof game);
}

}  // namespace

void fuzz_setup()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "fuzz: the library did not start\n");
        std::abort();
    }
    set_color_depth(16);
    build_fresh_game();
    const char* dir = std::getenv("TMPDIR");
    // The process id keeps fuzzers running side by side from overwriting each other's input.
    input_path = std::string(dir ? dir : "/tmp") + "/dravnor_fuzz_" + std::to_string(getpid());
    std::atexit(remove_input_file);
}

void reset_to_new_game()
{
    // Pointers are restored too, so a target that sets game.back_buffer must set it again after
    // each reset.
    std::memcpy(&game, &fresh_game, sizeof game);
    reset_flags();
}

const std::string& write_input_file(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(input_path.c_str(), "wb");
    // An empty input passes, since zero bytes written equals its size; fclose is checked because
    // buffered bytes may fail only then.
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", input_path.c_str());
        std::abort();
    }
    return input_path;
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
    std::abort();
}
