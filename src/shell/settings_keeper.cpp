// The settings kept: what the file holds, changed only by the player's own switches.
#include "shell/settings_keeper.h"

#include <cstdio>

#include "devices/display_mode.h"
#include "devices/sound.h"
#include "persist/settings_file.h"
#include "state/shown_text.h"

namespace {

// The settings file of the run and what the player wants in it.
struct KeptSettings {
    std::string path;
    Settings on_file;  // what the file holds (as read, or as written last)
    Settings wanted;
    bool writable = false;
};

KeptSettings kept_settings;

bool same(const Settings& a, const Settings& b)
{
    return a.fullscreen == b.fullscreen && a.fullscreen_given == b.fullscreen_given && a.scale == b.scale &&
           a.muted == b.muted;
}

void keep()
{
    if (!kept_settings.writable || same(kept_settings.wanted, kept_settings.on_file))
        return;
    char in_use[100];
    describe_display(in_use, sizeof in_use);
    kept_settings.wanted.in_use = in_use;
    if (write_settings(kept_settings.path, kept_settings.wanted))
        kept_settings.on_file = kept_settings.wanted;
    else
        std::fprintf(stderr, "dravnor: %s: the settings could not be written\n",
                     shown_text(kept_settings.path).c_str());
}

void keep_fullscreen(bool fullscreen)
{
    kept_settings.wanted.fullscreen = fullscreen;
    kept_settings.wanted.fullscreen_given = true;
    keep();
}

}  // namespace

void apply_settings(const Options& options)
{
    kept_settings.path = settings_path();
    kept_settings.on_file = read_settings(kept_settings.path);
    kept_settings.wanted = kept_settings.on_file;
    // A replay never writes the player's settings, nor does a run whose settings' folder is refused.
    kept_settings.writable =
        !kept_settings.path.empty() && !options.replay && settings_folder_fault(kept_settings.path).empty();
    const bool fullscreen =
        options.fullscreen || (kept_settings.on_file.fullscreen_given && kept_settings.on_file.fullscreen);
    const bool window_asked = kept_settings.on_file.fullscreen_given && !fullscreen;
    choose_display(options.scale ? options.scale : kept_settings.on_file.scale, fullscreen, window_asked);
    set_mute(kept_settings.on_file.muted);
    set_display_switch_hook(keep_fullscreen);
}

void keep_mute(bool muted)
{
    kept_settings.wanted.muted = muted;
    keep();
}

std::string settings_folder()
{
    const size_t slash = kept_settings.path.rfind('/');
    return slash == std::string::npos ? "" : kept_settings.path.substr(0, slash);
}

void reset_settings_keeper() { kept_settings = KeptSettings(); }
