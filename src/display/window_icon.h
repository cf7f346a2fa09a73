// The window's icon: the knight facing the player, as the desktop icons show him.
#pragma once

#include <cstdint>
#include <vector>

// The knight of the loaded resources at every size of ICON_SIZES, as _NET_WM_ICON holds
// icons (width, height, then 0xAARRGGBB pixels; the mask colour transparent). Empty without
// resources.
std::vector<uint32_t> knight_icon();
