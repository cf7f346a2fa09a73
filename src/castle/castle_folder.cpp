// Opening a castle folder: every file looked at before it is opened, none larger than a
// castle could need, and nothing written.
#include "castle/castle_folder.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

#include "castle/castle_bytes.h"
#include "castle/castle_compiler.h"
#include "devices/data_files.h"
#include "state/castle_codec.h"
#include "world/castle_file.h"

namespace {

// Far more than any castle of 84 rooms needs (the shipped one's sources are 110 KB).
constexpr std::size_t MOST_SOURCE_BYTES = 1 << 20;
constexpr std::size_t MOST_SOURCE_FILES = 200;

// A file called just ".txt" has four characters and is not taken. The comparison is
// case-sensitive, so "A.TXT" is not taken either.
bool ends_with_txt(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0; }

// Reads a regular file whole, at most `limit` bytes; false when it cannot or is larger.
bool read_castle_file(const std::string& path, std::string& text, std::size_t limit)
{
    // The kind is tested before fopen because merely opening something like a FIFO can block.
    if (file_kind(path.c_str()) != FileKind::regular)
        return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    text.clear();
    char buffer[4096];
    std::size_t n;
    // Reading stops once the text passes the limit, so an oversized file costs at most one buffer
    // beyond it. A file of exactly `limit` bytes is accepted.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= limit)
        text.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart.
    const bool ok = !std::ferror(f) && text.size() <= limit;
    std::fclose(f);
    return ok;
}

}  // namespace

std::vector<std::string> castle_source_names(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, the same as one without sources.
    if (DIR* dir = opendir(folder.c_str())) {
        // Up to 201 names are collected, one more than allowed, so that the caller can see the
        // limit was passed.
        while (const dirent* e = readdir(dir))
            if (ends_with_txt(e->d_name) && names.size() <= MOST_SOURCE_FILES)
                names.push_back(e->d_name);
        closedir(dir);
    }
    // readdir promises no order. Sorting makes the parse order, and with it the messages, the same
    // on each run.
    std::sort(names.begin(), names.end());
    return names;
}

bool open_castle_folder(const std::string& folder, CompiledCastle& out, std::vector<std::string>& messages)
{
    messages.clear();
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        messages.push_back(folder + ":0: not a folder that can be read");
        return false;
    }
    const std::vector<std::string> names = castle_source_names(folder);
    if (names.size() > MOST_SOURCE_FILES) {
        messages.push_back(folder + ":0: more than 200 castle sources");
        return false;
    }
    if (names.empty()) {
        // The compiled files, as the build writes them.
        const std::string rooms = folder + "/dravnor.dat";
        if (file_kind(rooms.c_str()) != FileKind::regular) {
            messages.push_back(folder + ":0: neither castle sources (*.txt) nor dravnor.dat are here");
            return false;
        }
        const std::string record = castle_record_path(rooms);
        std::string text;
        // `out.rooms` is filled before the record is read, so a later failure can leave `out` half
        // filled. Use it only after a true result.
        if (!read_packed_bytes(rooms.c_str(), out.rooms, ROOM_COUNT * ROOM_RECORD_BYTES)) {
            messages.push_back(rooms + ":0: the file cannot be opened as a packed file");
            return false;
        }
        if (!read_castle_file(record, text, CASTLE_RECORD_FILE_BYTES)) {
            messages.push_back(record + ":0: the file cannot be read, or is larger than a castle record");
            return false;
        }
        out.record.assign(text.begin(), text.end());
        return true;
    }
    std::vector<castlec::CastleSource> sources;
    std::size_t total = 0;
    for (const std::string& name : names) {
        castlec::CastleSource source{name, ""};
        // The limit holds for each file and for their sum. Two sources of 600 KiB each pass alone,
        // but the second brings the total to 1200 KiB and is the one named in the message.
        if (!read_castle_file(folder + "/" + name, source.text, MOST_SOURCE_BYTES) ||
            (total += source.text.size()) > MOST_SOURCE_BYTES) {
            messages.push_back(name + ":0: cannot be read as a castle source (a regular file of at most 1 MiB)");
            return false;
        }
        sources.push_back(source);
    }
    castlec::Castle castle;
    castlec::Diagnostics diagnostics;
    castlec::WalkResult solution;
    if (!castlec::compile_castle(sources, castle, diagnostics, solution)) {
        messages = diagnostics.lines_by_weight();
        return false;
    }
    // Both byte images are made from the same checked castle. The walk in `solution` served only
    // as a check and is dropped.
    out.rooms = castlec::castle_bytes(castle);
    out.record = castlec::record_bytes(castle);
    return true;
}
