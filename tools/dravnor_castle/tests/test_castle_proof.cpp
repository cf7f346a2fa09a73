// Broken castles, each a small edit of the shipped castle's source: the prover names the
// cause that blocks the most first, and for most of them a fix it has checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "castle/castle_model.h"
#include "castle_proof.h"

namespace {

// The sources as lines, edited in place.
struct Sources {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> lines;

    std::vector<castlec::CastleSource> joined() const
    {
        std::vector<castlec::CastleSource> out;
        for (std::size_t f = 0; f < names.size(); ++f) {
            std::string text;
            for (const std::string& l : lines[f])
                text += l + "\n";
            out.push_back({names[f], text});
        }
        return out;
    }

    // The file and line of the first line for which `match` holds.
    bool find(const std::function<bool(const std::string&)>& match, std::size_t& f, std::size_t& i) const
    {
        for (f = 0; f < lines.size(); ++f)
            for (i = 0; i < lines[f].size(); ++i)
                if (match(lines[f][i]))
                    return true;
        return false;
    }

    std::string& room_line(int room, const std::function<bool(const std::string&)>& after, int skip = 0)
    {
        std::size_t f = 0, i = 0;
        const std::string header = "room " + std::to_string(room);
        if (!find([&](const std::string& l) { return l == header; }, f, i))
            ADD_FAILURE() << "no " << header;
        for (; i < lines[f].size(); ++i)
            if (after(lines[f][i]) && skip-- == 0)
                return lines[f][i];
        ADD_FAILURE() << "nothing found in " << header;
        return lines[f][0];
    }

