// Opening, replacing and cleaning up after the player's kept files; the rule for his folders.
#include "devices/kept_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MAX_LINKS = 40;  // as the kernel's own limit on a chain of links
// A file being written is "<file>.new-<pid of its writer>-XXXXXX" until it is renamed over
// <file>: a later start knows from the pid whether its writer is gone.
constexpr char TEMPORARY_MARK[] = ".new-";

// What the writes of the game met.
struct WriteNotes {
    bool size_limit_hit = false;
};

WriteNotes write_notes;

// The player, or the system (root), whose links and folders above the player's are his too.
bool trusted_owner(uid_t owner) { return owner == geteuid() || owner == 0; }

// A group that is the player's alone: named as he is, with no other members.
bool own_private_group(gid_t gid)
{
    const group* g = getgrgid(gid);
    const passwd* p = getpwuid(geteuid());
    return g && p && g->gr_name && p->pw_name && std::strcmp(g->gr_name, p->pw_name) == 0 &&
           (!g->gr_mem || !g->gr_mem[0]);
}

// Follows path as the kernel would, component by component, every link on the way checked:
// the name it comes to (its last components need not exist). Empty fault when every link
// is the player's or the system's.
std::string follow_links(const std::string& path, std::string& resolved)
{
    std::deque<std::string> rest;
    auto push_front = [&rest](const std::string& p) {
        std::deque<std::string> parts;
        for (size_t at = 0; at <= p.size();) {
            const size_t slash = p.find('/', at);
            const size_t end = slash == std::string::npos ? p.size() : slash;
            if (end > at)
                parts.push_back(p.substr(at, end - at));
            at = end + 1;
        }
        rest.insert(rest.begin(), parts.begin(), parts.end());
    };
    resolved.clear();  // "" is the root
    if (path.empty() || path[0] != '/') {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here))
            return "its folder cannot be found";
        push_front(path);
        push_front(here);
    } else {
        push_front(path);
    }
    int links = 0;
    bool missing = false;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            resolved = resolved.substr(0, resolved.rfind('/') == std::string::npos ? 0 : resolved.rfind('/'));
            continue;
        }
        const std::string next = resolved + "/" + part;
        struct stat st;
        if (missing || lstat(next.c_str(), &st) != 0) {
            missing = true;  // what follows is made later, or not at all
            resolved = next;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = next;
            continue;
        }
        if (++links > MAX_LINKS)
            return "too many links on the way";
        if (!trusted_owner(st.st_uid))
            return "it is reached through a link of another user's (" + next + ")";
        char to[PATH_MAX];
        const ssize_t n = readlink(next.c_str(), to, sizeof to - 1);
        if (n < 0)
            return "a link on the way cannot be read";
        to[n] = '\0';
        if (to[0] == '/')
            resolved.clear();
        push_front(to);
    }
    if (resolved.empty())
        resolved = "/";
    return "";
}

// Reads a file a block at a time into bytes, at most limit + 1 of them.
bool read_whole(int fd, size_t limit, std::vector<uint8_t>& bytes)
{
    uint8_t block[8192];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.insert(bytes.end(), block, block + n);
        if (bytes.size() > limit)
            return true;
    }
}

bool write_all(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EFBIG)
            write_notes.size_limit_hit = true;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Forces a folder's contents (the names in it) to the disk.
