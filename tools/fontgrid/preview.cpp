// preview.cpp: fontpreview draws sample text with the game font (object 89 of data.dat, which
// is loaded and checked as the game loads it) onto a picture and prints the font's measures,
// to look at the font after a change.
// Usage: fontpreview data.dat out.bmp [line...]
#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/resources.h"
#include "state/game_state.h"

namespace {

const std::vector<std::string> kSample = {
    "You are trapped in a deserted Castle   ",
    "The Great Hall. Dust {lies} thick on",
    "the long tables; (a cold) draught [blows]",
    "from the \"north\" window's shutters.",
    "0123456789 <> !?.,;:'` @#$%^&*-+=_/\\|~",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz",
    "(I)nventory  {Left Shift}Look Item",
    "S[pace]earch  {F10} {Escape}Quit",
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fontpreview data.dat out.bmp [line...]\n");
        return 1;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start Allegro\n");
        return 1;
    }
    set_color_depth(16);
    const std::string why = load_resources(argv[1]);
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
        return 1;
    }
    FONT* f = game.game_font;

    std::vector<std::string> lines(argv + 3, argv + argc);
    if (lines.empty())
        lines = kSample;
    const int step = text_height(f) - 6;  // the game's line spacing
    BITMAP* out = create_bitmap(640, 16 + step * static_cast<int>(lines.size()) + 16);
    clear_to_color(out, makecol(0, 0, 0));
    // The room text's right limit: the key help starts at x 412 on the screen, text at x 8.
    vline(out, 8 + 404, 0, out->h - 1, makecol(90, 0, 0));
    const int colours[] = {makecol(255, 255, 255), makecol(255, 220, 120), makecol(160, 220, 255)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = 8 + static_cast<int>(i) * step;
        textout_ex(out, f, lines[i].c_str(), 8, y, colours[i % 3], -1);
        std::printf("%4d px  \"%s\"\n", text_length(f, lines[i].c_str()), lines[i].c_str());
    }
    std::printf("text_height %d\n", text_height(f));
    if (save_bitmap(argv[2], out, nullptr) != 0) {
        std::fprintf(stderr, "%s: cannot save\n", argv[2]);
        return 1;
    }
    destroy_bitmap(out);
    unload_datafile(game.datafile);
    return 0;
}
