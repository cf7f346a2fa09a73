// png_writer.h: writes an icon as an 8-bit RGBA PNG file through libpng.
#pragma once

#include "icon_scale.h"

#include <string>

// False (with a message in `error`) when the file cannot be created or written.
bool write_png(const Icon& icon, const std::string& path, std::string& error);
