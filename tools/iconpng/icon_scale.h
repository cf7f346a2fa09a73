// icon_scale.h: a picture of the pixel art as a square icon with transparency, at any size.
#pragma once

#include "image.h"
#include "png_writer.h"

// `picture` centred on a transparent square as wide as its longer side, scaled to `size`
// by nearest neighbour (each icon pixel takes the picture pixel its centre falls on). The
// mask colour (255, 0, 255) becomes fully transparent, every other colour fully opaque.
RgbaPicture scale_icon(const Image& picture, int size);