    std::string& exits(int room)
    {
        return room_line(room, [](const std::string& l) { return l.compare(0, 6, "exits ") == 0; });
    }
    // Stored row r (from 0) of the room's tiles; column c is at [c + 1].
    std::string& row(int room, int r)
    {
        return room_line(
            room, [](const std::string& l) { return !l.empty() && l[0] == '|'; }, r);
    }
    std::string& starting(const std::string& start)
    {
        std::size_t f = 0, i = 0;
        if (!find([&](const std::string& l) { return l.compare(0, start.size(), start) == 0; }, f, i))
            ADD_FAILURE() << "no line " << start;
        return lines[f][i];
    }
};

Sources shipped()
{
    static Sources s;
    if (s.names.empty()) {
        std::vector<castlec::CastleSource> read;
        std::string why;
        EXPECT_TRUE(read_castle_folder(CASTLE_SOURCE_DIR, read, why)) << why;
        for (const castlec::CastleSource& c : read) {
            s.names.push_back(c.name);
            s.lines.emplace_back();
            std::istringstream in(c.text);
            for (std::string l; std::getline(in, l);)
                s.lines.back().push_back(l);
        }
    }
    return s;
}

// The exits between two rooms cut on both sides.
void cut(Sources& s, int a, int b)
{
    for (auto [from, to] : {std::make_pair(a, b), std::make_pair(b, a)}) {
        std::istringstream in(s.exits(from));
        std::string word, out;
        in >> word;
        out = word;
        while (in >> word)
            out += " " + (word == std::to_string(to) ? std::string("0") : word);
        s.exits(from) = out;
    }
}

void put_item(Sources& s, const std::string& name, const std::string& where)
{
    s.starting("item " + name + ":") = "item " + name + ": " + where;
}

// Walls on every floor tile beside the item where it lies.
void wall_in(Sources& s, const std::string& name)
{
    int room = 0, row = 0, col = 0;
    const std::string line = s.starting("item " + name + ":");
    ASSERT_EQ(std::sscanf(line.c_str() + line.find(':') + 1, " room %d row %d col %d", &room, &row, &col), 3) << line;
    const int r = row - 1, c = col - 1;
    for (auto [dr, dc] : {std::make_pair(-1, 0), std::make_pair(1, 0), std::make_pair(0, -1), std::make_pair(0, 1)}) {
        std::string& tiles = s.row(room, r + dr);
        if (tiles[c + dc + 1] == ' ' || tiles[c + dc + 1] == '*')
            tiles[c + dc + 1] = 'c';
    }
}

enum Expect { FIRST_FACT, COMPILE };

struct Case {
    const char* name;
    std::function<void(Sources&)> edit;
    Expect kind;
    const char* cause;  // what the first fact (or the first message) must say
};

// clang-format off
const Case CASES[] = {
    // An exit cut: the room beyond it.
    {"exit 4-5 cut", [](Sources& s) { cut(s, 4, 5); }, FIRST_FACT, "room 5 cannot be reached"},
    {"exit 17-6 cut", [](Sources& s) { cut(s, 17, 6); }, FIRST_FACT, "room 6 cannot be reached"},
    {"exit 24-25 cut", [](Sources& s) { cut(s, 24, 25); }, FIRST_FACT, "room 25 cannot be reached"},
    {"exit 55-56 cut", [](Sources& s) { cut(s, 55, 56); }, FIRST_FACT, "room 56 cannot be reached"},
    {"exit 53-57 cut", [](Sources& s) { cut(s, 53, 57); }, FIRST_FACT, "room 57 cannot be reached"},
    {"exit 59-60 cut", [](Sources& s) { cut(s, 59, 60); }, FIRST_FACT, "room 60 cannot be reached"},
    {"exit 73-74 cut", [](Sources& s) { cut(s, 73, 74); }, FIRST_FACT, "room 74 cannot be reached"},
    {"exit 76-75 cut", [](Sources& s) { cut(s, 76, 75); }, FIRST_FACT, "room 75 cannot be reached"},
    {"exit 67-78 cut", [](Sources& s) { cut(s, 67, 78); }, FIRST_FACT, "room 78 cannot be reached"},
    {"exit 70-79 cut", [](Sources& s) { cut(s, 70, 79); }, FIRST_FACT, "room 79 cannot be reached"},
    {"exit 82-83 cut", [](Sources& s) { cut(s, 82, 83); }, FIRST_FACT, "room 83 cannot be reached"},
    {"exit 70-80 cut", [](Sources& s) { cut(s, 70, 80); }, FIRST_FACT, "room 80 cannot be reached"},
    {"exit 71-72 cut", [](Sources& s) { cut(s, 71, 72); }, FIRST_FACT, "room 72 cannot be reached"},
    {"exit 80-81 cut", [](Sources& s) { cut(s, 80, 81); }, FIRST_FACT, "room 81 cannot be reached"},
    {"exit 81-82 cut", [](Sources& s) { cut(s, 81, 82); }, FIRST_FACT, "room 82 cannot be reached"},
    {"exit 72-73 cut", [](Sources& s) { cut(s, 72, 73); }, FIRST_FACT, "room 73 cannot be reached"},
    // An item beyond the door or the creature it deals with.
    {"the Key behind its own door", [](Sources& s) { put_item(s, "Key", "room 79 row 6 col 6"); }, FIRST_FACT,
     "the Key can never be reached"},
    {"the Lamp past the dark room", [](Sources& s) { put_item(s, "Lamp", "room 79 row 6 col 6"); }, FIRST_FACT,
     "the Lamp can never be reached"},
    {"the Necklace past the trap", [](Sources& s) { put_item(s, "Necklace", "room 83 row 6 col 6"); }, FIRST_FACT,
     "the Necklace can never be reached"},
    {"the Harp past the Fairies", [](Sources& s) { put_item(s, "Harp", "room 55 row 8 col 6"); }, FIRST_FACT,
     "the Harp can never be reached"},
    {"the Harp hidden past the Fairies", [](Sources& s) { put_item(s, "Harp", "hidden 56 row 196 col 179"); },
     FIRST_FACT, "the Harp can never be reached"},
    // A treasure walled in where it lies.
    {"the Crystal Ball walled in", [](Sources& s) { wall_in(s, "Crystal Ball"); }, FIRST_FACT,
     "the Crystal Ball can never be reached"},
    {"the Diamond walled in", [](Sources& s) { wall_in(s, "Diamond"); }, FIRST_FACT, "the Diamond can never be reached"},
    {"the Silver Bars walled in", [](Sources& s) { wall_in(s, "Silver Bars"); }, FIRST_FACT,
     "the Silver Bars can never be reached"},
    {"the Ruby walled in", [](Sources& s) { wall_in(s, "Ruby"); }, FIRST_FACT, "the Ruby can never be reached"},
    {"the Jade Figurine walled in", [](Sources& s) { wall_in(s, "Jade Figurine"); }, FIRST_FACT,
     "the Jade Figurine can never be reached"},
    {"the Hourglass walled in", [](Sources& s) { wall_in(s, "Hourglass"); }, FIRST_FACT,
     "the Hourglass can never be reached"},
    {"the Fancy Goblet walled in", [](Sources& s) { wall_in(s, "Fancy Goblet"); }, FIRST_FACT,
     "the Fancy Goblet can never be reached"},
    {"the Crown walled in", [](Sources& s) { wall_in(s, "Crown"); }, FIRST_FACT, "the Crown can never be reached"},
    {"the Sword walled in", [](Sources& s) { wall_in(s, "Sword"); }, FIRST_FACT, "the Sword can never be reached"},
    {"the Magic Wand walled in", [](Sources& s) { wall_in(s, "Magic Wand"); }, FIRST_FACT,
     "the Magic Wand can never be reached"},
    {"the Holy Cross walled in", [](Sources& s) { wall_in(s, "Holy Cross"); }, FIRST_FACT,
     "the Holy Cross can never be reached"},
    {"the Helmet walled in", [](Sources& s) { wall_in(s, "Helmet"); }, FIRST_FACT, "the Helmet can never be reached"},
    // What does not compile: the first message.
    {"two places on one tile: an item on a wall", [](Sources& s) { put_item(s, "Crown", "room 14 row 1 col 1"); },
     COMPILE, "the Crown is placed at"},
    {"a monster on a wall", [](Sources& s) { s.starting("monster chaser: room 4") = "monster chaser: room 4 x 0 y 0 hp 80 points 80 damage 4 look 0 name Stone Gollem"; },
     COMPILE, "starts at row 0 column 0 of room 4"},
    {"a drop place that loses an item", [](Sources& s) { s.row(2, 18)[5] = ' '; }, COMPILE,
     "an item dropped there is lost"},
    {"a treasure hidden where nothing can be searched", [](Sources& s) { put_item(s, "Ruby", "hidden 2 row 196 col 179"); },
     COMPILE, "which needs a search spot"},
    {"an exit cut on one side only", [](Sources& s) { s.exits(5) = "exits 0 0 0 0 0 0"; }, COMPILE, "room 4"},
    {"the start on a wall", [](Sources& s) { s.starting("start ") = "start 1 0 0"; }, COMPILE, "start"},
    {"a place in no room", [](Sources& s) { s.starting("window-room ") = "window-room 0"; }, COMPILE,
     "room 0 is not between 1 and 84"},
    {"a flood that fills a corridor's wall", [](Sources& s) { s.starting("flood ") = "flood 7 9 1 12"; }, COMPILE,
     "fills a corridor"},
    {"two items on one tile, one of them on a wall", [](Sources& s) {
         put_item(s, "Helmet", "room 14 row 1 col 9");
         put_item(s, "Crown", "room 14 row 1 col 9"); }, COMPILE, "the Crown is placed at row 0 column 8"},
};
// clang-format on

class CastleProofTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(start_prover(DATA_FILE), ""); }
};

