// Loading the castle file: where each byte of a room record lands, and damaged files.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "state/castle_codec.h"
#include "state/game_state.h"
#include "support/headless.h"
#include "world/castle_file.h"

namespace {

// Builds castle data in memory, damages some of it, and checks what the loaders accept and where
// they store it. CastleBytes addresses single bytes of the unpacked rooms, patterned_castle fills
// one, and the fixture gives each test a reset game and a path with no file behind it. A room test
// edits the bytes, writes them to that path, loads them and compares the result with the global
// rooms; an empty message means success. The last test works without files: it encodes the global
// castle record, spoils copies and expects the decoder to refuse them with its output unchanged.
constexpr int TILE_BYTES = ROOM_ROWS * ROOM_COLS;  // 475
constexpr int TEXT_OFFSET = TILE_BYTES;
// Each text line takes 27 bytes in the file, so five lines fill 475 to 609 and the six exits end
// the record at 615.
constexpr int EXITS_OFFSET = TEXT_OFFSET + TEXT_LINES * 27;  // 610

// The unpacked bytes of a castle: 84 records of 616 bytes, room 1 first.
struct CastleBytes {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(ROOM_COUNT * 616, 0);

    // Rooms count from 1 but rows and columns from 0: room 3, row 0, column 0 is byte 2 * 616 =
    // 1232. The reference points into the vector, so resizing the vector can leave it dangling.
    unsigned char& tile(int room, int row, int col) { return bytes[(room - 1) * 616 + row * ROOM_COLS + col]; }
    unsigned char& text(int room, int line, int index)
    {
        return bytes[(room - 1) * 616 + TEXT_OFFSET + line * 27 + index];
    }
    // The last slot of the last room is 83 * 616 + 610 + 5 = 51743, the final byte of the image.
    unsigned char& exit(int room, int slot) { return bytes[(room - 1) * 616 + EXITS_OFFSET + slot]; }
};

// Every byte different from its neighbours, so that any misplaced byte shows.
CastleBytes patterned_castle()
{
    CastleBytes c;
    for (int room = 1; room <= ROOM_COUNT; ++room) {
        // Values run from 33 to 122 and go up by one from tile to tile, across row ends too, since
        // a row is 25 wide. None is zero, which the row length test relies on. Room 1 starts at 33
        // + 7 = 40.
        for (int r = 0; r < ROOM_ROWS; ++r)
            for (int col = 0; col < ROOM_COLS; ++col)
                c.tile(room, r, col) = static_cast<unsigned char>(33 + (room * 7 + r * 25 + col) % 90);
        for (int l = 0; l < TEXT_LINES; ++l) {
            for (int i = 0; i < 26; ++i)
                c.text(room, l, i) = static_cast<unsigned char>('a' + (room + l * 3 + i) % 26);
            // '~' is 126, above every tile value and letter used here, so it can't pass for a
            // neighbour if it lands in a field.
            c.text(room, l, 26) = '~';  // the byte that is read and dropped
        }
        // The remainder keeps exits within 0 to 84, the range a load accepts: room 84 has 84 in
        // slot 0 and (84 + 13) % 85 = 12 in slot 1.
        for (int s = 0; s < EXIT_SLOTS; ++s)
            c.exit(room, s) = static_cast<unsigned char>((room + s * 13) % 85);
    }
    return c;
}

class CastleFile : public ::testing::Test {
protected:
    std::string path = temp_path("castle_file.dat");

