// Reading the castle sources (assets/castle/*.txt) into a Castle.
#pragma once

#include <string>

#include "castle/castle_model.h"
#include "castle/diagnostics.h"

namespace castlec {

// Parses one source file's text, named `file` in messages, into `castle`. A room's rows
// and text lines have their exact sizes once this returns without new errors.
void parse_castle_source(const std::string& file, const std::string& text, Castle& castle, Diagnostics& diagnostics);

// Reads a whole file into `text`; false when it cannot be read.
bool read_source_file(const std::string& path, std::string& text);

}  // namespace castlec
