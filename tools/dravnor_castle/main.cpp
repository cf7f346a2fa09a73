// dravnor-castle: a castle maker's tool.
//
//   dravnor-castle check PATH [--record FILE] [--keep] [--verdict-dir DIR] [--bound PLACES]
//   dravnor-castle map PATH OUT.png
//
// check compiles the castle in the folder PATH and proves it by playing it through with the
// game's own rules. The first line is the verdict; exit status 0 winnable, 1 not winnable, 2
// when the sources do not compile (or the tool cannot run), 3 when the proof's bound was
// reached before the play came to an end (not proved either way). map draws the castle's map with
// the proof's route on it, and says the verdict. --keep keeps the verdict where the game looks
// for it, in the castle's kept folder under the working directory (kept/NAME, as the game
// keeps its saved game); --verdict-dir DIR keeps it in DIR (the build's, for the castles it
// ships). Either is named by the castle's identity, so the game knows an edit is unproved.
// --bound PLACES sets the places the whole proof's searches may visit (5,000,000).
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "castle/castle_folder.h"
#include "castle_proof.h"
#include "devices/data_files.h"
#include "persist/castle_verdict.h"
#include "state/castle_codec.h"
#include "state/castle_record.h"
#include "world/castle_file.h"
#include "persist/score.h"
#include "proof_replay.h"
#include "route_map.h"
#include "state/item_table.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: dravnor-castle check PATH [--record FILE] [--keep] [--verdict-dir DIR] [--bound PLACES]\n"
                 "       dravnor-castle map PATH OUT.png\n");
    return 2;
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The game's data.dat: in $DRAVNOR_DATA_DIR, beside the tool (the build's game folder), or in
// the data folder the install put it in.
std::string find_data_file()
{
    const char* dir = std::getenv("DRAVNOR_DATA_DIR");
    if (dir && *dir)
        return std::string(dir) + "/data.dat";
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string here = n > 0 ? folder_of(std::string(self, static_cast<std::size_t>(n))) : ".";
    const std::string from_bin = DRAVNOR_CASTLE_DATA_FROM_BIN;
    const std::string installed = (from_bin[0] == '/' ? from_bin : here + "/" + from_bin) + "/data.dat";
    for (const std::string& candidate : {here + "/data.dat", installed})
        if (access(candidate.c_str(), R_OK) == 0)
            return candidate;
    return here + "/data.dat";
}

// Keeps the verdict as verdict-IDENTITY.txt in `dir` (made, the player's alone, when missing).
bool keep_verdict(const std::string& folder, const std::string& dir, const Proof& proof)
{
    CompiledCastle bytes;
    std::vector<std::string> messages;
    if (!open_castle_folder(folder, bytes, messages) ||
        bytes.rooms.size() < static_cast<std::size_t>(ROOM_COUNT * ROOM_RECORD_BYTES)) {
        std::fprintf(stderr, "dravnor-castle: %s: the verdict is not kept: the castle does not open\n", folder.c_str());
        return false;
    }
    const std::vector<unsigned char> rooms(bytes.rooms.begin(), bytes.rooms.begin() + ROOM_COUNT * ROOM_RECORD_BYTES);
    const std::string path = dir + "/" + castle_verdict_name(castle_identity(rooms, bytes.record));
    mkdir(dir.c_str(), 0700);
    CastleVerdict v;
    v.kind = proof.winnable ? CastleVerdict::PROVED : CastleVerdict::NOT_WINNABLE;
    v.score = proof.score;
    v.best_score = proof.best_score;
    v.cause = proof.cause.empty() ? proof.play_note : proof.cause;
    if (!write_castle_verdict(path.c_str(), v)) {
        std::fprintf(stderr, "dravnor-castle: %s: the verdict could not be written\n", path.c_str());
        return false;
    }
    std::printf("verdict kept: %s\n", path.c_str());
    return true;
}

