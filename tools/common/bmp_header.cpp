// bmp_header.cpp: the BMP's two headers, little-endian field by field.
#include "bmp_header.h"

#include "state/le_bytes.h"

unsigned long bmp_row_bytes(int width, int bits)
{
    return (static_cast<unsigned long>(width) * static_cast<unsigned long>(bits) / 8 + 3) & ~3UL;
}

void put_bmp_headers(std::vector<char>& out, int width, int height, int bits, int colours, unsigned long data_bytes)
{
    const unsigned long header_bytes = 14 + 40 + 4 * static_cast<unsigned long>(colours);
    // File header.
    out.push_back('B');
    out.push_back('M');
    put_le32(out, static_cast<uint32_t>(header_bytes + data_bytes));
    put_le32(out, 0);
    put_le32(out, static_cast<uint32_t>(header_bytes));
    // BITMAPINFOHEADER.
    put_le32(out, 40);
    put_le32(out, static_cast<uint32_t>(width));
    put_le32(out, static_cast<uint32_t>(height));  // positive: bottom-up
    put_le16(out, 1);                              // planes
    put_le16(out, static_cast<uint16_t>(bits));    // bits per pixel
    put_le32(out, 0);                              // BI_RGB, no compression
    put_le32(out, static_cast<uint32_t>(data_bytes));
    put_le32(out, 2835);  // 72 dpi
    put_le32(out, 2835);
    put_le32(out, static_cast<uint32_t>(colours));  // colours used
    put_le32(out, 0);
}
