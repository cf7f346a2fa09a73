// Writes the fuzz targets' seed files with the game's own code, and makes their corpus folders.
//
//   make_seeds GAME_DIR OUT_DIR
// OUT_DIR/seeds/saved_game: two saved games and the unpacked stream of one;
// OUT_DIR/seeds/high_score: two hiscore.dat files; OUT_DIR/seeds/castle: the built dravnor.dat;
// OUT_DIR/seeds/castle_record: the built castle.dat; OUT_DIR/seeds/castle_source: the shipped castle's sources, each and all as one;
// OUT_DIR/seeds/recording: a short recording; OUT_DIR/seeds/data: the stream of the built
// data.dat and a file whose one object is of kind -1, which crashed the library's loader.
// OUT_DIR/corpus/<target> is where each target keeps what it finds from run to run.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "devices/input.h"
#include "devices/stand_in_keys.h"
#include "display/resources.h"
#include "state/item_table.h"
#include "devices/recording_file.h"
#include "persist/high_score.h"
#include "persist/save_format.h"
#include "persist/saved_game.h"
#include "shell/save_keys.h"
#include "state/game_state.h"
#include "state/monster_table.h"
#include "state/new_game.h"
#include "world/castle_file.h"
#include "castle/castle_folder.h"

namespace {

// Every question answered yes: Y held, and counting once per press, so between two polls it
// is let go and pressed again.
void answer_yes()
{
    key_script.hold_only({KEY_Y});
    use_scripted_keys(forget_taken_keys);
}

const char* const TARGETS[] = {"saved_game",    "high_score", "castle", "castle_source",
                               "castle_record", "recording",  "data"};

int fail(const std::string& what)
{
    std::fprintf(stderr, "make_seeds: %s\n", what.c_str());
    return 1;
}

bool copy_file(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = in && out;
    char buffer[4096];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, n, out) == n;
    if (in)
        std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: make_seeds GAME_DIR OUT_DIR");
    char* game_absolute = realpath(argv[1], nullptr);
    if (!game_absolute)
        return fail(std::string("no folder ") + argv[1]);
    const std::string game_dir = game_absolute;
    std::free(game_absolute);
    mkdir(argv[2], 0755);
    char* absolute = realpath(argv[2], nullptr);
    if (!absolute)
        return fail(std::string("no folder ") + argv[2]);
    const std::string out = absolute;
    std::free(absolute);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("the library did not start");
    set_color_depth(16);
    const std::string resources = load_resources(game_dir + "/data.dat");
    if (!resources.empty())
        return fail(game_dir + "/data.dat: " + resources);
    const std::string castle = load_whole_castle((game_dir + "/dravnor.dat"));
    if (!castle.empty())
        return fail(game_dir + "/dravnor.dat: " + castle);
    answer_yes();

    mkdir((out + "/seeds").c_str(), 0755);
    mkdir((out + "/corpus").c_str(), 0755);
    for (const char* t : TARGETS) {
        mkdir((out + "/seeds/" + t).c_str(), 0755);
        mkdir((out + "/corpus/" + t).c_str(), 0755);
    }

    const std::string saves = out + "/seeds/saved_game";
    if (chdir(saves.c_str()) != 0)
        return fail("no folder " + saves);
    start_new_game();
    save_game();
    if (std::rename("dravnor.sav", "new_game.sav") != 0)
        return fail("the new game was not saved");
    if (!write_bytes("new_game.stream", saved_game_stream()))
        return fail("the new game's stream was not written");
    // A game under way: the knight carrying the Sword, another room seen.
    game.player_x = 96;
    game.player_dir = DIR_LEFT;
    const ItemRecord& sword = item_table[ITEM_SWORD];
    game.rooms[sword.room - 1].tiles[sword.row - 1][sword.col - 1] = ' ';  // picked up
    game.carried = item_flag(ITEM_SWORD);
    game.carried_count = 1;
    game.rooms[11].visited = 1;
    game.rooms_visited = 2;
    save_game();
    if (std::rename("dravnor.sav", "under_way.sav") != 0)
        return fail("the game under way was not saved");
    // Later: the Holy Cross taken in its room, the Vampire driven off with it, the game saved
    // in the Vampire's room.
    const ItemRecord& cross = item_table[ITEM_HOLY_CROSS];
    game.rooms[cross.room - 1].tiles[cross.row - 1][cross.col - 1] = ' ';
    game.rooms[cross.room - 1].visited = 1;
    game.carried |= item_flag(ITEM_HOLY_CROSS);
    game.carried_count = 2;
    game.monsters[MONSTER_VAMPIRE].state = MONSTER_ACTIVE;  // it stood there, in the room entered
    drive_off(game.monsters[MONSTER_VAMPIRE]);
    game.current_room = monster_table[MONSTER_VAMPIRE].room;
    game.rooms[monster_table[MONSTER_VAMPIRE].room - 1].visited = 1;
    game.rooms_visited = 4;
    save_game();
    if (std::rename("dravnor.sav", "driven_off.sav") != 0)
        return fail("the game with the Vampire driven off was not saved");

