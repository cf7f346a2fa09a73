// What the player keeps: every saved game loads again, nothing is saved or loaded once the
// game has ended, the best score survives other copies of the game, and odd files (a FIFO,
// a link, an unreadable or damaged file, a size limit) are refused or written through.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "actors/monster_step.h"
#include "devices/kept_file.h"
#include "items/item_commands.h"
#include "display/resources.h"
#include "persist/high_score.h"
#include "persist/packed_file.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "shell/save_keys.h"
#include "shell/main_loop.h"
#include "state/castle_copy.h"
#include "state/game_state.h"
#include "state/item_table.h"
#include "state/monster_table.h"
#include "state/new_game.h"
#include "support/headless.h"
#include "world/room_change.h"
#include "world/special_rooms.h"

namespace {

// A hiscore.dat record: 20 bytes of name, the score little-endian.
std::vector<uint8_t> score_record(const char* name, int32_t score)
{
    std::vector<uint8_t> bytes(20, 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(score) >> (8 * i)));
    return bytes;
}

int32_t score_in(const char* path)
{
    read_high_score(path);
    return game.high_score;
}

// Runs body in a child process; its exit status, or 128 + the signal that ended it.
template <typename Body>
int in_child(Body body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);  // a wait that never ends shows as SIGALRM rather than a hung test
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class KeptFiles : public ::testing::Test {
protected:
    std::string dir;
    char previous[4096] = "";

    // A new game's items in their rooms, their letters in the tiles, as a new game places them.
    static void place_items()
    {
        for (int i = 0; i < ITEM_COUNT; ++i) {
            const ItemRecord& it = item_table[i];
            game.items[i] = it;
            if (!item_hidden(it))
                game.rooms[it.room - 1].tiles[it.row - 1][it.col - 1] = static_cast<char>('A' + i);
        }
    }

    void SetUp() override
    {
        reset_game();
        place_items();
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        dir = temp_path("kept");
        ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous), 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }

    static void answer(int key)
    {
        new_key_script();
        keys.hold(key, keys.now + 1);
    }
    static std::string save_with_yes()
    {
        answer(KEY_Y);
        save_game();
        return game.message_line1;
    }
    static std::string load_with_yes()
    {
        answer(KEY_Y);
        load_game();
        return game.message_line1;
    }
};

// The Stone Gollem follows the knight into room 4's west opening and stands at x = -8 (the
// knight stands in another opening, further up).
TEST_F(KeptFiles, AMonsterInAWestOpeningSavesAndLoads)
{
    set_row(4, 9, "                        c");
    set_row(4, 3, "                        c");
    remember_castle_tiles();  // this castle has the opening
    MonsterRecord& gollem = game.monsters[0];
    game.current_room = 4;
    game.rooms[3].visited = 1;
    game.rooms_visited = 2;
    gollem.room = 4;
    gollem.state = MONSTER_ACTIVE;
    gollem.x = 8;
    gollem.y = 9 * TILE;
    game.player_x = -31;
    game.player_y = 3 * TILE;
    monster_step();
    monster_step();
    ASSERT_EQ(gollem.x, -8) << "the Gollem walks into the opening";
    ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
    gollem.x = 100;
    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
    EXPECT_EQ(gollem.x, -8);
    // Leaving the room keeps it in column 0.
    game.rooms[3].exits[EXIT_LEFT] = 5;
    enter_room(5);
    game.player_x = 40;  // on the floor of room 5
    game.player_y = 7 * TILE;
    EXPECT_EQ(gollem.x, 0);
    EXPECT_EQ(save_with_yes(), "Game Saved Successful!");
    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
}

