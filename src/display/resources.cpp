// Object numbering of the resource file and its checks.
#include "display/resources.h"

#include <allegro.h>
#include <cstdio>

#include "devices/data_walk.h"
#include "state/item_table.h"
#include "state/game_state.h"
#include "world/tiles.h"

// Maps map characters and monster sets to object numbers in the resource file, and refuses a file
// whose objects do not fit that numbering. Loading checks the file on disk, then the loaded
// objects, and only then publishes them in the game state, from which object_bitmap reads. The
// castle's tiles have a separate check, which needs the rooms loaded. The checks return an empty
// string for success, else the first fault found. Each set below starts 8 frames after the
// previous one.
const int monster_frame_base[MONSTER_SETS] = {25, 33, 41, 49, 57, 65, 73, 81};

int tile_object(char c)
{
    if (c == ' ' || c == '#' || item_of_letter(c) >= 0)
        return OBJ_FLOOR_TILE;
    if (c == '*')
        return OBJ_STAR_TILE;
    // The cast keeps characters above 127 positive where char is signed: 200 gives object 193.
    // Codes below 7 give a negative number, which check_bitmap reports as missing.
    return static_cast<unsigned char>(c) - OBJ_TILE_CHAR_OFFSET;
}

// The index is not checked here; callers rely on the checks made at loading.
BITMAP* object_bitmap(int index) { return static_cast<BITMAP*>(game.datafile[index].dat); }

namespace {

int object_count(const DATAFILE* data)
{
    int n = 0;
    // The list has no stored length; its end is the DAT_END entry, so data must not be null.
    while (data[n].type != DAT_END)
        ++n;
    return n;
}

std::string check_bitmap(const DATAFILE* data, int count, int index, int w, int h)
{
    char why[160];
    // Comes before any access to data[index], which could otherwise read past the end of the list.
    if (index < 0 || index >= count) {
        std::snprintf(why, sizeof why, "object %d is missing", index);
        return why;
    }
    const BITMAP* b = static_cast<const BITMAP*>(data[index].dat);
    if (data[index].type != DAT_BITMAP || !b) {
        std::snprintf(why, sizeof why, "object %d is not a bitmap", index);
        return why;
    }
    if (b->w != w || b->h != h) {
        std::snprintf(why, sizeof why, "object %d is %dx%d, expected %dx%d", index, b->w, b->h, w, h);
        return why;
    }
    return "";
}

}  // namespace

std::string check_resources(const DATAFILE* data)
{
    if (!data)
        return "the file could not be read";
    const int count = object_count(data);
    std::string why = check_bitmap(data, count, OBJ_STAR_TILE, TILE, TILE);
    // The player's frames are stacked in one bitmap, 8 tiles high. From here on a check runs only
    // while no fault has been found.
    if (why.empty())
        why = check_bitmap(data, count, OBJ_PLAYER_SHEET, TILE, TILE * PLAYER_FRAMES);
    // Covers objects 2 to 88: the floor, the icons from 3 and the monsters from 25, whose 8 sets
    // of 8 frames end just before the font at 89.
    for (int i = OBJ_FLOOR_TILE; why.empty() && i < OBJ_FONT; ++i)
        why = check_bitmap(data, count, i, TILE, TILE);
    // The count is tested first, so a short file is never read at the font's index.
    if (why.empty() && (count <= OBJ_FONT || data[OBJ_FONT].type != DAT_FONT || !data[OBJ_FONT].dat))
        why = "object 89 is not a font";
    return why;
}

std::string check_castle_tiles(const DATAFILE* data)
{
    const int count = object_count(data);
    for (int r = 0; r < ROOM_COUNT; ++r)
        for (int row = 0; row < ROOM_ROWS; ++row)
            for (int col = 0; col < ROOM_COLS; ++col) {
                const char c = game.rooms[r].tiles[row][col];
                const std::string why = check_bitmap(data, count, tile_object(c), TILE, TILE);
                if (!why.empty()) {
                    char where[240];
                    // The message counts rooms from 1 but rows and columns from 0.
                    std::snprintf(where, sizeof where,
                                  "room %d, row %d, column %d: tile character 0x%02x has no picture (%s)", r + 1, row,
                                  col, static_cast<unsigned char>(c), why.c_str());
                    return where;
                }
            }
    // An int counter, since a char could not reach 256 and the loop would not end.
    for (int c = 1; c < 256; ++c) {
        if (!play_writes_tile(static_cast<char>(c)))
            continue;
        const std::string why = check_bitmap(data, count, tile_object(static_cast<char>(c)), TILE, TILE);
        if (!why.empty()) {
            char what[240];
            std::snprintf(what, sizeof what, "tile character 0x%02x, which play writes, has no picture (%s)", c,
                          why.c_str());
            return what;
        }
    }
    return "";
}

std::string load_resources(const std::string& path)
{
    if (!exists(path.c_str()))
        return "the file is missing";
    const std::string walk_fault = resource_file_fault(path.c_str());
    if (!walk_fault.empty())
        return walk_fault;
    DATAFILE* data = load_datafile(path.c_str());
    if (!data)
        return "the file could not be read as a resource file";
    const std::string fault = check_resources(data);
    if (!fault.empty()) {
        // The rejected file is released here, before the game state has been touched.
        unload_datafile(data);
        return fault;
    }
    game.datafile = data;
    // The font belongs to the datafile, so unloading that would leave this pointer dangling.
    game.game_font = static_cast<FONT*>(data[OBJ_FONT].dat);
    return "";
}
