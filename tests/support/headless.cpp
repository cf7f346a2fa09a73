// The headless test environment.
#include "support/headless.h"
#include "shell/fresh_start.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "devices/clock.h"
#include "devices/presenter.h"
#include "display/boxes.h"
#include "display/resources.h"
#include "display/room_layer.h"
#include "display/screen.h"
#include "display/shown_frame.h"
#include "state/castle_codec.h"
#include "state/castle_copy.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "state/geometry.h"
#include "state/new_game.h"
#include "devices/input.h"
#include "devices/random.h"
#include "devices/stand_in_keys.h"

// A reference, so assigning a new KeyScript to it resets key_script itself.
KeyScript& keys = key_script;
void (*at_wait_poll)() = nullptr;

namespace {

constexpr int POLL_LIMIT = 100000;  // a wait that never ends is a failure, not a hang

BITMAP* display = nullptr;
std::vector<int> random_values;
size_t random_next = 0;

// Thrown out of a wait that never ends: GoogleTest ends the test there and goes on with the
// next one, instead of a failure at every poll of a wait that goes on for ever.
struct EndlessWait : std::runtime_error {
    EndlessWait() : std::runtime_error("a wait for a key never ended") {}
};

// Runs at the polls of a wait. The test's own hook goes first, so it can change the keys before
// the limit is looked at. The script is renewed before the throw, or the next wait would start
// with its count already past the limit.
void fail_endless_wait()
{
    if (at_wait_poll)
        at_wait_poll();
    if (keys.now > POLL_LIMIT) {
        ADD_FAILURE() << "a wait for a key never ended (" << POLL_LIMIT << " polls)";
        new_key_script();
        throw EndlessWait();
    }
}

int scripted_random()
{
    // Past the end it fails the test but still returns 0, so the game can carry on; random_next
    // stays put, and random_draws_made() counts only the values handed out.
    if (random_next >= random_values.size()) {
        ADD_FAILURE() << "more random draws than scripted";
        return 0;
    }
    return random_values[random_next++];
}

std::string load_shipped_castle_record()
{
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(DRAVNOR_TEST_CASTLE, "rb");
    if (!f)
        return DRAVNOR_TEST_CASTLE ": cannot be read";
    for (int c; (c = std::fgetc(f)) != EOF && bytes.size() <= CASTLE_RECORD_FILE_BYTES;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return castle_record_from_bytes(bytes.data(), bytes.size(), castle);
}

// Before every test, a fresh run: whatever an earlier test wired up (a recording, a replay,
// the presentation, the mute, the time, a player folder...) is released, and the stand-in
// display and the scripted keyboard are laid in again.
class FreshRun : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        reset_run_wiring();
        // The shipped castle's record again, whatever castle the test before played.
        load_shipped_castle_record();
        set_display_surface(display);
        use_scripted_keys(fail_endless_wait);
    }
};

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(16);
        display = create_bitmap(FRAME_W, FRAME_H);
        game.datafile = fixture_datafile();
        game.game_font = font;
        game.back_buffer = create_bitmap(FRAME_W, FRAME_H);
        // The places and tables of the shipped castle, which the small castles of the tests
        // keep (a test of another castle loads its own).
        ASSERT_EQ(load_shipped_castle_record(), "");
        if (!fresh_runs) {
            ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
            fresh_runs = true;
        }
    }

private:
    bool fresh_runs = false;
};

// Registered while globals are initialised, ahead of the test run; GoogleTest owns the object and
// deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

}  // namespace

BITMAP* test_display() { return display; }

void script_random(const std::vector<int>& values)
{
    random_values = values;
    random_next = 0;
    set_random_source(scripted_random);
}

int random_draws_made() { return static_cast<int>(random_next); }

void set_row(int room, int row, const char* tiles)
{
    // A wrong length leaves this function with the row untouched, but the calling test goes on.
    // Rooms count from 1, and the copy leaves the terminator after the last column alone.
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
    // These three are made once in SetUp, so they are carried across the memset, which would
    // otherwise lose them for the tests that follow.
    DATAFILE* data = game.datafile;
    BITMAP* back = game.back_buffer;
    FONT* f = game.game_font;
    std::memset(&game, 0, sizeof game);
    game.datafile = data;
    game.back_buffer = back;
    game.game_font = f;

    for (int n = 1; n <= ROOM_COUNT; ++n) {
        open_room(n);
        // Walls of 'c' fill row 0, rows from 17 down, column 0 and columns from 23 on, leaving
        // rows 1 to 16 and columns 1 to 22 open.
        for (int r = 0; r < ROOM_ROWS; ++r)
            for (int c = 0; c < ROOM_COLS; ++c)
                if (r == 0 || r >= 17 || c == 0 || c >= 23)
                    game.rooms[n - 1].tiles[r][c] = 'c';
        std::snprintf(game.rooms[n - 1].text[0], TEXT_WIDTH, "Room %d", n);
    }
    remember_castle_tiles();  // the castle a saved game is held against
    // Room 0 is none of the rooms, so monsters and items start out of play until a test places
    // them. The rooms are cleared after the records are filled in, which would overwrite them.
    init_monsters();
    for (MonsterRecord& m : game.monsters)
        m.room = 0;
    for (int i = 0; i < ITEM_COUNT; ++i) {
        game.items[i] = item_table[i];
        game.items[i].room = 0;
    }
    set_new_game_values();
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Test");

    keys = KeyScript();
    at_wait_poll = nullptr;
    // Takes scripted_random out, so that a test without a script of its own does not fail on the
    // emptied list; the fixed seed is set after that.
    set_random_source(nullptr);
    seed_random(1);
    random_values.clear();
    random_next = 0;
    clear_to_color(display, 0);
    // Every module's records of a game, the screen's among them: the display was cleared and
    // the resources may be others, so no frame nor room layer is kept.
    reset_all_modules();
}

void new_key_script()
{
    keys = KeyScript();
    forget_taken_keys();
}

std::string temp_path(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    // The process id keeps test programs running at the same time from sharing a file: process 42
    // and the name "a" give /tmp/dravnor_test_42_a when TMPDIR is unset.
    return std::string(dir ? dir : "/tmp") + "/dravnor_test_" + std::to_string(getpid()) + "_" + name;
}

void write_packed(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The "p" mode makes the library compress what is written, whereas write_plain puts the bytes
    // down exactly as given.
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

std::vector<char> file_bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}
