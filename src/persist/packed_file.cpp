// Reading and safely replacing packed files.
#include "persist/packed_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/ending.h"
#include "persist/pack_stream.h"

namespace {

constexpr int MAX_LINKS = 40;  // as the kernel's own limit on a chain of links
constexpr int LOCK_RETRY_MS = 10;
// A file being written is "<file>.new-<pid of its writer>-XXXXXX" until it is renamed over
// <file>: a later start knows from the pid whether its writer is gone.
constexpr char TEMPORARY_MARK[] = ".new-";
// What the writes of the game met.
struct WriteNotes {
    bool size_limit_hit = false;
};

WriteNotes write_notes;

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

// The name the new file must replace: path itself, or the end of its chain of links (which
// need not exist yet). False when that is not a regular file or the chain is too long.
bool file_to_replace(const char* path, std::string& target)
{
    target = path;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (S_ISREG(st.st_mode))
            return true;
        if (!S_ISLNK(st.st_mode))
            return false;
        char to[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), to, sizeof to - 1);
        if (n < 0)
            return false;
        to[n] = '\0';
        target =
            (to[0] == '/' || target.find('/') == std::string::npos) ? std::string(to) : folder_of(target) + "/" + to;
    }
    return false;
}

// The rights the new file gets: those of the file it replaces, else the usual ones.
mode_t new_file_mode(const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The library's own writer retries a failing disk byte by byte, so the file is packed in
// memory and written here, where every short write is seen.
bool write_packed(int fd, const std::vector<uint8_t>& bytes)
{
    const std::vector<uint8_t> packed = pack_stream(bytes);
    size_t done = 0;
    while (done < packed.size()) {
        const ssize_t n = write(fd, packed.data() + done, packed.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EFBIG)
            write_notes.size_limit_hit = true;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done == packed.size() && fsync(fd) == 0;
}

// Reads a file a block at a time.
struct ByteSource {
    explicit ByteSource(int file) : fd(file) {}
    int fd;
    uint8_t block[4096] = {};
    size_t at = 0, end = 0;
    bool failed = false;

    // The next byte, or -1 at the end of the file or on a read error.
    int next()
    {
        if (at == end) {
            ssize_t n;
            do
                n = read(fd, block, sizeof block);
            while (n < 0 && errno == EINTR);
            failed = n < 0;
            if (n <= 0)
                return -1;
            at = 0;
            end = static_cast<size_t>(n);
        }
        return block[at++];
    }
};

enum class UnpackResult { ok, not_packed, too_long, read_error };

// Unpacks a packed file as the library reads it: the signature "slh!" and an LZSS stream
// (see pack_stream.cpp), or "slh." and the stream stored as it is. The library's window
// starts as zeros. Stops as soon as the stream outgrows max_bytes, so a file of any length
// costs at most a few times max_bytes to read.
UnpackResult unpack(ByteSource& in, size_t max_bytes, std::vector<uint8_t>& out)
{
    uint8_t magic[4];
    for (uint8_t& m : magic) {
        const int c = in.next();
        if (c < 0)
            return in.failed ? UnpackResult::read_error : UnpackResult::not_packed;
        m = static_cast<uint8_t>(c);
    }
    if (magic[0] != 's' || magic[1] != 'l' || magic[2] != 'h' || (magic[3] != '!' && magic[3] != '.'))
        return UnpackResult::not_packed;
    const bool stored = magic[3] == '.';
    uint8_t window[LZSS_WINDOW] = {};
    int r = LZSS_START;
    unsigned flags = 0;
    auto put = [&](uint8_t c) {
        if (out.size() == max_bytes)
            return false;
        out.push_back(c);
        window[r] = c;
        r = (r + 1) & (LZSS_WINDOW - 1);
        return true;
    };
    for (;;) {
        if (!stored && ((flags >>= 1) & 0x100) == 0) {
            const int c = in.next();
            if (c < 0)
                break;
            flags = static_cast<unsigned>(c) | 0xff00;
        }
        const int c = in.next();
        if (c < 0)
            break;
        if (stored || (flags & 1)) {
            if (!put(static_cast<uint8_t>(c)))
                return UnpackResult::too_long;
            continue;
        }
        const int j = in.next();
        if (j < 0)
            break;
        const int from = c | ((j & 0xf0) << 4);
        const int length = (j & 0x0f) + LZSS_MIN_MATCH;
        for (int k = 0; k < length; ++k)
            if (!put(window[(from + k) & (LZSS_WINDOW - 1)]))
                return UnpackResult::too_long;
    }
    return in.failed ? UnpackResult::read_error : UnpackResult::ok;
}

}  // namespace

FileRead read_packed_file_status(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileRead::missing : FileRead::unreadable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FileRead::not_regular;
    }
    ByteSource in(fd);
    const UnpackResult r = unpack(in, max_bytes, bytes);
    close(fd);
    switch (r) {
    case UnpackResult::ok: return FileRead::ok;
    case UnpackResult::read_error: return FileRead::unreadable;
    default: return FileRead::damaged;
    }
}

bool read_packed_file(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes)
{
    return read_packed_file_status(path, max_bytes, bytes) == FileRead::ok;
}

bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes)
{
    ignore_write_signals();
    std::string target;
    if (!file_to_replace(path, target))
        return false;
    std::string fresh = target + TEMPORARY_MARK + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkostemp(&fresh[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = fchmod(fd, new_file_mode(target)) == 0 && write_packed(fd, bytes);
    std::vector<uint8_t> check;
    const bool ready =
        close(fd) == 0 && written && read_packed_file(fresh.c_str(), bytes.size(), check) && check == bytes;
    if (!ready || std::rename(fresh.c_str(), target.c_str()) != 0) {
        unlink(fresh.c_str());
        return false;
    }
    // The new name is on the disk once its folder is; a failure here cannot lose the file.
    sync_path(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool write_hit_size_limit() { return write_notes.size_limit_hit; }

void reset_write_notes() { write_notes = WriteNotes(); }

size_t largest_packed_file(size_t stream_bytes)
{
    // The signature, then at worst every byte as a literal with a flag byte for each eight.
    return 4 + stream_bytes + (stream_bytes + 7) / 8;
}

bool resolve_file_links(const char* path, std::string& target) { return file_to_replace(path, target); }

int remove_stale_temporary_files(const char* path)
{
    std::string target;
    if (!file_to_replace(path, target))
        return 0;
    const std::string folder = folder_of(target);
    const size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + TEMPORARY_MARK;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<pid>-XXXXXX": only a writer that is gone; a live one, or one we may not signal,
        // is left alone.
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || pid > INT_MAX || *end != '-' || std::strlen(end) != 7)
            continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = folder + "/" + name;
        struct stat st;
        if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            removed += unlink(stale.c_str()) == 0;
    }
    closedir(dir);
    return removed;
}

FolderLock::FolderLock(const char* path, int wait_ms)
{
    fd_ = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    for (int waited = 0;;) {
        if (flock(fd_, wait_ms < 0 ? LOCK_EX : LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK && waited < wait_ms) {
            usleep(LOCK_RETRY_MS * 1000);
            waited += LOCK_RETRY_MS;
            continue;
        }
        busy_ = errno == EWOULDBLOCK;
        close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        close(fd_);  // closing releases the lock
}
