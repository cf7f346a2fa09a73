// The order of castlec's checks.
#include "castle/castle_compiler.h"

#include "castle/castle_checks.h"
#include "castle/castle_header.h"
#include "castle/castle_parser.h"

namespace castlec {

bool compile_castle_rooms(const std::vector<CastleSource>& sources, Castle& castle, Diagnostics& diagnostics)
{
    // Parsing goes on after a source with errors, so one run reports the mistakes of all the
    // files.
    for (const CastleSource& source : sources)
        parse_castle_source(source.name, source.text, castle, diagnostics);
    // A room slot the castle leaves unused is all wall, without text or exits.
    for (CastleRoom& room : castle.rooms)
        if (!room.defined) {
            // Each row gets its full COLS characters. `defined` stays false, so check_castle_parts
            // still refuses an item or monster put in this room.
            room.rows.fill(std::string(COLS, 'c'));
            room.header = room.exits_line = castle.first_source;
            room.row_lines.fill(castle.first_source);
            room.text_lines.fill(castle.first_source);
        }
    check_all_rooms_present(castle, diagnostics);
    if (diagnostics.empty())
        check_castle_parts(castle, diagnostics);
    // Tested again because check_castle_parts may itself have added errors.
    if (diagnostics.empty()) {
        check_fixed_places(castle, diagnostics);
        check_exits(castle, diagnostics);
    }
    return diagnostics.empty();
}

bool compile_castle(const std::vector<CastleSource>& sources, Castle& castle, Diagnostics& diagnostics,
                    WalkResult& solution)
{
    // When the rooms fail, the walk is skipped and `solution` is left as the caller passed it.
    if (compile_castle_rooms(sources, castle, diagnostics))
        check_walks(castle, diagnostics, solution);
    return diagnostics.empty();
}

}  // namespace castlec