// The Vampire driven off, then a game saved before the Holy Cross was taken loaded: the Vampire
// stays off, the Holy Cross lies where the new game put it, and that game saves and loads.
TEST_F(KeptFiles, AGameLoadedAfterTheVampireWasDrivenOffSavesAndLoads)
{
    game.monsters[MONSTER_VAMPIRE] = monster_table[MONSTER_VAMPIRE];
    ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << "before the Holy Cross";
    const ItemRecord& cross = item_table[ITEM_HOLY_CROSS];
    enter_room(cross.room);
    game.rooms[cross.room - 1].tiles[cross.row - 1][cross.col - 1] = ' ';  // picked up
    game.carried = item_flag(ITEM_HOLY_CROSS);
    game.carried_count = 1;
    enter_room(castle.places.vampire_room);
    use_item(ITEM_HOLY_CROSS);
    ASSERT_EQ(game.monsters[MONSTER_VAMPIRE].room, DRIVEN_OFF);
    ASSERT_EQ(load_with_yes(), "Game Loaded Successful!");
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].room, DRIVEN_OFF);
    EXPECT_EQ(game.rooms[cross.room - 1].tiles[cross.row - 1][cross.col - 1], 'A' + ITEM_HOLY_CROSS);
    EXPECT_EQ(game.carried, 0);
    std::remove("dravnor.sav");
    EXPECT_EQ(save_with_yes(), "Game Saved Successful!");
    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
}

// The Vampire driven off with the Holy Cross, saved, and loaded in run after run.
TEST_F(KeptFiles, ADrivenOffVampireLoadsInEveryLaterRun)
{
    auto new_run = [] {
        reset_game();
        place_items();
        game.monsters[MONSTER_VAMPIRE] = monster_table[MONSTER_VAMPIRE];
        game.current_room = 1;
    };
    new_run();
    const ItemRecord& cross = item_table[ITEM_HOLY_CROSS];
    enter_room(cross.room);
    game.rooms[cross.room - 1].tiles[cross.row - 1][cross.col - 1] = ' ';  // picked up
    enter_room(28);
    game.carried = item_flag(ITEM_HOLY_CROSS);
    game.carried_count = 1;
    use_item(ITEM_HOLY_CROSS);
    ASSERT_EQ(game.monsters[MONSTER_VAMPIRE].room, -1);
    enter_room(1);
    ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
    for (int run = 1; run <= 3; ++run) {
        new_run();
        ASSERT_EQ(load_with_yes(), "Game Loaded Successful!") << "run " << run;
        for (int n = 0; n < 2; ++n) {
            enter_room(28);
            enter_room(1);
        }
        enter_room(28);
        const MonsterRecord& v = game.monsters[MONSTER_VAMPIRE];
        EXPECT_EQ(v.room, -1) << "run " << run << ": it stays driven off";
        EXPECT_EQ(v.x, DRIVEN_OFF) << "run " << run;
        EXPECT_EQ(v.y, DRIVEN_OFF) << "run " << run;
        ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << "run " << run << ", in its room";
        EXPECT_EQ(load_with_yes(), "Game Loaded Successful!") << "run " << run << ", in its room";
        enter_room(1);
        ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << "run " << run;
    }
    // A vampire never driven off comes and goes in tiles and pixels as before.
    new_run();
    enter_room(28);
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].x, 23 * TILE);
    enter_room(1);
    EXPECT_EQ(game.monsters[MONSTER_VAMPIRE].x, 23);
}

