// castlec: compiles the castle sources into the game's "dravnor.dat" and "castle.dat" beside it,
// or reports what is wrong with them as "file:line: message" and exits with status 1, writing
// nothing.
//
//   castlec [-v] -o dravnor.dat assets/castle/*.txt
//
// The way through that the walk found is printed with -v, and after a fault (as far as the
// walk got); otherwise one line says what was written.
#include <iostream>
#include <string>
#include <vector>

#include "castle/castle_compiler.h"
#include "castle/castle_parser.h"
#include "castle_writer.h"
#include "world/castle_file.h"
#include "state/castle_codec.h"

namespace {

int usage()
{
    std::cerr << "usage: castlec [-v] -o OUTPUT SOURCE.txt...\n";
    return 1;
}

// After a fault this runs with `finished` false: the steps end where the walk ended, so the
// closing line about the gate is left out. `out` is then stderr, while the -v listing of a good
// castle goes to stdout.
void print_solution(const castlec::Castle& castle, const castlec::WalkResult& solution, std::ostream& out,
                    bool finished)
{
    int rooms = 0;
    // Room numbers start at 1. A room counts only if the walk reached it and a source defined it,
    // so after a fault a number without a room is left out of the total.
    for (int n = 1; n <= castlec::ROOMS; ++n)
        rooms += solution.reached[n] && castle.room(n).defined ? 1 : 0;
    out << "castlec: " << rooms << " of " << castle.record.rooms_used << " rooms reachable; "
        << (finished ? "a way through" : "the walk so far") << ", round by round:\n";
    int round = 1;
    for (const castlec::WalkStep& step : solution.steps) {
        std::string line;
        for (int i : step.items)
            line += (line.empty() ? "" : ", ") + std::string(item_kind_name(i));
        // Items are joined with ", " and changes with "; ". The first change after some items also
        // gets "; ", because the line is no longer empty: two items and one change give "A, B; C".
        for (castlec::Change c : step.changes)
            line += (line.empty() ? "" : "; ") + castlec::name_of(castle, c);
        out << "  " << round++ << ". " << line << '\n';
    }
    // `round` has already moved past the last step, so after four steps this line is numbered 5.
    if (finished)
        out << "  " << round << ". out through the gate to room " << castle.record.places.way_out_room << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> sources;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // As the last argument, "-o" has no name after it, fails this test and ends in the usage
        // message through the '-' case below. The argument after "-o" is taken as it stands, and a
        // later "-o" replaces an earlier one.
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "-v")
            verbose = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            sources.push_back(arg);
    }
    if (output.empty() || sources.empty())
        return usage();

    castlec::Diagnostics diagnostics;
    std::vector<castlec::CastleSource> texts;
    for (const std::string& path : sources) {
        castlec::CastleSource source{path, ""};
        if (!castlec::read_source_file(path, source.text))
            diagnostics.error(castlec::SourceLine{path, 0}, "cannot read this castle source");
        texts.push_back(source);
    }
    castlec::Castle castle;
    castlec::WalkResult solution;
    // Compiling waits until all sources have been read. After a read error the solution has no
    // steps, so no walk is printed below.
    if (diagnostics.empty())
        castlec::compile_castle(texts, castle, diagnostics, solution);
    if (!diagnostics.empty()) {
        diagnostics.print(std::cerr);
        if (!solution.steps.empty())
            print_solution(castle, solution, std::cerr, false);
        std::cerr << "castlec: " << diagnostics.count() << " error(s), " << output << " not written\n";
        return 1;
    }

    // The record's path is derived from the output's, so only one name is given on the command
    // line. The record is written first, and the packed file is not started if that fails.
    const std::string record = castle_record_path(output);
    std::string failure = castlec::write_plain_file(record, castlec::record_bytes(castle));
    if (!failure.empty()) {
        std::cerr << record << ":0: " << failure << '\n';
        return 1;
    }
    failure = castlec::write_packed(output, castlec::castle_bytes(castle));
    if (!failure.empty()) {
        std::cerr << output << ":0: " << failure << '\n';
        return 1;
    }
    if (verbose)
        print_solution(castle, solution, std::cout, true);
    std::cout << "castlec: wrote " << output << " (" << castle.record.rooms_used << " rooms, "
              << castlec::ROOMS * castlec::RECORD_BYTES << " bytes unpacked) and " << record << '\n';
    return 0;
}
