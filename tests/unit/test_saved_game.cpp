// The saved game: what F1 writes and F2 brings back, the questions, and files that are refused.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "state/monster_table.h"
#include "state/item_table.h"
#include "display/resources.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "shell/save_keys.h"
#include "shell/main_loop.h"
#include "state/game_state.h"
#include "support/headless.h"

namespace {

std::vector<char> file_bytes(const char* path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

// A game that has been played: every stored field differs from a new game.
void play_a_little()
{
    for (int i = 0; i < ITEM_COUNT; ++i)
        game.items[i] = item_table[i];
    game.rooms[0].tiles[5][5] = 'E';
    game.rooms[67].tiles[15][8] = ' ';
    game.rooms[83].tiles[18][24] = 'z';
    game.monsters[0].state = MONSTER_DEAD;
    game.monsters[0].hit_points = -3;
    game.monsters[0].room = 4;
    game.monsters[0].x = 12;
    game.monsters[0].y = 8;
    game.monsters[6].room = 5;  // the current room: pixels
    game.monsters[6].x = 520;
    game.monsters[6].y = 96;
    game.monsters[6].dir = DIR_LEFT;
    game.monsters[6].frame = 7;
    game.monsters[6].state = MONSTER_ACTIVE;
    game.items[ITEM_SWORD] = {"Sword", item_flag(ITEM_SWORD), ITEM_SWORD, 5, 5, 1};
    game.items[ITEM_HELMET].room = 22;
    game.items[ITEM_NECKLACE].room = 119;
    game.current_room = 5;
    game.player_x = -31;
    game.player_y = 576;
    game.player_dir = DIR_RIGHT;
    game.player_frame = 3;
    game.health = 777;
    game.carried = item_flag(ITEM_HELMET) | item_flag(ITEM_NECKLACE);
    game.carried_count = 2;
    game.worn = item_flag(ITEM_NECKLACE);
    game.rooms_visited = 7;
    for (int r = 0; r < 6; ++r)
        game.rooms[r].visited = 1;
}

class SavedGameTest : public ::testing::Test {
protected:
    std::string dir;
    char previous[4096] = "";

    void SetUp() override
    {
        reset_game();
        play_a_little();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        dir = temp_path("saves");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        chmod(".", 0755);
        std::remove("dravnor.sav");
        std::remove("dravnor.sav.new");
        rmdir("dravnor.sav.new");
        ASSERT_EQ(chdir(previous), 0);
        EXPECT_EQ(rmdir(dir.c_str()), 0) << "a file was left behind in " << dir;
    }

    // Answers the next question with the key (at poll 1, so the question is seen waiting).
    static void answer(int key)
    {
        keys = KeyScript();
        keys.hold(key, keys.now + 1);
    }
    static void say(const char* line1, const char* line2)
    {
        std::snprintf(game.message_line1, sizeof game.message_line1, "%s", line1);
        std::snprintf(game.message_line2, sizeof game.message_line2, "%s", line2);
    }
    // Saves without a question (no file yet) and checks the report.
    static void save_fresh()
    {
        ASSERT_FALSE(exists("dravnor.sav"));
        save_game();
        ASSERT_STREQ(game.message_line1, "Game Saved Successful!");
        ASSERT_EQ(keys.now, 0) << "no question without a saved game";
    }
    // Loads with Y and returns the report.
    static std::string load_with_yes()
    {
        answer(KEY_Y);
        load_game();
        return game.message_line1;
    }
};

TEST_F(SavedGameTest, ALoadBringsBackExactlyTheStoredFields)
{
    save_fresh();
    static GameState saved;
    saved = game;

    // The world moves on, in stored and unstored fields alike.
    game.rooms[0].tiles[5][5] = ' ';
    game.rooms[67].tiles[15][8] = 'f';
    game.rooms[10].visited = 1;
    game.rooms[83].visited = 1;  // room 84's flag is not kept
    for (MonsterRecord& m : game.monsters) {
        m.x = m.y = 1;
        m.state = MONSTER_DEAD;
        m.frame = m.dir = 2;
        m.hit_points = 9;
        std::snprintf(m.adjective, sizeof m.adjective, "Dead");
    }
    game.monsters[MONSTER_VAMPIRE].room = -1;  // driven off after the save: stays off
    for (ItemRecord& it : game.items) {
        it.room = 40;
        it.col = it.row = 3;
        std::snprintf(it.name, sizeof it.name, "Thing");
    }
    game.player_x = game.player_y = 100;
    game.player_dir = DIR_UP;
    game.player_frame = 0;
    game.health = 5;
    game.carried = game.carried_count = game.worn = 0;
    game.current_room = 9;
    game.rooms_visited = 12;
    std::snprintf(game.player_name, sizeof game.player_name, "Sir Later");
    std::snprintf(game.high_score_name, sizeof game.high_score_name, "Sir Best");
    game.high_score = 999;
    std::snprintf(game.rooms[3].text[0], TEXT_WIDTH, "Changed");
    game.rooms[3].exits[2] = 9;
    static GameState before_load;
    before_load = game;

    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
    EXPECT_STREQ(game.message_line2, "");
    for (int r = 0; r < ROOM_COUNT; ++r) {
        EXPECT_EQ(std::memcmp(game.rooms[r].tiles, saved.rooms[r].tiles, sizeof saved.rooms[r].tiles), 0) << r;
        EXPECT_EQ(std::memcmp(game.rooms[r].text, before_load.rooms[r].text, sizeof saved.rooms[r].text), 0);
        EXPECT_EQ(std::memcmp(game.rooms[r].exits, before_load.rooms[r].exits, EXIT_SLOTS), 0);
        EXPECT_EQ(game.rooms[r].visited, (r == 83 ? before_load : saved).rooms[r].visited) << r;
    }
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord &m = game.monsters[i], &s = saved.monsters[i], &b = before_load.monsters[i];
        EXPECT_EQ(std::vector<int>({m.x, m.y, m.state, m.frame, m.dir, m.hit_points}),
                  std::vector<int>({s.x, s.y, s.state, s.frame, s.dir, s.hit_points}))
            << i;
        EXPECT_STREQ(m.adjective, b.adjective);
        EXPECT_EQ(m.room, b.room);
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord &it = game.items[i], &s = saved.items[i];
        EXPECT_EQ(std::vector<int>({it.col, it.row, it.room}), std::vector<int>({s.col, s.row, s.room})) << i;
        EXPECT_STREQ(it.name, "Thing");
    }
    EXPECT_EQ(
        std::vector<int>({game.player_x, game.player_y, game.player_dir, game.player_frame, game.health, game.carried,
                          game.carried_count, game.worn, game.current_room, game.rooms_visited}),
        std::vector<int>({saved.player_x, saved.player_y, saved.player_dir, saved.player_frame, saved.health,
                          saved.carried, saved.carried_count, saved.worn, saved.current_room, saved.rooms_visited}));
    EXPECT_STREQ(game.player_name, "Sir Later");
    EXPECT_STREQ(game.high_score_name, "Sir Best");
    EXPECT_EQ(game.high_score, 999);
}

int32_t int_at(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(SavedGameTest, TheFileIsAPacked40800ByteStreamLaidOutFieldByField)
{
    save_fresh();
    std::vector<uint8_t> b;
    ASSERT_TRUE(read_packed_file("dravnor.sav", 100000, b));
    ASSERT_EQ(b.size(), 40800u);
    EXPECT_EQ(file_bytes("dravnor.sav").size() < 40800u, true) << "packed";
    EXPECT_EQ(b[(0 * 19 + 5) * 25 + 5], 'E');
    EXPECT_EQ(b[(83 * 19 + 18) * 25 + 24], 'z');
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 0), 520);  // the Bat's x, y, state, frame, dir
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 4), 96);
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 12), 7);
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 16), DIR_LEFT);
    EXPECT_EQ(int_at(b, 39900 + 20), -3);  // the Gollem's hit points
    EXPECT_EQ(int_at(b, 40164 + 12 * ITEM_SWORD + 8), 1);
    EXPECT_EQ(int_at(b, 40164 + 12 * ITEM_NECKLACE + 8), 119);
    const int player[] = {DIR_RIGHT, 3, 777, game.carried, 2, 5, item_flag(ITEM_NECKLACE), -31, 576, 7};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(int_at(b, 40428 + 4 * i), player[i]) << i;
    EXPECT_EQ(int_at(b, 40468 + 4 * 5), 1);  // room 6 visited, room 7 not
    EXPECT_EQ(int_at(b, 40468 + 4 * 6), 0);
}

