// The map layout on small castles: places by edge exits, free cells for clashes, storeys
// begun by stairs, and the one-way passages found.
#include "castle_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The values are indexes into a RoomExitList, in pairs that lead opposite ways: up and down, right
// and left, and the two stairs.
enum { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3, STAIR_M = 4, STAIR_N = 5 };

// Builds the exits of a small castle by chained calls. Rooms count from 1, so room n lies at
// exits[n - 1], and a fresh list is all zeros, which stands for no exit.
struct Castle {
    std::vector<RoomExitList> exits;
    explicit Castle(int rooms) : exits(static_cast<std::size_t>(rooms), RoomExitList{}) {}
    // A way from room a through `slot` to room b, and back through the opposite slot.
    Castle& both(int a, int slot, int b) { return one(a, slot, b).one(b, opposite_slot(slot), a); }
    // Sets one direction only and leaves the way back alone; a second call for the same room and
    // slot overwrites the first. The target is not checked, which lets a test name rooms that do
    // not exist, but `a` must be a room of the castle because it is used as an index.
    Castle& one(int a, int slot, int b)
    {
        exits[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(slot)] = b;
        return *this;
    }
};

const MapPlace& at(const CastleLayout& l, int room) { return l.places[static_cast<std::size_t>(room - 1)]; }

// The two ASSERT lines guard the index into the storeys below them. A failed ASSERT leaves only
// this helper, not the test that called it, so the caller still goes on with its own checks.
void expect_every_room_placed_once(const CastleLayout& l)
{
    std::set<std::tuple<int, int, int>> cells;
    for (std::size_t i = 0; i < l.places.size(); ++i) {
        const MapPlace& p = l.places[i];
        ASSERT_GE(p.storey, 0) << "room " << i + 1 << " unplaced";
        ASSERT_LT(p.storey, static_cast<int>(l.storeys.size()));
        const Storey& s = l.storeys[static_cast<std::size_t>(p.storey)];
        EXPECT_TRUE(p.col >= 0 && p.col < s.cols && p.row >= 0 && p.row < s.rows) << "room " << i + 1;
        // insert reports false when the same storey, column and row were there already, which is
        // how two rooms in one cell are found.
        EXPECT_TRUE(cells.insert({p.storey, p.col, p.row}).second) << "room " << i + 1 << " on a taken cell";
    }
}

// The pointer leads into `ps`, so it is good only while that vector lives unchanged. It is null
// when the room has no passage through the slot.
const Passage* passage(const std::vector<Passage>& ps, int from, int slot)
{
    for (const Passage& p : ps)
        if (p.from == from && p.slot == slot)
            return &p;
    return nullptr;
}

TEST(CastleLayout, EdgeExitsPutRoomsSideBySide)
{
    // 1 2
    // 4 3 5    with 5 right of 3; the storey is shifted so that its corner is (0, 0)
    Castle c(5);
    // Counted from the start room 3 as (0, 0), room 1 lies at (-1, -1) and room 5 at (1, 0).
    // Shifting by one each way puts 1 at (0, 0), 3 at (1, 1) and 5 at (2, 1), as the table below
    // wants.
    c.both(1, RIGHT, 2).both(2, DOWN, 3).both(3, LEFT, 4).both(4, UP, 1).both(3, RIGHT, 5);
    const CastleLayout l = lay_out_castle(c.exits, 3);
    expect_every_room_placed_once(l);
    ASSERT_EQ(l.storeys.size(), 1u);
    EXPECT_EQ(l.storeys[0].cols, 3);
    EXPECT_EQ(l.storeys[0].rows, 2);
    EXPECT_EQ(l.storeys[0].first_room, 3);
    const int want[][3] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}, {5, 2, 1}};
    for (const auto& w : want) {
        EXPECT_EQ(at(l, w[0]).col, w[1]) << "room " << w[0];
        EXPECT_EQ(at(l, w[0]).row, w[2]) << "room " << w[0];
    }
    for (const Passage& p : castle_passages(c.exits, l)) {
        EXPECT_TRUE(p.beside) << p.from << " -> " << p.to;
        EXPECT_FALSE(p.one_way) << p.from << " -> " << p.to;
    }
}

