// bmp_header.h: the headers of an uncompressed bottom-up BMP, as both BMP writers of the
// tools lay them (the 24-bit art of pixmap, the 8-bit glyph grid of fontgrid).
#pragma once

#include <vector>

// Bytes in one row of pixels of `bits` per pixel, padded to four.
unsigned long bmp_row_bytes(int width, int bits);

// BITMAPFILEHEADER and BITMAPINFOHEADER (72 dpi, no compression) for a picture of
// `data_bytes` pixel bytes whose palette, `colours` entries of four bytes (none for 24 bits),
// the caller writes right after them.
void put_bmp_headers(std::vector<char>& out, int width, int height, int bits, int colours, unsigned long data_bytes);
