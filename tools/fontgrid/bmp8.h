// bmp8.h: writes an 8-bit paletted BMP (the grid picture that `dat -t FONT` imports).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PalettedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;                     // row-major, top row first
    std::array<std::array<std::uint8_t, 3>, 256> rgb{};  // palette, r g b
};

bool write_bmp8(const PalettedPicture& pic, const std::string& path, std::string& error);
