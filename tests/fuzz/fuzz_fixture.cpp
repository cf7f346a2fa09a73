// The fuzz targets' headless library, resource file and new game.
#include "fuzz_fixture.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "actors/monster_step.h"
#include "display/boxes.h"
#include "items/pickup_search.h"
#include "devices/clock.h"
#include "state/game_state.h"
#include "support/fixture_data.h"

namespace {

GameState new_game;
std::string input_path;

void remove_input_file() { std::remove(input_path.c_str()); }

void build_new_game()
{
    std::memset(&game, 0, sizeof game);
    game.datafile = fixture_datafile();
    game.game_font = font;
    for (Room& room : game.rooms) {
        for (int r = 0; r < ROOM_ROWS; ++r) {
            for (int c = 0; c < ROOM_COLS; ++c)
                room.tiles[r][c] = (r == 0 || r >= 17 || c == 0 || c >= 23) ? 'c' : ' ';
            room.tiles[r][ROOM_COLS] = '\0';
        }
        std::snprintf(room.text[0], TEXT_WIDTH, "A room");
    }
    init_monsters();
    init_items();
    set_new_game_values();
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Fuzz");
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Gorvil");
    game.high_score = 121;
    std::memcpy(&new_game, &game, sizeof game);
}

}  // namespace

void fuzz_setup()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "fuzz: the library did not start\n");
        std::abort();
    }
    set_color_depth(16);
    build_new_game();
    const char* dir = std::getenv("TMPDIR");
    input_path = std::string(dir ? dir : "/tmp") + "/dravnor_fuzz_" + std::to_string(getpid());
    std::atexit(remove_input_file);
}

void reset_to_new_game()
{
    std::memcpy(&game, &new_game, sizeof game);
    stair_touch = 0;
    monster_tick = 0;
    game_over = false;
    player_drowned = false;
}

const std::string& write_input_file(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(input_path.c_str(), "wb");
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
