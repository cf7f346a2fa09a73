// bitmap_png.h: the library's bitmaps as PNG pictures, and shrinking a part of one into another.
#pragma once

#include "png_writer.h"

#include <string>

struct BITMAP;

// The bitmap's colours, fully opaque, read in the colour layout of the running library.
RgbaPicture picture_of(BITMAP* bitmap);

// Writes the bitmap as a PNG file; false with a message in `error` when it cannot.
bool save_png(BITMAP* bitmap, const std::string& path, std::string& error);

// Draws the source rectangle (sx, sy, sw, sh) shrunk into (dx, dy, dw, dh) of `target`, each
// target pixel the average colour of the source pixels it covers.
void shrink_blit(BITMAP* source, int sx, int sy, int sw, int sh, BITMAP* target, int dx, int dy, int dw, int dh);