TEST_F(SavedGameTest, NoAnswersChangeNothing)
{
    save_fresh();
    const std::vector<char> file = file_bytes("dravnor.sav");
    game.player_x = 200;
    say("Before", "the question");
    static GameState before;
    before = game;

    answer(KEY_N);
    save_game();
    EXPECT_EQ(keys.now, 1) << "the overwrite question was asked";
    EXPECT_EQ(file_bytes("dravnor.sav"), file);
    answer(KEY_N);
    load_game();
    EXPECT_EQ(keys.now, 1) << "the load question was asked";
    EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0);
}

TEST_F(SavedGameTest, LoadingWithoutASavedGameSaysSo)
{
    say("Old", "Lines");
    load_game();
    EXPECT_STREQ(game.message_line1, "There Is No Saved Game To Load!");
    EXPECT_STREQ(game.message_line2, "");
    EXPECT_EQ(keys.now, 0);
}

TEST_F(SavedGameTest, F1HeldOverTwoPassesSavesOnceAndAsksNothing)
{
    open_room(5);
    keys.hold(KEY_F1);
    keys.hold(KEY_N, 2);
    run_pass();
    EXPECT_STREQ(game.message_line1, "Game Saved Successful!");
    EXPECT_EQ(keys.now, 0);
    say("Kept", "");
    run_pass();
    EXPECT_EQ(keys.now, 0) << "the same press asked nothing";
    EXPECT_STREQ(game.message_line1, "Kept");
}

