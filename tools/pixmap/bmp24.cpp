// bmp24.cpp: the 24-bit BMP writer used by pixmap (the only BMP form Allegro's loader takes).
#include "bmp24.h"

#include <fstream>

#include "state/le_bytes.h"

// Builds the complete BMP in memory, headers first and then the pixel rows, and writes it to disk
// in one call. The sizes are worked out up front because the file header states the total length
// before any pixel is stored. Numbers go through the little-endian helpers, as the format
// requires, so the result does not depend on the host's byte order.
bool write_bmp24(const Image& img, const std::string& path, std::string& error)
{
    // Rounds the row up to a multiple of 4: a width of 3 gives (9 + 3) & ~3 = 12 bytes. With 4
    // rows that makes 48 data bytes and a file of 102.
    const unsigned long row_bytes = (static_cast<unsigned long>(img.width) * 3 + 3) & ~3UL;
    const unsigned long data_bytes = row_bytes * static_cast<unsigned long>(img.height);
    const unsigned long header_bytes = 14 + 40;

    std::vector<char> out;
    out.reserve(header_bytes + data_bytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put_le32(out, static_cast<uint32_t>(header_bytes + data_bytes));
    put_le32(out, 0);
    put_le32(out, static_cast<uint32_t>(header_bytes));
    // BITMAPINFOHEADER.
    put_le32(out, 40);
    put_le32(out, static_cast<uint32_t>(img.width));
    put_le32(out, static_cast<uint32_t>(img.height));  // positive: bottom-up
    put_le16(out, 1);                                  // planes
    put_le16(out, 24);                                 // bits per pixel
    put_le32(out, 0);                                  // BI_RGB, no compression
    put_le32(out, static_cast<uint32_t>(data_bytes));
    put_le32(out, 2835);  // 72 dpi
    put_le32(out, 2835);
    put_le32(out, 0);
    put_le32(out, 0);
    // Pixel rows, bottom row first, blue-green-red.
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgb& p = img.at(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
        // Must add exactly the bytes counted in row_bytes, or later rows shift: none for a width
        // of 4, one for a width of 5.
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
