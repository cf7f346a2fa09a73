// castle_proof_bench: the prover's CPU time over the shipped castles and over single-edit
// mutations of the shipped castle's source (an exit cut or redirected, an item or a monster
// moved, a wall put in or taken out, a place moved), each verdict checked: a "winnable" whose
// recording does not replay to the escape with the treasures named, or a "not winnable" with
// no fix, is a fault.
//
//   castle_proof_bench DATA.DAT SOURCE_DIR FIRST LAST [CASTLE_DIR...]
//
// proves the castles named, then mutations FIRST..LAST-1 (seeded by their number), one line
// each: "kind verdict-class cpu-seconds places-searched ok|FAULT first-line".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "castle_proof.h"
#include "proof_replay.h"

namespace {

// Holds a castle's source as lines per file, so that one edit can be made in place and the whole
// turned back into sources to compile. main reads the shipped source once into a base Text, and
// for each mutation number copies it, lets mutate change the copy and hands the result of
// sources_of to prove_and_check. mutate finds the lines to change through rooms_of and find_line,
// and pick_tile draws the spot. prove_and_check compiles, proves and replays, and main counts each
// false it returns towards the exit status. start_prover must have succeeded before that.
struct Text {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> lines;
};

Text text_of(const std::vector<castlec::CastleSource>& sources)
{
    Text t;
    for (const castlec::CastleSource& s : sources) {
        t.names.push_back(s.name);
        t.lines.emplace_back();
        std::istringstream in(s.text);
        for (std::string l; std::getline(in, l);)
            t.lines.back().push_back(l);
    }
    return t;
}

// The inverse of text_of. Every line gets a newline, so a file whose last line had none gains one.
std::vector<castlec::CastleSource> sources_of(const Text& t)
{
    std::vector<castlec::CastleSource> out;
    for (std::size_t f = 0; f < t.names.size(); ++f) {
        std::string s;
        for (const std::string& l : t.lines[f])
            s += l + "\n";
        out.push_back({t.names[f], s});
    }
    return out;
}

// Where each room's header, exits line and first tile row are.
struct RoomAt {
    // file stays -1 for a room without a header, and callers test that before they index the
    // lines. In exits, 0 stands for not found yet.
    int file = -1, header = 0, exits = 0, first_row = 0;
};

std::vector<RoomAt> rooms_of(const Text& t)
{
    // One more than the highest room number, so that rooms 1 to 84 are indexed by their own number
    // and entry 0 is left over.
    std::vector<RoomAt> at(85);
    for (std::size_t f = 0; f < t.lines.size(); ++f)
        for (std::size_t i = 0; i < t.lines[f].size(); ++i) {
            int n = 0;
            // The blank in sscanf's format also matches no blank at all, so "room12" would read as
            // 12; the compare insists on the space.
            if (std::sscanf(t.lines[f][i].c_str(), "room %d", &n) == 1 && t.lines[f][i].compare(0, 5, "room ") == 0 &&
                n >= 1 && n <= 84) {
                at[n].file = static_cast<int>(f);
                at[n].header = static_cast<int>(i);
                for (std::size_t k = i; k < t.lines[f].size(); ++k) {
                    // The first exits line counts, and the scan ends at the first tile row, so the
                    // exits must stand above the drawing.
                    if (t.lines[f][k].compare(0, 6, "exits ") == 0 && !at[n].exits)
                        at[n].exits = static_cast<int>(k);
                    if (!t.lines[f][k].empty() && t.lines[f][k][0] == '|') {
                        at[n].first_row = static_cast<int>(k);
                        break;
                    }
                }
            }
        }
    return at;
}

// The line must begin with "exits ", whose six characters are skipped. Reading stops at the first
// word that is not a number, so the result may hold fewer than four.
std::vector<int> exits_of(const std::string& line)
{
    std::istringstream in(line.substr(6));
    std::vector<int> e;
    for (int x; in >> x;)
        e.push_back(x);
    return e;
}

std::string exits_line(const std::vector<int>& e)
{
    std::string s = "exits";
    for (int x : e)
        s += " " + std::to_string(x);
    return s;
}

// Gives the first line that begins with start, in file order. file is set only on a match; with -1
// it keeps its old value.
int find_line(const Text& t, const std::string& start, int& file)
{
    for (std::size_t f = 0; f < t.lines.size(); ++f)
        for (std::size_t i = 0; i < t.lines[f].size(); ++i)
            if (t.lines[f][i].compare(0, start.size(), start) == 0) {
                file = static_cast<int>(f);
                return static_cast<int>(i);
            }
    return -1;
}

// In the order of mutate's case numbers: main indexes this with the kind mutate returns.
const char* const KINDS[] = {"exit-cut", "exit-redirected", "item-moved", "monster-moved",
                             "wall-put", "wall-taken",      "place-moved"};
// mutate draws an index from 0 to 21 and looks for "item NAME:", so the count and the spelling
// must agree with it and with the source.
const char* const ITEMS[] = {"Lamp",        "Scepter",     "Book",         "Magic Wand",    "Sword",    "Key",
                             "Eye Glasses", "Helmet",      "Wine Flask",   "Crystal Ball",  "Necklace", "Holy Cross",
                             "Diamond",     "Silver Bars", "Ruby",         "Jade Figurine", "Harp",     "Hourglass",
                             "Large Gem",   "Goldbar",     "Fancy Goblet", "Crown"};

// A random drawn tile of a random room that `want` accepts.
bool pick_tile(std::mt19937& rng, const Text& t, const std::vector<RoomAt>& at, bool (*want)(char), int& room, int& row,
               int& col)
{
    for (int tries = 0; tries < 200; ++tries) {
        // row and col count from 0, and their ranges start at 1, so the first row and column of a
        // drawing are not picked.
        room = std::uniform_int_distribution<int>(1, 83)(rng);
        row = std::uniform_int_distribution<int>(1, 16)(rng);
        col = std::uniform_int_distribution<int>(1, 22)(rng);
        // A tile row opens with '|', so tile col is character col + 1: for col 5, index 6.
        if (at[room].file >= 0 && want(t.lines[at[room].file][at[room].first_row + row][col + 1]))
            return true;
    }
    return false;
}

bool is_floor(char c) { return c == ' '; }
bool is_passable(char c) { return c == ' ' || c == '*'; }
// Whatever is not one of these five characters counts as wall, the 'c' that wall-put draws
// included.
bool is_wall(char c) { return !(c == ' ' || c == '*' || c == '#' || c == 'm' || c == 'n'); }

// Makes at most one edit of a random kind and returns the kind. When no fitting line or tile turns
// up, the text stays as it was and is still proved under that kind.
int mutate(std::mt19937& rng, Text& t)
{
    const std::vector<RoomAt> at = rooms_of(t);
    const int kind = std::uniform_int_distribution<int>(0, 6)(rng);
    int room = 0, row = 0, col = 0, file = 0;
    switch (kind) {
    case 0:
    case 1: {
        for (int tries = 0; tries < 100; ++tries) {
            room = std::uniform_int_distribution<int>(1, 83)(rng);
            if (at[room].file < 0)
                continue;
            std::string& line = t.lines[at[room].file][at[room].exits];
            std::vector<int> e = exits_of(line);
            const int slot = std::uniform_int_distribution<int>(0, 3)(rng);
            // A slot holding 0 has no exit to change, and exits to room 84 are left alone; either
            // way another room and slot are drawn.
            if (e.size() < 4 || e[slot] == 0 || e[slot] == 84)
                continue;
            const int other = e[slot];
            // Only this side of a redirected exit changes; the old neighbour's exits still lead
            // here.
            e[slot] = kind == 0 ? 0 : std::uniform_int_distribution<int>(1, 83)(rng);
            line = exits_line(e);
            if (kind == 0 && at[other].file >= 0) {
                // A cut works both ways: if room 5 led to 9, each 5 among room 9's first four
                // exits becomes 0 too. The changed line is already stored, so a room that led to
                // itself is read back with its cut.
                std::string& back = t.lines[at[other].file][at[other].exits];
                std::vector<int> b = exits_of(back);
                for (std::size_t s = 0; s < 4 && s < b.size(); ++s)
                    if (b[s] == room)
                        b[s] = 0;
                back = exits_line(b);
            }
            break;
        }
        break;
    }
    case 2: {
        const std::string name = ITEMS[std::uniform_int_distribution<int>(0, 21)(rng)];
        const int i = find_line(t, "item " + name + ":", file);
        // The source counts an item's rows and columns from 1, so a pick of row 3, col 7 is
        // written as row 4 col 8.
        if (i >= 0 && pick_tile(rng, t, at, is_floor, room, row, col))
            t.lines[file][i] = "item " + name + ": room " + std::to_string(room) + " row " + std::to_string(row + 1) +
                               " col " + std::to_string(col + 1);
        break;
    }
    case 3: {
        std::vector<std::pair<int, int>> monsters;
        for (std::size_t f = 0; f < t.lines.size(); ++f)
            for (std::size_t i = 0; i < t.lines[f].size(); ++i)
                if (t.lines[f][i].compare(0, 8, "monster ") == 0)
                    monsters.push_back({static_cast<int>(f), static_cast<int>(i)});
        if (monsters.empty() || !pick_tile(rng, t, at, is_floor, room, row, col))
            break;
        auto [f, i] = monsters[std::uniform_int_distribution<std::size_t>(0, monsters.size() - 1)(rng)];
        std::string& line = t.lines[f][i];
        // The text before ": room " and from " hp " on is kept, so only the monster's place
        // changes. Its x and y are tiles counted from 0, unlike an item's.
        const std::size_t colon = line.find(": room ");
        const std::size_t hp = line.find(" hp ");
        if (colon != std::string::npos && hp != std::string::npos)
            line = line.substr(0, colon) + ": room " + std::to_string(room) + " x " + std::to_string(col) + " y " +
                   std::to_string(row) + line.substr(hp);
        break;
    }
    case 4:
        if (pick_tile(rng, t, at, is_passable, room, row, col))
            t.lines[at[room].file][at[room].first_row + row][col + 1] = 'c';
        break;
    case 5:
        if (pick_tile(rng, t, at, is_wall, room, row, col))
            t.lines[at[room].file][at[room].first_row + row][col + 1] = ' ';
        break;
    default: {
        const int i = find_line(t, "start ", file);
        // The start is written in pixels, x before y, at 32 to a tile: row 3, col 7 gives 224 96.
        if (i >= 0 && pick_tile(rng, t, at, is_floor, room, row, col))
            t.lines[file][i] =
                "start " + std::to_string(room) + " " + std::to_string(col * 32) + " " + std::to_string(row * 32);
        break;
    }
    }
    return kind;
}

// Counts the CPU time of all the process's threads, so only differences between two calls mean
// anything.
double cpu_now()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Proves one castle and checks its verdict; prints its line. False on a fault.
bool prove_and_check(const char* kind, const std::vector<castlec::CastleSource>& sources)
{
    char rec[] = "/tmp/castle_proof_bench_XXXXXX";
    // mkstemp creates the file to reserve a unique name; the recording goes by path, so the
    // descriptor is closed at once.
    const int fd = mkstemp(rec);
    if (fd >= 0)
        close(fd);
    ProofOptions options;
    options.record_path = rec;
    static castlec::Castle castle;
    // The castle is static and outlives the call, so it is emptied before the next one is compiled
    // into it.
    castle = castlec::Castle();
    const double t0 = cpu_now();
    Proof proof;
    // Compiling falls inside the measured time, and a failed compile skips the proof.
    const bool compiled = compile_for_proof(sources, castle, proof);
    if (compiled)
        proof = prove_castle(castle, options);
    const double seconds = cpu_now() - t0;
    std::string verdict = "does-not-compile", fault;
    if (compiled && proof.winnable) {
        verdict = proof.treasures == 13 ? "winnable-13" : "winnable-fewer";
        // The recording must reach the escape with the same treasures and score the proof claims;
        // a shortfall in any of them is a fault.
        const ReplayEnd end = replay_proof(castle, rec);
        if (!end.fault.empty() || !end.escaped || end.treasures != proof.treasures || end.score != proof.score)
            fault = "the recording replays to " + (end.fault.empty() ? std::string("another end") : end.fault);
    } else if (compiled && proof.unproved) {
        // Giving no verdict is a class of its own and not a fault, as is a source that does not
        // compile.
        verdict = "not-proved";
    } else if (compiled) {
        verdict = "not-winnable";
        // One blocking fact with a fix is enough; an empty list of facts is a fault too.
        bool any_fix = false;
        for (const BlockingFact& f : proof.facts)
            any_fix = any_fix || !f.fix.empty();
        if (!any_fix)
            fault = "no fix";
    }
    std::remove(rec);
    std::printf("%s %s %.3f %ld %s %s\n", kind, verdict.c_str(), seconds, proof.places_searched,
                fault.empty() ? "ok" : ("FAULT(" + fault + ")").c_str(), verdict_line(proof).c_str());
    // Flushed per castle, so that results show at once when the output goes to a pipe or file.
    std::fflush(stdout);
    return fault.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: castle_proof_bench DATA.DAT SOURCE_DIR FIRST LAST [CASTLE_DIR...]\n");
        return 2;
    }
    const std::string why = start_prover(argv[1]);
    if (!why.empty()) {
        std::fprintf(stderr, "castle_proof_bench: %s\n", why.c_str());
        return 2;
    }
    int faults = 0;
    for (int a = 5; a < argc; ++a) {
        std::vector<castlec::CastleSource> sources;
        std::string err;
        if (!read_castle_folder(argv[a], sources, err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 2;
        }
        faults += !prove_and_check("shipped", sources);
    }
    std::vector<castlec::CastleSource> shipped;
    std::string err;
    if (!read_castle_folder(argv[2], shipped, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 2;
    }
    const Text base = text_of(shipped);
    for (int n = std::atoi(argv[3]); n < std::atoi(argv[4]); ++n) {
        // Seeded by n alone, so mutation 7 is the same whether the run starts at 0 or at 7. The
        // distributions are the standard library's own, so another library may draw other edits.
        std::mt19937 rng(static_cast<uint32_t>(20270104 + n));
        Text t = base;
        const int kind = mutate(rng, t);
        // CASTLE_PROOF_BENCH_KEEP=DIR keeps each mutation's sources in DIR/N/, to look into.
        if (const char* keep = std::getenv("CASTLE_PROOF_BENCH_KEEP")) {
            const std::string dir = std::string(keep) + "/" + std::to_string(n);
            // Makes only the last level, so DIR itself must exist. A folder left by an earlier run
            // is reused and its files overwritten.
            if (mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST)
                for (const castlec::CastleSource& s : sources_of(t)) {
                    // The name is cut from its last slash on, slash included: a/b.txt goes to
                    // DIR/N/b.txt.
                    const std::string name = dir + s.name.substr(s.name.rfind('/'));
                    if (std::FILE* f = std::fopen(name.c_str(), "w")) {
                        std::fputs(s.text.c_str(), f);
                        std::fclose(f);
                    }
                }
        }
        // Starts the line that prove_and_check finishes, so a mutation's line has its number ahead
        // of the kind.
        std::printf("%d ", n);
        faults += !prove_and_check(KINDS[kind], sources_of(t));
    }
    // 1 means that some verdict was a fault; 2 is kept for bad arguments and files that fail to
    // load.
    return faults == 0 ? 0 : 1;
}
