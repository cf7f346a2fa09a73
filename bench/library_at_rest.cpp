// The floor under the game's CPU at rest: the library alone, set up as the game sets it up
// (keyboard, timer, mouse, a 1024 by 768 window at 16 bits) and drawing nothing, for the
// given seconds. What the X server does meanwhile is the library's own (its X thread asks
// the server for a reply about a hundred times a second), whatever the game draws.
// Usage: library_at_rest SECONDS
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0 || install_keyboard() != 0 || install_timer() != 0) {
        std::fprintf(stderr, "library_at_rest: no X display\n");
        return 1;
    }
    install_mouse();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT, 1024, 768, 0, 0) != 0) {
        std::fprintf(stderr, "library_at_rest: %s\n", allegro_error);
        return 1;
    }
    rest(seconds * 1000);
    return 0;
}