TEST(CastleLayout, ARoomWhoseCellIsTakenGoesToAFreeCellOfTheSameStorey)
{
    // 1 - 2
    // |   |
    // 4 - 5 and 3 under 2: rooms 3 and 5 want the same cell.
    Castle c(5);
    // With 1 at (0, 0), room 3 below 2 and room 5 right of 4 both come to (1, 1). The last call
    // uses one(), so that 4 keeps its way right to 5 and the way from 3 to 4 has no return.
    c.both(1, RIGHT, 2).both(2, DOWN, 3).both(1, DOWN, 4).both(4, RIGHT, 5).one(3, LEFT, 4);
    const CastleLayout l = lay_out_castle(c.exits, 1);
    expect_every_room_placed_once(l);
    ASSERT_EQ(l.storeys.size(), 1u);
    const std::vector<Passage> ps = castle_passages(c.exits, l);
    // Unequal flags mean that one of the two rooms kept the wanted cell and the other did not;
    // which of them moves is left open.
    EXPECT_NE(passage(ps, 2, DOWN)->beside, passage(ps, 4, RIGHT)->beside) << "exactly one of 3 and 5 moved";
    for (const auto& [from, slot] : {std::pair{1, RIGHT}, {1, DOWN}, {2, LEFT}, {4, UP}})
        EXPECT_TRUE(passage(ps, from, slot)->beside) << from << " slot " << slot;
    // 3 leads left to 4, but 4 leads right to 5: one way.
    EXPECT_TRUE(passage(ps, 3, LEFT)->one_way);
    EXPECT_FALSE(passage(ps, 4, RIGHT)->one_way);
}

TEST(CastleLayout, StairsBeginNewStoreysAndUnreachedRoomsComeLast)
{
    // Storey of 1-2; stairs from 2 down to 5 (5-6 beside it); 3 and 4 reached by nothing
    // but each other; 7 alone.
    Castle c(7);
    // Room 4 leads to 3 and back, so the two share a storey, and its first room is expected to be
    // 3, the lower number, although the call names 4 first.
    c.both(1, RIGHT, 2).both(2, STAIR_M, 5).both(5, DOWN, 6).both(4, LEFT, 3);
    const CastleLayout l = lay_out_castle(c.exits, 1);
    expect_every_room_placed_once(l);
    ASSERT_EQ(l.storeys.size(), 4u);
    EXPECT_EQ(l.storeys[0].first_room, 1);
    EXPECT_EQ(l.storeys[1].first_room, 5);
    EXPECT_EQ(l.storeys[2].first_room, 3);
    EXPECT_EQ(l.storeys[3].first_room, 7);
    EXPECT_EQ(at(l, 6).storey, 1);
    EXPECT_EQ(at(l, 4).storey, 2);
    const std::vector<Passage> ps = castle_passages(c.exits, l);
    EXPECT_FALSE(passage(ps, 2, STAIR_M)->one_way);
    EXPECT_FALSE(passage(ps, 5, STAIR_N)->one_way);
    EXPECT_FALSE(passage(ps, 2, STAIR_M)->beside);
}

TEST(CastleLayout, OneWayPassagesAreThoseWithoutTheOppositeWayBack)
{
    struct Case {
        int slot, back_slot;  // room 1 leads to 2 through slot; 2 leads to 1 through back_slot (-1: none)
        bool one_way;
    };
    // A way back through some other slot does not count: down from 1 and left from 2 join the same
    // rooms, yet the passage is one way. The same holds for stair-m answered by stair-m.
    const Case cases[] = {
        {DOWN, UP, false},         {DOWN, -1, true},         {DOWN, LEFT, true},
        {RIGHT, LEFT, false},      {LEFT, RIGHT, false},     {UP, DOWN, false},
        {STAIR_M, STAIR_N, false}, {STAIR_M, STAIR_M, true}, {STAIR_N, -1, true},
    };
    for (const Case& k : cases) {
        Castle c(2);
        c.one(1, k.slot, 2);
        if (k.back_slot >= 0)
            c.one(2, k.back_slot, 1);
        const CastleLayout l = lay_out_castle(c.exits, 1);
        expect_every_room_placed_once(l);
        const std::vector<Passage> ps = castle_passages(c.exits, l);
        const Passage* p = passage(ps, 1, k.slot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->one_way, k.one_way) << "slot " << k.slot << " back " << k.back_slot;
    }
}

TEST(CastleLayout, ExitsOutsideTheCastleCountAsNone)
{
    Castle c(3);
    // In a castle of three rooms, 4 is just past the end, 127 far past it and -2 below it. Only
    // the pair 1 and 3 is left, one passage in each direction, hence 2.
    c.one(1, RIGHT, 4).one(1, DOWN, -2).one(1, UP, 127).both(1, LEFT, 3);
    const CastleLayout l = lay_out_castle(c.exits, 1);
    expect_every_room_placed_once(l);
    EXPECT_EQ(castle_passages(c.exits, l).size(), 2u);
    EXPECT_EQ(l.storeys.size(), 2u);  // room 2 is reached by nothing
}

TEST(CastleLayout, NoRoomsNoStoreys)
{
    // The start room 1 does not exist here either, so the layout must not use it as an index
    // before looking at the size.
    const CastleLayout l = lay_out_castle({}, 1);
    EXPECT_TRUE(l.storeys.empty());
    EXPECT_TRUE(l.places.empty());
}

}  // namespace