TEST_F(SavedGameTest, F2IsHandledBeforeF1InAPass)
{
    open_room(5);
    save_fresh();
    game.health = 5;
    keys = KeyScript();
    keys.hold(KEY_F2);
    keys.hold(KEY_F1);
    keys.hold(KEY_Y, 0, 1);  // answers the load; the overwrite question waits for a new press
    keys.hold(KEY_Y, 2);
    run_pass();
    EXPECT_EQ(game.health, 777) << "loaded first";
    EXPECT_STREQ(game.message_line1, "Game Saved Successful!") << "then saved over";
}

// ---- files that are refused ----

class DamagedSave : public SavedGameTest {
protected:
    std::vector<uint8_t> good;
    void SetUp() override
    {
        SavedGameTest::SetUp();
        good = saved_game_stream();
    }
    // Loads the stream with Y; true when it was taken. A refused file leaves the game as it was.
    bool loads(const std::vector<uint8_t>& stream, bool packed = true)
    {
        std::remove("dravnor.sav");
        if (packed)
            write_packed("dravnor.sav", stream);
        else
            write_plain("dravnor.sav", stream);
        static GameState before;
        before = game;
        const std::string said = load_with_yes();
        if (said == "Game Loaded Successful!")
            return true;
        EXPECT_EQ(said, "The Saved Game Is Damaged!");
        EXPECT_STREQ(game.message_line2, "");
        std::memcpy(game.message_line1, before.message_line1, sizeof game.message_line1);
        std::memcpy(game.message_line2, before.message_line2, sizeof game.message_line2);
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0) << "a refused file changed the game";
        return false;
    }
    static void put(std::vector<uint8_t>& b, size_t at, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
};

TEST_F(DamagedSave, WrongLengthsAndUnpackedFilesAreRefused)
{
    EXPECT_TRUE(loads(good));
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1), longer = good, empty;
    longer.push_back(0);
    EXPECT_FALSE(loads(shorter));
    EXPECT_FALSE(loads(longer));
    EXPECT_FALSE(loads(empty));
    EXPECT_FALSE(loads(good, false));
}

