// Reading and safely replacing packed files.
#include "persist/packed_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "devices/kept_file.h"
#include "persist/pack_stream.h"

namespace {

constexpr int LOCK_RETRY_MS = 10;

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
    const int fd = open_regular_file(path);
    if (fd < 0)
        return errno == ENOENT ? FileRead::missing : errno == EINVAL ? FileRead::not_regular : FileRead::unreadable;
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
    // The library's own writer retries a failing disk byte by byte, so the file is packed in
    // memory and written whole, where every short write is seen; read back, it must unpack
    // to the bytes.
    return replace_file(path, pack_stream(bytes), [&bytes](const char* written) {
        std::vector<uint8_t> check;
        return read_packed_file(written, bytes.size(), check) && check == bytes;
    });
}

size_t largest_packed_file(size_t stream_bytes)
{
    // The signature, then at worst every byte as a literal with a flag byte for each eight.
    return 4 + stream_bytes + (stream_bytes + 7) / 8;
}

FolderLock::FolderLock(const char* path, int wait_ms)
{
    fd_ = open(folder_of_file(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
