// castlec's checks: the real castle passes, and each kind of broken castle is refused with an
// error at the right source line. The broken castles are the real sources with one change.
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sstream>
#include <string>
#include <vector>

#include "castle_compiler.h"
#include "castle_parser.h"
#include "castle_writer.h"
#include "state/item_table.h"

namespace {

using castlec::CastleSource;

// The castle sources as lines, so that a test can change one line and know its number.
struct Sources {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> lines;

    static Sources load()
    {
        Sources s;
        std::vector<std::string> files;
        if (DIR* dir = opendir(CASTLE_SOURCE_DIR)) {
            while (dirent* e = readdir(dir)) {
                const std::string name = e->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
                    files.push_back(name);
            }
            closedir(dir);
        }
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::string text;
            castlec::read_source_file(std::string(CASTLE_SOURCE_DIR) + "/" + f, text);
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            s.names.push_back(f);
            s.lines.push_back(lines);
        }
        return s;
    }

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
        const std::string wanted = "room " + std::to_string(room);
        for (std::size_t f = 0; f < lines.size(); ++f)
            for (std::size_t i = 0; i < lines[f].size(); ++i)
                if (lines[f][i] == wanted)
                    return {f, i};
        ADD_FAILURE() << "no " << wanted;
        return {0, 0};
    }

    // 1-based line numbers, as castlec reports them.
    int header_line(int room) const { return static_cast<int>(header(room).second) + 1; }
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
    int exits_line(int room) const { return find_after(room, "exits") + 1; }
    int row_line(int room, int row) const { return find_after(room, "|") + row + 1; }

    std::string& line(int one_based_line, int room) { return lines[header(room).first][one_based_line - 1]; }

    // Sets one tile: `row` and `col` as in the game, the tile row being "|...|".
    void set_tile(int room, int row, int col, char tile) { line(row_line(room, row), room)[1 + col] = tile; }

private:
    int find_after(int room, const std::string& start) const
    {
        const auto [f, i] = header(room);
        for (std::size_t j = i; j < lines[f].size(); ++j)
            if (lines[f][j].compare(0, start.size(), start) == 0)
                return static_cast<int>(j);
        ADD_FAILURE() << "room " << room << " has no line starting with " << start;
        return 0;
    }
};

struct Outcome {
    bool ok;
    castlec::Diagnostics diagnostics;
    castlec::WalkResult solution;
    castlec::Castle castle;
};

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
    for (int n = 1; n <= castlec::ROOMS; ++n)
        EXPECT_TRUE(out.solution.reached[n]) << "room " << n;
    for (const ItemRecord& item : item_table)
        EXPECT_TRUE(out.solution.collected & item.flag) << item.name;
    // The gates make a real puzzle: the Scepter only comes after several rounds of keys.
    EXPECT_GE(out.solution.steps.size(), 4u);
}

// One broken castle: what to change, what the error must say and on which line.
struct BrokenCase {
    const char* name;
    void (*change)(Sources&);
    const char* message;
    int (*line)(const Sources&);
};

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
         s.line(s.exits_line(6), 6) = "exits 0 0 0 0 0 0";
         s.line(s.exits_line(17), 17) = "exits 18 0 2 0 0 0";
         for (int col : {11, 12})
             s.set_tile(17, 17, col, 'w'), s.set_tile(17, 18, col, 'w'), s.set_tile(6, 0, col, 'h');
     },
     "room 6 cannot be reached", [](const Sources& s) { return s.header_line(6); }},
    {"dark room over a wall", [](Sources& s) { s.set_tile(69, 10, 5, 'c'); },
     "a knight without the Lamp at row 10 column 5 of room 68", [](const Sources& s) { return s.row_line(68, 10); }},
    {"Vampire that can be walked round",
     [](Sources& s) {
         for (int col : {19, 20, 21, 22, 23})
             s.set_tile(28, 10, col, ' ');
         s.set_tile(28, 10, 24, '*');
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

class BrokenCastle : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCastle, IsRefusedWithTheLineOfTheMistake)
{
    const BrokenCase& c = GetParam();
    Sources sources = Sources::load();
    c.change(sources);
    const Outcome out = compile(sources);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.diagnostics.has(c.message, c.line(sources)))
        << "expected line " << c.line(sources) << ": " << c.message << "\ngot:\n"
        << listing(out.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCastle, ::testing::ValuesIn(BROKEN),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string name = info.param.name;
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
    const std::string expected = sources.names[sources.header(7).first] + ":" + std::to_string(sources.row_line(7, 5)) +
                                 ": tile 'E' at row 5 column 5";
    EXPECT_EQ(text.compare(0, expected.size(), expected), 0) << text;
}

TEST(CastleFile, RecordsAreLaidOutAsTheGameReadsThem)
{
    const Outcome out = compile(Sources::load());
    ASSERT_TRUE(out.ok);
    const std::vector<unsigned char> bytes = castlec::castle_bytes(out.castle);
    ASSERT_EQ(bytes.size(), 84u * 616u);
    for (int n : {1, 42, 84}) {
        const castlec::CastleRoom& room = out.castle.room(n);
        const unsigned char* record = &bytes[(n - 1) * 616];
        EXPECT_EQ(std::string(record + 17 * 25, record + 18 * 25), room.rows[17]) << n;
        for (int l = 0; l < 5; ++l) {
            const unsigned char* line = record + 475 + l * 27;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(line)), room.text[l]) << n;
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
    PACKFILE* f = pack_fopen(path.c_str(), "rp");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> back;
    for (int c; (c = pack_getc(f)) != EOF;)
        back.push_back(static_cast<unsigned char>(c));
    pack_fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(back, bytes);
}

}  // namespace
