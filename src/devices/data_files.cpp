// Locating the read-only data files: the folder named by the launcher, or the working directory.
#include "devices/data_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/ending.h"
#include "state/castle_record.h"

namespace {

const char DATA_DIR_VARIABLE[] = "DRAVNOR_DATA_DIR";
constexpr char LINK_FOLDER_PREFIX[] = "dravnor-patches-";
// The folders the run chose beside the data folder.
struct DataFolders {
    std::string player_folder;
    std::string castle_folder;        // under the player's folder: a castle's own kept files
    std::string patches_link_folder;  // the folder of the link made by patches_setting
};

DataFolders data_folders;

// The one choice of where a castle's kept file goes: its own folder, the best score named by
// the castle's identity (it belongs to one edit of the castle).
std::string kept_name_in(const std::string& kept_folder, const char* name, uint32_t identity)
{
    if (kept_folder.empty())
        return name;
    if (std::strcmp(name, HIGH_SCORE_FILE) == 0) {
        char own[32];
        std::snprintf(own, sizeof own, "hiscore-%08x.dat", static_cast<unsigned>(identity));
        return kept_folder + "/" + own;
    }
    return kept_folder + "/" + name;
}

// A name the library's file layer and a setting line take as it is.
bool plain_name(const std::string& name)
{
    if (name.empty() || name.front() == ' ')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '#')
            return false;
    return true;
}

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
    const std::string patches = data_path("patches.dat");
    if (plain_name(patches))
        return "patches = " + patches + "\n";
    // The library reads "<file>#<object>" as an object inside a resource file, and the
    // setting is one line whose value loses its leading blanks: such a folder is reached
    // through a link of a plain name.
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && tmp[0] == '/' && plain_name(tmp) ? tmp : "/tmp";
    remove_abandoned_folders(parent, LINK_FOLDER_PREFIX);
    std::string link_folder = temporary_folder_pattern(parent, LINK_FOLDER_PREFIX);
    if (!mkdtemp(&link_folder[0]))
        return "";
    remove_if_ended_abruptly(link_folder, true);
    const std::string link = link_folder + "/patches.dat";
    if (symlink(patches.c_str(), link.c_str()) != 0) {
        rmdir(link_folder.c_str());
        return "";
    }
    remove_patches_link();
    data_folders.patches_link_folder = link_folder;
    std::atexit(remove_patches_link);
    return "patches = " + link + "\n";
}

void remove_patches_link()
{
    if (data_folders.patches_link_folder.empty())
        return;
    unlink((data_folders.patches_link_folder + "/patches.dat").c_str());
    rmdir(data_folders.patches_link_folder.c_str());
    forget_abrupt_removal(data_folders.patches_link_folder);
    data_folders.patches_link_folder.clear();
}

std::string castle_high_score_path(const std::string& kept_folder, uint32_t identity)
{
    const std::string kept = kept_name_in(kept_folder, HIGH_SCORE_FILE, identity);
    return data_folders.player_folder.empty() ? kept : data_folders.player_folder + "/" + kept;
}

std::string castle_kept_name(const char* name)
{
    return kept_name_in(data_folders.castle_folder, name, castle.identity);
}

std::string player_path(const char* name)
{
    const std::string kept = castle_kept_name(name);
    return data_folders.player_folder.empty() ? kept : data_folders.player_folder + "/" + kept;
}

void set_castle_kept_folder(const std::string& folder) { data_folders.castle_folder = folder; }

bool castle_keeps_own_files() { return !data_folders.castle_folder.empty(); }

bool make_castle_kept_folder(const std::string& base)
{
    if (data_folders.castle_folder.empty())
        return true;
    std::string path = base.empty() ? std::string(".") : base;
    std::size_t from = 0;
    while (from <= data_folders.castle_folder.size()) {
        std::size_t slash = data_folders.castle_folder.find('/', from);
        if (slash == std::string::npos)
            slash = data_folders.castle_folder.size();
        path += "/" + data_folders.castle_folder.substr(from, slash - from);
        if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        from = slash + 1;
    }
    return true;
}

void set_player_folder(const std::string& folder) { data_folders.player_folder = folder; }

std::string castle_path() { return data_path(CASTLE_FILE); }

std::string saved_game_path() { return player_path(SAVED_GAME_FILE); }

std::string high_score_path() { return player_path(HIGH_SCORE_FILE); }

FileKind file_kind(const char* path)
{
    // A name that cannot even be looked at (a folder on the way that may not be searched)
    // counts as missing: whoever opens it then fails as for a missing file.
    struct stat st;
    if (stat(path, &st) != 0)
        return FileKind::missing;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::string data_file_unreadable(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0) {
        const int fault = errno;
        if (fault == ENOENT)
            return "the file is missing";
        if (fault == EACCES)
            return std::string("cannot be reached: ") + std::strerror(fault) +
                   " (a folder on its way may not be searched)";
        return std::string("cannot be looked at: ") + std::strerror(fault);
    }
    if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::string("cannot be opened: ") + std::strerror(errno);
    close(fd);
    return "";
}

std::vector<std::string> library_setting_files()
{
    std::vector<std::string> files;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        std::string folder = self;
        folder.erase(folder.rfind('/') + 1);
        files.push_back(folder + "allegro.cfg");
    }
    for (const char* variable : {"ALLEGRO", "HOME"})
        if (const char* dir = std::getenv(variable))
            files.push_back(std::string(dir) + "/allegro.cfg");
    if (const char* home = std::getenv("HOME"))
        files.push_back(std::string(home) + "/.allegrorc");
    files.push_back("/etc/allegrorc");
    files.push_back("/etc/allegro.cfg");
    return files;
}

void reset_data_folders()
{
    remove_patches_link();
    data_folders = DataFolders();
}
