// The settings file: one setting a line, "name value", read line by line and checked.
#include "persist/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "devices/kept_file.h"
#include "state/shown_text.h"

namespace {

// Turns settings text into a Settings and back, and carries that text to and from the disk.
// Reading goes from read_settings through the folder check and a capped read to parse_settings,
// which hands each line to read_line with one shared Settings. Writing goes from write_settings
// through format_settings to replace_file. A bad line costs only itself, while a file that cannot
// be read whole gives the defaults.
constexpr size_t MAX_SETTINGS_BYTES = 64 * 1024;

// The carriage return is stripped too, so a file with CRLF line ends reads the same; getline has
// already taken the newline.
std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A bad value leaves out as it was, which lets the mute line pass the setting itself.
bool yes_or_no(const std::string& value, bool& out)
{
    if (value == "yes" || value == "no") {
        out = value == "yes";
        return true;
    }
    return false;
}

// Reads one line into the settings; empty when it is good, else why not.
std::string read_line(const std::string& raw, Settings& s)
{
    const std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#')
        return "";
    const size_t gap = line.find_first_of(" \t");
    const std::string name = line.substr(0, gap);
    // Without a gap the name is the whole line and the value is empty, which every setting then
    // refuses. "scale   3" gives "scale" and "3".
    const std::string value = gap == std::string::npos ? "" : trimmed(line.substr(gap));
    if (name == "fullscreen") {
        bool full = false;
        if (!yes_or_no(value, full))
            return "fullscreen takes yes or no";
        s.fullscreen = full;
        // Set only after a good value, so a faulty line still counts as no answer from the file.
        s.fullscreen_given = true;
        return "";
    }
    if (name == "scale") {
        if (value == "auto" || value == "fit") {
            s.scale = value == "fit" ? SCALE_FIT : SCALE_AUTO;
            return "";
        }
        // Exactly one digit is taken, so "10" and "03" are refused and the subtraction below gives
        // 1 to 8.
        if (value.size() != 1 || value[0] < '1' || value[0] > '8')
            return "scale takes a whole number from 1 to 8, fit or auto";
        s.scale = value[0] - '0';
        return "";
    }
    if (name == "mute")
        return yes_or_no(value, s.muted) ? "" : "mute takes yes or no";
    return "unknown setting";
}

// The folder that holds path, made if missing (one level under an existing one, as
// ~/.config is made by the desktop and dravnor/ by the game).
bool make_folder_of(const std::string& path)
{
    // The last slash splits off the parent. With no slash, or only a leading one, the parent is
    // the current folder or the root, and the recursion ends there.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Parents come first, since mkdir makes one level only: for a/b/settings, a is made before
    // a/b.
    if (!make_folder_of(folder))
        return false;
    // Another process may make the folder between the stat and here, so EEXIST counts as success.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

Settings parse_settings(const std::string& text, std::vector<std::string>& faults)
{
    Settings s;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so n matches what an editor shows. When a setting
    // is given twice, the later good line wins.
    for (int n = 1; std::getline(lines, line); ++n) {
        const std::string why = read_line(line, s);
        if (!why.empty()) {
            char fault[200];
            std::snprintf(fault, sizeof fault, "line %d ignored (%s): %.80s", n, why.c_str(), trimmed(line).c_str());
            faults.push_back(fault);
        }
    }
    return s;
}

std::string format_settings(const Settings& s)
{
    std::string text = "# dravnor settings: written by the game when one changes; a line it cannot read is ignored\n";
    text += std::string("fullscreen ") + (s.fullscreen ? "yes" : "no") + "\n";
    text +=
        "# scale: 1 to 8 a whole scale; fit the largest picture the screen or the window holds; auto fit on\n"
        "# the whole screen, and in a window where no whole scale above 1 fits (the game's choice)\n";
    // The leading '#' makes read_line skip this line, so in_use is never read back.
    if (!s.in_use.empty())
        text += "# in use when written: " + s.in_use + "\n";
    // The words match what read_line takes. Fullscreen above is written whatever fullscreen_given
    // says, so it counts as given at the next read.
    text += s.scale > 0            ? "scale " + std::to_string(s.scale) + "\n"
            : s.scale == SCALE_FIT ? "scale fit\n"
                                   : "scale auto\n";
    text += std::string("mute ") + (s.muted ? "yes" : "no") + "\n";
    return text;
}

std::string settings_path()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is passed over as if the variable were unset.
    if (config && config[0] == '/')
        return std::string(config) + "/dravnor/settings";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/dravnor/settings";
    return "";
}

std::string settings_folder_fault(const std::string& path)
{
    const std::string folder = folder_of_file(path);
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing and goes on to the check.
    // A folder not there yet is no fault, as write_settings can make it.
    if (path.empty() || lstat(folder.c_str(), &st) != 0)
        return "";
    return player_folder_fault(folder);
}

Settings read_settings(const std::string& path)
{
    Settings none;
    if (path.empty())
        return none;
    const std::string refused = settings_folder_fault(path);
    if (!refused.empty()) {
        std::fprintf(stderr, "dravnor: %s: refused: %s; the settings are the defaults and are not kept\n",
                     shown_text(folder_of_file(path)).c_str(), shown_text(refused).c_str());
        return none;
    }
    const std::string shown = shown_text(path);
    const int fd = open_regular_file(path.c_str());
    if (fd < 0) {
        // A missing file is the ordinary first run and is passed over in silence; other failures
        // are reported.
        if (errno == EINVAL)
            std::fprintf(stderr,
                         "dravnor: %s: not a settings file (not a regular file); the settings are the defaults\n",
                         shown.c_str());
        else if (errno != ENOENT)
            std::fprintf(stderr, "dravnor: %s: cannot be read (%s); the settings are the defaults\n", shown.c_str(),
                         std::strerror(errno));
        return none;
    }
    std::string text;
    char block[4096];
    bool failed = false;
    // The size is tested before each read, so text may pass the limit by less than one block. A
    // file of exactly 65536 bytes is accepted; one byte more ends the loop and is refused below.
    for (ssize_t n; text.size() <= MAX_SETTINGS_BYTES && (n = read(fd, block, sizeof block)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            break;
        }
        text.append(block, static_cast<size_t>(n));
    }
    close(fd);
    if (text.size() > MAX_SETTINGS_BYTES) {
        std::fprintf(stderr, "dravnor: %s: not a settings file (too long); the settings are the defaults\n",
                     shown.c_str());
        return none;
    }
    if (failed) {
        std::fprintf(stderr, "dravnor: %s: cannot be read whole; the settings are the defaults\n", shown.c_str());
        return none;
    }
    std::vector<std::string> faults;
    const Settings s = parse_settings(text, faults);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "dravnor: %s: %s\n", shown.c_str(), shown_text(fault).c_str());
    return s;
}

bool write_settings(const std::string& path, const Settings& settings)
{
    // The folder is made before it is checked, because settings_folder_fault finds no fault in a
    // missing one; the other way round, a new folder would go unjudged.
    if (path.empty() || !make_folder_of(path) || !settings_folder_fault(path).empty())
        return false;
    const std::string text = format_settings(settings);
    return replace_file(path.c_str(), std::vector<uint8_t>(text.begin(), text.end()));
}
