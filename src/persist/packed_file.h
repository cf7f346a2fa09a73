// Whole packed files of the library: read with a length limit, written so that a crash or a
// full disk never leaves a half-written file in place of a good one. Only regular files are
// read or replaced: a FIFO, a device or a folder under the name is refused at once. Also the
// lock on the folder of the player's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileRead {
    ok,           // the whole stream is in bytes
    missing,      // no file of that name
    unreadable,   // it exists but cannot be opened or read (rights, a disk fault)
    not_regular,  // a FIFO, device, socket or folder
    damaged,      // not a packed file, or its stream is longer than the limit
};

// Reads the unpacked stream of a packed file, at most max_bytes of it; never blocks on a
// FIFO or device. bytes holds what was read.
FileRead read_packed_file_status(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);

// The same, true only for FileRead::ok.
bool read_packed_file(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);

// Writes the bytes as a packed file through replace_file (devices/kept_file.h): beside the old
// one, read back and unpacked again, flushed, renamed over it, never through a link of
// someone else's. False when any step fails: the old file is then as it was.
bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes);

// The longest a packed file of a stream of stream_bytes can be (stored or packed): a file
// larger than that was not written by the game.
size_t largest_packed_file(size_t stream_bytes);

// Holds an exclusive lock (flock) on the folder that holds path while it lives; other
// copies of the game wait for it, at most wait_ms (a negative wait: as long as it takes).
// locked() is false when the folder could not be locked; busy() tells that another process
// held the lock all the while.
class FolderLock {
public:
    explicit FolderLock(const char* path, int wait_ms = -1);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return fd_ >= 0; }
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};
