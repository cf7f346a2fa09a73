// Reading and safely replacing packed files.
#include "persist/packed_file.h"

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "persist/pack_stream.h"

namespace {

// Forces a file's (or a folder's) contents to the disk.
bool sync_path(const char* path, int flags)
{
    const int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

// The folder that holds path, for flushing the rename itself.
std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The library's own writer retries a failing disk byte by byte, so the file is packed in
// memory and written here, where every short write is seen.
bool write_packed(const char* path, const std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t> packed = pack_stream(bytes);
    // O_NOFOLLOW: a stale link left under this name is never followed.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < packed.size()) {
        const ssize_t n = write(fd, packed.data() + done, packed.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const bool synced = done == packed.size() && fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

}  // namespace

bool read_packed_file(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f)
        return false;
    bool fits = true;
    for (int c; (c = pack_getc(f)) != EOF;) {
        if (bytes.size() == max_bytes) {
            fits = false;
            break;
        }
        bytes.push_back(static_cast<uint8_t>(c));
    }
    const bool read_ok = pack_ferror(f) == 0;
    pack_fclose(f);
    return fits && read_ok;
}

bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes)
{
    const std::string fresh = std::string(path) + ".new";
    std::vector<uint8_t> check;
    const bool ready =
        write_packed(fresh.c_str(), bytes) && read_packed_file(fresh.c_str(), bytes.size(), check) && check == bytes;
    if (!ready || std::rename(fresh.c_str(), path) != 0) {
        unlink(fresh.c_str());   // never a folder of that name
        return false;
    }
    // The new name is on the disk once its folder is; a failure here cannot lose the file.
    sync_path(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    return true;
}
