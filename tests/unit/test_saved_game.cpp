// The saved game: what F1 writes and F2 brings back, the questions, and files that are refused.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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
#include "state/castle_record.h"
#include "state/new_game.h"

namespace {

// A game that has been played, as play leaves it: every stored field differs from a new game.
// The Sword was taken in room 12 and dropped in room 1, the Helmet taken, the Necklace found
// and worn, the Lamp taken, the gate opened, the Stone Gollem killed; the knight stands in room 68, where the
// Bat has turned left. Rooms 1 to 6, the rooms of the items taken (12, 17, 19, 22, 83) and 68 were entered.
void play_a_little()
{
    init_monsters();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord& it = item_table[i];
        game.items[i] = it;
        if (!item_hidden(it))
            game.rooms[it.room - 1].tiles[it.row - 1][it.col - 1] = static_cast<char>('A' + i);
    }
    const ItemRecord& sword = item_table[ITEM_SWORD];
    game.rooms[sword.room - 1].tiles[sword.row - 1][sword.col - 1] = ' ';
    game.rooms[0].tiles[5][5] = 'E';
    game.items[ITEM_SWORD] = {"Sword", item_flag(ITEM_SWORD), ITEM_SWORD, 5, 5, 1};
    // The Scepter that opened the gate was brought from the vault (room 83) and dropped in room 1.
    const ItemRecord& scepter = item_table[ITEM_SCEPTER];
    game.rooms[scepter.room - 1].tiles[scepter.row - 1][scepter.col - 1] = ' ';
    game.rooms[0].tiles[8][3] = static_cast<char>('A' + ITEM_SCEPTER);
    game.items[ITEM_SCEPTER] = {"Scepter", item_flag(ITEM_SCEPTER), ITEM_SCEPTER, 8, 3, 1};
    for (int taken : {ITEM_HELMET, ITEM_LAMP}) {
        const ItemRecord& it = item_table[taken];
        game.rooms[it.room - 1].tiles[it.row - 1][it.col - 1] = ' ';
    }
    std::memcpy(game.rooms[castle.places.gate_room - 1].tiles[castle.places.gate_row], castle.places.gate_opened,
                ROOM_COLS);
    game.monsters[0].state = MONSTER_DEAD;
    game.monsters[0].hit_points = -3;
    MonsterRecord& bat = game.monsters[6];
    bat.x = 520;
    bat.y = 96;
    bat.dir = DIR_LEFT;
    bat.frame = 7;
    bat.state = MONSTER_ACTIVE;
    game.current_room = bat.room;
    game.player_x = 40;
    game.player_y = 224;
    game.player_dir = DIR_RIGHT;
    game.player_frame = 3;
    game.health = 777;
    game.carried = item_flag(ITEM_LAMP) | item_flag(ITEM_HELMET) | item_flag(ITEM_NECKLACE);
    game.carried_count = 3;
    game.worn = item_flag(ITEM_NECKLACE);
    for (int r = 0; r < 6; ++r)
        game.rooms[r].visited = 1;
    for (int r : {12, 17, 19, 22, 83, bat.room})
        game.rooms[r - 1].visited = 1;
    game.rooms_visited = 13;
}

class SavedGameTest : public ::testing::Test {
protected:
    std::string dir;
    char previous[4096] = "";

    void SetUp() override
    {
        reset_game();
        play_a_little();
        // Kept so that TearDown can go back before it removes the directory.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        dir = temp_path("saves");
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        // One test takes the write permission away; without it nothing in the directory could be
        // removed.
        chmod(".", 0755);
        std::remove("dravnor.sav");
        std::remove("dravnor.sav.new");
        rmdir("dravnor.sav.new");
        ASSERT_EQ(chdir(previous), 0);
        // rmdir fails on a directory that is not empty, so a temporary file forgotten by a save
        // shows up here.
        EXPECT_EQ(rmdir(dir.c_str()), 0) << "a file was left behind in " << dir;
    }

