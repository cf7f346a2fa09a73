// The settings kept: what the file holds, changed only by the player's own switches.
#include "shell/settings_keeper.h"

#include <cstdio>

#include "devices/display_mode.h"
#include "devices/sound.h"
#include "persist/settings_file.h"

namespace {

std::string path;
// Compared with wanted to decide whether a write is needed.
Settings on_file;  // what the file holds (as read, or as written last)
Settings wanted;
bool writable = false;

bool same(const Settings& a, const Settings& b)
{
    return a.fullscreen == b.fullscreen && a.fullscreen_given == b.fullscreen_given && a.scale == b.scale &&
           a.muted == b.muted;
}

// A failed write leaves on_file as it was, so the next switch tries again if wanted still differs.
void keep()
{
    if (!writable || same(wanted, on_file))
        return;
    if (write_settings(path, wanted))
        on_file = wanted;
    else
        std::fprintf(stderr, "dravnor: %s: the settings could not be written\n", path.c_str());
}

void keep_fullscreen(bool fullscreen)
{
    wanted.fullscreen = fullscreen;
    // Marks the choice as the player's own: after a start with --fullscreen, switching to a window
    // is written even if the file's fullscreen was already false.
    wanted.fullscreen_given = true;
    keep();
}

}  // namespace

void apply_settings(const Options& options)
{
    path = settings_path();
    on_file = read_settings(path);
    wanted = on_file;
    writable = !path.empty() && !options.replay;
    // The option affects only this local value and never wanted, so a later write for the mute
    // does not carry it into the file.
    const bool fullscreen = options.fullscreen || (on_file.fullscreen_given && on_file.fullscreen);
    choose_display(options.scale ? options.scale : on_file.scale, fullscreen);
    set_mute(on_file.muted);
    set_display_switch_hook(keep_fullscreen);
}

void keep_mute(bool muted)
{
    wanted.muted = muted;
    keep();
}

std::string settings_folder()
{
    // "/a/b/settings" gives "/a/b"; a path without a slash gives "".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}
