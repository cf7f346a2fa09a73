// bmp8.cpp: 8-bit BMP writer: 40-byte info header, 256-entry palette, bottom-up padded rows.
#include "bmp8.h"

#include <fstream>

#include "state/le_bytes.h"

// Builds the whole picture file in memory and writes it in one go. The sizes are worked out first
// because the headers state them ahead of the data they describe, and the order of the put calls
// is the file's layout.
bool write_bmp8(const PalettedPicture& pic, const std::string& path, std::string& error)
{
    // Each row is filled up to a multiple of four bytes: a width of 5 gives 8, and a width of 8
    // stays 8.
    const unsigned long row_bytes = (static_cast<unsigned long>(pic.width) + 3) & ~3UL;
    const unsigned long data_bytes = row_bytes * static_cast<unsigned long>(pic.height);
    const unsigned long header_bytes = 14 + 40 + 256 * 4;

    std::vector<char> out;
    out.push_back('B');
    out.push_back('M');
    put_le32(out, static_cast<uint32_t>(header_bytes + data_bytes));
    put_le32(out, 0);
    put_le32(out, static_cast<uint32_t>(header_bytes));
    put_le32(out, 40);
    put_le32(out, static_cast<uint32_t>(pic.width));
    put_le32(out, static_cast<uint32_t>(pic.height));
    put_le16(out, 1);
    put_le16(out, 8);
    put_le32(out, 0);  // BI_RGB
    put_le32(out, static_cast<uint32_t>(data_bytes));
    put_le32(out, 2835);
    put_le32(out, 2835);
    put_le32(out, 256);  // colours used
    put_le32(out, 0);
    // Palette entries are stored blue, green, red and a zero byte, the reverse of the order in
    // rgb.
    for (const auto& c : pic.rgb) {
        out.push_back(static_cast<char>(c[2]));
        out.push_back(static_cast<char>(c[1]));
        out.push_back(static_cast<char>(c[0]));
        out.push_back(0);
    }
    // The positive height in the header means the bottom row comes first.
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x)
            out.push_back(static_cast<char>(pic.index[static_cast<std::size_t>(y * pic.width + x)]));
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