TEST_F(DamagedSave, EveryValueIsCheckedOnBothSidesOfItsBounds)
{
    constexpr size_t P = SAVE_PLAYER_AT, M = SAVE_MONSTERS_AT, I = SAVE_ITEMS_AT;
    const int32_t helmet = item_flag(ITEM_HELMET), necklace = item_flag(ITEM_NECKLACE);
    struct Field {
        size_t at;
        int32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Field> fields;
        bool taken;
    } cases[] = {
        {"current_room 0", {{P + 20, 0}, {M + 24 * 6, 16}, {M + 24 * 6 + 4, 3}}, false},
        {"the Bat in pixels outside the current room", {{P + 20, 1}}, false},
        {"current_room 1", {{P + 20, 1}, {M + 24 * 6, 16}, {M + 24 * 6 + 4, 3}}, true},
        {"current_room 84", {{P + 20, 84}, {M + 24 * 6, 16}, {M + 24 * 6 + 4, 3}}, true},
        {"current_room 85", {{P + 20, 85}}, false},
        {"player_dir -1", {{P + 0, -1}}, false},
        {"player_dir 3", {{P + 0, 3}}, true},
        {"player_dir 4", {{P + 0, 4}}, false},
        {"player_frame 7", {{P + 4, 7}}, true},
        {"player_frame 8", {{P + 4, 8}}, false},
        {"player_x -31", {{P + 28, -31}}, true},
        {"player_x -32", {{P + 28, -32}}, false},
        {"player_x 768", {{P + 28, 768}}, true},
        {"player_x 769", {{P + 28, 769}}, false},
        {"player_y -32", {{P + 32, -32}}, false},
        {"player_y 576", {{P + 32, 576}}, true},
        {"player_y 577", {{P + 32, 577}}, false},
        // A game that has ended (killed) is never saved; any health above is (the Wine Flask, Q).
        {"health 1", {{P + 8, 1}}, true},
        {"health 100000", {{P + 8, 100000}}, true},
        {"health 0", {{P + 8, 0}}, false},
        {"health -500", {{P + 8, -500}}, false},
        {"carried bit 21", {{P + 12, item_flag(21)}, {P + 16, 1}, {P + 24, 0}}, true},
        {"carried bit 22", {{P + 12, int32_t(1) << 22}, {P + 16, 1}, {P + 24, 0}}, false},
        {"carried_count not its bits", {{P + 16, 3}}, false},
        {"six carried", {{P + 12, 0x3f}, {P + 16, 6}, {P + 24, 0}}, true},
        {"seven carried", {{P + 12, 0x7f}, {P + 16, 7}, {P + 24, 0}}, false},
        {"worn Helmet carried", {{P + 24, helmet | necklace}}, true},
        {"worn Helmet not carried", {{P + 12, necklace}, {P + 16, 1}, {P + 24, helmet | necklace}}, false},
        {"worn Lamp", {{P + 12, necklace | 1}, {P + 24, necklace | 1}}, false},
        {"rooms_visited 0", {{P + 36, 0}}, false},
        {"rooms_visited 85", {{P + 36, 85}}, true},
        {"rooms_visited 86", {{P + 36, 86}}, false},
        {"monster state -1", {{M + 8, -1}}, false},
        {"monster state 3", {{M + 8, 3}}, false},
        {"monster frame 8", {{M + 12, 8}}, false},
        {"monster frame -1", {{M + 12, -1}}, false},
        {"monster dir 4", {{M + 16, 4}}, false},
        {"monster hit points of any size", {{M + 20, -1000}}, true},
        // The Gollem's room (4) is not the saved current room (5): tile units.
        {"tile x 24", {{M + 0, 24}}, true},
        {"tile x 25", {{M + 0, 25}}, false},
        {"tile y 18", {{M + 4, 18}}, true},
        {"tile y 19", {{M + 4, 19}}, false},
        {"tile x -1", {{M + 0, -1}}, false},
        // The Bat is in the saved current room: pixels.
        {"pixel x 768", {{M + 24 * 6, 768}}, true},
        {"pixel x 769", {{M + 24 * 6, 769}}, false},
        {"pixel y 576", {{M + 24 * 6 + 4, 576}}, true},
        {"pixel y 577", {{M + 24 * 6 + 4, 577}}, false},
        // A monster follows the knight into a west or north opening.
        {"pixel x -31", {{M + 24 * 6, -31}}, true},
        {"pixel x -32", {{M + 24 * 6, -32}}, false},
        {"pixel y -31", {{M + 24 * 6 + 4, -31}}, true},
        {"pixel y -32", {{M + 24 * 6 + 4, -32}}, false},
        // The Vampire keeps the pixels it had when it was driven off, in any room.
        {"Vampire pixels elsewhere", {{M + 24 * 8, 736}, {M + 24 * 8 + 4, 288}}, true},
        {"Vampire beyond the grid", {{M + 24 * 8, 769}}, false},
        {"Vampire multiplied again", {{M + 24 * 8, 23552}, {M + 24 * 8 + 4, 9216}}, false},
        {"Vampire off its place", {{M + 24 * 8, 704}, {M + 24 * 8 + 4, 288}}, false},
        {"item room 0", {{I + 8, 0}}, false},
        {"item room 85", {{I + 8, 85}}, false},
        {"item room 100", {{I + 8, 100}}, false},
        {"item room 101", {{I + 8, 101}}, true},
        {"item room 184", {{I + 8, 184}}, true},
        {"item room 185", {{I + 8, 185}}, false},
        {"lying item col 24, row 18", {{I + 12 * 4, 24}, {I + 12 * 4 + 4, 18}}, true},
        {"lying item col 25", {{I + 12 * 4, 25}}, false},
        {"lying item row 19", {{I + 12 * 4 + 4, 19}}, false},
        {"lying item row -1", {{I + 12 * 4 + 4, -1}}, false},
        {"hidden item's place unused", {{I + 12 * 2, 219}, {I + 12 * 2 + 4, 219}, {I + 12 * 2 + 8, 158}}, true},
        {"carried item's place unused", {{I + 12 * ITEM_NECKLACE, 196}}, true},
        {"visited 1", {{SAVE_VISITED_AT + 4 * 82, 1}}, true},
        {"visited 2", {{SAVE_VISITED_AT + 4 * 82, 2}}, false},
        {"visited -1", {{SAVE_VISITED_AT, -1}}, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        for (const Field& f : c.fields)
            put(b, f.at, f.value);
        EXPECT_EQ(loads(b), c.taken) << c.what;
        reset_game();
        play_a_little();
    }
}

TEST_F(DamagedSave, EveryTileMustBeACastleCharacterWithAPicture)
{
    struct Case {
        char tile;
        bool taken;
    } cases[] = {{' ', true},  {'#', true},  {'*', true},  {'a', true},   {'z', true},     {'A', true}, {'V', true},
                 {'W', false}, {'{', false}, {'0', false}, {'\0', false}, {'\xff', false}, {'~', false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        b[SAVE_MONSTERS_AT - 1] = static_cast<uint8_t>(c.tile);  // room 84, row 18, column 24
        EXPECT_EQ(loads(b), c.taken) << int(c.tile);
        reset_game();
        play_a_little();
    }
}

TEST_F(DamagedSave, ACastleCharacterWhosePictureIsMissingFromTheResourceFileIsRefused)
{
    // The same resource file, but the picture of 'z' is the wrong size.
    DATAFILE* real = game.datafile;
    int count = 0;
    while (real[count].type != DAT_END)
        ++count;
    std::vector<DATAFILE> copy(real, real + count + 1);
    BITMAP* small = create_bitmap(16, 16);
    copy[size_t(tile_object('z'))].dat = small;
    game.datafile = copy.data();
    for (char tile : {'a', 'z'}) {
        std::vector<uint8_t> b = good;
        b[SAVE_MONSTERS_AT - 1] = static_cast<uint8_t>(tile);  // room 84, row 18, column 24
        EXPECT_EQ(loads(b), tile == 'a') << tile;
        reset_game();
        game.datafile = copy.data();
        play_a_little();
    }
    game.datafile = real;
    destroy_bitmap(small);
}

// ---- saves that fail ----

// Runs the save in a child process (to set limits or drop rights there); true when the
// child reported "Unable To Save Game!".
template <typename Setup>
bool save_fails_in_child(Setup setup)
{
    const pid_t child = fork();
    if (child == 0) {
        setup();
        keys = KeyScript();
        keys.hold(KEY_Y);
        save_game();
        _exit(std::strcmp(game.message_line1, "Unable To Save Game!") == 0 && game.message_line2[0] == '\0' ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SavedGameTest, AFailedSaveLeavesTheOldFileAndNoNewOne)
{
    save_fresh();

    // A stale "dravnor.sav.new" of an older version is not in the way: each save has a
    // temporary file of its own.
    ASSERT_EQ(mkdir("dravnor.sav.new", 0755), 0);
    answer(KEY_Y);
    save_game();
    EXPECT_STREQ(game.message_line1, "Game Saved Successful!");
    EXPECT_STREQ(game.message_line2, "");
    ASSERT_EQ(rmdir("dravnor.sav.new"), 0);
    game.player_x = 100;
    answer(KEY_Y);
    save_game();
    const std::vector<char> old = file_bytes("dravnor.sav");
    game.player_x = 200;

    // A full disk: no file may grow past 100 bytes. The child leaves SIGXFSZ as it is: the
    // game's own write must not be killed by it.
    EXPECT_TRUE(save_fails_in_child([] {
        const rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
    }));
    EXPECT_EQ(file_bytes("dravnor.sav"), old);
    EXPECT_FALSE(exists("dravnor.sav.new"));

    // A folder that cannot be written (as root, a user without rights is taken for that).
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_TRUE(save_fails_in_child([] {
        if (getuid() == 0 && setuid(65534) != 0)
            _exit(2);
    }));
    EXPECT_EQ(file_bytes("dravnor.sav"), old);
    EXPECT_FALSE(exists("dravnor.sav.new"));
}

}  // namespace
