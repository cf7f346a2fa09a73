// bmp24.cpp: the 24-bit BMP writer used by pixmap (the only BMP form Allegro's loader takes).
#include "bmp24.h"

#include <fstream>

#include "bmp_header.h"

// Builds the whole file in memory, headers first and then the rows, and opens the path only once
// the bytes are complete; `error` is set only on failure.
bool write_bmp24(const Image& img, const std::string& path, std::string& error)
{
    const unsigned long row_bytes = bmp_row_bytes(img.width, 24);
    const unsigned long data_bytes = row_bytes * static_cast<unsigned long>(img.height);

    std::vector<char> out;
    put_bmp_headers(out, img.width, img.height, 24, 0, data_bytes);
    // Pixel rows, bottom row first, blue-green-red.
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb& p = img.at(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
        // Zeros fill the row up to row_bytes, which data_bytes in the headers already counts: a
        // width of 3 gives 9 colour bytes and 3 zeros, a width of 4 gives 12 and none.
        for (unsigned long pad = static_cast<unsigned long>(img.width) * 3; pad < row_bytes; ++pad)
            out.push_back(0);
    }

    std::ofstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
