// Sound start-up, music and samples; missing files mean silence, never a stop.
#include "devices/sound.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "devices/data_files.h"

namespace {

struct LazySample {
    const char* file;
    SAMPLE* sample;
    bool tried;
};

// The sound as the run has it: the drivers, the player's mute, the tune and the samples.
struct SoundDevice {
    bool ready = false;
    bool muted = false;
    MIDI* tune = nullptr;
    // The tune is first played when the sound is first on: the library's pause straight
    // after its play leaves the tune stopped for good, so a muted start waits for the unmute.
    bool tune_started = false;
    LazySample step = {"step.wav", nullptr, false};
    LazySample trap = {"oops.wav", nullptr, false};
};

SoundDevice sound_device;

void play(LazySample& s)
{
    if (!sound_device.ready || sound_device.muted)
        return;
    if (!s.tried) {
        s.tried = true;
        const std::string path = data_path(s.file);
        if (file_kind(path.c_str()) == FileKind::regular)
            s.sample = load_sample(path.c_str());
    }
    if (s.sample)
        play_sample(s.sample, 255, 128, 1000, 0);
}

// While the library's ALSA drivers look for a device, ALSA prints its own faults on stderr
// (16 lines on a machine without one). stderr points at /dev/null for that moment only;
// the game then says in one line when it found no device. Returns the saved stderr.
int hide_stderr()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    return saved;
}

void restore_stderr(int saved)
{
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// The tune's first play loads its instruments from patches.dat, found through a link that
// is then no longer needed.
void start_tune()
{
    play_midi(sound_device.tune, 1);
    sound_device.tune_started = true;
    remove_patches_link();
}

}  // namespace

bool start_sound()
{
    // Prefer the software synthesiser (patches.dat from the data folder, else beside the
    // game) over a raw MIDI port, which autodetection may pick and which stays silent
    // without a hardware synth.
    const std::string settings = "[sound]\nmidi_card = DIGI\n" + patches_setting();
    override_config_data(settings.c_str(), static_cast<int>(settings.size()));
    // The synthesiser needs digital voices; without a sound device that choice alone would
    // refuse sound, so the game then goes on without music rather than stopping.
    // Instruments that are no regular file (a FIFO would hold the start-up) mean no music.
    const bool instruments = file_kind(data_path("patches.dat").c_str()) != FileKind::other;
    const int saved = hide_stderr();
    const bool installed = (instruments && install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0) ||
                           install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
    restore_stderr(saved);
    if (!installed)
        return false;
    if (digi_card == DIGI_NONE)
        std::fputs("dravnor: no sound device found; the game runs silent\n", stderr);
    sound_device.ready = true;
    return true;
}

void start_music()
{
    if (!sound_device.ready)
        return;
    const std::string music = data_path("lost.mid");
    sound_device.tune = file_kind(music.c_str()) == FileKind::regular ? load_midi(music.c_str()) : nullptr;
    if (sound_device.tune && !sound_device.muted)
        start_tune();
    if (!sound_device.tune)
        remove_patches_link();
}

void play_step_sound() { play(sound_device.step); }
void play_trap_sound() { play(sound_device.trap); }

bool toggle_mute()
{
    sound_device.muted = !sound_device.muted;
    for (LazySample* s : {&sound_device.step, &sound_device.trap})
        if (sound_device.muted && s->sample)
            stop_sample(s->sample);
    if (sound_device.ready && sound_device.tune) {
        if (sound_device.muted) {
            if (sound_device.tune_started)
                midi_pause();
        } else if (!sound_device.tune_started) {
            start_tune();
        } else {
            midi_resume();
        }
    }
    return sound_device.muted;
}

bool sound_muted() { return sound_device.muted; }

void set_mute(bool on)
{
    if (on != sound_device.muted)
        toggle_mute();
}

void reset_sound()
{
    for (LazySample* s : {&sound_device.step, &sound_device.trap})
        if (s->sample)
            destroy_sample(s->sample);
    if (sound_device.tune)
        destroy_midi(sound_device.tune);
    if (sound_device.ready)
        remove_sound();
    sound_device = SoundDevice();
}
