// main.cpp: soundgen RECIPE OUT.wav - renders one sound recipe into a WAV file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "recipe.h"
#include "synth.h"
#include "wav_writer.h"

// Turns a recipe file into a WAV file: it reads the whole text, parses it, renders the samples,
// writes them and reports the length. Reading, parsing and writing can each end the run early with
// a message on stderr. A wrong argument count exits with 2, those failures with 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen RECIPE OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which parse_recipe refuses for having no voice.
    text << in.rdbuf();

    soundgen::Recipe recipe;
    std::string error;
    if (!soundgen::parse_recipe(text.str(), recipe, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<float> samples = soundgen::render(recipe);
    if (!soundgen::write_wav(argv[2], samples, recipe.rate)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("soundgen: %s, %zu samples at %d Hz (%.3f s)\n", argv[2], samples.size(), recipe.rate,
                static_cast<double>(samples.size()) / recipe.rate);
    return 0;
}
