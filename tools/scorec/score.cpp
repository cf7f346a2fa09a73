// score.cpp: reads the text score (settings, instruments, drums, phrases, sections, form) and
// lays every instrument's notes out along the form, checking bar lengths as it goes.
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace scorec {
namespace {

// Compiles a text score in two passes. The first goes through the lines, stores settings and
// instruments in the Song, and keeps the music of phrases and sections as words with their line
// numbers. The second walks the form, turns each instrument's words into a Passage measured from
// the start of its section, and copies it to its place in the tune. Music is therefore interpreted
// after the whole text has been read, so phrases and drums may be defined below the place that
// uses them.
struct Token {
    std::string text;
    int line = 0;
};
using Tokens = std::vector<Token>;

struct Section {
    int line = 0;
    std::map<std::string, Tokens> instruments;  // instrument name -> its music in this section
};

// An instrument's music for one section, before it is placed in the tune.
struct Passage {
    std::vector<Note> notes;  // ticks from the start of the section, written lengths
    int length = 0;
};

struct Dynamic {
    const char* mark;
    int velocity;
};
// Marks are matched as whole words. A section that gives no mark begins at 78, the value of mf.
constexpr Dynamic kDynamics[] = {{"pp", 32}, {"p", 46}, {"mp", 62}, {"mf", 78}, {"f", 94}, {"ff", 110}};

std::vector<std::string> split_words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// A comment starts with a '#' at the start of a word, so sharps such as C#4 stay notes.
std::string strip_comment(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

// Takes a sign, which the octave in "C-1" relies on. The value is stored only when the whole word
// was a number.
bool to_int(const std::string& s, int& v)
{
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0')
        return false;
    v = static_cast<int>(n);
    return true;
}

// Use it once, read() before build(). Both stop at the first mistake with the message in error_,
// and the Song may then be partly filled.
class Compiler {
public:
    Compiler(Song& song, std::string& error) : song_(song), error_(error) {}

    bool read(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            // Blank and comment lines are counted too, so the numbers match what an editor shows.
            ++line_;
            std::string code = strip_comment(raw);
            if (split_words(code).empty())
                continue;
            if (!statement(code))
                return false;
        }
        return true;
    }

    bool build()
    {
        // Zero makes fail() leave out the line prefix, since the two checks below concern the
        // score as a whole.
        line_ = 0;
        if (song_.instruments.empty())
            return fail("the score has no instrument");
        if (song_.form.empty())
            return fail("the score has no 'form'");
        const int bar = bar_ticks();
        int start = 0;
        for (const std::string& name : song_.form) {
            auto s = sections_.find(name);
            if (s == sections_.end())
                return fail("the form names section '" + name + "', which is not written");
            // Stays -1 until the first instrument with music in this section sets the length that
            // the others must match.
            int length = -1;
            // One slot per instrument, where null means it rests for the whole section. The
            // pointers lead into passages_, a std::map, whose elements do not move when more are
            // added.
            std::vector<const Passage*> passages(song_.instruments.size(), nullptr);
            for (size_t p = 0; p < song_.instruments.size(); ++p) {
                auto music = s->second.instruments.find(song_.instruments[p].name);
                if (music == s->second.instruments.end())
                    continue;
                const Passage* passage = passage_for(p, name, music->second);
                if (!passage)
                    return false;
                if (length >= 0 && passage->length != length) {
                    line_ = music->second.front().line;
                    return fail("instrument '" + song_.instruments[p].name + "' lasts " + bars_text(passage->length) +
                                " in section '" + name + "', other instruments " + bars_text(length));
                }
                length = passage->length;
                passages[p] = passage;
            }
            // Catches a section without instrument lines, where length is still -1, and one whose
            // music takes no time, such as a lone dynamic mark.
            if (length <= 0) {
                line_ = s->second.line;
                return fail("section '" + name + "' holds no music");
            }
            // Notes are placed only after all instruments have been compared, and they share the
            // same start, which keeps them together at every section change.
            for (size_t p = 0; p < song_.instruments.size(); ++p) {
                if (passages[p])
                    place(song_.instruments[p], *passages[p], start);
            }
            start += length;
        }
        song_.total_ticks = start;
        if (start % bar != 0)
            return fail("the tune does not end on a bar line");
        return true;
    }

private:
    bool fail(const std::string& what)
    {
        error_ = line_ > 0 ? "line " + std::to_string(line_) + ": " + what : what;
        return false;
    }

    // Multiplies before dividing to limit rounding: at resolution 480, 3/4 gives 480 * 4 * 3 / 4 =
    // 1440 ticks, and 6/8 gives 1440 as well.
    int bar_ticks() const { return song_.resolution * 4 * song_.meter_beats / song_.meter_unit; }

    // Shows lengths in bars for messages: 2160 ticks with a bar of 1440 reads "1.5 bars".
    std::string bars_text(int ticks) const
    {
        std::ostringstream out;
        out << static_cast<double>(ticks) / bar_ticks() << " bars";
        return out.str();
    }

    // Chooses a handler by the first word. The caller has already skipped lines without words, so
    // w[0] exists.
    bool statement(const std::string& code)
    {
        std::vector<std::string> w = split_words(code);
        const std::string& k = w[0];
        // "NAME: music" inside a section, "phrase NAME: music" anywhere.
        if (k.back() == ':' && k != "phrase")
            return section_line(k.substr(0, k.size() - 1), code);
        // Any line that is not instrument music closes the open section, a phrase included. Blank
        // and comment lines never get here and leave it open.
        section_ = nullptr;
        if (k == "title") {
            // Cut from the line itself rather than joined from words, so spacing inside the title
            // survives. With nothing after the keyword, both erase calls still work and leave an
            // empty title.
            song_.title = code.substr(code.find("title") + 5);
            song_.title.erase(0, song_.title.find_first_not_of(" \t"));
            song_.title.erase(song_.title.find_last_not_of(" \t\r") + 1);
            return true;
        }
        if (k == "tempo")
            return one_number(w, 20, 300, song_.tempo);
        if (k == "resolution")
            return one_number(w, 24, 960, song_.resolution);
        if (k == "meter")
            return meter(w);
        if (k == "form") {
            if (w.size() < 2)
                return fail("'form' needs at least one section");
            // Several 'form' lines add up, and a section may be named as often as it is played.
            song_.form.insert(song_.form.end(), w.begin() + 1, w.end());
            return true;
        }
        if (k == "instrument")
            return instrument(w);
        if (k == "drum")
            return drum(w);
        if (k == "phrase")
            return phrase(code, w);
        if (k == "section") {
            if (w.size() != 2)
                return fail("'section' takes one name");
            if (sections_.count(w[1]))
                return fail("section '" + w[1] + "' is written twice");
            // The pointer stays valid while more sections are added, because std::map does not
            // move its elements.
            section_ = &sections_[w[1]];
            section_->line = line_;
            return true;
        }
        return fail("unknown statement '" + k + "'");
    }

    bool one_number(const std::vector<std::string>& w, int lo, int hi, int& v)
    {
        // to_int writes straight into the setting, so a number out of range is stored before it is
        // refused. That has no effect on a finished tune, as the failure ends the compilation.
        if (w.size() != 2 || !to_int(w[1], v) || v < lo || v > hi)
            return fail("'" + w[0] + "' takes one whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        return true;
    }

    bool meter(const std::vector<std::string>& w)
    {
        // A wrong number of words is treated like a missing slash, so the test below stops before
        // it uses w[1].
        size_t slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
        int beats = 0, unit = 0;
        if (slash == std::string::npos || !to_int(w[1].substr(0, slash), beats) ||
            !to_int(w[1].substr(slash + 1), unit) || beats < 1 || beats > 16 || (unit != 2 && unit != 4 && unit != 8))
            return fail("'meter' takes a time signature such as 3/4");
        song_.meter_beats = beats;
        song_.meter_unit = unit;
        return true;
    }

    // instrument NAME channel N [program P] [volume V] [pan P] [reverb R] [gate G]
    bool instrument(const std::vector<std::string>& w)
    {
        // The keyword, the name and complete pairs always make an even number of words.
        if (w.size() < 2 || w.size() % 2 != 0)
            return fail("'instrument' takes a name and pairs of SETTING VALUE");
        for (const Instrument& p : song_.instruments)
            if (p.name == w[1])
                return fail("instrument '" + w[1] + "' is declared twice");
        Instrument p;
        p.name = w[1];
        // Zero marks a channel that was not given. The setting accepts 1 to 16, so a score cannot
        // supply this value itself.
        p.channel = 0;
        for (size_t i = 2; i < w.size(); i += 2) {
            int v = 0;
            if (!to_int(w[i + 1], v))
                return fail("'" + w[i + 1] + "' is not a whole number");
            struct Setting {
                const char* name;
                int* field;
                int lo, hi;
            };
            // Ties each setting name to its field in p and its allowed range, so one lookup serves
            // them all. A new setting needs just a row here.
            const Setting settings[] = {{"channel", &p.channel, 1, 16}, {"program", &p.program, 1, 128},
                                        {"volume", &p.volume, 0, 127},  {"pan", &p.pan, 0, 127},
                                        {"reverb", &p.reverb, 0, 127},  {"gate", &p.gate, 10, 100}};
            const Setting* s = std::find_if(std::begin(settings), std::end(settings),
                                            [&](const Setting& x) { return w[i] == x.name; });
            if (s == std::end(settings))
                return fail("unknown instrument setting '" + w[i] + "'");
            if (v < s->lo || v > s->hi)
                return fail("'" + w[i] + "' is out of range");
            *s->field = v;
        }
        if (p.channel == 0)
            return fail("instrument '" + p.name + "' needs a channel");
        for (const Instrument& other : song_.instruments)
            if (other.channel == p.channel)
                return fail("channel " + std::to_string(p.channel) + " is used twice");
        song_.instruments.push_back(p);
        return true;
    }

    // drum NAME KEY: a name for a General MIDI percussion key
    bool drum(const std::vector<std::string>& w)
    {
        int key = 0;
        if (w.size() != 3 || !to_int(w[2], key) || key < 27 || key > 87)
            return fail("'drum' takes a name and a percussion key from 27 to 87");
        // A second definition of a name replaces the first. Music is read after all lines, so the
        // last definition holds for the whole tune.
        drums_[w[1]] = key;
        return true;
    }

    // phrase NAME: music   (more lines with the same name continue it)
    bool phrase(const std::string& code, const std::vector<std::string>& w)
    {
        // The colon must be attached to the name, and a lone ':' is refused because it would give
        // an empty name.
        if (w.size() < 2 || w[1].back() != ':' || w[1].size() < 2)
            return fail("write 'phrase NAME: music'");
        Tokens& t = phrases_[w[1].substr(0, w[1].size() - 1)];
        add_tokens(code.substr(code.find(':') + 1), t);
        return true;
    }

    // The instrument must already be declared at this point, unlike phrases and drums, which are
    // looked up later. More lines for the same instrument in a section continue its music.
    bool section_line(const std::string& instrument_name, const std::string& code)
    {
        if (!section_)
            return fail("'" + instrument_name + ":' is outside a section");
        if (std::none_of(song_.instruments.begin(), song_.instruments.end(),
                         [&](const Instrument& p) { return p.name == instrument_name; }))
            return fail("unknown instrument '" + instrument_name + "'");
        add_tokens(code.substr(code.find(':') + 1), section_->instruments[instrument_name]);
        return true;
    }

    // Stores the line with each word, so that mistakes found during the second pass can still be
    // reported where they were written.
    void add_tokens(const std::string& text, Tokens& out)
    {
        for (const std::string& w : split_words(text))
            out.push_back({w, line_});
    }

    // Returns the music of one instrument in one section, interpreting it on first use and taking
    // it from passages_ when the form repeats the section. Null means that fail() has already set
    // the message.
    const Passage* passage_for(size_t instrument, const std::string& section, const Tokens& music)
    {
        auto key = std::make_pair(instrument, section);
        auto found = passages_.find(key);
        if (found != passages_.end())
            return &found->second;
        Passage passage;
        // Every passage starts at tick 0 with quarter notes and velocity 78, so a length or
        // loudness set in one section does not carry into the next.
        Reader reader{passage, bar_ticks(), song_.resolution, 0, 0, song_.resolution, 78, {}};
        // On channel 10 the words are drum names, as General MIDI reserves that channel for
        // percussion. On the others they are pitches.
        if (!read_music(music, reader, song_.instruments[instrument].channel == 10, 0))
            return nullptr;
        // bar_start moves only when a '|' is read, so the music has to end with a bar line after
        // its last full bar.
        if (reader.tick != reader.bar_start) {
            line_ = music.back().line;
            fail("the last bar of instrument '" + song_.instruments[instrument].name + "' in section '" + section +
                 "' is not full");
            return nullptr;
        }
        passage.length = reader.tick;
        return &passages_.emplace(key, passage).first->second;
    }

    // The running position and settings while music is read. It is passed by reference into
    // phrases, so a length or dynamic set inside a phrase stays in force after it. last holds
    // indices because out.notes may reallocate as it grows.
    struct Reader {
        Passage& out;
        int bar, resolution;
        int tick, bar_start;  // where the next note goes, where the current bar began
        int duration, velocity;
        std::vector<size_t> last;  // the notes that '-' lengthens
    };

    bool read_music(const Tokens& music, Reader& r, bool drums, int depth)
    {
        for (const Token& t : music) {
            line_ = t.line;
            if (!read_token(t.text, r, drums, depth))
                return false;
        }
        return true;
    }

    // Tries the fixed marks first and treats whatever remains as notes. The order matters for
    // drums: one named "s" or "p" would be taken for a length or a dynamic. Pitches start with a
    // capital letter and cannot clash.
    bool read_token(const std::string& t, Reader& r, bool drums, int depth)
    {
        if (t == "|") {
            if (r.tick == r.bar_start)
                return true;  // a bar line at the very start of a line
            // In 3/4 at resolution 480 a bar must hold 1440 ticks, so two quarter notes before the
            // '|' are reported as 960. The held notes in last are kept, so '-' can tie across a
            // bar line.
            if (r.tick - r.bar_start != r.bar)
                return fail("bar of " + std::to_string(r.tick - r.bar_start) + " ticks, expected " +
                            std::to_string(r.bar));
            r.bar_start = r.tick;
            return true;
        }
        if (t[0] == '@') {
            auto p = phrases_.find(t.substr(1));
            if (p == phrases_.end())
                return fail("unknown phrase '" + t + "'");
            // Also ends the recursion when a phrase names itself, directly or through another.
            if (depth > 8)
                return fail("phrases nest too deeply at '" + t + "'");
            // Reading the phrase moves line_ to the phrase's own lines. An error inside it is
            // reported there, and afterwards the number returns to the line that used the phrase.
            int here = line_;
            bool ok = read_music(p->second, r, drums, depth + 1);
            line_ = here;
            return ok;
        }
        for (const Dynamic& d : kDynamics) {
            if (t == d.mark) {
                r.velocity = d.velocity;
                return true;
            }
        }
        // A local is needed because parse_duration can change its output and still return false.
        // The drum "hat" starts like a half note, and r.duration must not change for it.
        int duration = 0;
        if (parse_duration(t, r.resolution, duration)) {
            r.duration = duration;
            return true;
        }
        if (t == "r") {
            // Forgetting the last notes makes a '-' after a rest an error instead of stretching a
            // note across the silence.
            r.last.clear();
            r.tick += r.duration;
            return true;
        }
        if (t == "-") {
            if (r.last.empty())
                return fail("'-' has no note to hold");
            // Adds the current length, which may differ from that of the note: "q C4 h -" at
            // resolution 480 gives 480 + 960 = 1440 ticks. All notes of a chord are extended.
            for (size_t i : r.last)
                r.out.notes[i].length += r.duration;
            r.tick += r.duration;
            return true;
        }
        return chord(t, r, drums);
    }

    // w h q e s (whole .. sixteenth), a dot adds half, a 3 makes it a triplet note.
    static bool parse_duration(const std::string& t, int resolution, int& ticks)
    {
        // Lengths in eighths of a quarter note. At resolution 480, "e" is 480 * 4 / 8 = 240 ticks,
        // "e." is 360 and "e3" is 160. Divisions round down when the resolution does not divide
        // evenly.
        static const std::map<char, int> kQuarters8 = {{'w', 32}, {'h', 16}, {'q', 8}, {'e', 4}, {'s', 2}};
        auto base = kQuarters8.find(t[0]);
        if (base == kQuarters8.end())
            return false;
        std::string rest = t.substr(1);
        ticks = resolution * base->second / 8;
        if (rest.empty())
            return true;
        if (rest == ".") {
            ticks += ticks / 2;
            return true;
        }
        if (rest == "3") {
            ticks = ticks * 2 / 3;
            return true;
        }
        return false;
    }

    // One note, or several joined by '+', all with the current length and loudness.
    bool chord(const std::string& t, Reader& r, bool drums)
    {
        r.last.clear();
        std::string item;
        std::istringstream in(t);
        while (std::getline(in, item, '+')) {
            int key = 0;
            if (!(drums ? drum_key(item, key) : pitch(item, key)))
                return false;
            // The index is noted before the push, when it equals the position of the new note. A
            // later '-' uses it.
            r.last.push_back(r.out.notes.size());
            r.out.notes.push_back({r.tick, r.duration, key, r.velocity});
        }
        // Advances once per chord, not per note, so "C4+E4+G4" sounds together and takes a single
        // length.
        r.tick += r.duration;
        return true;
    }

    bool drum_key(const std::string& name, int& key)
    {
        auto d = drums_.find(name);
        if (d == drums_.end())
            return fail("unknown drum '" + name + "'");
        key = d->second;
        return true;
    }

    // Letter, optional # or b, octave: C4 is middle C (key 60).
    bool pitch(const std::string& p, int& key)
    {
        // Semitones above C, in the order of the letters from A. For C4 the key is 0 + 12 * 5 =
        // 60, and for Bb3 it is 11 - 1 + 12 * 4 = 58.
        static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (p.empty() || p[0] < 'A' || p[0] > 'G')
            return fail("'" + p + "' is neither a note nor a mark");
        key = kSteps[p[0] - 'A'];
        size_t i = 1;
        if (i < p.size() && (p[i] == '#' || p[i] == 'b'))
            key += p[i++] == '#' ? 1 : -1;
        int octave = 0;
        if (!to_int(p.substr(i), octave) || octave < -1 || octave > 9)
            return fail("'" + p + "' has no octave");
        key += 12 * (octave + 1);
        // The octave test alone is not enough: G9 is 127 and fits, but G#9 would be 128 and Cb-1
        // would be -1.
        if (key < 0 || key > 127)
            return fail("'" + p + "' is out of the MIDI range");
        return true;
    }

    // Works on copies, since the passage may be placed again at another start. The gate shortens
    // how long a note sounds but not when the next one begins: 480 ticks at gate 90 become 432.
    // The minimum of 1 keeps very short notes from vanishing.
    void place(Instrument& instrument, const Passage& passage, int start)
    {
        for (const Note& n : passage.notes) {
            Note placed = n;
            placed.tick += start;
            placed.length = std::max(1, n.length * instrument.gate / 100);
            instrument.notes.push_back(placed);
        }
    }

    Song& song_;
    std::string& error_;
    int line_ = 0;
    // The open section, or null when an instrument line would be out of place.
    Section* section_ = nullptr;
    std::map<std::string, Section> sections_;
    std::map<std::string, Tokens> phrases_;
    std::map<std::string, int> drums_;
    // Keyed by instrument index and section name. Indices stay right because no instrument is
    // added once build() runs.
    std::map<std::pair<size_t, std::string>, Passage> passages_;
};

}  // namespace

bool compile_score(const std::string& text, Song& out, std::string& error)
{
    // Clears what the caller passed in, so nothing from an earlier compilation mixes with the new
    // tune.
    out = Song{};
    Compiler compiler(out, error);
    return compiler.read(text) && compiler.build();
}

}  // namespace scorec
