// Locating the read-only data files: the folder named by the launcher, or the working directory.
#include "devices/data_files.h"

#include <cstdlib>

namespace {

const char DATA_DIR_VARIABLE[] = "DRAVNOR_DATA_DIR";

// The named data folder without trailing slashes ("/" stays "/"), or empty.
std::string data_dir()
{
    const char* dir = std::getenv(DATA_DIR_VARIABLE);
    if (!dir)
        return "";
    std::string folder = dir;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::string data_path(const char* name)
{
    const std::string folder = data_dir();
    if (folder.empty())
        return name;
    return folder == "/" ? folder + name : folder + "/" + name;
}

std::string patches_setting()
{
    const std::string folder = data_dir();
    if (folder.empty())
        return "";
    // A setting is one line, and the library trims blanks from the start of its value.
    if (folder.front() == ' ')
        return "";
    for (char c : folder)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "";
    return "patches = " + data_path("patches.dat") + "\n";
}