    // Answers the next question with the key (at poll 1, so the question is seen waiting).
    static void answer(int key)
    {
        // The poll count starts again at 0, so the key goes down at poll 1 and a question that was
        // asked leaves keys.now at 1.
        new_key_script();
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
    // Assigned in a statement of its own, since the initializer of a static would run only the
    // first time.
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
    // Done after the loop, which would overwrite the place that drive_off sets.
    drive_off(game.monsters[MONSTER_VAMPIRE]);  // driven off after the save: stays off, as it is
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
    // Taken after the changes: fields the save does not hold must still match this copy, while
    // stored fields must match saved.
    before_load = game;

    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
    EXPECT_STREQ(game.message_line2, "");
    for (int r = 0; r < ROOM_COUNT; ++r) {
        EXPECT_EQ(std::memcmp(game.rooms[r].tiles, saved.rooms[r].tiles, sizeof saved.rooms[r].tiles), 0) << r;
        EXPECT_EQ(std::memcmp(game.rooms[r].text, before_load.rooms[r].text, sizeof saved.rooms[r].text), 0);
        EXPECT_EQ(std::memcmp(game.rooms[r].exits, before_load.rooms[r].exits, EXIT_SLOTS), 0);
        // Index 83 is room 84, the one room whose flag is expected from before the load.
        EXPECT_EQ(game.rooms[r].visited, (r == 83 ? before_load : saved).rooms[r].visited) << r;
    }
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord &m = game.monsters[i], &b = before_load.monsters[i];
        // The Vampire was driven off after the save, so the load must leave it as it was and not
        // bring it back.
        const MonsterRecord& s = i == MONSTER_VAMPIRE ? b : saved.monsters[i];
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
    // Lowest byte first. The top byte is widened to unsigned before the shift, because moving it
    // into the sign bit of an int would overflow. The bytes FD FF FF FF give -3.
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
    EXPECT_EQ(b[(0 * 19 + castle.places.gate_row) * 25 + 10], ' ') << "the gate opened";
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 0), 520);  // the Bat's x, y, state, frame, dir
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 4), 96);
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 12), 7);
    EXPECT_EQ(int_at(b, 39900 + 24 * 6 + 16), DIR_LEFT);
    EXPECT_EQ(int_at(b, 39900 + 20), -3);  // the Gollem's hit points
    EXPECT_EQ(int_at(b, 40164 + 12 * ITEM_SWORD + 8), 1);
    EXPECT_EQ(int_at(b, 40164 + 12 * ITEM_NECKLACE + 8), 119);
    const int player[] = {DIR_RIGHT, 3, 777, game.carried, 3, 68, item_flag(ITEM_NECKLACE), 40, 224, 13};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(int_at(b, 40428 + 4 * i), player[i]) << i;
    EXPECT_EQ(int_at(b, 40468 + 4 * 5), 1);  // room 6 visited, room 7 not
    EXPECT_EQ(int_at(b, 40468 + 4 * 6), 0);
}

TEST_F(SavedGameTest, NoAnswersChangeNothing)
{
    save_fresh();
    const std::vector<char> file = file_bytes("dravnor.sav");
    // The game now differs from the file, so an overwrite would change the bytes compared below.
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
    // The comparison covers the message lines too, so after N the text from before the question
    // must be back.
    EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0);
}

TEST_F(SavedGameTest, TheCloseButtonAtAQuestionSavesAndLoadsNothing)
{
    // Closed by the window, the overwrite question and the load question are answered as N
    // is, and their answer goes up for the quit question.
    save_fresh();
    const std::vector<char> file = file_bytes("dravnor.sav");
    game.player_x = 200;
    say("Before", "the question");
    static GameState before;
    before = game;

    answer(KEY_WINDOW_CLOSE);
    EXPECT_EQ(save_game(), BoxResult::WINDOW_CLOSED);
    EXPECT_EQ(file_bytes("dravnor.sav"), file);
    answer(KEY_WINDOW_CLOSE);
    EXPECT_EQ(load_game(), BoxResult::WINDOW_CLOSED);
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
    keys.hold(KEY_F1);
    // Would answer a question if one came, so a failure ends instead of waiting for a key.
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
    save_fresh();
    game.health = 5;
    new_key_script();
    keys.hold(KEY_F2);
    keys.hold(KEY_F1);
    keys.hold(KEY_Y, 0, 1);  // answers the load; the overwrite question waits for a new press
    keys.hold(KEY_Y, 2);
    run_pass();
    // Were F1 first, the save would store health 5 and the load would bring the same 5 back.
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
        // Built in memory from the played game; the tests change copies of it.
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
        // The report itself changes the two lines, so the earlier ones are put back before the
        // whole game is compared.
        std::memcpy(game.message_line1, before.message_line1, sizeof game.message_line1);
        std::memcpy(game.message_line2, before.message_line2, sizeof game.message_line2);
        EXPECT_EQ(std::memcmp(&game, &before, sizeof game), 0) << "a refused file changed the game";
        return false;
    }
    static void put(std::vector<uint8_t>& b, size_t at, int32_t v)
    {
        // Writes the lowest byte first, as int_at reads it. -1 becomes four bytes of FF.
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
};

