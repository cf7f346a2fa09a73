// main.cpp: `iconpng -o OUTDIR -n NAME FILE.px PICTURE SIZE...` writes OUTDIR/SIZExSIZE/NAME.png
// for each size, drawn from the picture of that name in the .px file.
#include "icon_scale.h"
#include "png_writer.h"
#include "px_source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

namespace {

// Draws one picture of a .px file at several sizes and stores each as a PNG in its own folder.
// Options and positional words are separated first, then the sizes are checked and the whole
// source is parsed. Nothing is created on disk until those steps have passed, so a wrong argument
// or a malformed source leaves no output. The sizes are then scaled and written in turn, and a
// failure there ends the run with status 1 but keeps the icons already written.
int usage()
{
    std::cerr << "usage: iconpng -o OUTDIR -n NAME FILE.px PICTURE SIZE...\n";
    return 1;
}

// A size from 1 to 1024, or 0.
int parse_size(const std::string& text)
{
    // strtol leaves end at the first character it cannot use, so "12x" is refused. A number too
    // large for long comes back clamped and fails the range test.
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 1 || n > 1024)
        return 0;
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string outdir, name;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" || arg == "-n") {
            if (++i >= argc)
                return usage();
            (arg == "-o" ? outdir : name) = argv[i];
        } else {
            rest.push_back(arg);
        }
    }
    if (outdir.empty() || name.empty() || rest.size() < 3)
        return usage();
    const std::string& source = rest[0];
    const std::string& picture_name = rest[1];
    std::vector<int> sizes;
    for (std::size_t i = 2; i < rest.size(); ++i) {
        const int size = parse_size(rest[i]);
        if (size == 0) {
            std::cerr << "iconpng: '" << rest[i] << "' is not a size from 1 to 1024\n";
            return 1;
        }
        sizes.push_back(size);
    }

    std::ifstream in(source);
    if (!in) {
        std::cerr << source << ": cannot open\n";
        return 1;
    }
    std::set<std::string> taken;
    std::vector<Image> images;
    std::string error;
    if (!parse_px(in, source, taken, images, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    // Points into images, so that vector must not change while picture is in use. parse_px refuses
    // duplicate names, so at most one entry matches.
    const Image* picture = nullptr;
    for (const Image& img : images)
        if (img.name == picture_name)
            picture = &img;
    if (!picture) {
        std::cerr << source << ": no picture named '" << picture_name << "'\n";
        return 1;
    }

    for (int size : sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(outdir) / (side + "x" + side);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::cerr << folder.string() << ": " << ec.message() << '\n';
            return 1;
        }
        if (!write_png(scale_icon(*picture, size), (folder / (name + ".png")).string(), error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    return 0;
}
