// castlec's checks: the real castle passes, and each kind of broken castle is refused with an
// error at the right source line. The broken castles are the real sources with one change.
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <cstdio>
#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>

#include "castle/castle_compiler.h"
#include "castle/castle_parser.h"
#include "castle_writer.h"
#include "state/castle_codec.h"
#include "state/item_table.h"

namespace {

using castlec::CastleSource;

// The castle sources as lines, so that a test can change one line and know its number.
struct Sources {
    // `names` and `lines` run in parallel: entry f of one belongs to entry f of the other, and
    // header() returns that f. Anything added to one must be added to the other.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> lines;

    // Each call reads the directory again and returns a separate copy, so a test can change its
    // lines without touching the files on disk or another test's sources.
    static Sources load()
    {
        Sources s;
        std::vector<std::string> files;
        if (DIR* dir = opendir(CASTLE_SOURCE_DIR)) {
            while (dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                // The length test comes first because `size() - 4` would wrap round for a shorter
                // name and compare() would then throw. It also leaves out a file called just
                // ".txt".
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                    files.push_back(name);
            }
            closedir(dir);
        }
        // readdir() promises no order. Sorting keeps the file indexes, and the order in which the
        // compiler gets the files, the same on each run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::string text;
            castlec::read_source_file(std::string(CASTLE_SOURCE_DIR) + "/" + f, text);
            std::vector<std::string> lines;
            std::istringstream in(text);
            // getline drops the newline and texts() puts one back after each line, so element i of
            // `lines` stays line i + 1 of what the compiler reads.
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            s.names.push_back(f);
            s.lines.push_back(lines);
        }
        return s;
    }

    // The source is named by its bare file name, without the directory, and errors print that
    // name. ErrorsPrintAsFileLineMessage relies on it.
    std::vector<CastleSource> texts() const
    {
        std::vector<CastleSource> out;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::string text;
            for (const std::string& l : lines[i])
                text += l + "\n";
            out.push_back({names[i], text});
        }
        return out;
    }

    // File index and 0-based line index of a room's "room N" line.
    std::pair<std::size_t, std::size_t> header(int room) const
    {
        // The whole line must match, so "room 1" does not find "room 10". A header with anything
        // after the number, even a space, would not be found either.
        const std::string wanted = "room " + std::to_string(room);
        for (std::size_t f = 0; f < lines.size(); ++f)
            for (std::size_t i = 0; i < lines[f].size(); ++i)
                if (lines[f][i] == wanted)
                    return {f, i};
        // ADD_FAILURE marks the test as failed without leaving the function, which still has to
        // return a pair.
        ADD_FAILURE() << "no " << wanted;
        return {0, 0};
    }

    // 1-based line numbers, as castlec reports them.
    int header_line(int room) const { return static_cast<int>(header(room).second) + 1; }
    // For a room defined twice header() finds the first definition, while the error belongs to the
    // second. This goes on through all files and keeps the last match, or gives 0 if there is
    // none.
    int last_header_line(int room) const
    {
        const std::string wanted = "room " + std::to_string(room);
        int found = 0;
        for (const auto& file : lines)
            for (std::size_t i = 0; i < file.size(); ++i)
                if (file[i] == wanted)
                    found = static_cast<int>(i) + 1;
        return found;
    }
    // find_after() counts from 0 and castlec counts from 1, hence the + 1.
    int exits_line(int room) const { return find_after(room, "exits") + 1; }
    int row_line(int room, int row) const { return find_after(room, "|") + row + 1; }

    // The room only picks the file; the line number counts from the top of that file, not from the
    // room's header. The result is a reference, so assigning to it or erasing from it changes the
    // sources.
    std::string& line(int one_based_line, int room) { return lines[header(room).first][one_based_line - 1]; }

    // Sets one tile: `row` and `col` as in the game, the tile row being "|...|".
    void set_tile(int room, int row, int col, char tile) { line(row_line(room, row), room)[1 + col] = tile; }

private:
    // The search starts at the room's header and runs to the end of the file, past later headers.
    // It therefore gives the room's own line only if the room has one.
    int find_after(int room, const std::string& start) const
    {
        const auto [f, i] = header(room);
        // compare() with the length of `start` checks the beginning of the line only, and a line
        // shorter than `start` does not match.
        for (std::size_t j = i; j < lines[f].size(); ++j)
            if (lines[f][j].compare(0, start.size(), start) == 0)
                return static_cast<int>(j);
        ADD_FAILURE() << "room " << room << " has no line starting with " << start;
        return 0;
    }
};