    const std::string scores = out + "/seeds/high_score";
    if (chdir(scores.c_str()) != 0)
        return fail("no folder " + scores);
    read_high_score("none");  // the defaults
    if (!keep_high_score(game.high_score, game.high_score_name, "default.dat"))
        return fail("the default high score was not written");
    if (!keep_high_score(2470, "Sir Lancelot Du Lac", "long_name.dat"))
        return fail("a high score was not written");

    if (!copy_file(game_dir + "/dravnor.dat", out + "/seeds/castle/dravnor.dat"))
        return fail("dravnor.dat was not copied");
    if (!copy_file(game_dir + "/castle.dat", out + "/seeds/castle_record/castle.dat"))
        return fail("castle.dat was not copied");
    // The shipped castle's sources, one seed each, and all of them as one text.
    std::string whole;
    for (const std::string& name : castle_source_names(CASTLE_SOURCE_DIR)) {
        const std::string from = std::string(CASTLE_SOURCE_DIR) + "/" + name;
        if (!copy_file(from, out + "/seeds/castle_source/" + name))
            return fail(from + " was not copied");
        std::ifstream in(from, std::ios::binary);
        whole.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!write_bytes(out + "/seeds/castle_source/whole.txt", std::vector<uint8_t>(whole.begin(), whole.end())))
        return fail("the whole castle's seed was not written");
    // A short recording: a walk, the inventory shown and closed, a save answered with Y.
    Recording rec;
    rec.seed = 12345;
    rec.polls = 40;
    rec.keys = {{1, KEY_RIGHT, 1},  {6, KEY_RIGHT, 0}, {8, KEY_I, 1},   {9, KEY_I, 0},  {11, KEY_ENTER, 1},
                {12, KEY_ENTER, 0}, {20, KEY_F1, 1},   {21, KEY_F1, 0}, {22, KEY_Y, 1}, {23, KEY_Y, 0}};
    for (int pass = 0; pass < 30; ++pass)
        rec.ticks.push_back(pass % 3 != 0);
    if (!write_bytes(out + "/seeds/recording/walk.rec", encode_recording(rec)))
        return fail("the recording seed was not written");
    // The resource file's stream as the library unpacks it, and the file of one object of
    // kind -1 as the library writes it.
    PACKFILE* data = pack_fopen((game_dir + "/data.dat").c_str(), F_READ_PACKED);
    std::vector<uint8_t> stream;
    for (int c; data && (c = pack_getc(data)) != EOF;)
        stream.push_back(static_cast<uint8_t>(c));
    if (!data || pack_fclose(data) != 0 || !write_bytes(out + "/seeds/data/data.stream", stream))
        return fail("the stream of data.dat was not written");
    PACKFILE* empty_slot = pack_fopen((out + "/seeds/data/kind_minus_one.dat").c_str(), F_WRITE_PACKED);
    if (!empty_slot)
        return fail("the file of kind -1 was not written");
    pack_mputl(DAT_MAGIC, empty_slot);
    pack_mputl(1, empty_slot);
    pack_mputl(-1, empty_slot);
    pack_fclose(pack_fclose_chunk(pack_fopen_chunk(empty_slot, FALSE)));
    std::printf("make_seeds: seeds written under %s\n", out.c_str());
    return 0;
}
