// Renders a line of text as the game draws it, for comparing with a screenshot:
// white on black, in the game font of a data.dat, or in the library's own font for "-".
// Usage: textshot DATA.DAT|- "text" out.bmp
#include <allegro.h>
#include <cerrno>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: textshot DATA.DAT|- text out.bmp\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(16);
    FONT* f = font;
    DATAFILE* data = nullptr;
    if (argv[1][0] != '-' || argv[1][1] != '\0') {
        data = load_datafile(argv[1]);
        if (!data)
            return 1;
        f = static_cast<FONT*>(data[89].dat);
    }
    BITMAP* b = create_bitmap(text_length(f, argv[2]), text_height(f));
    clear_to_color(b, makecol(0, 0, 0));
    textout_ex(b, f, argv[2], 0, 0, makecol(255, 255, 255), -1);
    const int failed = save_bitmap(argv[3], b, nullptr);
    destroy_bitmap(b);
    if (data)
        unload_datafile(data);
    return failed ? 1 : 0;
}
END_OF_MAIN()