// Everything one compilation yields is kept together, so a test can look at the errors and at how
// far the walk got even when `ok` is false.
struct Outcome {
    bool ok;
    castlec::Diagnostics diagnostics;
    castlec::WalkResult solution;
    castlec::Castle castle;
};

// The compiler gets the texts from memory, so a broken castle never has to be written to disk.
Outcome compile(const Sources& sources)
{
    Outcome out;
    out.ok = castlec::compile_castle(sources.texts(), out.castle, out.diagnostics, out.solution);
    return out;
}

std::string listing(const castlec::Diagnostics& d)
{
    std::ostringstream out;
    d.print(out);
    return out.str();
}

TEST(CastleSources, TheCastleCompilesAndCanBeWon)
{
    const Outcome out = compile(Sources::load());
    ASSERT_TRUE(out.ok) << listing(out.diagnostics);
    EXPECT_TRUE(out.solution.escaped);
    // `reached` is indexed by room number, so the loop starts at 1. The message names the room, as
    // a bare failure would not tell which one was cut off.
    for (int n = 1; n <= castlec::ROOMS; ++n)
        EXPECT_TRUE(out.solution.reached[n]) << "room " << n;
    // Each item has one bit of its own, from 0x1 for the Lamp to 0x200000 for the Crown, and
    // `collected` gathers the bits of the items picked up on the walk.
    for (const ItemRecord& item : out.castle.record.items)
        EXPECT_TRUE(out.solution.collected & item.flag) << item.name;
    // The gates make a real puzzle: the Scepter only comes after several rounds of keys.
    EXPECT_GE(out.solution.steps.size(), 4u);
}

// One broken castle: what to change, what the error must say and on which line.
struct BrokenCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. A case
    // that needed a capture would not convert to it.
    void (*change)(Sources&);
    // Only a part of the error's text, since Diagnostics::has() looks for it anywhere in the
    // message.
    const char* message;
    // Called on the sources after the change. The line can belong to another room than the changed
    // one: clearing the exits of room 5 is reported at the exits line of room 4, whose way back is
    // gone.
    int (*line)(const Sources&);
};

