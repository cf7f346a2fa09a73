// Text as the game draws it, for checking screenshots:
//   textshot DATA.DAT|- "text" out.bmp   renders the text white on black, in the game font
//                                        of a data.dat, or in the library's own font for "-"
//   textshot read in.bmp                 reads back the position line ("Room 1, (384,412)")
//                                        from the top-left corner of a screenshot
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/resources.h"
#include "state/game_state.h"

namespace {

int render(const char* data_file, const char* text, const char* out)
{
    FONT* f = font;
    DATAFILE* data = nullptr;
    if (std::strcmp(data_file, "-") != 0) {
        const std::string why = load_resources(data_file);
        if (!why.empty()) {
            std::fprintf(stderr, "textshot: %s: %s\n", data_file, why.c_str());
            return 1;
        }
        data = game.datafile;
        f = game.game_font;
    }
    BITMAP* b = create_bitmap(text_length(f, text), text_height(f));
    clear_to_color(b, makecol(0, 0, 0));
    textout_ex(b, f, text, 0, 0, makecol(255, 255, 255), -1);
    const int failed = save_bitmap(out, b, nullptr);
    destroy_bitmap(b);
    if (data)
        unload_datafile(data);
    return failed ? 1 : 0;
}

bool lit(BITMAP* b, int x, int y) { return getpixel(b, x, y) == makecol(255, 255, 255); }

// The small font is 8 by 8; the screen border covers the top row and the left column.
int read_position(const char* in)
{
    BITMAP* shot = load_bitmap(in, nullptr);
    if (!shot)
        return 1;
    const char candidates[] = " 0123456789-Room,()";
    BITMAP* glyph = create_bitmap(8, 8);
    std::string text;
    for (int cell = 0; (cell + 1) * 8 <= shot->w; ++cell) {
        char found = '?';
        for (const char* c = candidates; *c && found == '?'; ++c) {
            const char s[2] = {*c, '\0'};
            clear_to_color(glyph, makecol(0, 0, 0));
            textout_ex(glyph, font, s, 0, 0, makecol(255, 255, 255), -1);
            bool same = true;
            for (int y = 1; y < 8 && same; ++y)
                for (int x = (cell == 0 ? 1 : 0); x < 8 && same; ++x)
                    same = lit(glyph, x, y) == lit(shot, cell * 8 + x, y);
            if (same)
                found = *c;
        }
        text += found;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::printf("%s\n", text.c_str());
    destroy_bitmap(glyph);
    destroy_bitmap(shot);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(16);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0)
        return read_position(argv[2]);
    if (argc == 4)
        return render(argv[1], argv[2], argv[3]);
    std::fprintf(stderr, "usage: textshot DATA.DAT|- text out.bmp | textshot read in.bmp\n");
    return 2;
}
END_OF_MAIN()