    void SetUp() override
    {
        // The rooms are global, so without a reset one test would see what another had loaded.
        reset_game();
        std::remove(path.c_str());
    }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(CastleFile, EveryByteLandsInItsRoomField)
{
    CastleBytes expected = patterned_castle();
    write_packed(path, expected.bytes);

    // Stops the test on a refusal, as the comparisons below mean nothing unless the rooms were
    // filled.
    ASSERT_EQ(load_castle(path.c_str()), "");
    for (int room = 1; room <= ROOM_COUNT; ++room) {
        const Room& loaded = game.rooms[room - 1];
        for (int r = 0; r < ROOM_ROWS; ++r)
            for (int col = 0; col < ROOM_COLS; ++col)
                ASSERT_EQ(static_cast<unsigned char>(loaded.tiles[r][col]), expected.tile(room, r, col))
                    << "room " << room << " row " << r << " col " << col;
        // Stops at 26 because the 27th byte of a line has no place in the loaded text.
        for (int l = 0; l < TEXT_LINES; ++l)
            for (int i = 0; i < 26; ++i)
                ASSERT_EQ(static_cast<unsigned char>(loaded.text[l][i]), expected.text(room, l, i))
                    << "room " << room << " line " << l << " byte " << i;
        for (int s = 0; s < EXIT_SLOTS; ++s)
            ASSERT_EQ(loaded.exits[s], expected.exit(room, s)) << "room " << room << " slot " << s;
    }
}

TEST_F(CastleFile, TheLastByteOfEachTextLineNeverReachesTheText)
{
    CastleBytes c;
    // Line 0 of room 3 fills all 26 kept bytes; its 27th byte must not show up anywhere.
    for (int i = 0; i < 26; ++i)
        c.text(3, 0, i) = 'A' + i;
    c.text(3, 0, 26) = '@';
    // Copies 11 characters without a terminator; the zero bytes already in the record end the
    // string.
    std::memcpy(&c.text(3, 1, 0), "Second line", 11);
    c.text(3, 1, 26) = '@';
    write_packed(path, c.bytes);

    ASSERT_EQ(load_castle(path.c_str()), "");
    const Room& room = game.rooms[2];
    EXPECT_EQ(std::string(room.text[0], 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(room.text[1], "Second line");
    // Searches all 26 bytes, because a string comparison stops at the first zero and would miss a
    // stray '@' behind "Second line".
    for (int l = 0; l < TEXT_LINES; ++l)
        EXPECT_EQ(std::memchr(room.text[l], '@', 26), nullptr) << "line " << l;
}

TEST_F(CastleFile, RowsEndInNulAndEveryRoomIsUnvisited)
{
    // Spoils the visited marks and the byte after each row first, so the zeros found later must
    // come from the load and not from the reset.
    for (Room& room : game.rooms) {
        room.visited = 1;
        for (auto& row : room.tiles)
            row[ROOM_COLS] = 'X';
    }
    CastleBytes c = patterned_castle();
    write_packed(path, c.bytes);

    ASSERT_EQ(load_castle(path.c_str()), "");
    for (int n = 1; n <= ROOM_COUNT; ++n) {
        EXPECT_EQ(game.rooms[n - 1].visited, 0) << "room " << n;
        // The pattern has no zero tile, so a length of exactly 25 shows that the terminator sits
        // right behind the last column. A leftover 'X' there would make the row longer.
        for (int r = 0; r < ROOM_ROWS; ++r)
            ASSERT_EQ(std::strlen(game.rooms[n - 1].tiles[r]), static_cast<size_t>(ROOM_COLS))
                << "room " << n << " row " << r;
    }
}

TEST_F(CastleFile, ExitsUpToTheWayOutAreTaken)
{
    CastleBytes c;
    // 84 is the highest exit taken; the damaged cases below use 85, the first one refused. All
    // other bytes stay zero, so this also shows that exit 0 and empty tiles load.
    c.exit(84, 5) = 84;
    c.exit(1, 0) = 1;
    write_packed(path, c.bytes);
    ASSERT_EQ(load_castle(path.c_str()), "");
    EXPECT_EQ(game.rooms[83].exits[5], 84);
    EXPECT_EQ(game.rooms[0].exits[0], 1);
}

TEST_F(CastleFile, ADamagedFileIsReportedAndChangesNoRoom)
{
    struct Case {
        const char* what;
        bool packed;
        int length;  // bytes written; -1 for no file at all
        // A bad_room of 0 means that no exit is spoiled and only the length or the packing is
        // wrong.
        int bad_room, bad_slot, bad_exit;
    } cases[] = {
        {"missing", true, -1, 0, 0, 0},
        {"not packed", false, ROOM_COUNT * 616, 0, 0, 0},
        {"one byte short", true, ROOM_COUNT * 616 - 1, 0, 0, 0},
        {"empty", true, 0, 0, 0, 0},
        {"exit 85 in the last slot of the last room", true, ROOM_COUNT * 616, 84, 5, 85},
        {"exit 200 in room 1", true, ROOM_COUNT * 616, 1, 2, 200},
    };
    for (const Case& k : cases) {
        reset_game();
        // Marks two rooms with values a reset would not leave, so a load that clears or partly
        // fills the rooms before refusing is caught by the comparison.
        game.rooms[4].visited = 1;
        game.rooms[9].exits[3] = 7;
        // Static storage keeps the copy of all 84 rooms off the stack; it is filled again for each
        // case.
        static Room before[ROOM_COUNT];
        std::memcpy(before, game.rooms, sizeof before);

        std::remove(path.c_str());
        CastleBytes c = patterned_castle();
        // The exit has to be set while the image still has its full size, since the resize below
        // may cut that byte away.
        if (k.bad_room)
            c.exit(k.bad_room, k.bad_slot) = static_cast<unsigned char>(k.bad_exit);
        // A length of -1 can't be a vector size, so it becomes 0 here, and the check below then
        // writes no file at all.
        c.bytes.resize(k.length < 0 ? 0 : k.length);
        if (k.length >= 0)
            (k.packed ? write_packed : write_plain)(path, c.bytes);

        EXPECT_NE(load_castle(path.c_str()), "") << k.what;
        EXPECT_EQ(std::memcmp(before, game.rooms, sizeof before), 0) << k.what;
    }
}

}  // namespace

namespace {

// castle.dat: the shipped record reads back whole; every damaged or impossible one is refused
// with the record left as it was.
TEST(CastleRecordFile, AnythingButAPlayableRecordIsRefused)
{
    const CastleRecord shipped = castle;
    const std::vector<unsigned char> good = castle_record_bytes(shipped);
    // The cases below cut off the last byte and change byte 200, so they need a record of full
    // size.
    ASSERT_EQ(good.size(), CASTLE_RECORD_FILE_BYTES);
    CastleRecord back{};
    ASSERT_EQ(castle_record_from_bytes(good.data(), good.size(), back), "");
    // Compares encoded bytes, so a field lost in decoding shows up as a difference when the record
    // is written again.
    EXPECT_EQ(castle_record_bytes(back), good);

    // A record changed and written again, so that only the change is wrong.
    auto rewritten = [](void (*change)(CastleRecord&)) {
        // Works on a copy, so the global castle stays as it was for the next case.
        CastleRecord r = castle;
        change(r);
        return castle_record_bytes(r);
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"one byte long", good},
        {"another file", std::vector<unsigned char>(good.size(), 'x')},
        {"a byte changed", good},
        {"another version", rewritten([](CastleRecord& r) { r.format_version = 2; })},
        {"a title without its end", rewritten([](CastleRecord& r) { std::memset(r.title, 'a', sizeof r.title); })},
        {"a place in room 85", rewritten([](CastleRecord& r) { r.places.trap_room = 85; })},
        {"a place in room 0", rewritten([](CastleRecord& r) { r.places.start_room = 0; })},
        {"the wand's rows past the room", rewritten([](CastleRecord& r) { r.places.wand_a_first_row = 16; })},
        {"a gate row of a letter", rewritten([](CastleRecord& r) { r.places.gate_opened[3] = 'A'; })},
        {"the start off the playfield", rewritten([](CastleRecord& r) { r.places.start_x = 740; })},
        {"a flood without water",
         rewritten([](CastleRecord& r) { r.places.flood_last_col = r.places.flood_first_col + 1; })},
        {"an item of another kind", rewritten([](CastleRecord& r) { std::strcpy(r.items[0].name, "Torch"); })},
        {"an item's flag", rewritten([](CastleRecord& r) { r.items[3].flag = 1; })},
        {"an item hidden nowhere", rewritten([](CastleRecord& r) { r.items[2].room = 185; })},
        {"an item off its room", rewritten([](CastleRecord& r) { r.items[0].row = 20; })},
        {"a monster of another kind", rewritten([](CastleRecord& r) { r.monsters[8].kind = 1; })},
        {"a chaser that looks like a fairy", rewritten([](CastleRecord& r) { r.monsters[0].sprite_set = 7; })},
        {"a monster off its room", rewritten([](CastleRecord& r) { r.monsters[1].x = 25; })},
        {"a monster under way", rewritten([](CastleRecord& r) { r.monsters[1].state = 1; })},
        {"no rooms used", rewritten([](CastleRecord& r) { r.rooms_used = 0; })},
    };
    // These two cases start as good copies and are picked by position, so a row inserted above
    // them in the table means changing the indexes 2 and 4.
    cases[2].bytes.push_back(0);
    // Flips one bit without encoding again: the size is still right, yet the record must be
    // refused.
    cases[4].bytes[200] ^= 1;
    for (const Case& c : cases) {
        CastleRecord out = shipped;
        // The identity is not among the encoded bytes, as the byte comparison below holds with 77
        // in place. It therefore gets a mark and a check of its own.
        out.identity = 77;
        EXPECT_NE(castle_record_from_bytes(c.bytes.data(), c.bytes.size(), out), "") << c.what;
        EXPECT_EQ(castle_record_bytes(out), good) << c.what;
        EXPECT_EQ(out.identity, 77u) << c.what;
    }
}

}  // namespace
