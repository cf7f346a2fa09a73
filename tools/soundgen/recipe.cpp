// recipe.cpp: reads the line-based sound recipe language into a Recipe.
#include "recipe.h"

#include <cstdlib>
#include <sstream>

namespace soundgen {
namespace {

// Turns recipe text into a filled Recipe, one line at a time, stopping at the first mistake.
// parse_recipe cuts the text into lines, split_words strips comments and gives the words, and a
// Parser sends them to top_line or, between 'voice' and 'end', to voice_line. The handlers write
// straight into the caller's Recipe, and a failure message carries the current line number.
// finish() has to run after the last line, since only then can an unclosed voice or a recipe
// without voices be noticed.
std::vector<std::string> split_words(const std::string& line)
{
    // Without a '#', find gives npos and substr keeps the whole line.
    std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// strtod stops at the first character it can't use, so the text is a number only if that is the
// end of the string: "1e3" passes, "12x" doesn't. An empty string also stops at its end, hence the
// separate check.
bool to_number(const std::string& s, double& v)
{
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

class Parser {
public:
    Parser(Recipe& r, std::string& e) : recipe_(r), error_(e) {}

    bool line(int number, const std::vector<std::string>& w)
    {
        // Set before the empty check, so finish() names the last line read even if that was blank.
        number_ = number;
        if (w.empty())
            return true;
        return in_voice_ ? voice_line(w) : top_line(w);
    }

    bool finish()
    {
        // in_voice_ is set only after a voice has been added, so back() is valid here.
        if (in_voice_)
            return fail("voice '" + recipe_.voices.back().name + "' has no 'end'");
        if (recipe_.voices.empty())
            return fail("the recipe has no voice");
        return true;
    }

private:
    bool fail(const std::string& what)
    {
        error_ = "line " + std::to_string(number_) + ": " + what;
        return false;
    }

    // Reads word i of w as a number within [lo, hi].
    bool number(const std::vector<std::string>& w, size_t i, double lo, double hi, double& v)
    {
        if (i >= w.size())
            return fail("'" + w[0] + "' needs more values");
        // v is written before the range check, so after a failure the recipe may hold the refused
        // value.
        if (!to_number(w[i], v))
            return fail("'" + w[i] + "' is not a number");
        if (v < lo || v > hi)
            return fail("'" + w[i] + "' is out of range for '" + w[0] + "'");
        return true;
    }

    // lo and hi count the keyword too: 'rate 8000' is two words, so its caller asks for 2, 2.
    bool count(const std::vector<std::string>& w, size_t lo, size_t hi)
    {
        if (w.size() < lo || w.size() > hi)
            return fail("wrong number of values for '" + w[0] + "'");
        return true;
    }

    bool top_line(const std::vector<std::string>& w)
    {
        const std::string& k = w[0];
        double v = 0;
        if (k == "rate") {
            if (!count(w, 2, 2) || !number(w, 1, 8000, 48000, v))
                return false;
            // The cast drops a fraction: 'rate 8000.5' gives 8000.
            recipe_.rate = static_cast<int>(v);
        } else if (k == "length") {
            if (!count(w, 2, 2) || !number(w, 1, 0.001, 30, recipe_.length))
                return false;
        } else if (k == "seed") {
            // The upper limit is 2^32 - 1, so the cast below fits a 32-bit unsigned.
            if (!count(w, 2, 2) || !number(w, 1, 0, 4294967295.0, v))
                return false;
            recipe_.seed = static_cast<unsigned>(v);
        } else if (k == "peak") {
            if (!count(w, 2, 2) || !number(w, 1, 0.01, 1.0, recipe_.peak))
                return false;
        } else if (k == "fade") {
            if (!count(w, 2, 2) || !number(w, 1, 0, 30, recipe_.fade))
                return false;
        } else if (k == "echo") {
            if (!count(w, 3, 3) || !number(w, 1, 0.001, 2, recipe_.echo_delay) ||
                !number(w, 2, 0, 0.95, recipe_.echo_gain))
                return false;
        } else if (k == "voice") {
            if (!count(w, 2, 2))
                return false;
            recipe_.voices.emplace_back();
            recipe_.voices.back().name = w[1];
            // From here until 'end', lines go to voice_line, so a 'rate' inside a voice is an
            // unknown setting.
            in_voice_ = true;
        } else {
            return fail("unknown setting '" + k + "'");
        }
        return true;
    }

    bool voice_line(const std::vector<std::string>& w)
    {
        // Fetched again for each line, because adding a voice can move the vector's elements.
        Voice& v = recipe_.voices.back();
        const std::string& k = w[0];
        if (k == "end") {
            if (!count(w, 1, 1))
                return false;
            // envelope_at reads the first point without checking, so a voice can't be closed
            // without an envelope.
            if (v.envelope.empty())
                return fail("voice '" + v.name + "' has no envelope");
            in_voice_ = false;
        } else if (k == "start") {
            return count(w, 2, 2) && number(w, 1, 0, 30, v.start);
        } else if (k == "gain") {
            return count(w, 2, 2) && number(w, 1, 0, 10, v.gain);
        } else if (k == "tone") {
            return tone(w, v);
        } else if (k == "noise") {
            return noise(w, v);
        } else if (k == "bubbles") {
            v.source = SourceKind::Bubbles;
            // The order of the && matters: from_hz is read first and then serves as the lower
            // limit for to_hz. 'bubbles 20 400 1200' passes, while 'bubbles 20 1200 400' fails on
            // the 400.
            return count(w, 4, 4) && number(w, 1, 0.1, 1000, v.bubbles_per_second) &&
                   number(w, 2, 20, 10000, v.from_hz) && number(w, 3, v.from_hz, 10000, v.to_hz);
        } else if (k == "wobble") {
            return count(w, 3, 3) && number(w, 1, 0.1, 100, v.wobble_hz) && number(w, 2, 0, 1, v.wobble_depth);
        } else if (k == "lowpass" || k == "highpass" || k == "bandpass") {
            return filter(w, v);
        } else if (k == "envelope") {
            return envelope(w, v);
        } else {
            return fail("unknown voice setting '" + k + "'");
        }
        return true;
    }

    // tone WAVE HZ [HZ_AT_END]
    bool tone(const std::vector<std::string>& w, Voice& v)
    {
        if (!count(w, 3, 4))
            return false;
        // A voice has one source, so the last tone, noise or bubbles line wins.
        v.source = SourceKind::Tone;
        if (w[1] == "sine")
            v.wave = Waveform::Sine;
        else if (w[1] == "square")
            v.wave = Waveform::Square;
        else if (w[1] == "saw")
            v.wave = Waveform::Saw;
        else if (w[1] == "triangle")
            v.wave = Waveform::Triangle;
        else
            return fail("unknown waveform '" + w[1] + "'");
        if (!number(w, 2, 1, 20000, v.from_hz))
            return false;
        // With one pitch given, both ends are equal and sweep() holds it steady; a fourth word
        // replaces the end.
        v.to_hz = v.from_hz;
        return w.size() < 4 || number(w, 3, 1, 20000, v.to_hz);
    }

    // noise white|pink|brown
    bool noise(const std::vector<std::string>& w, Voice& v)
    {
        if (!count(w, 2, 2))
            return false;
        v.source = SourceKind::Noise;
        if (w[1] == "white")
            v.colour = NoiseColour::White;
        else if (w[1] == "pink")
            v.colour = NoiseColour::Pink;
        else if (w[1] == "brown")
            v.colour = NoiseColour::Brown;
        else
            return fail("unknown noise colour '" + w[1] + "'");
        return true;
    }

    // lowpass|highpass|bandpass HZ [HZ_AT_END] [q Q]
    bool filter(const std::vector<std::string>& w, Voice& v)
    {
        Filter f;
        f.kind = w[0] == "lowpass"    ? FilterKind::Lowpass
                 : w[0] == "highpass" ? FilterKind::Highpass
                                      : FilterKind::Bandpass;
        if (!number(w, 1, 10, 20000, f.from_hz))
            return false;
        f.to_hz = f.from_hz;
        // i walks over the optional words. For 'lowpass 4000 500 q 2' it takes 500 as the end and
        // moves to 3, where 'q' plus one value must finish the five words. For 'lowpass 800 q 2'
        // it stays at 2 and the cutoff doesn't move.
        size_t i = 2;
        if (i < w.size() && w[i] != "q") {
            if (!number(w, i, 10, 20000, f.to_hz))
                return false;
            ++i;
        }
        if (i < w.size()) {
            if (w[i] != "q" || i + 2 != w.size())
                return fail("expected 'q VALUE' at the end");
            if (!number(w, i + 1, 0.1, 50, f.q))
                return false;
        }
        // Filter lines add up, and render_voice runs them in the order written.
        v.filters.push_back(f);
        return true;
    }

    // envelope TIME:LEVEL TIME:LEVEL ...  (times rising, first at 0)
    bool envelope(const std::vector<std::string>& w, Voice& v)
    {
        if (w.size() < 3)
            return fail("an envelope needs at least two points");
        // A second envelope line replaces the first instead of extending it.
        v.envelope.clear();
        for (size_t i = 1; i < w.size(); ++i) {
            size_t colon = w[i].find(':');
            EnvelopePoint p;
            // The test for a missing colon comes first, as npos + 1 would wrap to 0. An empty
            // side, as in ':1', fails in to_number.
            if (colon == std::string::npos || !to_number(w[i].substr(0, colon), p.time) ||
                !to_number(w[i].substr(colon + 1), p.level))
                return fail("envelope point '" + w[i] + "' is not TIME:LEVEL");
            if (p.level < 0 || p.level > 1)
                return fail("envelope level out of 0..1 in '" + w[i] + "'");
            // Times must rise strictly, because envelope_at divides by the gap between neighbours.
            // '0:0 0.1:1 0.1:0' is refused at its third point.
            if (v.envelope.empty() ? p.time != 0 : p.time <= v.envelope.back().time)
                return fail("envelope times must start at 0 and rise");
            v.envelope.push_back(p);
        }
        return true;
    }

    // Both references belong to the caller and must outlive the parser.
    Recipe& recipe_;
    std::string& error_;
    int number_ = 0;
    bool in_voice_ = false;
};

}  // namespace

bool parse_recipe(const std::string& text, Recipe& out, std::string& error)
{
    // Back to the defaults, so nothing from an earlier parse stays in out.
    out = Recipe{};
    Parser parser(out, error);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!parser.line(++number, split_words(line)))
            return false;
    }
    return parser.finish();
}

}  // namespace soundgen