// Rows and columns given to set_tile() count from 0: rows 0 to 18, columns 0 to 24. "exits_line(5)
// + 20" passes over the 19 tile rows to a text line. Replacements keep the number of lines, so the
// line functions still hold after a change; a line is dropped by turning it into a "#" comment.
// The cases name rooms and tiles of the real castle, so moving things there can mean adjusting
// them here.
const BrokenCase BROKEN[] = {
    {"short tile row", [](Sources& s) { s.line(s.row_line(7, 3), 7).erase(5, 1); },
     "has 24 characters between the bars, not 25", [](const Sources& s) { return s.row_line(7, 3); }},
    {"item letter in the tiles", [](Sources& s) { s.set_tile(7, 5, 5, 'E'); }, "item letters are the game's to write",
     [](const Sources& s) { return s.row_line(7, 5); }},
    {"room defined twice", [](Sources& s) { s.line(s.header_line(8), 8) = "room 7"; }, "room 7 is defined twice",
     [](const Sources& s) { return s.last_header_line(7); }},
    {"exit beyond the castle", [](Sources& s) { s.line(s.exits_line(5), 5) = "exits 0 0 0 4 0 99"; },
     "exit \"99\" is not a room number", [](const Sources& s) { return s.exits_line(5); }},
    {"text too long", [](Sources& s) { s.line(s.exits_line(5) + 20, 5) = "text |A line far too long to fit|"; },
     "at most 25 fit under the map", [](const Sources& s) { return s.exits_line(5) + 20; }},
    {"missing tile row", [](Sources& s) { s.line(s.row_line(5, 18), 5) = "# no row 18"; },
     "expected tile row 18 between bars", [](const Sources& s) { return s.row_line(5, 18) + 1; }},
    {"start on a wall", [](Sources& s) { s.set_tile(1, 13, 12, 'c'); }, "the knight starts on row 13 column 12",
     [](const Sources& s) { return s.row_line(1, 13); }},
    {"gate without its door", [](Sources& s) { s.set_tile(1, 17, 11, 'c'); },
     "needs the door tile 'f' at row 17 column 11", [](const Sources& s) { return s.row_line(1, 17); }},
    {"dark room's door without its door tile", [](Sources& s) { s.set_tile(68, 15, 9, 'c'); },
     "the locked door of room 68 needs 'f' at row 15 column 9", [](const Sources& s) { return s.row_line(68, 15); }},
    {"dark room leads nowhere", [](Sources& s) { s.line(s.exits_line(68), 68) = "exits 0 70 0 0 0 69"; },
     "stair-m slot, which is 0", [](const Sources& s) { return s.exits_line(68); }},
    {"item on furniture", [](Sources& s) { s.set_tile(12, 4, 10, 'j'); },
     "the Sword is placed at row 4 column 10 of room 12", [](const Sources& s) { return s.row_line(12, 4); }},
    {"monster in a wall", [](Sources& s) { s.set_tile(4, 8, 12, 'v'); },
     "the Gollem starts at row 8 column 12 of room 4", [](const Sources& s) { return s.row_line(4, 8); }},
    {"hidden item without a search spot", [](Sources& s) { s.set_tile(10, 9, 18, ' '); },
     "the Wine Flask is hidden in room 10", [](const Sources& s) { return s.header_line(10); }},
    {"exit without its way back", [](Sources& s) { s.line(s.exits_line(5), 5) = "exits 0 0 0 0 0 0"; },
     "whose left exit leads to nowhere", [](const Sources& s) { return s.exits_line(4); }},
    {"exit whose way back leads to a third room", [](Sources& s) { s.line(s.exits_line(5), 5) = "exits 0 0 0 3 0 0"; },
     "whose left exit leads to room 3 instead", [](const Sources& s) { return s.exits_line(4); }},
    {"trap corridor blocked at its last column", [](Sources& s) { s.set_tile(82, 9, 12, 'c'); },
     "the flood of room 82 fills a corridor: row 9 column 12", [](const Sources& s) { return s.row_line(82, 9); }},
    {"trap corridor blocked at its first column", [](Sources& s) { s.set_tile(82, 8, 1, 'c'); },
     "the flood of room 82 fills a corridor: row 8 column 1", [](const Sources& s) { return s.row_line(82, 8); }},
    {"stairs without a partner", [](Sources& s) { s.set_tile(71, 1, 21, ' '); },
     "needs stairs back to room 10 at the same tile", [](const Sources& s) { return s.row_line(10, 1); }},
    {"wand row walls in the floor", [](Sources& s) { s.set_tile(67, 7, 2, ' '); },
     "turning the floor at row 7 column 2 into wall", [](const Sources& s) { return s.row_line(67, 7); }},
    {"edge exit into a wall", [](Sources& s) { s.set_tile(1, 7, 0, 'c'); },
     "puts the knight on row 7 column 0 of room 1", [](const Sources& s) { return s.row_line(2, 7); }},
    {"floor off an edge without exit", [](Sources& s) { s.set_tile(13, 4, 0, ' '); }, "walk off the left edge",
     [](const Sources& s) { return s.row_line(13, 4); }},
    {"room cut off",
     [](Sources& s) {
         // The way between rooms 6 and 17 is closed from both sides. Leaving one exit in place
         // would make a one-way exit, which is a different mistake with its own case above.
         s.line(s.exits_line(6), 6) = "exits 0 0 0 0 0 0";
         s.line(s.exits_line(17), 17) = "exits 18 0 2 0 0 0";
         // The tiles at columns 11 and 12 are overwritten along the shared edge, at the bottom of
         // room 17 and the top of room 6. Floor left there would run off an edge that no longer
         // has an exit.
         for (int col : {11, 12})
             s.set_tile(17, 17, col, 'w'), s.set_tile(17, 18, col, 'w'), s.set_tile(6, 0, col, 'h');
     },
     "room 6 cannot be reached", [](const Sources& s) { return s.header_line(6); }},
    {"dark room over a wall", [](Sources& s) { s.set_tile(69, 10, 5, 'c'); },
     "a knight without the Lamp at row 10 column 5 of room 68", [](const Sources& s) { return s.row_line(68, 10); }},
    {"Vampire that can be walked round",
     [](Sources& s) {
         // Blanks open row 10 from column 19 to the right edge of room 28, one row below the
         // Vampire's start at row 9, column 23. With a way past him the Holy Cross is no longer
         // needed, and the error falls on the tile where the Cross lies.
         for (int col : {19, 20, 21, 22, 23})
             s.set_tile(28, 10, col, ' ');
         // Column 24 gets '*' and not a blank, because a blank in that undrawn column is a mistake
         // of its own, as the cases after this one show.
         s.set_tile(28, 10, 24, '*');
         // The first column of room 29 is opened at the same row, so that the knight has floor to
         // arrive on.
         s.set_tile(29, 10, 0, ' ');
     },
     "the Holy Cross guards nothing", [](const Sources& s) { return s.row_line(37, 12); }},
    {"blank in the hidden column of an exit", [](Sources& s) { s.set_tile(2, 8, 24, ' '); },
     "room 2 has a blank ' ' at row 8 column 24, which is never drawn",
     [](const Sources& s) { return s.row_line(2, 8); }},
    {"blank in the hidden row of an exit", [](Sources& s) { s.set_tile(7, 18, 12, ' '); },
     "room 7 has a blank ' ' at row 18 column 12, which is never drawn",
     [](const Sources& s) { return s.row_line(7, 18); }},
    {"blank in the hidden corner", [](Sources& s) { s.set_tile(5, 18, 24, ' '); },
     "room 5 has a blank ' ' at row 18 column 24", [](const Sources& s) { return s.row_line(5, 18); }},
};

