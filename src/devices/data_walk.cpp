// The resource file's layout, as the library writes it (all numbers big-endian):
//
//   "ALL." (after the packed file's own signature), the object count, then per object:
//     properties: "prop", the property's kind, its length, its text
//     the object's kind, then a chunk: its stored length (negative when packed on its own),
//     its data length, and the data:
//       "BMP ": bits (16), width (16), height (16), the pixels row by row
//       any kind the loader does not parse ("DATA", "info"): raw bytes, copied as they are
//       (but -1, the mark of an empty slot in the loader's table of kinds, which it cannot load)
//       "FONT": 0 (16), the range count (16), per range: mono (8), first and last character
//               (32 each), per glyph width and height (16 each) and its bits, each row
//               rounded up to a byte (the game's font is one-coloured: mono 1)
//
// The loader allocates what these sizes ask for and reads on without checking, so a
// truncated or damaged file crashes it. The library's unpacker sets only part of its LZSS
// window before it starts, so a packed file (or chunk) copying from the rest would be read
// differently by the loader than by the walk: such files are refused. The walk reads every byte the loader would read and
// refuses sizes no picture of the game can have.
#include "devices/data_walk.h"

#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <unistd.h>
#include <vector>

#include "devices/kept_file.h"
#include "state/lzss_window.h"

namespace {

constexpr uint32_t id(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint8_t(d);
}

constexpr uint32_t MAGIC = id('A', 'L', 'L', '.');
constexpr uint32_t PROPERTY = id('p', 'r', 'o', 'p');
constexpr uint32_t BITMAP_KIND = id('B', 'M', 'P', ' ');
constexpr uint32_t FONT_KIND = id('F', 'O', 'N', 'T');
// Kinds the library's loader parses (beyond pictures and fonts), none of which the game uses.
// Any other kind ("DATA", the dat tool's "info") is raw bytes that the loader only copies.
constexpr uint32_t PARSED_KINDS[] = {id('F', 'I', 'L', 'E'), id('S', 'A', 'M', 'P'), id('M', 'I', 'D', 'I'),
                                     id('P', 'A', 'T', ' '), id('F', 'L', 'I', 'C'), id('R', 'L', 'E', ' '),
                                     id('C', 'M', 'P', ' '), id('X', 'C', 'M', 'P'), id('P', 'A', 'L', ' ')};

// The kind that marks an empty slot of the loader's table of kinds: an object of it reaches
// that slot, whose loader is missing, and the library calls a null function.
constexpr uint32_t EMPTY_SLOT_KIND = 0xffffffffu;

bool parsed_kind(uint32_t kind)
{
    for (uint32_t k : PARSED_KINDS)
        if (k == kind)
            return true;
    return false;
}
constexpr uint32_t MAX_OBJECTS = 4096;
constexpr uint32_t MAX_PROPERTY_BYTES = 4096;
constexpr int MAX_SIDE = 4096;  // no picture of the game comes near it
constexpr int MAX_RANGES = 256;
constexpr uint32_t MAX_GLYPHS = 65536;

// Reads numbers and runs of bytes from one packfile, noting the first short read.
struct In {
    PACKFILE* f;
    bool short_read = false;

    uint32_t number(int bytes)
    {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int c = pack_getc(f);
            if (c == EOF) {
                short_read = true;
                return 0;
            }
            v = (v << 8) | static_cast<uint32_t>(c);
        }
        return v;
    }
    int16_t word() { return static_cast<int16_t>(number(2)); }
    int32_t longword() { return static_cast<int32_t>(number(4)); }

    // Reads n bytes and forgets them.
    void skip(uint64_t n)
    {
        static char scratch[4096];
        while (n > 0 && !short_read) {
            const long part = static_cast<long>(n < sizeof scratch ? n : sizeof scratch);
            if (pack_fread(scratch, part, f) != part)
                short_read = true;
            n -= static_cast<uint64_t>(part);
        }
    }
};

int bytes_per_pixel(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32:
    case -32: return 4;
    default: return 0;
    }
}

bool side_fits(int v) { return v >= 0 && v <= MAX_SIDE; }

std::string walk_bitmap(In& in)
{
    const int bits = in.word();
    const int w = in.word();
    const int h = in.word();
    if (in.short_read)
        return "";
    const int bpp = bytes_per_pixel(bits);
    if (bpp == 0 || !side_fits(w) || !side_fits(h))
        return "a picture of impossible size or depth";
    in.skip(uint64_t(w) * uint64_t(h) * uint64_t(bpp));
    return "";
}