TEST_F(CastleProofTable, NamesTheCauseThatBlocksTheMostFirstWithACheckedFix)
{
    int causes = 0, fixes = 0, compiled_cases = 0;
    for (const Case& c : CASES) {
        Sources s = shipped();
        c.edit(s);
        static castlec::Castle castle;
        castle = castlec::Castle();
        Proof proof;
        const bool compiled = compile_for_proof(s.joined(), castle, proof);
        if (c.kind == COMPILE) {
            EXPECT_FALSE(compiled) << c.name;
            if (compiled || proof.compile_messages.empty())
                continue;
            const bool named = proof.compile_messages.front().find(c.cause) != std::string::npos;
            EXPECT_TRUE(named) << c.name << ": " << proof.compile_messages.front();
            causes += named;
            continue;
        }
        ++compiled_cases;
        ASSERT_TRUE(compiled) << c.name << ": " << (proof.compile_messages.empty() ? "" : proof.compile_messages[0]);
        ProofOptions walk_only;
        walk_only.play = false;
        proof = prove_castle(castle, walk_only);
        ASSERT_FALSE(proof.facts.empty()) << c.name;
        const BlockingFact& first = proof.facts.front();
        const bool named = first.what.find(c.cause) != std::string::npos;
        EXPECT_TRUE(named) << c.name << ": " << first.what;
        causes += named;
        fixes += !first.fix.empty() && first.fix_checked;
        std::printf("%-46s %s\n%46s fix: %s\n", c.name, first.what.c_str(), "", first.fix.c_str());
    }
    const int total = static_cast<int>(sizeof CASES / sizeof CASES[0]);
    std::printf("%d broken castles: the cause first in %d; %d of the %d that compile have a checked fix\n", total,
                causes, fixes, compiled_cases);
    EXPECT_GE(total, 40);
    EXPECT_EQ(causes, total);
    EXPECT_EQ(fixes, compiled_cases);
}

