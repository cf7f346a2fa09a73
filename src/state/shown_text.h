// Text from outside the game (a file's name, a line of a settings file) made harmless for a
// terminal before it is printed.
#pragma once

#include <string>

// The text with every control character (below space, DEL, and the controls U+0080-U+009F)
// and every byte that is not part of well-formed UTF-8 shown as \xNN (each byte), and a
// backslash as \\; the rest, letters of any script included, as it is.
std::string shown_text(const std::string& text);
