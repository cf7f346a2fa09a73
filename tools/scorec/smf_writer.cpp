// smf_writer.cpp: byte-level Standard MIDI File output (header chunk, track chunks, delta times).
#include "smf_writer.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace scorec {
namespace {

using Bytes = std::vector<uint8_t>;

// Each channel is set up (program, volume, pan) at tick 0 and the music starts one tick later:
// Allegro's player starts notes that share the very first tick with their channel's volume
// before the volume takes effect. One tick at the end keeps the loop the same length.
constexpr int kLeadIn = 1;

struct Event {
    int tick;
    int order;  // at the same tick: set-up first, then note-offs, then note-ons, then the end
    Bytes data;
};

void put_var(Bytes& out, uint32_t v)
{  // variable-length quantity
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7F;
    while ((v >>= 7) != 0)
        buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n > 0)
        out.push_back(buf[--n]);
}

void put_be(Bytes& out, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes meta(uint8_t type, const Bytes& body)
{
    Bytes out = {0xFF, type};
    put_var(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes track_chunk(std::vector<Event> events, int end_tick)
{
    events.push_back({end_tick, 3, meta(0x2F, {})});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes body;
    int now = 0;
    for (const Event& e : events) {
        put_var(body, static_cast<uint32_t>(e.tick - now));
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    Bytes chunk = text("MTrk");
    put_be(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes conductor(const Song& song)
{
    std::vector<Event> events;
    events.push_back({0, 0, meta(0x03, text(song.title))});
    int log2_unit = 0;
    for (int u = song.meter_unit; u > 1; u /= 2)
        ++log2_unit;
    events.push_back(
        {0, 0, meta(0x58, {static_cast<uint8_t>(song.meter_beats), static_cast<uint8_t>(log2_unit), 24, 8})});
    Bytes tempo;
    put_be(tempo, static_cast<uint32_t>(60000000 / song.tempo), 3);  // microseconds per quarter
    events.push_back({0, 0, meta(0x51, tempo)});
    return track_chunk(events, song.total_ticks + kLeadIn);
}

Bytes instrument_track(const Instrument& instrument, int end_tick)
{
    const uint8_t ch = static_cast<uint8_t>(instrument.channel - 1);
    std::vector<Event> events;
    events.push_back({0, 0, meta(0x03, text(instrument.name))});
    if (instrument.program > 0)
        events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(instrument.program - 1)}});
    auto controller = [&](uint8_t number, int value) {
        events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), number, static_cast<uint8_t>(value)}});
    };
    controller(7, instrument.volume);
    controller(10, instrument.pan);
    controller(91, instrument.reverb);
    for (const Note& n : instrument.notes) {
        const uint8_t key = static_cast<uint8_t>(n.key);
        const int on = n.tick + kLeadIn;
        events.push_back({on, 2, {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(n.velocity)}});
        events.push_back({on + n.length, 1, {static_cast<uint8_t>(0x80 | ch), key, 64}});
    }
    return track_chunk(events, end_tick);
}

}  // namespace

bool write_smf(const std::string& path, const Song& song)
{
    Bytes file = text("MThd");
    put_be(file, 6, 4);
    put_be(file, 1, 2);  // format 1: tracks play together
    put_be(file, static_cast<uint32_t>(song.instruments.size() + 1), 2);
    put_be(file, static_cast<uint32_t>(song.resolution), 2);
    Bytes track = conductor(song);
    file.insert(file.end(), track.begin(), track.end());
    for (const Instrument& p : song.instruments) {
        track = instrument_track(p, song.total_ticks + kLeadIn);
        file.insert(file.end(), track.begin(), track.end());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace scorec
