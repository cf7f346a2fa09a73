// castlec: compiles the castle sources into the game's "dravnor.dat", or reports what is wrong
// with them as "file:line: message" and exits with status 1, writing nothing.
//
//   castlec -o dravnor.dat assets/castle/*.txt
#include <iostream>
#include <string>
#include <vector>

#include "castle_compiler.h"
#include "castle_parser.h"
#include "castle_writer.h"
#include "state/item_table.h"

namespace {

int usage()
{
    std::cerr << "usage: castlec -o OUTPUT SOURCE.txt...\n";
    return 1;
}

void print_solution(const castlec::WalkResult& solution)
{
    int rooms = 0;
    for (bool r : solution.reached)
        rooms += r ? 1 : 0;
    std::cout << "castlec: " << rooms << " of 84 rooms reachable; a way through, round by round:\n";
    int round = 1;
    for (const castlec::WalkStep& step : solution.steps) {
        std::string line;
        for (int i : step.items)
            line += (line.empty() ? "" : ", ") + std::string(item_table[i].name);
        for (castlec::Change c : step.changes)
            line += (line.empty() ? "" : "; ") + std::string(castlec::name_of(c));
        std::cout << "  " << round++ << ". " << line << '\n';
    }
    std::cout << "  " << round << ". out through the gate to room 84\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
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
    if (diagnostics.empty())
        castlec::compile_castle(texts, castle, diagnostics, solution);
    if (!diagnostics.empty()) {
        diagnostics.print(std::cerr);
        std::cerr << "castlec: " << diagnostics.count() << " error(s), " << output << " not written\n";
        return 1;
    }

    const std::string failure = castlec::write_packed(output, castlec::castle_bytes(castle));
    if (!failure.empty()) {
        std::cerr << output << ":0: " << failure << '\n';
        return 1;
    }
    print_solution(solution);
    std::cout << "castlec: wrote " << output << " (84 rooms, " << castlec::ROOMS * castlec::RECORD_BYTES
              << " bytes unpacked)\n";
    return 0;
}
