// settings.h: the font settings file (which face, what size, where the baseline sits).
#pragma once

#include <string>

struct FontSettings {
    std::string face;                // path of the TrueType file
    int pixel_size = 14;             // nominal size in pixels (FreeType pixel height)
    int cell_height = 20;            // height of every glyph box = the font's text height
    int baseline = 12;               // cell row the baseline sits on
    int ink_top = 2;                 // first cell row ink may use
    int ink_rows = 14;               // ink must stay inside rows ink_top .. ink_top + ink_rows - 1
    int threshold = 128;             // coverage 0..255 at which a pixel becomes ink
    int letter_spacing = 0;          // extra pixels added to every advance
    std::string hinting = "normal";  // none, light or normal
};

// Reads "key value" lines ('#' starts a comment). Returns false with `error` set
// ("file:line: message") on an unknown key or a bad value.
bool read_settings(const std::string& path, FontSettings& s, std::string& error);
