// px_source.h: reads a .px text pixel-art file into the images and sheets it defines.
#pragma once

#include "image.h"

#include <istream>
#include <set>
#include <string>
#include <vector>

// Parses the .px text in `in` (named `file` in messages). Every image and sheet the
// file defines is appended to `out` in order. `taken` holds the names already used
// by earlier files; names defined here are added to it. On malformed input returns
// false and sets `error` to "file:line: message"; `out` may then hold a partial result.
bool parse_px(std::istream& in, const std::string& file, std::set<std::string>& taken, std::vector<Image>& out,
              std::string& error);
