// Build-time check of the game's data files: every object the game addresses exists in
// data.dat with the right type and size, every tile character of the castle has a picture,
// and the castle, walked with the game's own code, loses no dropped item and hides nothing.
// Usage: datacheck data.dat dravnor.dat
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <string>

#include "castle_reach.h"
#include "display/resources.h"
#include "state/game_state.h"
#include "world/castle_file.h"

namespace {

int fail(const char* file, const std::string& why)
{
    std::fprintf(stderr, "datacheck: %s: %s\n", file, why.c_str());
    return 1;
}

// The game font draws a tab as a blank as wide as a space (the Harp's message holds one);
// a font without the glyph would draw the library's '^'.
std::string check_tab_glyph()
{
    FONT* f = game.game_font;
    if (text_length(f, "a\tb") != text_length(f, "a b"))
        return "the font's tab is not as wide as its space";
    BITMAP* b = create_bitmap(text_length(f, "\t") + 8, text_height(f) + 8);
    clear_to_color(b, makecol(0, 0, 0));
    textout_ex(b, f, "\t", 4, 4, makecol(255, 255, 255), -1);
    bool blank = true;
    for (int y = 0; y < b->h && blank; ++y)
        for (int x = 0; x < b->w && blank; ++x)
            blank = getpixel(b, x, y) == makecol(0, 0, 0);
    destroy_bitmap(b);
    return blank ? "" : "the font draws the tab with ink";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: datacheck data.dat dravnor.dat\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("allegro", "cannot start the library");
    set_color_depth(16);

    std::string why = load_resources(argv[1]);
    if (!why.empty())
        return fail(argv[1], why);
    DATAFILE* data = game.datafile;
    why = check_tab_glyph();
    if (!why.empty())
        return fail(argv[1], why);

    why = load_whole_castle(argv[2]);
    if (!why.empty())
        return fail(argv[2], why);
    why = check_castle_tiles(data);
    if (!why.empty())
        return fail(argv[2], why + " (in " + argv[1] + ")");

    const ReachReport reach = check_castle_reach();
    for (const std::string& fault : reach.faults)
        std::fprintf(stderr, "datacheck: %s: %s\n", argv[2], fault.c_str());
    if (!reach.faults.empty())
        return fail(argv[2], std::to_string(reach.faults.size()) + " fault(s) found by walking the castle");
    std::printf(
        "datacheck: %s walked: %ld positions in %d rooms, %d tiles a drop can reach, %d items and %d search "
        "spots reached, the way out found\n",
        argv[2], reach.positions, reach.rooms, reach.drop_tiles, reach.items, reach.search_spots);

    int count = 0;
    while (data[count].type != DAT_END)
        ++count;
    std::printf("datacheck: %s holds %d objects as numbered; every tile of %s has its picture\n", argv[1], count,
                argv[2]);
    unload_datafile(data);
    return 0;
}
END_OF_MAIN()