void sync_folder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The rights the new file gets: those of the file it replaces, else the usual ones.
mode_t new_file_mode(const std::string& target)
{
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string folder_of_file(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int open_regular_file(const char* path)
{
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait; the flag is dropped for the library's readers.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string player_folder_fault(const std::string& folder)
{
    std::string resolved;
    const std::string fault = follow_links(folder, resolved);
    if (!fault.empty())
        return fault;
    struct stat st;
    if (stat(resolved.c_str(), &st) != 0)
        return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
    if (!S_ISDIR(st.st_mode))
        return "it is not a folder";
    char why[120];
    if (st.st_uid != geteuid()) {
        std::snprintf(why, sizeof why, "the folder belongs to another user (uid %u)", static_cast<unsigned>(st.st_uid));
        return why;
    }
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !own_private_group(st.st_gid))) {
        std::snprintf(why, sizeof why, "others may write into the folder (mode %04o)",
                      static_cast<unsigned>(st.st_mode & 07777));
        return why;
    }
    return "";
}

std::string file_to_replace(const char* path, std::string& target)
{
    std::string resolved;
    const std::string fault = follow_links(path, resolved);
    if (!fault.empty())
        return fault;
    struct stat st;
    if (lstat(resolved.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return "it is not a regular file";
        if (st.st_uid != geteuid())
            return "the file belongs to another user";
    } else if (errno != ENOENT) {
        return std::string("it cannot be looked at (") + std::strerror(errno) + ")";
    }
    // A link of the player's leads only into a folder of his.
    struct stat own;
    const bool linked = lstat(path, &own) == 0 && S_ISLNK(own.st_mode);
    if (linked) {
        const std::string folder_fault = player_folder_fault(folder_of_file(resolved));
        if (!folder_fault.empty())
            return "its link leads to " + resolved + ", and " + folder_fault;
    }
    target = linked ? resolved : std::string(path);
    return "";
}

std::string begin_replacement(const char* path, Replacement& r)
{
    ignore_write_signals();
    r = Replacement();
    const std::string fault = file_to_replace(path, r.target);
    if (!fault.empty())
        return fault;
    std::string fresh = r.target + TEMPORARY_MARK + std::to_string(getpid()) + "-XXXXXX";
    const int fd = mkostemp(&fresh[0], O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    if (fchmod(fd, new_file_mode(r.target)) != 0) {
        const int fault_number = errno;
        close(fd);
        unlink(fresh.c_str());
        return std::strerror(fault_number);
    }
    r.fresh = fresh;
    r.fd = fd;
    return "";
}

bool finish_replacement(Replacement& r, const std::vector<uint8_t>& bytes,
                        const std::function<bool(const char* written)>& check)
{
    if (r.fd < 0)
        return false;
    const bool written = write_all(r.fd, bytes) && fsync(r.fd) == 0;
    const bool closed = close(r.fd) == 0;
    r.fd = -1;
    bool ready = written && closed;
    if (ready) {
        // Read back as the disk gives it: a link put in its place is not followed.
        const int back = open(r.fresh.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        std::vector<uint8_t> again;
        ready = back >= 0 && read_whole(back, bytes.size(), again) && again == bytes;
        if (back >= 0)
            close(back);
        ready = ready && (!check || check(r.fresh.c_str()));
    }
    // rename replaces the name itself: a link put under the target's name meanwhile is
    // replaced, never followed.
    if (!ready || std::rename(r.fresh.c_str(), r.target.c_str()) != 0) {
        abandon_replacement(r);
        return false;
    }
    r.fresh.clear();
    // The new name is on the disk once its folder is; a failure here cannot lose the file.
    sync_folder(folder_of_file(r.target));
    return true;
}

void abandon_replacement(Replacement& r)
{
    if (r.fd >= 0)
        close(r.fd);
    r.fd = -1;
    if (!r.fresh.empty())
        unlink(r.fresh.c_str());
    r.fresh.clear();
}

bool replace_file(const char* path, const std::vector<uint8_t>& bytes,
                  const std::function<bool(const char* written)>& check)
{
    Replacement r;
    return begin_replacement(path, r).empty() && finish_replacement(r, bytes, check);
}

std::string set_aside_damaged_file(const char* path, size_t keep_bytes, SetAside& aside)
{
    std::string target;
    const std::string fault = file_to_replace(path, target);
    if (!fault.empty())
        return fault;
    const int fd = open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int fault_number = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            close(fd);
        return std::strerror(fault_number);
    }
    std::vector<uint8_t> bytes;
    const bool read = read_whole(fd, keep_bytes, bytes);
    close(fd);
    if (!read)
        return "it cannot be read";
    if (bytes.size() > keep_bytes)
        bytes.resize(keep_bytes);
    aside.kept = target + ".bad";
    aside.bytes = bytes.size();
    aside.was = static_cast<long long>(st.st_size);
    if (!replace_file(aside.kept.c_str(), bytes))
        return aside.kept + " could not be written";
    return "";
}

void ignore_write_signals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool write_hit_size_limit() { return write_notes.size_limit_hit; }

void reset_write_notes() { write_notes = WriteNotes(); }

bool left_by_gone_writer(const char* name, const char* prefix)
{
    const size_t prefix_length = std::strlen(prefix);
    if (std::strncmp(name, prefix, prefix_length) != 0)
        return false;
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(name + prefix_length, &end, 10);
    if (errno != 0 || pid <= 0 || pid > INT_MAX || end == name + prefix_length || *end != '-' || std::strlen(end) != 7)
        return false;
    // Alive, or another user's (whom we may not even signal): left alone.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int remove_stale_temporary_files(const char* path)
{
    std::string target;
    if (!file_to_replace(path, target).empty())
        return 0;
    const std::string folder = folder_of_file(target);
    const size_t slash = target.rfind('/');
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + TEMPORARY_MARK;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        if (!left_by_gone_writer(e->d_name, prefix.c_str()))
            continue;
        const std::string stale = folder + "/" + e->d_name;
        struct stat st;
        if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            removed += unlink(stale.c_str()) == 0;
    }
    closedir(dir);
    return removed;
}
