// Fuzz target of the castle source reader and its checks: any text either compiles into a
// castle the game's own load takes, or is refused with messages that each name a file and a
// line; nothing crashes or hangs on the way, and no file is read or written.
#include <string>
#include <vector>

#include "castle/castle_bytes.h"
#include "castle/castle_compiler.h"
#include "fuzz_fixture.h"
#include "state/castle_codec.h"
#include "world/castle_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two sources: the text up to the first NUL, and what follows it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    std::vector<castlec::CastleSource> sources = {{"a.txt", text.substr(0, nul)}};
    if (nul != std::string::npos)
        sources.push_back({"b.txt", text.substr(nul + 1)});
    castlec::Castle castle;
    castlec::Diagnostics diagnostics;
    castlec::WalkResult solution;
    if (!castlec::compile_castle(sources, castle, diagnostics, solution)) {
        const std::vector<std::string> lines = diagnostics.lines_by_weight();
        require(!lines.empty(), "a refused castle says nothing");
        for (const std::string& line : lines)
            require(line.compare(0, 6, "a.txt:") == 0 || line.compare(0, 6, "b.txt:") == 0,
                    "a message names no source file");
        return 0;
    }
    const std::vector<unsigned char> record = castlec::record_bytes(castle);
    require(record.size() == CASTLE_RECORD_FILE_BYTES, "castle.dat has another size");
    require(load_castle_bytes(castlec::castle_bytes(castle), record).empty(), "the game refuses a compiled castle");
    return 0;
}
