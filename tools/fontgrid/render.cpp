// render.cpp: FreeType rendering and 1-bit thresholding of the game font's glyphs.
#include "render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace {

// Turns each character of the face into a cell of zeros and ones, stopping at the first character
// that fails. Each glyph is rendered with grey coverage, cut at the threshold and placed in its
// cell relative to the baseline. The settings are expected to have passed read_settings, whose
// range checks keep the ink rows inside the cell.
FT_Int32 load_flags(const std::string& hinting)
{
    if (hinting == "none")
        return FT_LOAD_NO_HINTING;
    if (hinting == "light")
        return FT_LOAD_TARGET_LIGHT;
    return FT_LOAD_TARGET_NORMAL;
}

bool render_one(FT_Face face, const FontSettings& s, int code, Glyph& g, std::string& error)
{
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | load_flags(s.hinting)) != 0) {
        error = "cannot render character " + std::to_string(code);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is in 64ths of a pixel, and adding 32 rounds it to the nearest whole one: 500
    // becomes 532 >> 6 = 8.
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6) + s.letter_spacing;
    // Ink that starts left of the pen is moved right, and the cell grows to hold all ink.
    const int left = std::max(0, slot->bitmap_left);
    const int rows = static_cast<int>(bm.rows);
    const int cols = static_cast<int>(bm.width);
    g.code = code;
    // At least 1, even when a negative letter spacing uses up the advance.
    g.width = std::max({1, advance, left + cols});
    g.ink.assign(static_cast<std::size_t>(g.width * s.cell_height), 0);
    // bitmap_top counts rows upwards from the baseline. With baseline 12 and bitmap_top 10 the
    // bitmap starts on row 3, and its tenth row is row 12.
    const int top = s.baseline + 1 - slot->bitmap_top;  // cell row of the bitmap's first row
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const int coverage = bm.buffer[y * bm.pitch + x];
            if (coverage < s.threshold)
                continue;
            const int cy = top + y;
            // Only pixels that reached the threshold are tested, so faint edges outside the rows
            // do no harm. This test also keeps the index into ink within bounds.
            if (cy < s.ink_top || cy >= s.ink_top + s.ink_rows) {
                error = std::string("character '") + static_cast<char>(code) + "' has ink on cell row " +
                        std::to_string(cy) + ", outside rows " + std::to_string(s.ink_top) + ".." +
                        std::to_string(s.ink_top + s.ink_rows - 1);
                return false;
            }
            g.ink[static_cast<std::size_t>(cy * g.width + left + x)] = 1;
        }
    }
    return true;
}

}  // namespace

bool render_glyphs(const FontSettings& s, std::vector<Glyph>& out, std::string& error)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    FT_Face face = nullptr;
    bool ok = FT_New_Face(lib, s.face.c_str(), 0, &face) == 0;
    if (!ok)
        error = s.face + ": cannot load font face";
    if (ok && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.pixel_size)) != 0) {
        error = s.face + ": cannot set pixel size";
        ok = false;
    }
    for (int code = 32; ok && code <= 126; ++code) {
        // Index 0 means the face has no such character; the space is let through.
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0 && code != 32) {
            error = s.face + std::string(": no glyph for '") + static_cast<char>(code) + "'";
            ok = false;
            break;
        }
        Glyph g;
        ok = render_one(face, s, code, g, error);
        // On a later failure the glyphs already added stay in out, so the caller must go by the
        // return value.
        if (ok)
            out.push_back(std::move(g));
    }
    // The face belongs to the library and is released before it.
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}
