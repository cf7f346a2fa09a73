// Whole packed files of the library: read with a length limit, written so that a crash or a
// full disk never leaves a half-written file in place of a good one. Only regular files are
// read or replaced: a FIFO, a device or a folder under the name is refused at once.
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

// Writes the bytes as a packed file in a temporary file of its own beside the old one
// ("<file>.new-<pid>-XXXXXX", made by mkstemp: two writers never share one), reads it back, flushes it to the disk and only
// then renames it over the old file, so that the last rename wins whole. A symbolic link is
// written through: the new file is made beside the link's final target and replaces it, and
// the link stays. False when any step fails or the name (or the link's target) is not a
// regular file: the old file is then as it was and the temporary file is gone.
bool write_packed_file_safely(const char* path, const std::vector<uint8_t>& bytes);

// True once a write of this game failed on the file-size limit (SIGXFSZ is ignored by the
// program, so such a write fails like a full disk).
bool write_hit_size_limit();

// As a new game finds it: no write has hit the file-size limit.
void reset_write_notes();

// The longest a packed file of a stream of stream_bytes can be (stored or packed): a file
// larger than that was not written by the game.
size_t largest_packed_file(size_t stream_bytes);

// The end of path's chain of symbolic links, as the writer above replaces it (path itself
// when it is no link). False when that is not a regular file or the chain is too long.
bool resolve_file_links(const char* path, std::string& target);

// Removes the temporary files that writes of path (through its links) left when their
// writer was killed: only names of the writer's own pattern whose process is gone, and
// only regular files of this user. How many were removed.
int remove_stale_temporary_files(const char* path);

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
