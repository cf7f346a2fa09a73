// score.h: the compiled form of a text score (timed notes per instrument) and the compiler that makes it.
#pragma once

#include <string>
#include <vector>

namespace scorec {

struct Note {
    int tick = 0;    // start, in ticks from the beginning of the tune
    int length = 0;  // sounding length in ticks (gate already applied)
    int key = 60;    // MIDI key number
    int velocity = 80;
};

struct Instrument {
    std::string name;
    int channel = 1;   // 1..16; 10 is the General MIDI drum channel
    int program = 0;   // 1..128 as printed in General MIDI lists; 0 = none sent
    int volume = 100;  // controller 7
    int pan = 64;      // controller 10
    int reverb = 40;   // controller 91
    int gate = 100;    // percent of the written length that a note sounds
    std::vector<Note> notes;
};

struct Song {
    std::string title;
    int tempo = 120;      // quarter notes per minute
    int meter_beats = 4;  // time signature, e.g. 3/4
    int meter_unit = 4;
    int resolution = 480;  // ticks per quarter note
    int total_ticks = 0;   // the whole tune; every track ends exactly here so the loop is seamless
    std::vector<std::string> form;
    std::vector<Instrument> instruments;
};

// Compiles score text. On a mistake returns false and puts "line N: what" into error.
bool compile_score(const std::string& text, Song& out, std::string& error);

}  // namespace scorec
