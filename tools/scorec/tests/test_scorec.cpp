// scorec: a small score becomes the notes it spells and a MIDI file whose events sit on the
// ticks the score gives; mistakes are named with their line.
#include <gtest/gtest.h>

#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "score.h"
#include "smf_writer.h"

namespace {

// Checks the score compiler and the MIDI writer against one small score. The first test compares
// the compiled Song with known ticks, keys and lengths; the second spoils one spot in a copy of
// the text and looks for the line number in the error; the third writes the Song to a file, parses
// the bytes and then has Allegro load it. read_track takes the offset of a track chunk and moves
// it on to the next, so its calls must follow the order of the chunks in the file.
const char* const SMALL_SCORE = R"(title Test Tune
tempo 120
meter 3/4
resolution 96
form A A
instrument flute channel 2 program 74 gate 50
instrument drums channel 10
drum kick 36
section A
flute: mf q C4 D4 e E4 F#4 | h. r |
drums: q kick r kick | kick r r |
)";

struct Event {
    long tick;
    int status;  // with the channel
    int data1;
    int data2;
};

// Reads every channel event of one MTrk chunk with absolute ticks; meta and sysex are skipped.
std::vector<Event> read_track(const std::vector<unsigned char>& f, size_t& at, long& end_tick)
{
    std::vector<Event> out;
    EXPECT_EQ(std::string(f.begin() + at, f.begin() + at + 4), "MTrk");
    const size_t length = (size_t(f[at + 4]) << 24) | (size_t(f[at + 5]) << 16) | (size_t(f[at + 6]) << 8) | f[at + 7];
    size_t p = at + 8;
    const size_t stop = p + length;
    long tick = 0;
    int running = 0;
    // Seven bits a byte, high part first; a set top bit means another byte follows. The gap of 312
    // ticks after the last flute note is stored as 0x82 0x38: 2 * 128 + 56.
    auto varlen = [&]() {
        long v = 0;
        while (p < stop) {
            const unsigned char b = f[p++];
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    while (p < stop) {
        tick += varlen();
        int status = f[p];
        // Running status: a byte with a clear top bit is already the first data byte, so p stays
        // on it and the last channel status holds on.
        if (status & 0x80)
            ++p;
        else
            status = running;
        if (status == 0xff) {
            const int type = f[p++];
            const long n = varlen();
            p += size_t(n);
            if (type == 0x2f)
                end_tick = tick;
            continue;
        }
        if (status == 0xf0 || status == 0xf7) {
            p += size_t(varlen());
            continue;
        }
        running = status;
        const int kind = status & 0xf0;
        const int d1 = f[p++];
        // Program change and channel pressure have one data byte; reading two would put the rest
        // of the track out of step.
        const int d2 = (kind == 0xc0 || kind == 0xd0) ? 0 : f[p++];
        out.push_back({tick, status, d1, d2});
    }
    at = stop;
    return out;
}

TEST(Scorec, ASmallScoreLaysItsNotesAlongTheForm)
{
    scorec::Song song;
    std::string error;
    ASSERT_TRUE(scorec::compile_score(SMALL_SCORE, song, error)) << error;
    EXPECT_EQ(song.tempo, 120);
    EXPECT_EQ(song.resolution, 96);
    EXPECT_EQ(song.total_ticks, 2 * 2 * 3 * 96);  // form A A, two bars of 3/4 each

    ASSERT_EQ(song.instruments.size(), 2u);
    const scorec::Instrument& flute = song.instruments[0];
    EXPECT_EQ(flute.channel, 2);
    EXPECT_EQ(flute.program, 74);
    struct Expected {
        int tick, key, length;
    };
    // q = 96 ticks, e = 48; gate 50 % halves what sounds. Section A plays twice, 576 ticks apart.
    const Expected notes[] = {{0, 60, 48},   {96, 62, 48},  {192, 64, 24}, {240, 66, 24},
                              {576, 60, 48}, {672, 62, 48}, {768, 64, 24}, {816, 66, 24}};
    ASSERT_EQ(flute.notes.size(), std::size(notes));
    for (size_t i = 0; i < std::size(notes); ++i) {
        EXPECT_EQ(flute.notes[i].tick, notes[i].tick) << i;
        EXPECT_EQ(flute.notes[i].key, notes[i].key) << i;
        EXPECT_EQ(flute.notes[i].length, notes[i].length) << i;
        EXPECT_EQ(flute.notes[i].velocity, 78) << i;  // mf
    }
    const scorec::Instrument& drums = song.instruments[1];
    // Three kicks a pass, two passes. Rests add time but no note, so the third kick opens the
    // second bar at 288.
    ASSERT_EQ(drums.notes.size(), 6u);
    EXPECT_EQ(drums.notes[1].tick, 192);
    EXPECT_EQ(drums.notes[2].tick, 288);
    EXPECT_EQ(drums.notes[2].key, 36);
}

TEST(Scorec, MistakesNameTheirLine)
{
    struct Case {
        const char* what;
        const char* change_from;
        const char* change_to;
        const char* message;
    };
    const Case cases[] = {
        {"short bar", "| h. r |", "| h r |", "line 10: bar of 192 ticks, expected 288"},
        {"unknown drum", "q kick r kick", "q kick r snare", "line 11: unknown drum 'snare'"},
        {"channel out of range", "channel 2 program", "channel 17 program", "line 6: "},
    };
    for (const Case& c : cases) {
        std::string text = SMALL_SCORE;
        // Each change_from must occur in the score: find would otherwise give npos and replace
        // would throw.
        text.replace(text.find(c.change_from), std::string(c.change_from).size(), c.change_to);
        scorec::Song song;
        std::string error;
        EXPECT_FALSE(scorec::compile_score(text, song, error)) << c.what;
        // rfind from position 0 can match only at the start, so a case may give just a prefix and
        // leave the rest of the wording open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
    }
}

TEST(Scorec, TheMidiFileHoldsTheNotesOnTheirTicksAndTheLibraryReadsIt)
{
    scorec::Song song;
    std::string error;
    ASSERT_TRUE(scorec::compile_score(SMALL_SCORE, song, error)) << error;
    const std::string path = testing::TempDir() + "scorec_test.mid";
    ASSERT_TRUE(scorec::write_smf(path, song));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> f{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(f.size(), 14u);
    ASSERT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
    EXPECT_EQ((f[8] << 8) | f[9], 1);     // format 1
    ASSERT_EQ((f[10] << 8) | f[11], 3);   // the conductor and two instruments
    EXPECT_EQ((f[12] << 8) | f[13], 96);  // ticks a quarter
    size_t at = 14;
    long end_tick = -1;
    // The conductor's channel events are not looked at, but the call is needed to move `at` on to
    // the flute.
    read_track(f, at, end_tick);
    EXPECT_EQ(end_tick, song.total_ticks + 1);

    const std::vector<Event> flute = read_track(f, at, end_tick);
    EXPECT_EQ(end_tick, song.total_ticks + 1);  // every track ends together: a seamless loop
    std::vector<Event> ons, offs;
    bool program_set = false;
    for (const Event& e : flute) {
        EXPECT_EQ(e.status & 0x0f, 1) << "channel 2 is 1 on the wire";
        if ((e.status & 0xf0) == 0xc0)
            program_set = program_set || e.data1 == 73;  // program 74 counts from 0 on the wire
        if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
            ons.push_back(e);
        else if ((e.status & 0xf0) == 0x80 || ((e.status & 0xf0) == 0x90 && e.data2 == 0))
            offs.push_back(e);
    }
    EXPECT_TRUE(program_set);
    ASSERT_EQ(ons.size(), song.instruments[0].notes.size());
    ASSERT_EQ(offs.size(), ons.size());
    // Ons and offs pair up by index because no two flute notes overlap: the first sounds from tick
    // 1 to 49, the second starts at 97.
    for (size_t i = 0; i < ons.size(); ++i) {
        const scorec::Note& n = song.instruments[0].notes[i];
        EXPECT_EQ(ons[i].tick, n.tick + 1) << i;
        EXPECT_EQ(ons[i].data1, n.key) << i;
        EXPECT_EQ(ons[i].data2, n.velocity) << i;
        EXPECT_EQ(offs[i].tick, n.tick + 1 + n.length) << i;
    }
    const std::vector<Event> drums = read_track(f, at, end_tick);
    ASSERT_FALSE(drums.empty());
    EXPECT_EQ(drums.front().status & 0x0f, 9);  // the drum channel
    EXPECT_EQ(at, f.size());

    // SYSTEM_NONE starts Allegro without a display or input driver, which is enough for load_midi.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    MIDI* midi = load_midi(path.c_str());
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->divisions, 96);
    destroy_midi(midi);
    std::remove(path.c_str());
}

}  // namespace
