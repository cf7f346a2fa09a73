// main.cpp: scorec SCORE OUT.mid - compiles a text score into a Standard MIDI File.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "score.h"
#include "smf_writer.h"

// Reads the whole score into memory, compiles it into a Song, writes that as a MIDI file and
// prints a short summary. The output is not touched unless compilation succeeds. Wrong usage
// returns 2, and other failures return 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: scorec SCORE OUT.mid\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "scorec: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    scorec::Song song;
    std::string error;
    if (!scorec::compile_score(text.str(), song, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    if (!scorec::write_smf(argv[2], song)) {
        std::fprintf(stderr, "scorec: cannot write %s\n", argv[2]);
        return 1;
    }
    size_t notes = 0;
    for (const scorec::Instrument& p : song.instruments)
        notes += p.notes.size();
    // Ticks over resolution gives quarter notes, and tempo is quarter notes per minute: 3840 ticks
    // at resolution 480 and tempo 120 last 4 seconds. Starting with 60.0 keeps the divisions in
    // floating point.
    const double seconds = 60.0 * song.total_ticks / song.resolution / song.tempo;
    std::printf("scorec: %s, %zu instruments, %zu notes, %.1f s\n", argv[2], song.instruments.size(), notes, seconds);
    return 0;
}