std::string walk_font(In& in)
{
    if (in.word() != 0)
        return in.short_read ? "" : "a font in a format the game does not use";
    const int ranges = in.word();
    if (in.short_read)
        return "";
    if (ranges < 1 || ranges > MAX_RANGES)
        return "a font with an impossible number of ranges";
    for (int r = 0; r < ranges && !in.short_read; ++r) {
        const uint32_t mono = in.number(1);
        const uint32_t first = in.number(4);
        const uint32_t last = in.number(4);
        if (in.short_read)
            return "";
        if (mono != 1)
            return "a font that is not one-coloured, which the game does not use";
        if (last < first || last - first >= MAX_GLYPHS)
            return "a font range of impossible size";
        for (uint32_t g = first; g <= last && !in.short_read; ++g) {
            const int w = in.word();
            const int h = in.word();
            if (in.short_read)
                return "";
            if (!side_fits(w) || !side_fits(h))
                return "a font glyph of impossible size";
            in.skip(uint64_t((w + 7) / 8) * uint64_t(h));
        }
    }
    return "";
}

// True when the packed file's LZSS stream copies from a part of the window it has not yet
// written and the library's unpacker never sets: the loader would read whatever its memory
// held there, other bytes than this walk read. A stored file ("slh.") has no window.
bool reads_unset_window(int fd)
{
    uint8_t block[8192];
    size_t at = 0, end = 0;
    auto next = [&]() -> int {
        if (at == end) {
            ssize_t n;
            do
                n = read(fd, block, sizeof block);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return -1;
            at = 0;
            end = static_cast<size_t>(n);
        }
        return block[at++];
    };
    const char packed[] = {'s', 'l', 'h', '!'};
    for (const char c : packed)
        if (next() != static_cast<uint8_t>(c))
            return false;
    bool set[LZSS_WINDOW];
    for (int i = 0; i < LZSS_WINDOW; ++i)
        set[i] = i < LZSS_START;
    int r = LZSS_START;
    for (;;) {
        const int flags = next();
        if (flags < 0)
            return false;
        for (int bit = 0; bit < 8; ++bit) {
            const int c = next();
            if (c < 0)
                return false;
            if (flags & (1 << bit)) {
                set[r] = true;
                r = (r + 1) & (LZSS_WINDOW - 1);
                continue;
            }
            const int j = next();
            if (j < 0)
                return false;
            const int from = c | ((j & 0xf0) << 4);
            for (int k = 0; k < (j & 0x0f) + LZSS_MIN_MATCH; ++k) {
                if (!set[(from + k) & (LZSS_WINDOW - 1)])
                    return true;
                set[r] = true;
                r = (r + 1) & (LZSS_WINDOW - 1);
            }
        }
    }
}

std::string walk_objects(In& in)
{
    if (in.number(4) != MAGIC)
        return in.short_read ? "truncated: it ends in its header" : "not a resource file (no \"ALL.\" header)";
    const uint32_t count = in.number(4);
    if (in.short_read)
        return "truncated: it ends in its header";
    if (count == 0 || count > MAX_OBJECTS)
        return "malformed: an impossible number of objects";
    for (uint32_t i = 0; i < count; ++i) {
        const std::string where = "object " + std::to_string(i);
        uint32_t kind = in.number(4);
        while (kind == PROPERTY && !in.short_read) {
            in.number(4);
            const uint32_t length = in.number(4);
            if (length > MAX_PROPERTY_BYTES)
                return "malformed: " + where + ": a property of impossible length";
            in.skip(length);
            kind = in.number(4);
        }
        if (in.short_read)
            return "truncated: it ends at " + where;
        if (kind == EMPTY_SLOT_KIND)
            return "malformed: " + where + ": an object of kind -1, which no resource file holds";
        if (parsed_kind(kind))
            return "malformed: " + where + ": a kind of object the game does not use";
        // The library's own chunk reader, which the loader uses too.
        PACKFILE* chunk = pack_fopen_chunk(in.f, FALSE);
        if (!chunk)
            return "truncated: it ends at " + where;
        // The game's files hold none, and the library's unpacker of such a chunk sets only
        // part of its window: refused, as a packed file reaching into that part is.
        if (chunk->normal.flags & PACKFILE_FLAG_PACK) {
            in.f = pack_fclose_chunk(chunk);
            return "malformed: " + where + ": a chunk packed on its own, which the game does not use";
        }
        In body{chunk};
        std::string fault;
        if (kind == BITMAP_KIND)
            fault = walk_bitmap(body);
        else if (kind == FONT_KIND)
            fault = walk_font(body);
        else
            while (pack_getc(chunk) != EOF) {
            }
        if (fault.empty() && body.short_read)
            fault = "truncated: it ends inside " + where;
        else if (!fault.empty())
            fault = "malformed: " + where + ": " + fault;
        in.f = pack_fclose_chunk(chunk);
        if (!fault.empty())
            return fault;
        if (!in.f)
            return "truncated: it ends after " + where;
    }
    return "";
}

}  // namespace

std::string resource_file_fault(const char* path)
{
    const int fd = open_regular_file(path);
    if (fd >= 0) {
        const bool unset = reads_unset_window(fd);
        close(fd);
        if (unset)
            return "malformed: its packed stream copies bytes it never wrote";
    }
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f)
        return "the file could not be read as a resource file (not a packed file)";
    In in{f};
    const std::string fault = walk_objects(in);
    if (in.f)
        pack_fclose(in.f);
    return fault;
}
