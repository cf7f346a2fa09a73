// The headless test environment.
#include "support/headless.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "actors/monster_step.h"
#include "devices/presenter.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "devices/input.h"
#include "devices/random.h"

KeyScript keys;

namespace {

constexpr int FIXTURE_OBJECTS = 116;   // 0..89 and the tiles of 'a'..'z'
constexpr int POLL_LIMIT = 100000;     // a wait that never ends is a failure, not a hang

DATAFILE fixture[FIXTURE_OBJECTS + 1];
BITMAP* display = nullptr;
std::vector<int> random_values;
size_t random_next = 0;

bool scripted_down(int k) { return keys.down(k); }

void scripted_idle()
{
    if (++keys.now > POLL_LIMIT) {
        ADD_FAILURE() << "a wait for a key never ended";
        keys.holds.clear();
    }
}

bool scripted_char_ready() { return !keys.chars.empty(); }

int scripted_read_char()
{
    const int c = keys.chars.front();
    keys.chars.erase(keys.chars.begin());
    return c;
}

void scripted_clear() {}

const InputSource scripted = {scripted_down,      scripted_idle,  scripted_char_ready,
                              scripted_read_char, scripted_clear, nullptr};

int scripted_random()
{
    if (random_next >= random_values.size()) {
        ADD_FAILURE() << "more random draws than scripted";
        return 0;
    }
    return random_values[random_next++];
}

BITMAP* solid(int w, int h, int colour)
{
    BITMAP* b = create_bitmap(w, h);
    clear_to_color(b, colour);
    return b;
}

// A sprite: mask colour around a solid 16 x 16 square in the middle.
BITMAP* sprite(int w, int h, int colour)
{
    BITMAP* b = solid(w, h, makecol(255, 0, 255));
    for (int y = 0; y < h; y += 32)
        rectfill(b, 8, y + 8, 23, y + 23, colour);
    return b;
}

void build_fixture()
{
    for (int i = 0; i < FIXTURE_OBJECTS; ++i) {
        DATAFILE& d = fixture[i];
        std::memset(&d, 0, sizeof d);
        if (i == OBJ_FONT) {
            d.type = DAT_FONT;
            d.dat = font;
            continue;
        }
        d.type = DAT_BITMAP;
        if (i == OBJ_PLAYER_SHEET) {
            // Each walk frame of the player has its own colour, frame n at rows 32n..32n+31.
            BITMAP* b = solid(TILE, TILE * 8, makecol(255, 0, 255));
            for (int f = 0; f < 8; ++f)
                rectfill(b, 8, 32 * f + 8, 23, 32 * f + 23, makecol(200, 10 * f, 0));
            d.dat = b;
        } else if (i >= OBJ_FIRST_ICON && i < OBJ_FONT) {
            d.dat = sprite(TILE, TILE, fixture_colour(i));
        } else {
            d.dat = solid(TILE, TILE, fixture_colour(i));
        }
    }
    fixture[FIXTURE_OBJECTS].type = DAT_END;
}

class HeadlessEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(16);
        build_fixture();
        display = create_bitmap(1024, 768);
        set_display_surface(display);
        game.datafile = fixture;
        game.game_font = font;
        game.back_buffer = create_bitmap(1024, 768);
        set_input_source(&scripted);
    }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

}  // namespace

int fixture_colour(int object) { return makecol(16 + (object * 37) % 200, 16 + (object * 91) % 200, 40 + (object * 53) % 200); }

BITMAP* test_display() { return display; }

bool KeyScript::down(int key) const
{
    for (const Hold& h : holds)
        if (h.key == key && now >= h.from && now < h.until)
            return true;
    return false;
}

void KeyScript::type(const std::string& text)
{
    for (char c : text)
        chars.push_back(static_cast<unsigned char>(c));
}

void script_random(const std::vector<int>& values)
{
    random_values = values;
    random_next = 0;
    set_random_source(scripted_random);
}

int random_draws_made() { return static_cast<int>(random_next); }

void set_row(int room, int row, const char* tiles)
{
    ASSERT_EQ(std::strlen(tiles), static_cast<size_t>(ROOM_COLS)) << "row " << row;
    std::memcpy(game.rooms[room - 1].tiles[row], tiles, ROOM_COLS);
}

void open_room(int room)
{
    for (int r = 0; r < ROOM_ROWS; ++r) {
        std::memset(game.rooms[room - 1].tiles[r], ' ', ROOM_COLS);
        game.rooms[room - 1].tiles[r][ROOM_COLS] = '\0';
    }
}

void reset_game()
{
    DATAFILE* data = game.datafile;
    BITMAP* back = game.back_buffer;
    FONT* f = game.game_font;
    std::memset(&game, 0, sizeof game);
    game.datafile = data;
    game.back_buffer = back;
    game.game_font = f;
    stair_touch = 0;
    monster_tick = 0;
    game_over = false;
    player_drowned = false;

    for (int n = 1; n <= ROOM_COUNT; ++n) {
        open_room(n);
        for (int r = 0; r < ROOM_ROWS; ++r)
            for (int c = 0; c < ROOM_COLS; ++c)
                if (r == 0 || r >= 17 || c == 0 || c >= 23)
                    game.rooms[n - 1].tiles[r][c] = 'c';
        std::snprintf(game.rooms[n - 1].text[0], TEXT_WIDTH, "Room %d", n);
    }
    init_monsters();
    for (MonsterRecord& m : game.monsters)
        m.room = 0;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        game.items[i] = item_table[i];
        game.items[i].room = 0;
    }
    game.player_x = 384;
    game.player_y = 412;
    game.player_dir = DIR_DOWN;
    game.player_frame = 4;
    game.current_room = 1;
    game.health = 200;
    game.rooms_visited = 1;
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Test");

    keys = KeyScript();
    set_random_source(nullptr);
    seed_random(1);
    random_values.clear();
    random_next = 0;
    clear_to_color(display, 0);
}

std::string temp_path(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/dravnor_test_" + std::to_string(getpid()) + "_" + name;
}

void write_packed(const std::string& path, const std::vector<unsigned char>& bytes)
{
    PACKFILE* f = pack_fopen(path.c_str(), "wp");
    ASSERT_NE(f, nullptr) << path;
    for (unsigned char b : bytes)
        pack_putc(b, f);
    pack_fclose(f);
}

void write_plain(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
