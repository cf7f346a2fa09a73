// A castle given by its folder: its sources (*.txt, compiled and checked here, as castlec
// does) or its compiled files (dravnor.dat and castle.dat). The folder is only read.
#pragma once

#include <string>
#include <vector>

// The castle's bytes: the rooms of dravnor.dat unpacked and castle.dat, for load_castle_bytes.
struct CompiledCastle {
    std::vector<unsigned char> rooms;
    std::vector<unsigned char> record;
};

// Compiles or reads the castle in `folder`. True with `out` filled; false with `messages`
// saying why, one a line as "file:line: message", the cause that blocks the most first.
// A folder holding castle sources is compiled from them, even beside compiled files.
bool open_castle_folder(const std::string& folder, CompiledCastle& out, std::vector<std::string>& messages);

// The castle sources of a folder, in the order of their names: the regular files named *.txt.
std::vector<std::string> castle_source_names(const std::string& folder);
