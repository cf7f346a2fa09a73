// png_writer.h: writes an RGBA picture as an 8-bit RGBA PNG file through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // row-major, top row first, width * height
};

// False (with a message in `error`) when the file cannot be created or written.
bool write_png(const RgbaPicture& picture, const std::string& path, std::string& error);
