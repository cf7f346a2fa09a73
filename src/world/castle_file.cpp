// Reading "dravnor.dat". Every record is read into a scratch copy and checked before any
// room of the running game changes.
#include "world/castle_file.h"

#include <allegro.h>
#include <cstdio>
#include <cstring>

#include "state/game_state.h"

namespace {

// Reads one byte; false at the end of the stream.
bool read_byte(PACKFILE* f, char& out)
{
    const int c = pack_getc(f);
    // c stays an int until this test, so that a data byte of 255 is not taken for EOF.
    if (c == EOF)
        return false;
    out = static_cast<char>(c);
    return true;
}

// Reads the fields in file order: 19 * 25 tile bytes, 5 * 27 text bytes and 6 exits, so 475 + 135
// + 6 = 616, which is ROOM_RECORD_BYTES. On false the room may be partly filled, so load_castle
// passes a scratch record.
bool read_room(PACKFILE* f, Room& room)
{
    room.visited = 0;
    for (int r = 0; r < ROOM_ROWS; ++r) {
        for (int c = 0; c < ROOM_COLS; ++c)
            if (!read_byte(f, room.tiles[r][c]))
                return false;
        room.tiles[r][ROOM_COLS] = '\0';
    }
    for (int l = 0; l < TEXT_LINES; ++l) {
        for (int c = 0; c < TEXT_WIDTH; ++c)
            if (!read_byte(f, room.text[l][c]))
                return false;
        char dropped;
        // The 27th byte of a text line is not kept but must still be read, or every later field
        // would shift.
        if (!read_byte(f, dropped))
            return false;
    }
    for (int s = 0; s < EXIT_SLOTS; ++s) {
        char exit;
        if (!read_byte(f, exit))
            return false;
        room.exits[s] = static_cast<int8_t>(exit);
    }
    return true;
}

}  // namespace

std::string load_castle(const char* filename)
{
    // Static, which keeps these 84 records, over 50 KB, off the stack.
    static Room scratch[ROOM_COUNT];
    char why[160];

    PACKFILE* f = pack_fopen(filename, "rp");
    if (!f)
        return "the file cannot be opened as a packed file";
    for (int i = 0; i < ROOM_COUNT; ++i) {
        if (!read_room(f, scratch[i])) {
            pack_fclose(f);
            std::snprintf(why, sizeof why, "the file is too short: room %d is incomplete (%d bytes are needed)", i + 1,
                          ROOM_COUNT * ROOM_RECORD_BYTES);
            return why;
        }
        for (int s = 0; s < EXIT_SLOTS; ++s) {
            const int exit = scratch[i].exits[s];
            // A byte above 127 turns negative in int8_t, so both bounds matter: 200 is stored as
            // -56 and refused here, and the message casts it back to 200.
            if (exit < 0 || exit > ROOM_COUNT) {
                pack_fclose(f);
                std::snprintf(why, sizeof why, "room %d, exit slot %d leads to room %d, which does not exist", i + 1, s,
                              static_cast<unsigned char>(scratch[i].exits[s]));
                return why;
            }
        }
    }
    pack_fclose(f);
    std::memcpy(game.rooms, scratch, sizeof scratch);
    return "";
}
