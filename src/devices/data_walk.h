// A walk over the objects of a resource file (data.dat) before the library loads it.
#pragma once

#include <string>

// Reads the whole resource file through the library's packfile reader, object by object,
// as its loader would: the header, each object's properties and chunk, and inside every
// picture and font the sizes that the loader trusts, against the bytes actually there.
// Empty when the loader can be handed the file; else what is wrong (truncated, malformed,
// or an object of a kind the game does not use). Never hands the file to the loader.
std::string resource_file_fault(const char* path);
