// A castle's verdict, kept beside its saved game and named by its identity, so a castle is
// proved once per edit: proved (with the best score its proof reaches), not winnable (with
// the first cause), or not proved at all (no verdict kept, or one that does not read).
#pragma once

#include <cstdint>
#include <string>

struct CastleVerdict {
    enum Kind { UNPROVED, PROVED, NOT_WINNABLE };
    Kind kind = UNPROVED;
    int score = 0;       // the proof's escape score
    int best_score = 0;  // the best reachable score
    std::string cause;   // "file:line: what", when not winnable
};

// The verdict file's name for a castle's identity: "verdict-XXXXXXXX.txt".
std::string castle_verdict_name(uint32_t identity);

// Reads a verdict file: its one line "proved SCORE BEST" or "not winnable: CAUSE". A missing,
// unreadable, overlong or malformed file is UNPROVED.
CastleVerdict read_castle_verdict(const char* path);

// The file's bytes for a verdict (UNPROVED has none: empty).
std::string castle_verdict_bytes(const CastleVerdict& v);

// Replaces the verdict file whole (devices/kept_file.h); false when it could not be.
bool write_castle_verdict(const char* path, const CastleVerdict& v);

// The line the castle box shows for it: "Proved Winnable: Score 1281 Of 1525
// Reachable", "Not Winnable: CAUSE" or
// "Not Proved".
std::string castle_verdict_line(const CastleVerdict& v);