// A kept file that is replaced keeps the rights the old one had; a new one gets the usual
// rights (0666 less the umask).
TEST_F(KeptFiles, AReplacedFileKeepsItsRights)
{
    const mode_t mask = umask(022);
    for (mode_t rights : {mode_t(0640), mode_t(0604), mode_t(0600)}) {
        ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
        ASSERT_EQ(chmod("dravnor.sav", rights), 0);
        game.player_x += 16;
        ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
        struct stat st;
        ASSERT_EQ(stat("dravnor.sav", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, rights) << "the saved game";

        ASSERT_TRUE(keep_high_score(500, "Sir Old"));
        ASSERT_EQ(chmod("hiscore.dat", rights), 0);
        ASSERT_TRUE(keep_high_score(600, "Sir New"));
        ASSERT_EQ(stat("hiscore.dat", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, rights) << "the high score";
        std::remove("dravnor.sav");
        std::remove("hiscore.dat");
        game.high_score = 0;
    }
    ASSERT_TRUE(keep_high_score(500, "Sir Old"));
    struct stat st;
    ASSERT_EQ(stat("hiscore.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644)) << "a new file";
    umask(mask);
}

// The Holy Cross and the Harp, used in each of their rooms, the game saved in each of the
// three rooms and elsewhere, then loaded in a later run: what was driven off stays off, what
// was not stands where it stood, and the game saves and loads again there.
TEST_F(KeptFiles, DrivenOffMonstersStayOffWhereverTheGameWasSaved)
{
    struct Use {
        int item, room;
        std::vector<int> gone;
    };
    const Use uses[] = {
        {ITEM_HOLY_CROSS, castle.places.vampire_room, {MONSTER_VAMPIRE}},
        {ITEM_HARP, castle.places.fairy_room_a, {MONSTER_FAIRY_A, MONSTER_FAIRY_B}},
        {ITEM_HARP, castle.places.fairy_room_b, {MONSTER_FAIRY_A, MONSTER_FAIRY_B}},
        {ITEM_HARP, 1, {}},  // the Harp elsewhere drives nothing off
    };
    auto new_run = [] {
        reset_game();
        place_items();
        init_monsters();
    };
    for (const Use& use : uses) {
        for (int save_room : {castle.places.vampire_room, castle.places.fairy_room_a, castle.places.fairy_room_b, 30}) {
            const std::string label = std::string(item_table[use.item].name) + " in room " + std::to_string(use.room) +
                                      ", saved in room " + std::to_string(save_room);
            new_run();
            const ItemRecord& it = item_table[use.item];
            enter_room(it.room);
            game.rooms[it.room - 1].tiles[it.row - 1][it.col - 1] = ' ';  // picked up
            game.carried = item_flag(use.item);
            game.carried_count = 1;
            enter_room(use.room);
            use_item(use.item);
            enter_room(save_room);
            std::remove("dravnor.sav");
            ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << label;
            static GameState played;
            played = game;
            for (int run = 1; run <= 2; ++run) {
                new_run();
                ASSERT_EQ(load_with_yes(), "Game Loaded Successful!") << label << ", run " << run;
                for (int i = MONSTER_VAMPIRE; i < MONSTER_COUNT; ++i) {
                    const bool gone = std::count(use.gone.begin(), use.gone.end(), i) != 0;
                    EXPECT_EQ(std::memcmp(&game.monsters[i], &played.monsters[i], sizeof game.monsters[i]), 0)
                        << label << ", run " << run << ", monster " << i;
                    EXPECT_EQ(game.monsters[i].room, gone ? DRIVEN_OFF : monster_table[i].room) << label;
                }
                // Walking on through the rooms: nothing driven off comes back.
                for (int room :
                     {castle.places.vampire_room, castle.places.fairy_room_a, castle.places.fairy_room_b, save_room}) {
                    enter_room(room);
                    for (int i : use.gone)
                        EXPECT_NE(game.monsters[i].room, room) << label;
                    ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << label << ", in room " << room;
                    ASSERT_EQ(load_with_yes(), "Game Loaded Successful!") << label << ", in room " << room;
                }
                enter_room(save_room);
                std::remove("dravnor.sav");
                ASSERT_EQ(save_with_yes(), "Game Saved Successful!") << label;
                played = game;
            }
        }
    }
}

// F1 and F2 in the pass where the game ends (drowned in the trap, a killing blow, or the way
// out reached) do nothing: no question, no message, the saved game stays, and the end follows.
TEST_F(KeptFiles, NoSaveOrLoadInThePassTheGameEnds)
{
    struct Case {
        const char* label;
        void (*end)();
        int outcome;
    };
    const Case cases[] = {
        {"drowned",
         [] {
             game.current_room = castle.places.trap_room;
             game.player_x = 200;
             game.player_y = 8 * TILE;
         },
         OUTCOME_DIED},
        {"killed",
         [] {
             game.health = -1;
             game_over = true;
         },
         OUTCOME_DIED},
        // A strike ends the game once health is below 1: exactly 0 is the edge.
        {"killed to exactly 0",
         [] {
             game.health = 0;
             game_over = true;
         },
         OUTCOME_DIED},
        {"escaped",
         [] {
             game.rooms[castle.places.start_room - 1].exits[EXIT_DOWN] = castle.places.way_out_room;
             game.player_y = LAST_BOX_Y;
             keys.hold(KEY_DOWN);
         },
         OUTCOME_ESCAPED},
    };
    for (const Case& c : cases) {
        for (int command : {KEY_F1, KEY_F2}) {
            reset_game();
            place_items();
            save_with_yes();
            const std::vector<char> saved = file_bytes("dravnor.sav");
            ASSERT_FALSE(saved.empty());
            game.message_line1[0] = '\0';
            new_key_script();
            keys.hold(command);
            keys.hold(KEY_Y, 1);  // a question would have to wait for it
            c.end();
            const int32_t health = game.health;
            EXPECT_TRUE(run_pass()) << c.label;
            EXPECT_EQ(keys.now, 0) << c.label << ": a question was asked";
            EXPECT_EQ(file_bytes("dravnor.sav"), saved) << c.label;
            EXPECT_EQ(game.health, health) << c.label;
            EXPECT_EQ(decide_outcome(), c.outcome) << c.label;
            for (const char* said : {"Successful", "Unable", "Damaged", "No Saved Game"})
                EXPECT_EQ(std::strstr(game.message_line1, said), nullptr) << c.label << ": " << game.message_line1;
        }
    }
}

// A game the load would refuse is not written: the old saved game stays, and the player is told.
TEST_F(KeptFiles, ASaveTheLoadWouldRefuseIsNotWritten)
{
    ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
    const std::vector<char> saved = file_bytes("dravnor.sav");
    game.items[ITEM_SWORD].room = 0;  // nowhere: no play leaves an item there
    EXPECT_EQ(save_with_yes(), "Unable To Save Game!");
    EXPECT_EQ(file_bytes("dravnor.sav"), saved);
    EXPECT_EQ(std::system("test $(ls | wc -l) -eq 1"), 0) << "no temporary file is left";
}

// A saved game whose knight went on into a room (counted as visited).
void entered(SavedGame& s, int room)
{
    s.current_room = room;
    s.visited[room - 1] = 1;
    ++s.rooms_visited;
}
void in_trap_room(SavedGame& s) { entered(s, castle.places.trap_room); }
void in_gollem_room(SavedGame& s)
{
    entered(s, monster_table[0].room);
    s.monsters[0].x *= TILE;
    s.monsters[0].y *= TILE;
    s.monsters[0].state = MONSTER_ACTIVE;
}

// What play cannot leave in a saved game: the end of a game.
TEST_F(KeptFiles, TheLoadCheckRefusesAnEndedGame)
{
    static SavedGame saved;
    const std::vector<uint8_t> stream = saved_game_stream();
    struct Row {
        const char* label;
        void (*change)(SavedGame&);
        bool accepted;
    };
    const Row rows[] = {
        {"as it is", [](SavedGame&) {}, true},
        {"health 1", [](SavedGame& s) { s.health = 1; }, true},
        {"health 0", [](SavedGame& s) { s.health = 0; }, false},
        {"health -1", [](SavedGame& s) { s.health = -1; }, false},
        {"in the sprung trap",
         [](SavedGame& s) {
             in_trap_room(s);
             s.player_x = 200;
         },
         false},
        {"in the trap with the Necklace",
         [](SavedGame& s) {
             in_trap_room(s);
             s.visited[hiding_room(item_table[ITEM_NECKLACE]) - 1] = 1;  // where it was found
             ++s.rooms_visited;
             s.player_x = 200;
             s.carried = s.worn = item_flag(ITEM_NECKLACE);
             s.carried_count = 1;
         },
         true},
        // D and F1 in one pass: the worn Necklace dropped after the trap's test, then saved.
        {"in the trap, the Necklace just dropped",
         [](SavedGame& s) {
             in_trap_room(s);
             s.visited[hiding_room(item_table[ITEM_NECKLACE]) - 1] = 1;
             ++s.rooms_visited;
             s.player_x = 200;
             s.items[ITEM_NECKLACE] = {8, 8, castle.places.trap_room};
             s.tiles[castle.places.trap_room - 1][8][8] = 'A' + ITEM_NECKLACE;
         },
         true},
        // Within the bounds, but room 4's west wall (its opening is the other test's).
        {"a monster at -24",
         [](SavedGame& s) {
             in_gollem_room(s);
             s.monsters[0].x = -24;
         },
         false},
        {"a monster at -31",
         [](SavedGame& s) {
             in_gollem_room(s);
             s.monsters[0].x = -31;
         },
         false},
        {"a monster at -32",
         [](SavedGame& s) {
             in_gollem_room(s);
             s.monsters[0].x = -32;
         },
         false},
        {"the Vampire grown", [](SavedGame& s) { s.monsters[MONSTER_VAMPIRE].x = 23552; }, false},
    };
    game.monsters[0].room = 4;
    for (const Row& r : rows) {
        ASSERT_TRUE(parse_saved_game(stream, saved));
        r.change(saved);
        const char* fault = saved_game_fault(saved);
        EXPECT_EQ(fault == nullptr, r.accepted) << r.label << ": " << (fault ? fault : "loaded");
    }
}

// Two copies of the game end in one folder, one after the other in either order, and at once:
// the better score survives.
TEST_F(KeptFiles, TwoCopiesEndingGamesKeepTheBetterScore)
{
    auto end_game = [](int score, const char* name) {
        return in_child([=] {
            std::snprintf(game.player_name, sizeof game.player_name, "%s", name);
            read_high_score();
            return keep_high_score(score, name) ? 0 : 1;
        });
    };
    for (bool better_first : {true, false}) {
        std::remove("hiscore.dat");
        EXPECT_EQ(end_game(better_first ? 1281 : 928, better_first ? "Sir A" : "Sir B"), 0);
        EXPECT_EQ(end_game(better_first ? 928 : 1281, better_first ? "Sir B" : "Sir A"), 0);
        EXPECT_EQ(score_in("hiscore.dat"), 1281);
        EXPECT_STREQ(game.high_score_name, "Sir A");
        // A quit with 3 changes nothing.
        EXPECT_EQ(end_game(3, "Sir C"), 0);
        EXPECT_EQ(score_in("hiscore.dat"), 1281);
    }
    for (int round = 0; round < 10; ++round) {
        std::remove("hiscore.dat");
        read_high_score();  // both copies start with the default holder
        std::fflush(nullptr);
        pid_t children[2];
        for (int c = 0; c < 2; ++c)
            if ((children[c] = fork()) == 0)
                _exit(keep_high_score(c ? 500 + round : 400, c ? "Sir A" : "Sir B") ? 0 : 1);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(score_in("hiscore.dat"), 500 + round) << "round " << round;
    }
}

TEST_F(KeptFiles, AnUnreadableHighScoreIsNeverReplaced)
{
    write_packed("hiscore.dat", score_record("Sir Best", 2470));
    // Read while it can be: once it is mode 0, only root could.
    const std::vector<char> before = file_bytes("hiscore.dat");
    ASSERT_FALSE(before.empty());
    // Root reads every file, so as root the copy of the game runs as a user without rights,
    // whose file it is made (a file of another user is never replaced anyway); either way the
    // file and the folder (mode 0777) are the game's, and only the file's mode stands between
    // the game and a replaced record.
    if (getuid() == 0) {
        ASSERT_EQ(chown("hiscore.dat", 65534, 65534), 0);
    }
    ASSERT_EQ(chmod("hiscore.dat", 0), 0);
    enum { kept = 0, no_user = 2, read_it = 3, replaced = 4, still_readable = 5, folder_closed = 6 };
    const int result = in_child([] {
        if (getuid() == 0 && setuid(65534) != 0)
            return int(no_user);
        if (access(".", W_OK | X_OK) != 0)
            return int(folder_closed);
        if (access("hiscore.dat", R_OK) == 0)
            return int(still_readable);
        read_high_score();
        if (game.high_score != 121)
            return int(read_it);
        return keep_high_score(3000, "Sir Worse") ? int(replaced) : int(kept);
    });
    chmod("hiscore.dat", 0644);
    if (result == still_readable || result == folder_closed) {
        GTEST_SKIP() << (result == still_readable ? "this user reads a file of mode 0 (its rights pass over modes)"
                                                  : "the user without rights cannot write the test's folder");
    }
    EXPECT_EQ(result, kept) << "2: no user without rights, 3: the unreadable score was read, 4: it was replaced";
    EXPECT_EQ(file_bytes("hiscore.dat"), before);
}

TEST_F(KeptFiles, ADamagedHighScoreIsKeptBesideAndReplaced)
{
    write_plain("hiscore.dat", {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'o', 'r', 'e'});
    const std::vector<char> damaged = file_bytes("hiscore.dat");
    read_high_score();
    EXPECT_TRUE(keep_high_score(50, "Sir Low"));
    EXPECT_EQ(file_bytes("hiscore.dat.bad"), damaged);
    EXPECT_EQ(score_in("hiscore.dat"), 121) << "the default holder stands until beaten";
    EXPECT_TRUE(keep_high_score(700, "Sir High"));
    EXPECT_EQ(score_in("hiscore.dat"), 700);
}

// A FIFO or a folder under the name is refused at once: no wait, no replacement.
TEST_F(KeptFiles, OnlyRegularFilesAreReadOrReplaced)
{
    for (const char* name : {"hiscore.dat", "dravnor.sav"}) {
        for (bool fifo : {true, false}) {
            ASSERT_EQ(fifo ? mkfifo(name, 0644) : mkdir(name, 0755), 0);
            const bool odd_save = std::strcmp(name, "dravnor.sav") == 0;
            EXPECT_EQ(in_child([=] {
                          read_high_score();
                          if (keep_high_score(900, "Sir Fifo") != odd_save)
                              return 1;
                          if (!odd_save)
                              return 0;
                          answer(KEY_Y);
                          load_game();
                          if (std::strcmp(game.message_line1, "The Saved Game Is Damaged!") != 0)
                              return 2;
                          answer(KEY_Y);
                          save_game();
                          return std::strcmp(game.message_line1, "Unable To Save Game!") == 0 ? 0 : 3;
                      }),
                      0)
                << name << (fifo ? " as a FIFO" : " as a folder");
            struct stat st;
            ASSERT_EQ(lstat(name, &st), 0);
            EXPECT_EQ(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true) << name;
            ASSERT_EQ(fifo ? unlink(name) : rmdir(name), 0);
        }
    }
}

// Links are written through: the new file replaces the link's target, and the link stays.
TEST_F(KeptFiles, LinkedFilesAreWrittenThrough)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    ASSERT_EQ(symlink("real/best.dat", "hiscore.dat"), 0);
    ASSERT_EQ(symlink("real/game.sav", "dravnor.sav"), 0);
    EXPECT_TRUE(keep_high_score(800, "Sir Link"));
    EXPECT_EQ(save_with_yes(), "Game Saved Successful!");
    game.player_x = 300;
    EXPECT_EQ(save_with_yes(), "Game Saved Successful!");
    struct stat st;
    for (const char* name : {"hiscore.dat", "dravnor.sav"}) {
        ASSERT_EQ(lstat(name, &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name << " is still a link";
    }
    EXPECT_EQ(score_in("real/best.dat"), 800);
    game.player_x = 0;
    EXPECT_EQ(load_with_yes(), "Game Loaded Successful!");
    EXPECT_EQ(game.player_x, 300);
    EXPECT_EQ(std::system("test $(ls real | wc -l) -eq 2"), 0) << "no temporary file is left";
}

// A save through a link of another user's (made as root) is refused: the box says it could
// not save, stderr says why, naming the file, and the file behind the link stays.
TEST_F(KeptFiles, ASaveThroughALinkOfAnotherUsersIsRefusedAndSaysWhy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a link of another user's can be made only as root";
    write_plain("notes.txt", {'m', 'i', 'n', 'e'});
    ASSERT_EQ(symlink("notes.txt", "dravnor.sav"), 0);
    ASSERT_EQ(lchown("dravnor.sav", 65534, 65534), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_with_yes(), "Unable To Save Game!");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("dravnor.sav: the game is not saved: it is reached through a link of another user's"),
              std::string::npos)
        << said;
    EXPECT_EQ(file_bytes("notes.txt"), (std::vector<char>{'m', 'i', 'n', 'e'}));
}

// Over the file-size limit a write fails like one to a full disk: the game is not killed
// (the child leaves SIGXFSZ as it finds it), the old files stay.
TEST_F(KeptFiles, TheFileSizeLimitFailsASaveWithoutKillingTheGame)
{
    ASSERT_EQ(save_with_yes(), "Game Saved Successful!");
    ASSERT_TRUE(keep_high_score(600, "Sir Old"));
    const std::vector<char> save = file_bytes("dravnor.sav"), score = file_bytes("hiscore.dat");
    for (rlim_t size : {rlim_t(0), rlim_t(16)}) {
        EXPECT_EQ(in_child([=] {
                      const rlimit limit = {size, size};
                      setrlimit(RLIMIT_FSIZE, &limit);
                      game.player_x = 200;
                      if (save_with_yes() != "Unable To Save Game!")
                          return 1;
                      if (keep_high_score(9000, "Sir New"))
                          return 2;
                      return write_hit_size_limit() ? 0 : 3;
                  }),
                  0)
            << "limit " << size;
        EXPECT_EQ(file_bytes("dravnor.sav"), save);
        EXPECT_EQ(file_bytes("hiscore.dat"), score);
    }
    EXPECT_EQ(std::system("test $(ls | wc -l) -eq 2"), 0) << "no temporary file is left";
}

// Two copies saving at once, over and over: no save falsely fails, and the file is always
// one whole game.
TEST_F(KeptFiles, TwoCopiesSavingAtOnceNeverShareAFile)
{
    constexpr int SAVES = 150;
    std::vector<uint8_t> streams[2];
    for (int c = 0; c < 2; ++c) {
        game.player_x = 100 + 200 * c;
        streams[c] = saved_game_stream();
    }
    ASSERT_TRUE(write_packed_file_safely("dravnor.sav", streams[0]));
    std::fflush(nullptr);
    pid_t children[2];
    for (int c = 0; c < 2; ++c)
        if ((children[c] = fork()) == 0) {
            int failures = 0;
            for (int i = 0; i < SAVES; ++i)
                failures += !write_packed_file_safely("dravnor.sav", streams[c]);
            _exit(failures > 100 ? 100 : failures);
        }
    int reads = 0, whole = 0;
    int status[2] = {-1, -1};
    while (status[0] < 0 || status[1] < 0) {
        std::vector<uint8_t> back;
        ++reads;
        whole += read_packed_file("dravnor.sav", SAVE_STREAM_BYTES, back) && (back == streams[0] || back == streams[1]);
        for (int c = 0; c < 2; ++c) {
            int s = 0;
            if (status[c] < 0 && waitpid(children[c], &s, WNOHANG) == children[c])
                status[c] = WIFEXITED(s) ? WEXITSTATUS(s) : 200;
        }
    }
    EXPECT_EQ(whole, reads) << "a read found something other than one whole game";
    EXPECT_EQ(status[0], 0) << "failed saves of the first copy";
    EXPECT_EQ(status[1], 0) << "failed saves of the second copy";
    std::vector<uint8_t> back;
    ASSERT_TRUE(read_packed_file("dravnor.sav", SAVE_STREAM_BYTES, back));
    EXPECT_TRUE(back == streams[0] || back == streams[1]);
    EXPECT_EQ(std::system("test $(ls | wc -l) -eq 1"), 0) << "no temporary file is left";
}

// A damaged file behind a link is kept beside its target: the link stays a link and the
// new score is written through it.
TEST_F(KeptFiles, ADamagedLinkedHighScoreIsKeptBesideItsTarget)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    write_plain("real/best.dat", {'d', 'a', 'm', 'a', 'g', 'e', 'd'});
    ASSERT_EQ(symlink("real/best.dat", "hiscore.dat"), 0);
    const std::vector<char> damaged = file_bytes("real/best.dat");
    EXPECT_TRUE(keep_high_score(700, "Sir Link"));
    struct stat st;
    ASSERT_EQ(lstat("hiscore.dat", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "hiscore.dat is still a link";
    EXPECT_EQ(file_bytes("real/best.dat.bad"), damaged);
    EXPECT_EQ(score_in("real/best.dat"), 700);
    EXPECT_NE(access("hiscore.dat.bad", F_OK), 0) << "nothing is made beside the link";
}

// Another copy holding the folder's lock: a bounded keep gives up after its wait, touching
// nothing; once the lock is free it keeps the score.
TEST_F(KeptFiles, ABoundedKeepNeverWaitsOutAnotherCopysLock)
{
    ASSERT_TRUE(keep_high_score(200, "Sir Old"));
    const std::vector<char> before = file_bytes("hiscore.dat");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const FolderLock lock("hiscore.dat");
        char c = lock.locked() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(keep_high_score_within(900, "Sir New", 100), KeepResult::lock_busy);
    EXPECT_EQ(file_bytes("hiscore.dat"), before);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(keep_high_score_within(900, "Sir New", 100), KeepResult::kept);
    EXPECT_EQ(score_in("hiscore.dat"), 900);
}

// A start removes the temporary files of killed writers, through links too, and only those:
// a live writer's file and names of another pattern stay.
TEST_F(KeptFiles, AStartRemovesOnlyTheTemporaryFilesOfGoneWriters)
{
    ASSERT_EQ(mkdir("real", 0755), 0);
    ASSERT_EQ(symlink("real/game.sav", "dravnor.sav"), 0);
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = "real/game.sav.new-" + std::to_string(gone) + "-AbC123";
    const std::string live = "real/game.sav.new-" + std::to_string(getpid()) + "-AbC123";
    const char* const others[] = {"real/game.sav.new-x-AbC123", "real/game.sav.AbC123", "real/other.new-1-AbC123"};
    for (const std::string& name : {dead, live})
        write_plain(name.c_str(), {'x'});
    for (const char* name : others)
        write_plain(name, {'x'});
    EXPECT_EQ(remove_stale_temporary_files("dravnor.sav"), 1);
    EXPECT_NE(access(dead.c_str(), F_OK), 0);
    EXPECT_EQ(access(live.c_str(), F_OK), 0);
    for (const char* name : others)
        EXPECT_EQ(access(name, F_OK), 0) << name;
}

// No file the game writes is larger than the bound a replay copies up to, however little
// its stream packs.
TEST_F(KeptFiles, TheWrittenFilesStayWithinTheirBound)
{
    std::vector<uint8_t> noise(SAVE_STREAM_BYTES);
    uint32_t x = 2463534242u;
    for (uint8_t& b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    ASSERT_TRUE(write_packed_file_safely("noise.dat", noise));
    struct stat st;
    ASSERT_EQ(stat("noise.dat", &st), 0);
    EXPECT_LE(static_cast<size_t>(st.st_size), largest_packed_file(SAVE_STREAM_BYTES));
    EXPECT_GT(static_cast<size_t>(st.st_size), SAVE_STREAM_BYTES) << "noise does not pack";
}

}  // namespace
