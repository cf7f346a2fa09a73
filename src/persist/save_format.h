// The saved game's stream: what "dravnor.sav" holds once unpacked, and its checks.
//
// The stream is always 40,800 bytes, integers signed 32-bit little-endian:
//   0      tiles of rooms 1..84, rows 0..18, columns 0..24, one byte each (no NULs)
//   39900  monsters 0..10, 24 bytes each: x, y, state, frame, dir, hit_points
//   40164  items 0..21, 12 bytes each: col, row, room
//   40428  the player: dir, frame, health, carried, carried_count, current_room, worn, x, y,
//          rooms_visited
//   40468  visited flags of rooms 1..83 (room 84's is not kept)
// Everything else (names, monsters' rooms, room texts and exits, the high score) is not
// stored: a load keeps it as the running game has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "persist/saved_fields.h"
#include "state/game_state.h"

constexpr size_t SAVE_TILES_AT = 0;
constexpr size_t SAVE_MONSTERS_AT = SAVE_TILES_AT + ROOM_COUNT * ROOM_ROWS * ROOM_COLS;
constexpr size_t SAVE_ITEMS_AT = SAVE_MONSTERS_AT + MONSTER_COUNT * 6 * 4;
constexpr size_t SAVE_PLAYER_AT = SAVE_ITEMS_AT + ITEM_COUNT * 3 * 4;
constexpr size_t SAVE_VISITED_AT = SAVE_PLAYER_AT + 10 * 4;
constexpr size_t SAVE_STREAM_BYTES = SAVE_VISITED_AT + SAVED_VISITED_ROOMS * 4;
static_assert(SAVE_STREAM_BYTES == 40800, "the saved game's stream has a fixed length");
// A castle other than the shipped one follows the stream with its mark: "CSTL" and its
// identity (little-endian), so a save is known by the castle it was made in.
constexpr size_t CASTLE_MARK_BYTES = 8;

// The running game's stream.
std::vector<uint8_t> saved_game_stream();

// Splits a stream into its fields; false unless it is exactly SAVE_STREAM_BYTES long.
bool parse_saved_game(const std::vector<uint8_t>& stream, SavedGame& out);

// Null when the stream holds a game that play can reach: every tile one of the castle's
// alphabet (castle_alphabet) and as the castle has it or as play changes it (item letters where
// their items lie, the rows the Scepter and the Magic Wand rewrite, the dark room's door), the
// items agreeing with their letters and with what is carried, the monsters as their table and
// their rooms allow, the visited flags agreeing with their count; otherwise a short
// description of the first value that does not.
const char* saved_game_fault(const SavedGame& saved);

// Puts the saved fields into the running game and leaves every other field alone. The
// monsters' rooms follow from the file: a Vampire or Fairy saved driven off (drive_off) is
// driven off again, and one driven off in the running game stays as it is.
void apply_saved_game(const SavedGame& saved);