TEST_F(DamagedSave, WrongLengthsAndUnpackedFilesAreRefused)
{
    // The unchanged stream has to load first, or the refusals below would prove nothing.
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
    constexpr size_t P = SAVE_PLAYER_AT, M = SAVE_MONSTERS_AT, I = SAVE_ITEMS_AT, V = SAVE_VISITED_AT;
    constexpr size_t BAT = M + 24 * 6, VAMPIRE = M + 24 * MONSTER_VAMPIRE;
    constexpr size_t FAIRY_A = M + 24 * MONSTER_FAIRY_A, FAIRY_B = M + 24 * MONSTER_FAIRY_B;
    const int32_t lamp = item_flag(ITEM_LAMP), helmet = item_flag(ITEM_HELMET), necklace = item_flag(ITEM_NECKLACE);
    const int32_t held = lamp | helmet | necklace, crown = item_flag(ITEM_CROWN);
    const int32_t hidden_three = item_flag(ITEM_BOOK) | item_flag(ITEM_KEY) | item_flag(ITEM_EYE_GLASSES);
    auto tile = [](int room, int row, int col) { return size_t(((room - 1) * 19 + row) * 25 + col); };
    const size_t crown_tile = tile(14, 4, 8);
    struct Field {
        size_t at;
        int32_t value;
    };
    struct Tile {
        size_t at;
        char c;
    };
    const std::vector<Field> bat_in_tiles = {{BAT, 16}, {BAT + 4, 3}, {BAT + 8, MONSTER_INACTIVE}};
    auto with = [](std::vector<Field> a, const std::vector<Field>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // More rooms entered, and counted.
    auto entered = [&](std::initializer_list<int> rooms) {
        std::vector<Field> f = {{P + 36, 13 + int32_t(rooms.size())}};
        for (int room : rooms)
            f.push_back({V + 4 * size_t(room - 1), 1});
        return f;
    };
    // The Holy Cross (room 37) and the Harp (room 65) taken, for a creature driven off.
    const int32_t cross = item_flag(ITEM_HOLY_CROSS), harp = item_flag(ITEM_HARP);
    const std::vector<Field> cross_taken = {{P + 12, held | cross}, {P + 16, 4}};
    const std::vector<Field> harp_taken = {{P + 12, held | harp}, {P + 16, 4}};
    const std::vector<Tile> cross_gone = {{tile(37, 12, 14), ' '}}, harp_gone = {{tile(65, 7, 15), ' '}};
    const char* const stops_knight = "the knight stands on a tile that stops him";
    const char* const stops_monster = "a monster stands on a tile that stops it";
    struct Case {
        const char* what;
        std::vector<Field> fields;
        bool taken;
        std::vector<Tile> tiles = {};
        const char* refused_for = nullptr;  // past the bounds, what refuses it
    } cases[] = {
        {"as it was played", {}, true},
        {"current_room 0", with({{P + 20, 0}}, bat_in_tiles), false},
        {"the Bat in pixels outside the current room", {{P + 20, 1}}, false},
        {"current_room 1, the Bat in tiles", with({{P + 20, 1}}, bat_in_tiles), true},
        {"current_room 5, entered before", with({{P + 20, 5}}, bat_in_tiles), true},
        {"current_room 7, never entered", with({{P + 20, 7}}, bat_in_tiles), false},
        {"current_room 84, the way out", with({{P + 20, 84}}, bat_in_tiles), false},
        {"current_room 85", with({{P + 20, 85}}, bat_in_tiles), false},
        {"player_dir -1", {{P + 0, -1}}, false},
        {"player_dir 3", {{P + 0, 3}}, true},
        {"player_dir 4", {{P + 0, 4}}, false},
        {"player_frame 7", {{P + 4, 7}}, true},
        {"player_frame 8", {{P + 4, 8}}, false},
        // Within the bounds, room 68's walls.
        {"player_x -31", {{P + 28, -31}}, false, {}, stops_knight},
        {"player_x -32", {{P + 28, -32}}, false},
        {"player_x 768", {{P + 28, 768}}, false, {}, stops_knight},
        {"player_x 769", {{P + 28, 769}}, false},
        {"player_y -32", {{P + 32, -32}}, false},
        {"player_y 576", {{P + 32, 576}}, false, {}, stops_knight},
        {"player_y 577", {{P + 32, 577}}, false},
        // A game that has ended (killed) is never saved; any health above is (the Wine Flask, Q).
        {"health 1", {{P + 8, 1}}, true},
        {"health 100000", {{P + 8, 100000}}, true},
        {"health 0", {{P + 8, 0}}, false},
        {"health -500", {{P + 8, -500}}, false},
        {"the Crown (bit 21) taken",
         with({{P + 12, held | crown}, {P + 16, 4}}, entered({14})),
         true,
         {{crown_tile, ' '}}},
        {"the Crown taken in a room never entered", {{P + 12, held | crown}, {P + 16, 4}}, false, {{crown_tile, ' '}}},
        {"the Crown carried and still lying", {{P + 12, held | crown}, {P + 16, 4}}, false},
        {"the Crown gone from its place, not carried", {}, false, {{crown_tile, ' '}}},
        {"carried bit 22", {{P + 12, held | int32_t(1) << 22}, {P + 16, 4}}, false},
        {"carried_count not its bits", {{P + 16, 2}}, false},
        {"six carried", with({{P + 12, held | hidden_three}, {P + 16, 6}}, entered({58, 56, 40})), true},
        {"seven carried", {{P + 12, held | hidden_three | item_flag(ITEM_WINE_FLASK)}, {P + 16, 7}}, false},
        {"worn Helmet carried", {{P + 24, helmet | necklace}}, true},
        {"worn Lamp", {{P + 24, necklace | lamp}}, false},
        {"rooms_visited one short", {{P + 36, 12}}, false},
        {"rooms_visited one over", {{P + 36, 14}}, false},
        {"room 80 entered and counted", entered({80}), true},
        {"visited 2", {{V + 4 * 79, 2}, {P + 36, 15}}, false},
        {"visited -1", {{V + 4 * 79, -1}, {P + 36, 12}}, false},
        {"monster state -1", {{M + 8, -1}}, false},
        {"monster state 3", {{M + 8, 3}}, false},
        {"monster frame 8", {{BAT + 12, 8}}, false},
        {"monster frame -1", {{M + 12, -1}}, false},
        {"monster frame outside its facing's band", {{BAT + 12, 5}}, false},
        {"monster dir 4", {{M + 16, 4}}, false},
        // The Gollem died of Sword strikes of 10 to 19.
        {"a dead monster at -18", {{M + 20, -18}}, true},
        {"a dead monster at -19", {{M + 20, -19}}, false},
        {"a dead monster with hit points", {{M + 20, 5}}, false},
        {"the Gollem alive at full", {{M + 20, 80}, {M + 8, MONSTER_INACTIVE}}, true},
        {"the Gollem above its table's hit points", {{M + 20, 81}, {M + 8, MONSTER_INACTIVE}}, false},
        {"the Bat inactive in its room", {{BAT + 8, MONSTER_INACTIVE}}, false},
        // The Gollem's room (4) is not the saved current room (68): tile units.
        {"tile x 24", {{M + 0, 24}}, false, {}, stops_monster},
        {"tile x 25", {{M + 0, 25}}, false},
        {"tile y 18", {{M + 4, 18}}, false, {}, stops_monster},
        {"tile y 19", {{M + 4, 19}}, false},
        {"tile x -1", {{M + 0, -1}}, false},
        // The Bat is in the saved current room: pixels, in steps of 8.
        {"pixel x 768", {{BAT, 768}}, false, {}, stops_monster},
        {"pixel x 769", {{BAT, 769}}, false},
        {"pixel x 524, off the steps", {{BAT, 524}}, false},
        {"pixel y 576", {{BAT + 4, 576}}, false, {}, stops_monster},
        {"pixel y 577", {{BAT + 4, 577}}, false},
        // A monster follows the knight into a west or north opening.
        {"pixel x -24", {{BAT, -24}}, false, {}, stops_monster},
        {"pixel x -31", {{BAT, -31}}, false},
        {"pixel y -24", {{BAT + 4, -24}}, false, {}, stops_monster},
        {"pixel y -32", {{BAT + 4, -32}}, false},
        // A monster whose room was never entered is as the new game left it.
        {"the kobold turned in a room never entered", {{M + 24 * 1 + 16, DIR_DOWN}, {M + 24 * 1 + 12, 4}}, false},
        {"the kobold turned in a room entered",
         with({{M + 24 * 1 + 16, DIR_DOWN}, {M + 24 * 1 + 12, 4}}, entered({21})), true},
        // The Vampire and the Fairies stand on their places until an item drives them off.
        {"the Vampire off its place", with({{VAMPIRE, 22}}, entered({28})), false},
        {"the Vampire's hit points", with({{VAMPIRE + 20, 30}}, entered({28})), false},
        {"the Vampire in pixels elsewhere, inactive", with({{VAMPIRE, 736}, {VAMPIRE + 4, 288}}, entered({28})), false},
        {"the Vampire driven off",
         with(with({{VAMPIRE, -1}, {VAMPIRE + 4, -1}, {VAMPIRE + 8, MONSTER_ACTIVE}}, entered({28, 37})), cross_taken),
         true, cross_gone},
        // It stays off through a load of a game saved before the Holy Cross was taken.
        {"the Vampire driven off, the Holy Cross never taken",
         with({{VAMPIRE, -1}, {VAMPIRE + 4, -1}, {VAMPIRE + 8, MONSTER_ACTIVE}}, entered({28})), true},
        {"the Vampire driven off, inactive", with({{VAMPIRE, -1}, {VAMPIRE + 4, -1}}, entered({28})), false},
        {"the Vampire driven off, walking",
         with({{VAMPIRE, -1}, {VAMPIRE + 4, -1}, {VAMPIRE + 8, 1}, {VAMPIRE + 12, 1}}, entered({28})), false},
        // Saves of older versions kept a driven-off Vampire in pixels.
        {"an older save: the Vampire driven off, saved elsewhere",
         with(with({{VAMPIRE, 736}, {VAMPIRE + 4, 288}, {VAMPIRE + 8, MONSTER_ACTIVE}}, entered({28, 37})),
              cross_taken),
         true, cross_gone},
        {"the Vampire multiplied again",
         with({{VAMPIRE, 23552}, {VAMPIRE + 4, 9216}, {VAMPIRE + 8, MONSTER_ACTIVE}}, entered({28})), false},
        {"both Fairies driven off",
         with({{FAIRY_A, -1}, {FAIRY_A + 4, -1}, {FAIRY_A + 8, 2}, {FAIRY_B, -1}, {FAIRY_B + 4, -1}, {FAIRY_B + 8, 2}},
              with(entered({52, 65}), harp_taken)),
         true, harp_gone},
        {"both Fairies driven off, the Harp never taken",
         with({{FAIRY_A, -1}, {FAIRY_A + 4, -1}, {FAIRY_A + 8, 2}, {FAIRY_B, -1}, {FAIRY_B + 4, -1}, {FAIRY_B + 8, 2}},
              entered({52})),
         true},
        {"one Fairy driven off", with({{FAIRY_A, -1}, {FAIRY_A + 4, -1}, {FAIRY_A + 8, 2}}, entered({52})), false},
        {"both Fairies driven off but alive",
         with({{FAIRY_A, -1}, {FAIRY_A + 4, -1}, {FAIRY_B, -1}, {FAIRY_B + 4, -1}}, entered({52})), false},
        {"an older save: the Fairies driven off in room 52, saved elsewhere",
         with(with({{FAIRY_A, 0}, {FAIRY_A + 4, 288}, {FAIRY_A + 8, 2}, {FAIRY_B + 8, 2}}, entered({52, 65})),
              harp_taken),
         true, harp_gone},
        // Items: where they lie, their letters there; what is carried or hidden shows nowhere.
        {"item room 0", {{I + 8, 0}}, false},
        {"a carried item's record at a drop's place", {{I + 0, 3}, {I + 4, 4}, {I + 8, 30}}, true},
        {"a carried item's record in room 84", {{I + 0, 3}, {I + 4, 4}, {I + 8, 84}}, false},
        {"a carried item's record in room 101", {{I + 0, 3}, {I + 4, 4}, {I + 8, 101}}, false},
        {"a carried item's record beyond the grid", {{I + 0, 25}, {I + 4, 4}, {I + 8, 30}}, false},
        {"the hidden Book as the table has it", {}, true},
        {"the Book hidden elsewhere", {{I + 12 * 2 + 8, 157}}, false},
        {"the Sword's letter moved with its record",
         {{I + 12 * 4, 10}, {I + 12 * 4 + 4, 10}},
         true,
         {{tile(1, 5, 5), ' '}, {tile(1, 10, 10), 'E'}}},
        {"the Sword back where the new game put it, the Gollem dead",
         {{I + 12 * 4, 11}, {I + 12 * 4 + 4, 5}, {I + 12 * 4 + 8, 12}},
         false,
         {{tile(1, 5, 5), ' '}, {tile(12, 4, 10), 'E'}},
         "a monster hurt with the Sword never taken"},
        {"the Sword back where the new game put it, the Gollem unhurt",
         {{I + 12 * 4, 11}, {I + 12 * 4 + 4, 5}, {I + 12 * 4 + 8, 12}, {M + 20, 80}, {M + 8, MONSTER_INACTIVE}},
         true,
         {{tile(1, 5, 5), ' '}, {tile(12, 4, 10), 'E'}}},
        {"the Sword's record moved without its letter", {{I + 12 * 4, 10}, {I + 12 * 4 + 4, 10}}, false},
        {"the Sword's letter in two tiles", {}, false, {{tile(1, 10, 10), 'E'}}},
        {"the Sword's letter on a wall",
         {{I + 12 * 4, 0}, {I + 12 * 4 + 4, 0}},
         false,
         {{tile(1, 5, 5), ' '}, {tile(1, 0, 0), 'E'}}},
        {"the carried Helmet's letter back at its place", {}, false, {{tile(22, 4, 11), 'H'}}},
        // Tiles: only what play changes.
        {"a wall gone", {}, false, {{tile(3, 0, 5), ' '}}},
        {"a search spot that the castle has not", {}, false, {{tile(3, 5, 5), '#'}}},
        {"the gate half open", {}, false, {{tile(1, castle.places.gate_row, 11), 'f'}}},
        {"the Sword dropped on the opened gate",
         {{I + 12 * 4, 11}, {I + 12 * 4 + 4, castle.places.gate_row}},
         true,
         {{tile(1, 5, 5), ' '}, {tile(1, castle.places.gate_row, 11), 'E'}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        for (const Field& f : c.fields)
            put(b, f.at, f.value);
        for (const Tile& t : c.tiles)
            b[t.at] = static_cast<uint8_t>(t.c);
        EXPECT_EQ(loads(b), c.taken) << c.what;
        if (c.refused_for) {
            static SavedGame parsed;
            ASSERT_TRUE(parse_saved_game(b, parsed));
            EXPECT_STREQ(saved_game_fault(parsed), c.refused_for) << c.what;
        }
        reset_game();
        play_a_little();
    }
}

TEST_F(DamagedSave, AFloorTileHoldsOnlyWhatPlayLeavesThere)
{
    // Room 1, row 6, column 6: floor in the castle, and no item's place.
    struct Case {
        char tile;
        bool taken;
    } cases[] = {{' ', true},  {'#', false}, {'*', false}, {'a', false},  {'z', false},    {'A', false}, {'V', false},
                 {'W', false}, {'{', false}, {'0', false}, {'\0', false}, {'\xff', false}, {'~', false}, {'c', false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        b[(0 * 19 + 6) * 25 + 6] = static_cast<uint8_t>(c.tile);
        EXPECT_EQ(loads(b), c.taken) << int(c.tile);
        reset_game();
        play_a_little();
    }
}

TEST_F(DamagedSave, TheCastleItselfTellsWhichCharactersAStoredTileMayHold)
{
    // The datafile was held to the castle's alphabet as the castle loaded: the check of a saved
    // game asks the castle alone, whatever the datafile in use draws.
    DATAFILE* real = game.datafile;
    game.datafile = nullptr;
    EXPECT_TRUE(loads(good));
    game.datafile = real;
    reset_game();
    play_a_little();

    // The Magic Wand's rows write 'd', which this castle's rooms hold nowhere: play's
    // characters are the castle's too. A character drawn but neither held nor written is not.
    // The Wand, taken from room 24, opened them.
    const ItemRecord& wand = item_table[ITEM_MAGIC_WAND];
    struct Case {
        char tile;
        bool taken;
    } cases[] = {{'d', true}, {'z', false}};
    for (const Case& c : cases) {
        for (int col = 0; col < ROOM_COLS; ++col) {
            game.rooms[castle.places.wand_room_a - 1].tiles[castle.places.wand_a_first_row][col] =
                castle.places.wand_a_edge_row[col];
            for (int k = 1; k <= 2; ++k)
                game.rooms[castle.places.wand_room_a - 1].tiles[castle.places.wand_a_first_row + k][col] =
                    castle.places.wand_a_middle_row[col];
            game.rooms[castle.places.wand_room_a - 1].tiles[castle.places.wand_a_first_row + 3][col] =
                castle.places.wand_a_edge_row[col];
        }
        game.rooms[wand.room - 1].tiles[wand.row - 1][wand.col - 1] = ' ';
        game.carried |= item_flag(ITEM_MAGIC_WAND);
        ++game.carried_count;
        game.rooms[wand.room - 1].visited = 1;
        ++game.rooms_visited;
        std::vector<uint8_t> b = saved_game_stream();
        const size_t at =
            ((castle.places.wand_room_a - 1) * ROOM_ROWS + castle.places.wand_a_first_row) * ROOM_COLS + 18;
        ASSERT_EQ(b[at], 'd');
        b[at] = static_cast<uint8_t>(c.tile);
        EXPECT_EQ(loads(b), c.taken) << c.tile;
        reset_game();
        play_a_little();
    }
}

// ---- saves that fail ----

// Runs the save in a child process (to set limits or drop rights there); true when the
// child reported "Unable To Save Game!".
template <typename Setup>
bool save_fails_in_child(Setup setup)
{
    // The child has its own copy of the game and of the process limits, so nothing it does reaches
    // the parent except files on disk and its exit status.
    const pid_t child = fork();
    if (child == 0) {
        setup();
        new_key_script();
        // Answers the overwrite question, because a saved game exists already.
        keys.hold(KEY_Y);
        save_game();
        // _exit leaves without the clean-up of the test program, which belongs to the parent.
        // Status 0 stands for the expected report with an empty second line.
        _exit(std::strcmp(game.message_line1, "Unable To Save Game!") == 0 && game.message_line2[0] == '\0' ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal did not exit normally, so it makes this false too.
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
    // Writes one more known state; its bytes are what the failing saves have to leave behind.
    game.player_x = 100;
    answer(KEY_Y);
    save_game();
    const std::vector<char> old = file_bytes("dravnor.sav");
    // Differs from the file, so a save that did get through would change the bytes.
    game.player_x = 200;

    // A full disk: no file may grow past 100 bytes. The child leaves SIGXFSZ as it is: the
    // game's own write must not be killed by it.
    EXPECT_TRUE(save_fails_in_child([] {
        // Soft and hard limit alike, set in the child only. A write past byte 100 raises SIGXFSZ,
        // whose default action ends the process; with the signal ignored the write fails instead.
        const rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
    }));
    EXPECT_EQ(file_bytes("dravnor.sav"), old);
    EXPECT_FALSE(exists("dravnor.sav.new"));

    // A folder that cannot be written (as root, a user without rights is taken for that).
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_TRUE(save_fails_in_child([] {
        // Root may write whatever the mode says. The child gives up those rights, and exits with 2
        // if it cannot, which the parent reads as a failure.
        if (getuid() == 0 && setuid(65534) != 0)
            _exit(2);
    }));
    EXPECT_EQ(file_bytes("dravnor.sav"), old);
    EXPECT_FALSE(exists("dravnor.sav.new"));
}

}  // namespace
