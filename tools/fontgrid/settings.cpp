// settings.cpp: reader of the font settings file.
#include "settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the settings line by line into a FontSettings that already holds defaults, so a key left
// out keeps its default and a repeated key takes its last value. Numbers go through one
// range-checked parser, and the first bad line ends the reading with its number in the message.
// Rules that involve several settings wait until the whole file is read.
bool parse_int(const std::string& text, int lo, int hi, int& out)
{
    std::istringstream in(text);
    int v = 0;
    // The eof test refuses trailing characters: "12" is read to its end, while "12px" stops at the
    // p. A refused value leaves out unchanged.
    if (!(in >> v) || !in.eof() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

}  // namespace

bool read_settings(const std::string& path, FontSettings& s, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        // Without a '#', find returns npos and substr keeps the whole line.
        const std::string text = raw.substr(0, raw.find('#'));
        std::istringstream words(text);
        std::string key, value, extra;
        if (!(words >> key))
            continue;
        const std::string where = path + ":" + std::to_string(line) + ": ";
        // Exactly two words are accepted, so a face path containing a space is refused.
        if (!(words >> value) || (words >> extra)) {
            error = where + "expected '<key> <value>'";
            return false;
        }
        bool ok = true;
        if (key == "face") {
            // A relative face path is taken from the settings file's folder.
            const std::filesystem::path face(value);
            s.face = face.is_absolute() ? value : (std::filesystem::path(path).parent_path() / face).string();
        } else if (key == "hinting") {
            s.hinting = value;
            ok = value == "none" || value == "light" || value == "normal";
        } else if (key == "pixel_size")
            ok = parse_int(value, 4, 200, s.pixel_size);
        else if (key == "cell_height")
            ok = parse_int(value, 4, 250, s.cell_height);
        else if (key == "baseline")
            ok = parse_int(value, 0, 250, s.baseline);
        else if (key == "ink_top")
            ok = parse_int(value, 0, 250, s.ink_top);
        else if (key == "ink_rows")
            ok = parse_int(value, 1, 250, s.ink_rows);
        else if (key == "threshold")
            ok = parse_int(value, 1, 255, s.threshold);
        else if (key == "letter_spacing")
            ok = parse_int(value, -4, 20, s.letter_spacing);
        else {
            error = where + "unknown setting '" + key + "'";
            return false;
        }
        if (!ok) {
            error = where + "bad value '" + value + "' for " + key;
            return false;
        }
    }
    // The face is the one setting without a usable default.
    if (s.face.empty()) {
        error = path + ": no 'face' given";
        return false;
    }
    // Checked last because the keys may come in any order. With the default ink rows, 2 + 14 = 16,
    // so a cell_height of 15 fails here although it is within its own range.
    if (s.baseline >= s.cell_height || s.ink_top + s.ink_rows > s.cell_height) {
        error = path + ": baseline and ink rows must lie inside the cell";
        return false;
    }
    return true;
}
