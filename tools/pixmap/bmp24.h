// bmp24.h: writes an Image as an uncompressed 24-bit Windows BMP.
#pragma once

#include "image.h"

#include <string>

// Writes `img` to `path` with a 40-byte info header, bottom-up rows padded to
// 4 bytes. Returns false (and leaves a message in `error`) when the file cannot be written.
bool write_bmp24(const Image& img, const std::string& path, std::string& error);
