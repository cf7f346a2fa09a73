// image.h: a plain RGB picture as pixmap builds it, one byte triple per pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row-major, top row first

    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
