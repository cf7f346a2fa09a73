// Whole packed files of the library: read with a length limit, written so that a crash or a
// full disk never leaves a half-written file in place of a good one. Only regular files are
// read or replaced: a FIFO, a device or a folder under the name is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Writes the bytes as a packed file in a temporary file of its own beside the old one
// (mkstemp: two writers never share one), reads it back, flushes it to the disk and only
// then renames it over the old file, so that the last rename wins whole. A symbolic link is
// written through: the new file is made beside the link's final target and replaces it, and
// the link stays. False when any step fails or the name (or the link's target) is not a
// regular file: the old file is then as it was and the temporary file is gone.
bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes);

// True once a write of this run failed on the file-size limit (SIGXFSZ is ignored by the
// program, so such a write fails like a full disk).
bool write_hit_size_limit();

// Holds an exclusive lock (flock) on the folder that holds path while it lives; other
// copies of the game wait for it. locked() is false when the folder could not be locked.
class FolderLock {
public:
    explicit FolderLock(const char* path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
