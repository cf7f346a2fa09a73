// Writing the castle's files through a temporary file each.
#include "castle_writer.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>

namespace castlec {

// Writes a list of bytes to a temporary file beside the target and renames it over the target only
// after a clean close, so a failed write leaves the old file as it was. Both functions return an
// empty text on success and a message otherwise. One writes the bytes as they are, the other
// through Allegro's packfile, compressed.
std::string write_plain_file(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return "cannot create " + temp;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes the
    // buffer, so a full disk may show only here.
    if (std::fclose(f) != 0 || !written) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot rename " + temp + " to " + path;
    }
    return "";
}

std::string write_packed(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return "the Allegro library cannot start";
    const std::string temp = path + ".tmp";
    PACKFILE* f = pack_fopen(temp.c_str(), "wp");
    if (!f)
        return "cannot create " + temp;
    bool ok = true;
    for (unsigned char b : bytes)
        if (pack_putc(b, f) == EOF) {
            ok = false;
            break;
        }
    if (pack_fclose(f) != 0)
        ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return "cannot rename " + temp + " to " + path;
    }
    return "";
}

}  // namespace castlec