// The verdicts through the whole proof, the player program's game included.
TEST_F(CastleProofTable, VerdictsThroughThePlay)
{
    Sources s = shipped();
    ProofOptions options;
    options.prove_fixes = true;
    Proof p = check_castle_sources(s.joined(), options);
    EXPECT_EQ(verdict_line(p).compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << verdict_line(p);
    EXPECT_TRUE(p.facts.empty());
    EXPECT_LE(p.score, p.best_score);

    cut(s, 82, 83);
    p = check_castle_sources(s.joined(), options);
    EXPECT_NE(verdict_line(p).find("not winnable: "), std::string::npos) << verdict_line(p);
    EXPECT_NE(verdict_line(p).find("8_dungeon.txt:"), std::string::npos) << verdict_line(p);
    EXPECT_NE(verdict_line(p).find(": room 83 cannot be reached"), std::string::npos) << verdict_line(p);
    EXPECT_EQ(p.fixed_verdict.compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << p.fixed_verdict;

    // A treasure walled in: still won, with 12, and the wall named.
    s = shipped();
    wall_in(s, "Ruby");
    p = check_castle_sources(s.joined(), options);
    EXPECT_EQ(verdict_line(p).compare(0, 41, "winnable: escape with 12 of 13 treasures,"), 0) << verdict_line(p);
    ASSERT_FALSE(p.facts.empty());
    EXPECT_NE(p.facts.front().what.find("the Ruby can never be reached"), std::string::npos);
    EXPECT_EQ(p.best_treasures, 12);
    EXPECT_EQ(p.facts.front().fix.compare(0, 28, "take out the wall of room 60"), 0) << p.facts.front().fix;
    EXPECT_EQ(p.fixed_verdict.compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << p.fixed_verdict;

    // The Sword beyond the monster that guards it (the Baby Dragon's room, beside the Magic
    // Wand): every room is within the walk's reach, but the knight cannot get past the Dragon
    // without it; the Sword moved to the start mends it, as a second game shows. (In room 25,
    // past the Stone Gollem, it is won: the knight fights the Gollem when it comes at him.)
    s = shipped();
    put_item(s, "Sword", "room 24 row 10 col 4");
    p = check_castle_sources(s.joined(), options);
    EXPECT_EQ(verdict_line(p).compare(0, 14, "not winnable: "), 0) << verdict_line(p);
    ASSERT_FALSE(p.facts.empty());
    EXPECT_NE(p.facts.front().what.find("finds no way on from room"), std::string::npos) << p.facts.front().what;
    EXPECT_EQ(p.facts.front().fix.compare(0, 14, "move the Sword"), 0) << p.facts.front().fix;
    EXPECT_EQ(p.facts.front().checked_by, "the castle played through again with it");

    // A Jade Demon far stronger than the shipped one (400 hit points, 12 a blow) moved into the
    // Baby Dragon's room beside the Magic Wand: the knight dies fighting it; the Sword by the
    // start does not help, and the Demon made harmless does, as a second game shows (its
    // verdict is that game's, not played a third time).
    s = shipped();
    s.starting("monster chaser: room 14 x 12 y 7") =
        "monster chaser: room 24 x 12 y 2 hp 400 points 120 damage 12 look 1 name Jade Demon";
    p = check_castle_sources(s.joined(), options);
    EXPECT_EQ(verdict_line(p).compare(0, 14, "not winnable: "), 0) << verdict_line(p);
    ASSERT_EQ(p.facts.size(), 1u);
    EXPECT_NE(p.facts.front().what.find("finds no way on from room 24"), std::string::npos) << p.facts.front().what;
    EXPECT_NE(p.facts.front().what.find("fight the Jade Demon"), std::string::npos) << p.facts.front().what;
    EXPECT_EQ(p.facts.front().fix.compare(0, 20, "give the Jade Demon "), 0) << p.facts.front().fix;
    EXPECT_EQ(p.facts.front().checked_by, "the castle played through again with it");
    EXPECT_EQ(p.fixed_verdict.compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << p.fixed_verdict;
}

// Monsters moved where the knight goes back again and again for the Scepter: a verdict well
// within the bound, not "not proved". The Jade Demon in the Bug's room (the Nest, on the way
// to the Scepter's vault) shares it with the Bug: once the Bug is dead the blows go to the
// Demon, which the knight kills. The Stone Gollem in room 67 could not be reached at first and
// then stands in the knight's way: he fights it there and wins.
TEST_F(CastleProofTable, AMonsterInTheWayOfAnErrandGetsAVerdictWithinTheBound)
{
    ProofOptions options;
    Sources s = shipped();
    s.starting("monster chaser: room 14 x 12 y 7") =
        "monster chaser: room 70 x 13 y 9 hp 120 points 120 damage 5 look 1 name Jade Demon";
    Proof p = check_castle_sources(s.joined(), options);
    EXPECT_FALSE(p.unproved);
    EXPECT_EQ(verdict_line(p).compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << verdict_line(p);
    EXPECT_LT(p.places_searched, 4000000);

    s = shipped();
    s.starting("monster chaser: room 4 x 12 y 8") =
        "monster chaser: room 67 x 16 y 6 hp 80 points 80 damage 4 look 0 name Stone Gollem";
    p = check_castle_sources(s.joined(), options);
    EXPECT_FALSE(p.unproved);
    EXPECT_EQ(verdict_line(p).compare(0, 41, "winnable: escape with 13 of 13 treasures,"), 0) << verdict_line(p);
    EXPECT_LT(p.places_searched, 4000000);  // within the first play's share
}

// A proof cut short by its bound is neither a win nor a loss: it says where the knight was.
TEST_F(CastleProofTable, AProofCutShortByItsBoundIsNotProved)
{
    ProofOptions options;
    options.places_bound = 200000;  // the shipped castle's win searches about 2,600,000 places
    const Proof p = check_castle_sources(shipped().joined(), options);
    EXPECT_TRUE(p.unproved);
    EXPECT_FALSE(p.winnable);
    EXPECT_EQ(verdict_line(p).compare(0, 29, "not proved within the bound: "), 0) << verdict_line(p);
    EXPECT_NE(verdict_line(p).find(": the proof's bound was reached in room "), std::string::npos) << verdict_line(p);
    EXPECT_NE(verdict_line(p).find("(the player program: "), std::string::npos) << verdict_line(p);
    // The first play may search four fifths of the bound; the last search stops within one
    // place's four steps of it, and no fix is played.
    EXPECT_GE(p.places_searched, 160000);
    EXPECT_LE(p.places_searched, 160000 + 16);
    EXPECT_TRUE(p.facts.empty());  // every room and item is within the walk's reach
    EXPECT_TRUE(p.fixed_verdict.empty());
}

}  // namespace
