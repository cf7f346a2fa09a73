// main.cpp: `shotpng -o OUTDIR data.dat dravnor.dat` draws, headless and with the game's own
// code, the gallery pictures and the castle map (castle_map_<n>.png, one per storey) as PNG files.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bitmap_png.h"
#include "castle_layout.h"
#include "castle_map.h"
#include "devices/presenter.h"
#include "devices/window_fit.h"
#include "display/resources.h"
#include "scenes.h"
#include "state/game_state.h"
#include "world/special_rooms.h"

namespace {

// Prints one line to stderr and returns 1, so a caller can report and leave main with a single
// return statement.
int fail(const std::string& what, const std::string& why)
{
    std::fprintf(stderr, "shotpng: %s: %s\n", what.c_str(), why.c_str());
    return 1;
}

// Returns 2, so a script can tell a wrong command line from work that failed, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: shotpng -o OUTDIR data.dat dravnor.dat\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only when it exists; 5 is the program name, -o
    // and three paths.
    if (argc != 5 || std::string(argv[1]) != "-o")
        return usage();
    const std::filesystem::path outdir = argv[2];
    const std::string data_file = argv[3], castle_file = argv[4];

    std::error_code ec;
    // With an error_code this reports failure instead of throwing, and a directory that already
    // exists is no error.
    std::filesystem::create_directories(outdir, ec);
    if (ec)
        return fail(outdir.string(), ec.message());
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("allegro", "cannot start the library");
    // Must come before the bitmaps below are made: create_bitmap uses the colour depth current at
    // the call.
    set_color_depth(16);
    std::string why = load_resources(data_file);
    if (!why.empty())
        return fail(data_file, why);
    game.back_buffer = create_bitmap(FRAME_W, FRAME_H);
    BITMAP* display = create_bitmap(FRAME_W, FRAME_H);
    set_display_surface(display);
    use_scene_keyboard();

    // Scenes move items, kill monsters and flood rooms, so each one starts from a newly loaded
    // game and a black display.
    for (const Scene& scene : gallery_scenes()) {
        why = start_scene_game(castle_file);
        if (!why.empty())
            return fail(castle_file, why);
        clear_to_color(display, makecol(0, 0, 0));
        use_scene_keyboard();
        scene.play();
        if (!save_png(display, (outdir / scene.file).string(), why))
            return fail(scene.file, why);
    }

    for (const FitShot& shot : fit_shots()) {
        why = start_scene_game(castle_file);
        if (!why.empty())
            return fail(castle_file, why);
        BITMAP* whole = create_bitmap(shot.screen_w, shot.screen_h);
        clear_to_color(whole, makecol(0, 0, 0));
        set_display_surface(whole);
        int w = 0, h = 0;
        fit_picture(shot.screen_w, shot.screen_h, w, h);
        // The offsets halve the space left over: a 1440 by 1080 picture on a 1920 by 1080 screen
        // starts at x 240, y 0.
        set_fit_presentation(w, h, (shot.screen_w - w) / 2, (shot.screen_h - h) / 2);
        use_scene_keyboard();
        gallery_scenes().front().play();
        // The result is kept rather than acted on at once, so the normal display is restored and
        // the bitmap freed on failure too.
        const bool saved = save_png(whole, (outdir / shot.file).string(), why);
        set_presentation(1, 0, 0);
        // The presenter is pointed back at the lasting display before the temporary screen is
        // destroyed.
        set_display_surface(display);
        destroy_bitmap(whole);
        if (!saved)
            return fail(shot.file, why);
    }

    // The map draws the rooms as they are loaded now, so the castle is read afresh after the
    // scenes.
    why = start_scene_game(castle_file);
    if (!why.empty())
        return fail(castle_file, why);
    const std::vector<RoomExitList> exits = loaded_castle_exits();
    const CastleLayout layout = lay_out_castle(exits, castle.places.start_room);
    const std::vector<BITMAP*> maps = draw_castle_map(layout, castle_passages(exits, layout));
    // Storey index 0 becomes castle_map_1.png.
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string name = "castle_map_" + std::to_string(i + 1) + ".png";
        if (!save_png(maps[i], (outdir / name).string(), why))
            return fail(name, why);
        destroy_bitmap(maps[i]);
    }
    std::printf("shotpng: %zu gallery pictures, %zu fit pictures and %zu castle map pictures in %s\n",
                gallery_scenes().size(), fit_shots().size(), maps.size(), outdir.string().c_str());
    set_display_surface(nullptr);
    destroy_bitmap(display);
    unload_datafile(game.datafile);
    return 0;
}
END_OF_MAIN()