int check(const std::string& folder, const std::string& record, const std::string& map,
          const std::string& verdict_dir = "", long bound = 0)
{
    std::vector<castlec::CastleSource> sources;
    std::string why;
    if (!read_castle_folder(folder, sources, why)) {
        std::printf("does not compile: %s\n", why.c_str());
        return 2;
    }
    static castlec::Castle castle;
    Proof compiled;
    if (!compile_for_proof(sources, castle, compiled)) {
        std::printf("%s\n", verdict_line(compiled).c_str());
        for (std::size_t i = 1; i < compiled.compile_messages.size(); ++i)
            std::printf("%s\n", compiled.compile_messages[i].c_str());
        return 2;
    }
    why = start_prover(find_data_file());
    if (!why.empty()) {
        std::fprintf(stderr, "dravnor-castle: %s\n", why.c_str());
        return 2;
    }
    ProofOptions options;
    options.record_path = record;
    options.fixes = map.empty();
    options.places_bound = bound;
    const Proof proof = prove_castle(castle, options);
    std::printf("%s\n", verdict_line(proof).c_str());
    if (!map.empty()) {
        why = draw_route_map(castle, proof_route(), map);
        if (!why.empty()) {
            std::fprintf(stderr, "dravnor-castle: %s\n", why.c_str());
            return 2;
        }
        std::printf("map: %s, the route through %zu rooms\n", map.c_str(), proof_route().size());
        return proof.winnable ? 0 : proof.unproved ? 3 : 1;
    }
    std::printf(
        "best reachable: %d treasures x %d + %d for the monsters of the rooms reached + %d rooms x %d "
        "(the start room counted again on the first way back into it, as the score counts it)\n",
        proof.best_treasures, TREASURE_POINTS, proof.best_monster_points, proof.best_rooms, ROOM_POINTS);
    if (proof.winnable && proof.score < proof.best_score)
        std::printf(
            "the recording falls short by %d: %d treasures, %d for the monsters it killed, %d rooms; the player "
            "program fights only the monsters in its way and enters only the rooms its errands pass through\n",
            proof.best_score - proof.score, proof.treasures, proof.monster_points, proof.rooms);
    for (const BlockingFact& f : proof.facts) {
        std::printf("%s:%d: %s (keeps %d of the rooms, items and the way out from reach)\n", f.where.file.c_str(),
                    f.where.line, f.what.c_str(), f.blocks);
        if (!f.fix.empty())
            std::printf("  fix: %s%s\n", f.fix.c_str(),
                        f.fix_checked ? (" (checked: " + f.checked_by + ")").c_str() : "");
        else
            std::printf("  no fix found\n");
    }
    if (!proof.fixed_verdict.empty())
        std::printf("with every fix above: %s\n", proof.fixed_verdict.c_str());
    if (!verdict_dir.empty() && proof.unproved)
        std::printf("verdict not kept: the castle is not proved either way\n");
    else if (!verdict_dir.empty() && !keep_verdict(folder, verdict_dir, proof))
        return 2;
    if (!record.empty() && proof.winnable) {
        if (!proof.recorded) {
            std::printf("recording: %s could not be written\n", record.c_str());
        } else {
            const ReplayEnd end = replay_proof(castle, record);
            if (end.fault.empty() && end.escaped)
                std::printf("recording: %s, replayed: the escape with %d treasures, score %d, in %d passes\n",
                            record.c_str(), end.treasures, end.score, end.passes);
            else
                std::printf("recording: %s does not replay to the escape: %s\n", record.c_str(),
                            end.fault.empty() ? "another end" : end.fault.c_str());
        }
    }
    return proof.winnable ? 0 : proof.unproved ? 3 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    if (command == "map")
        return argc == 4 ? check(argv[2], "", argv[3]) : usage();
    if (command != "check")
        return usage();
    std::string folder = argv[2], record, verdict_dir;
    long bound = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--record" && i + 1 < argc) {
            record = argv[++i];
        } else if (arg == "--verdict-dir" && i + 1 < argc) {
            verdict_dir = argv[++i];
        } else if (arg == "--bound" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            bound = std::strtol(argv[++i], &end, 10);
            if (errno != 0 || end == argv[i] || *end != '\0' || bound < 1)
                return usage();
        } else if (arg == "--keep") {
            mkdir("kept", 0700);
            verdict_dir = "kept/" + castle_folder_name(folder);
        } else {
            return usage();
        }
    }
    return check(folder, record, "", verdict_dir, bound);
}
END_OF_MAIN()
