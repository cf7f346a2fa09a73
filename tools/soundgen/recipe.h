// recipe.h: the in-memory form of a sound recipe and the parser that reads one from text.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

enum class SourceKind { Tone, Noise, Bubbles };
enum class Waveform { Sine, Square, Saw, Triangle };
enum class NoiseColour { White, Pink, Brown };
enum class FilterKind { Lowpass, Highpass, Bandpass };

struct EnvelopePoint {
    double time = 0.0;   // seconds after the voice starts
    double level = 0.0;  // 0 = silent, 1 = full
};

struct Filter {
    FilterKind kind = FilterKind::Lowpass;
    double from_hz = 1000.0;  // cutoff (or centre) at the voice's start
    double to_hz = 1000.0;    // ... and at its end; swept exponentially
    double q = 0.707;
};

struct Voice {
    std::string name;
    double start = 0.0;  // seconds from the start of the sound
    double gain = 1.0;
    SourceKind source = SourceKind::Noise;
    Waveform wave = Waveform::Sine;
    NoiseColour colour = NoiseColour::White;
    double from_hz = 440.0;  // tone pitch, or lowest bubble pitch
    double to_hz = 440.0;    // tone pitch at the end, or highest bubble pitch
    double bubbles_per_second = 0.0;
    double wobble_hz = 0.0;     // random swelling of the loudness, 0 = none
    double wobble_depth = 0.0;  // 0..1, how far the loudness dips
    std::vector<Filter> filters;
    std::vector<EnvelopePoint> envelope;  // the voice lasts until its last point

    double duration() const { return envelope.empty() ? 0.0 : envelope.back().time; }
};

struct Recipe {
    int rate = 22050;
    double length = 1.0;  // seconds
    unsigned seed = 1;
    double peak = 0.9;        // loudest sample after normalising, 1 = full scale
    double fade = 0.0;        // seconds of fade-out at the very end
    double echo_delay = 0.0;  // seconds; 0 = no echo
    double echo_gain = 0.0;
    std::vector<Voice> voices;
};

// Parses recipe text. On a mistake returns false and puts "line N: what" into error.
bool parse_recipe(const std::string& text, Recipe& out, std::string& error);

}  // namespace soundgen
