// bmp8.cpp: 8-bit BMP writer: 40-byte info header, 256-entry palette, bottom-up padded rows.
#include "bmp8.h"

#include <fstream>

#include "bmp_header.h"

// Builds the whole BMP in memory, headers, palette and then pixels, and writes it in one go, so a
// failure to open or write is reported in one place. The index must hold width times height
// entries.
bool write_bmp8(const PalettedPicture& pic, const std::string& path, std::string& error)
{
    const unsigned long row_bytes = bmp_row_bytes(pic.width, 8);
    const unsigned long data_bytes = row_bytes * static_cast<unsigned long>(pic.height);

    std::vector<char> out;
    put_bmp_headers(out, pic.width, pic.height, 8, 256, data_bytes);
    // BMP palette entries run blue, green, red and a zero byte.
    for (const auto& c : pic.rgb) {
        out.push_back(static_cast<char>(c[2]));
        out.push_back(static_cast<char>(c[1]));
        out.push_back(static_cast<char>(c[0]));
        out.push_back(0);
    }
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x)
            out.push_back(static_cast<char>(pic.index[static_cast<std::size_t>(y * pic.width + x)]));
        // For a width of 5 and rows of 8 bytes, this adds three zeros.
        for (unsigned long pad = static_cast<unsigned long>(pic.width); pad < row_bytes; ++pad)
            out.push_back(0);
    }

    std::ofstream file(path, std::ios::binary);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