// Empty, but needed: TEST_P takes its parameter type from a fixture class derived from
// TestWithParam.
class BrokenCastle : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCastle, IsRefusedWithTheLineOfTheMistake)
{
    const BrokenCase& c = GetParam();
    Sources sources = Sources::load();
    // The change has to come before both compile() and c.line(), since some line functions look
    // for what the change put there, such as the second "room 7" header.
    c.change(sources);
    const Outcome out = compile(sources);
    EXPECT_FALSE(out.ok);
    // One error with this text at this line is enough. A change may cause further errors, and
    // those are not counted against the case.
    EXPECT_TRUE(out.diagnostics.has(c.message, c.line(sources)))
        << "expected line " << c.line(sources) << ": " << c.message << "\ngot:\n"
        << listing(out.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCastle, ::testing::ValuesIn(BROKEN),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the readable name is converted: "room defined twice" becomes
                             // "room_defined_twice". Two cases must not end up with the same name.
                             std::string name = info.param.name;
                             // The cast matters because isalnum() is undefined for a negative
                             // char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(CastleSources, ErrorsPrintAsFileLineMessage)
{
    Sources sources = Sources::load();
    sources.set_tile(7, 5, 5, 'E');
    const std::string text = listing(compile(sources).diagnostics);
    // The file name is looked up through header(), so the test still works if room 7 moves to
    // another file.
    const std::string expected = sources.names[sources.header(7).first] + ":" + std::to_string(sources.row_line(7, 5)) +
                                 ": tile 'E' at row 5 column 5";
    // Only the start of the listing is compared, so this must be the first error printed; the rest
    // of its message and any later errors are left open.
    EXPECT_EQ(text.compare(0, expected.size(), expected), 0) << text;
}

TEST(CastleFile, RecordsAreLaidOutAsTheGameReadsThem)
{
    const Outcome out = compile(Sources::load());
    ASSERT_TRUE(out.ok);
    const std::vector<unsigned char> bytes = castlec::castle_bytes(out.castle);
    ASSERT_EQ(bytes.size(), 84u * 616u);
    // The first, a middle and the last room: a wrong record size or a shift by one room would show
    // in at least one of them. Room n starts at (n - 1) * 616, so room 42 at 25,256.
    for (int n : {1, 42, 84}) {
        const castlec::CastleRoom& room = out.castle.room(n);
        const unsigned char* record = &bytes[(n - 1) * 616];
        // A record is 19 rows of 25 tiles (475 bytes), 5 text lines of 27 (135) and 6 exits of one
        // byte: 475 + 135 + 6 = 616. Row 17 therefore takes bytes 425 to 449.
        EXPECT_EQ(std::string(record + 17 * 25, record + 18 * 25), room.rows[17]) << n;
        for (int l = 0; l < 5; ++l) {
            const unsigned char* line = record + 475 + l * 27;
            // The string is read up to its first zero byte. At most 25 characters fit in a line of
            // 27, so there is always a zero to stop at.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(line)), room.text[l]) << n;
            // The rest of the field must be zero as well, not just the byte that ends the text.
            EXPECT_TRUE(std::all_of(line + room.text[l].size(), line + 27, [](unsigned char b) { return b == 0; }));
        }
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ(record[610 + s], room.exits[s]) << n;
    }
}

TEST(CastleFile, PackedFileReadsBackByteForByte)
{
    const Outcome out = compile(Sources::load());
    ASSERT_TRUE(out.ok);
    const std::vector<unsigned char> bytes = castlec::castle_bytes(out.castle);
    const std::string path = testing::TempDir() + "castlec_roundtrip.dat";
    ASSERT_EQ(castlec::write_packed(path, bytes), "");
    // "rp" opens the file for reading in Allegro's packed format, so pack_getc() returns the
    // unpacked bytes.
    PACKFILE* f = pack_fopen(path.c_str(), "rp");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> back;
    // `c` is an int so that EOF stays distinct from a byte of 0xFF; as a char the two could look
    // alike and end the loop early.
    for (int c; (c = pack_getc(f)) != EOF;)
        back.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    // Removed before the comparison, so a mismatch does not leave the file in the temporary
    // directory.
    std::remove(path.c_str());
    EXPECT_EQ(back, bytes);
}

}  // namespace

namespace {

// The shipped castle's tables as the game had them built in before a castle carried them.
// clang-format off
//  name              flag       sprite row  col  room
const ItemRecord SHIPPED_ITEMS[ITEM_COUNT] = {
    {"Lamp",          0x1,       0,  14,  19,  17},
    {"Scepter",       0x2,       1,  10,  12,  83},
    {"Book",          0x4,       2,  219, 219, 158},
    {"Magic Wand",    0x8,       3,  9,   4,   24},
    {"Sword",         0x10,      4,  5,   11,  12},
    {"Key",           0x20,      5,  196, 179, 156},
    {"Eye Glasses",   0x40,      6,  196, 179, 140},
    {"Helmet",        0x80,      7,  5,   12,  22},
    {"Wine Flask",    0x100,     8,  196, 179, 110},
    {"Crystal Ball",  0x200,     9,  13,  10,  66},
    {"Necklace",      0x400,     10, 196, 179, 119},
    {"Holy Cross",    0x800,     11, 13,  15,  37},
    {"Diamond",       0x1000,    12, 10,  13,  57},
    {"Silver Bars",   0x2000,    13, 8,   7,   26},
    {"Ruby",          0x4000,    14, 16,  4,   60},
    {"Jade Figurine", 0x8000,    15, 10,  13,  29},
    {"Harp",          0x10000,   16, 8,   16,  65},
    {"Hourglass",     0x20000,   17, 14,  6,   20},
    {"Large Gem",     0x40000,   18, 196, 179, 118},
    {"Goldbar",       0x80000,   19, 14,  23,  74},
    {"Fancy Goblet",  0x100000,  20, 14,  6,   8},
    {"Crown",         0x200000,  21, 5,   9,   14},
};
//  adjective name       kind  set  y   x   damage hp   points room  dir frame state
const MonsterRecord SHIPPED_MONSTERS[MONSTER_COUNT] = {
    {"Stone", "Gollem",  1,    0,   8,  12, 4,     80,  80,    4,    0,  0,    0},
    {"",      "kobold",  2,    0,   11, 11, 4,     80,  80,    21,   0,  0,    0},
    {"Jade",  "Demon",   4,    1,   7,  12, 5,     120, 120,   14,   0,  0,    0},
    {"Baby",  "Dragon",  8,    1,   9,  5,  5,     120, 120,   24,   0,  0,    0},
    {"",      "WTF",     16,   2,   13, 17, 3,     80,  80,    73,   0,  0,    0},
    {"",      "Bug",     32,   3,   4,  16, 1,     50,  50,    70,   0,  0,    0},
    {"",      "Bat",     64,   4,   4,  17, 2,     40,  40,    68,   0,  0,    0},
    {"",      "Snake",   128,  5,   13, 16, 3,     50,  50,    17,   0,  0,    0},
    {"",      "Vampire", 256,  6,   9,  23, 0,     31,  31,    28,   0,  0,    0},
    {"",      "Fairy",   512,  7,   9,  0,  0,     0,   0,     52,   0,  0,    0},
    {"",      "Fairy",   1024, 7,   0,  11, 0,     0,   0,     54,   0,  0,    0},
};
// clang-format on

// The FNV-1a hash of the 51,744 room bytes of dravnor.dat as the game has always shipped it.
constexpr uint32_t SHIPPED_ROOM_BYTES_HASH = 928470067u;

// Compares the compiled castle with fixed copies of the tables and a hash of the rooms. Any
// deliberate change to the castle's rooms, items, monsters or places therefore needs the matching
// constant changed too.
TEST(ShippedCastle, CompilesToTheRoomsAndTablesTheGameHasAlwaysHad)
{
    const Outcome out = compile(Sources::load());
    ASSERT_TRUE(out.ok) << listing(out.diagnostics);
    const std::vector<unsigned char> rooms = castlec::castle_bytes(out.castle);
    // The hash covers the rooms before packing, so it does not depend on how the packer encodes
    // them. It shows that some byte differs but not which one.
    EXPECT_EQ(fnv1a(rooms.data(), rooms.size()), SHIPPED_ROOM_BYTES_HASH);
    const CastleRecord& r = out.castle.record;
    // Items are compared by index, so their order in the record counts as well as their values.
    for (int i = 0; i < ITEM_COUNT; ++i) {
        const ItemRecord &got = r.items[i], &want = SHIPPED_ITEMS[i];
        // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
        EXPECT_STREQ(got.name, want.name);
        // Comparing the fields as one tuple gives a single check per item, and the name printed
        // after it tells which item is wrong.
        EXPECT_EQ(std::make_tuple(got.flag, got.sprite, got.row, got.col, got.room),
                  std::make_tuple(want.flag, want.sprite, want.row, want.col, want.room))
            << want.name;
    }
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const MonsterRecord &got = r.monsters[i], &want = SHIPPED_MONSTERS[i];
        EXPECT_STREQ(got.adjective, want.adjective);
        EXPECT_STREQ(got.name, want.name);
        EXPECT_EQ(std::make_tuple(got.kind, got.sprite_set, got.y, got.x, got.damage, got.hit_points, got.points,
                                  got.room, got.dir, got.frame, got.state),
                  std::make_tuple(want.kind, want.sprite_set, want.y, want.x, want.damage, want.hit_points, want.points,
                                  want.room, want.dir, want.frame, want.state))
            << want.name;
    }
    // The two lists below are matched by position, so a new place must go into both at the same
    // spot. Tile places count from 0: the flood's rows 8 and 9 and columns 1 to 12 take in the
    // tiles (8, 1) and (9, 12) that the broken cases for room 82 block.
    const CastlePlaces& p = r.places;
    // clang-format off
    EXPECT_EQ(std::vector<int>({p.start_room, p.start_x, p.start_y, p.gate_room, p.gate_row, p.vampire_room,
                                p.fairy_room_a, p.fairy_room_b, p.wand_room_a, p.wand_a_first_row, p.wand_room_b,
                                p.wand_b_row, p.dark_room, p.dark_door_row, p.dark_door_col_a, p.dark_door_col_b,
                                p.trap_room, p.trap_min_x, p.trap_max_x, p.flood_row_a, p.flood_row_b,
                                p.flood_first_col, p.flood_last_col, p.window_room, p.way_out_room, p.statue_room,
                                p.shelves_room, p.writing_room, p.blood_room}),
              std::vector<int>({1, 384, 412, 1, 17, 28,
                                52, 54, 67, 7, 77,
                                17, 68, 15, 8, 9,
                                82, 97, 319, 8, 9,
                                1, 12, 33, 84, 19,
                                58, 74, 79}));
    // clang-format on
    EXPECT_STREQ(p.gate_opened, "cccccccccc    cccccccccc*");
    // Each of these strings is a full tile row of 25 characters, so its blanks count: here 6
    // tiles, 12 blanks and 7 tiles.
    EXPECT_STREQ(p.wand_a_edge_row, "cccccc            dcccccc");
    EXPECT_STREQ(p.wand_a_middle_row, "                         ");
    EXPECT_STREQ(p.wand_b_opened, "***cccccccc  cccccccccc**");
    EXPECT_EQ(r.rooms_used, 84);
    // castle.dat reads back as it was written, and the game's load check takes it.
    const std::vector<unsigned char> bytes = castlec::record_bytes(out.castle);
    ASSERT_EQ(bytes.size(), CASTLE_RECORD_FILE_BYTES);
    CastleRecord back{};
    // An empty string means the bytes were accepted; otherwise the text returned is shown by the
    // failed check.
    ASSERT_EQ(castle_record_from_bytes(bytes.data(), bytes.size(), back), "");
    // Turning the record that was read back into bytes and comparing those covers what the file
    // carries, with no need to compare the structs field by field.
    EXPECT_EQ(castle_record_bytes(back), bytes);
}

// A castle's own lines broken one at a time: the error names the line.
struct BrokenPart {
    const char* name;
    const char* line_start;  // the line changed, found by its start ("" for a line added)
    // Takes the place of the whole line. One that starts with "#" is a comment, which makes the
    // original line missing without moving the lines after it.
    const char* replacement;
    const char* message;
};

// Item rows and columns in the sources count from 1 but errors count from 0, so "row 1 col 1" is
// reported as row 0 column 0. A replacement can break two things: turning the Ruby's line into a
// second Lamp also leaves the Ruby unplaced, and the case asks only for the Lamp's error. The
// limit of 9 characters is on the monster's name without its adjective: "Stone Gollemmmmmm" counts
// as 11.
const BrokenPart BROKEN_PARTS[] = {
    {"start line missing", "start ", "# no start", "the castle has no \"start\" line"},
    {"start in a wall of its room", "start ", "start 1 0 0", "the knight starts on row 0 column 0"},
    {"start outside the playfield", "start ", "start 1 900 412", "is not inside the playfield"},
    {"place in a room out of range", "vampire-room", "vampire-room 85", "room 85 is not between 1 and 84"},
    {"format of another version", "format", "format 2", "format \"2\" is not 1"},
    {"title too long", "title", "title A title far longer than the thirty-one characters",
     "the title has 49 characters, at most 31 fit"},
    {"unknown item", "item Lamp:", "item Torch: room 17 row 14 col 19", "\"Torch\" is not one of the game's 22 items"},
    {"item placed nowhere", "item Lamp:", "# no Lamp", "the Lamp is placed nowhere"},
    {"item placed twice", "item Ruby:", "item Lamp: room 60 row 16 col 4", "the Lamp is placed twice"},
    {"item on a wall", "item Sword:", "item Sword: room 12 row 1 col 1", "the Sword is placed at row 0 column 0"},
    {"item hidden without a search spot", "item Key:", "item Key: hidden 2", "the Key is hidden in room 2"},
    {"ninth chaser", "monster vampire", "monster chaser: room 28 x 23 y 9 hp 31 points 31 damage 0 look 6 name Vampire",
     "\"chaser\" is not a kind with a slot left"},
    {"monster with the wrong look", "monster vampire",
     "monster vampire: room 28 x 23 y 9 hp 31 points 31 damage 0 look 2 name Vampire", "a vampire has look 6"},
    {"monster name too long", "monster chaser: room 4 ",
     "monster chaser: room 4 x 12 y 8 hp 80 points 80 damage 4 look 0 name Stone Gollemmmmmm",
     "the monster's name has 11 characters, at most 9 fit"},
    {"monster field unknown", "monster chaser: room 4 ",
     "monster chaser: room 4 x 12 y 8 hp 80 points 80 speed 4 look 0 name Stone Gollem",
     "\"speed\" is not a field with a number here"},
};

class BrokenCastlePart : public ::testing::TestWithParam<BrokenPart> {};

TEST_P(BrokenCastlePart, IsRefusedAtItsLine)
{
    const BrokenPart& c = GetParam();
    Sources sources = Sources::load();
    int at_line = 0;
    // Once `at_line` is set the inner loop stops, and in the later files it does not start, so
    // only the first matching line of the castle is changed.
    for (auto& file : sources.lines)
        for (std::size_t i = 0; i < file.size() && !at_line; ++i)
            if (file[i].compare(0, std::strlen(c.line_start), c.line_start) == 0) {
                file[i] = c.replacement;
                at_line = static_cast<int>(i) + 1;
            }
    // Without this check, a line reworded in the sources would leave the castle unbroken, and the
    // case would fail further down with a misleading message.
    ASSERT_NE(at_line, 0) << c.line_start;
    const Outcome out = compile(sources);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.diagnostics.has(c.message)) << c.message << "\ngot:\n" << listing(out.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCastlePart, ::testing::ValuesIn(BROKEN_PARTS),
                         [](const ::testing::TestParamInfo<BrokenPart>& info) {
                             // The same conversion as for BrokenCastle. Names need to differ only
                             // within this table, because the suite's name is part of the full
                             // test name.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace
