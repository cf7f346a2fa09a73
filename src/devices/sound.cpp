// Sound start-up, music and samples; missing files mean silence, never a stop.
#include "devices/sound.h"

#include <allegro.h>

#include <string>

#include "devices/data_files.h"

namespace {

bool sound_ready = false;
bool muted = false;
MIDI* tune = nullptr;

struct LazySample {
    const char* file;
    SAMPLE* sample;
    bool tried;
};

LazySample step_sample = {"step.wav", nullptr, false};
LazySample trap_sample = {"oops.wav", nullptr, false};

void play(LazySample& s)
{
    if (!sound_ready || muted)
        return;
    if (!s.tried) {
        s.tried = true;
        s.sample = load_sample(data_path(s.file).c_str());
    }
    if (s.sample)
        play_sample(s.sample, 255, 128, 1000, 0);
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
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0 &&
        install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0)
        return false;
    sound_ready = true;
    return true;
}

void start_music()
{
    if (!sound_ready)
        return;
    tune = load_midi(data_path("lost.mid").c_str());
    if (tune)
        play_midi(tune, 1);
}

void play_step_sound() { play(step_sample); }
void play_trap_sound() { play(trap_sample); }

bool toggle_mute()
{
    muted = !muted;
    for (LazySample* s : {&step_sample, &trap_sample})
        if (muted && s->sample)
            stop_sample(s->sample);
    if (sound_ready && tune) {
        if (muted)
            midi_pause();
        else
            midi_resume();
    }
    return muted;
}

bool sound_muted() { return muted; }
