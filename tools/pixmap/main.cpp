// main.cpp: pixmap command line: `pixmap -o OUTDIR file.px...` writes OUTDIR/NAME.bmp per image and sheet.
#include "bmp24.h"
#include "px_source.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

// Converts .px files into BMP files in two stages. All inputs are first parsed into one list of
// images, and only when that has succeeded is the output folder created and one BMP written per
// entry. A failure in either stage prints a message and ends with status 1.
int usage()
{
    std::cerr << "usage: pixmap -o OUTDIR file.px...\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string outdir;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o") {
            if (++i >= argc)
                return usage();
            outdir = argv[i];
        } else {
            inputs.push_back(arg);
        }
    }
    if (outdir.empty() || inputs.empty())
        return usage();

    // Read everything first, so a bad file leaves no half-written set of pictures.
    std::vector<Image> images;
    // Shared by all inputs, so two files cannot define the same name. The name becomes the output
    // file name, and a repeat would overwrite an earlier picture.
    std::set<std::string> taken;
    for (const std::string& path : inputs) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << path << ": cannot open\n";
            return 1;
        }
        std::string error;
        if (!parse_px(in, path, taken, images, error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(outdir, ec);
    if (ec) {
        std::cerr << outdir << ": " << ec.message() << '\n';
        return 1;
    }
    for (const Image& img : images) {
        std::string error;
        if (!write_bmp24(img, (std::filesystem::path(outdir) / (img.name + ".bmp")).string(), error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    return 0;
}
