// The castle as castlec reads it from the sources: 84 rooms with the source line of every part.
#pragma once

#include <array>
#include <string>

#include "state/castle_record.h"
#include "state/game_state.h"
#include "world/castle_file.h"
#include "world/tiles.h"

namespace castlec {

// The castle's dimensions are the game's own.
constexpr int ROOMS = ROOM_COUNT;
constexpr int ROWS = ROOM_ROWS;  // stored tile rows; rows 0..17 are drawn
constexpr int COLS = ROOM_COLS;  // stored tile columns; columns 0..23 are drawn
constexpr int SHOWN_ROWS = PLAYFIELD_ROWS;
constexpr int SHOWN_COLS = PLAYFIELD_COLS;
constexpr int TEXT_LINES = ::TEXT_LINES;
constexpr int TEXT_CHARS = 25;               // longest room text line, so a NUL always follows
constexpr int TEXT_BYTES = TEXT_LINE_BYTES;  // a text line in the castle file, NUL-padded
constexpr int SLOTS = EXIT_SLOTS;
constexpr int RECORD_BYTES = ROWS * COLS + TEXT_LINES * TEXT_BYTES + SLOTS;  // 616

// The game's exit slots.
enum Slot {
    SLOT_UP = EXIT_UP,
    SLOT_DOWN = EXIT_DOWN,
    SLOT_RIGHT = EXIT_RIGHT,
    SLOT_LEFT = EXIT_LEFT,
    SLOT_STAIR_M = EXIT_STAIR_M,
    SLOT_STAIR_N = EXIT_STAIR_N
};

// Where something was written: a source file and a 1-based line.
struct SourceLine {
    std::string file;
    int line = 0;
};

struct CastleRoom {
    bool defined = false;
    std::array<std::string, ROWS> rows;  // exactly COLS characters each once parsed
    std::array<std::string, TEXT_LINES> text;
    std::array<int, SLOTS> exits{};
    SourceLine header;  // the "room N" line
    SourceLine exits_line;
    std::array<SourceLine, ROWS> row_lines;
    std::array<SourceLine, TEXT_LINES> text_lines;
};

// The castle's own lines beside its rooms: the header, the places, the items and the
// monsters, each once, with the line it was written on (line 0: not written).
enum CastlePart {
    PART_FORMAT,
    PART_TITLE,
    PART_AUTHOR,
    PART_DESCRIPTION,
    PART_START,
    PART_GATE,
    PART_WAY_OUT,
    PART_TRAP,
    PART_FLOOD,
    PART_DARK_ROOM,
    PART_WAND_DOOR,
    PART_WAND_ROW,
    PART_VAMPIRE_ROOM,
    PART_FAIRY_ROOMS,
    PART_WINDOW_ROOM,
    PART_STATUE_ROOM,
    PART_SHELVES_ROOM,
    PART_WRITING_ROOM,
    PART_BLOOD_ROOM,
    PART_COUNT
};

struct Castle {
    std::array<CastleRoom, ROOMS> rooms;  // room n at index n - 1
    SourceLine first_source;              // blamed for what no line holds (a missing room)
    CastleRecord record{};                // the header, places, items and monsters as written
    std::array<SourceLine, PART_COUNT> part_lines;
    std::array<SourceLine, ITEM_COUNT> item_lines;
    std::array<SourceLine, MONSTER_COUNT> monster_lines;
    int chasers_seen = 0;  // monster lines of each kind so far
    int fairies_seen = 0;

    CastleRoom& room(int n) { return rooms[n - 1]; }
    const CastleRoom& room(int n) const { return rooms[n - 1]; }
};

}  // namespace castlec
