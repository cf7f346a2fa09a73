// The walk over a resource file before the library's loader gets it: small files made here,
// object by object, as the library writes them.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "devices/data_walk.h"
#include "support/headless.h"

namespace {

int32_t kind_of(const char* k)
{
    const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(k[i])); };
    return static_cast<int32_t>((byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3));
}

// Writes a resource file of these objects: each its kind and what its chunk holds.
struct Object {
    const char* kind;
    std::function<void(PACKFILE*)> body;
};

std::string write_resource_file(const std::vector<Object>& objects)
{
    const std::string path = temp_path("walk.dat");
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    EXPECT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(static_cast<int32_t>(objects.size()), f);
    for (const Object& o : objects) {
        pack_mputl(kind_of(o.kind), f);
        PACKFILE* chunk = pack_fopen_chunk(f, FALSE);
        o.body(chunk);
        f = pack_fclose_chunk(chunk);
    }
    pack_fclose(f);
    return path;
}

void small_picture(PACKFILE* f)
{
    pack_mputw(16, f);  // bits
    pack_mputw(2, f);   // width
    pack_mputw(2, f);   // height
    for (int i = 0; i < 2 * 2 * 2; ++i)
        pack_putc(0, f);
}

// A one-coloured font of one range, first..last, each glyph 8 by 2; glyphs_written of them
// actually there.
std::function<void(PACKFILE*)> one_range_font(int first, int last, int glyphs_written)
{
    return [=](PACKFILE* f) {
        pack_mputw(0, f);
        pack_mputw(1, f);  // ranges
        pack_putc(1, f);   // mono
        pack_mputl(first, f);
        pack_mputl(last, f);
        for (int g = 0; g < glyphs_written; ++g) {
            pack_mputw(8, f);
            pack_mputw(2, f);
            pack_putc(0xff, f);
            pack_putc(0x81, f);
        }
    };
}

TEST(DataWalk, EveryGlyphOfAFontRangeIsWalkedToTheLast)
{
    struct Case {
        const char* what;
        int glyphs_written;
        bool sound;
    } cases[] = {
        {"the whole range A..C", 3, true},
        {"the last glyph missing", 2, false},
        {"only the first glyph", 1, false},
    };
    for (const Case& c : cases) {
        const std::string path =
            write_resource_file({{"BMP ", small_picture}, {"FONT", one_range_font('A', 'C', c.glyphs_written)}});
        const std::string fault = resource_file_fault(path.c_str());
        EXPECT_EQ(fault.empty(), c.sound) << c.what << ": " << fault;
        if (!c.sound) {
            EXPECT_NE(fault.find("truncated"), std::string::npos) << c.what << ": " << fault;
        }
        std::remove(path.c_str());
    }
}

// Every kind the library's loader parses, and the game never uses, is refused before the
// loader sees it, and so is -1, which it cannot load; raw data passes.
TEST(DataWalk, KindsTheLoaderParsesAreRefusedAndRawDataPasses)
{
    const auto raw = [](PACKFILE* f) {
        for (int i = 0; i < 16; ++i)
            pack_putc(i, f);
    };
    for (const char* kind : {"FILE", "SAMP", "MIDI", "PAT ", "FLIC", "RLE ", "CMP ", "XCMP", "PAL "}) {
        const std::string path = write_resource_file({{"BMP ", small_picture}, {kind, raw}});
        const std::string fault = resource_file_fault(path.c_str());
        EXPECT_NE(fault.find("a kind of object the game does not use"), std::string::npos) << kind << ": " << fault;
        std::remove(path.c_str());
    }
    // -1 marks the empty slots of the loader's table of kinds: the library would call a null
    // function for it.
    const std::string empty_slot = write_resource_file({{"BMP ", small_picture}, {"\xff\xff\xff\xff", raw}});
    EXPECT_NE(resource_file_fault(empty_slot.c_str()).find("object 1: an object of kind -1"), std::string::npos)
        << resource_file_fault(empty_slot.c_str());
    std::remove(empty_slot.c_str());
    for (const char* kind : {"DATA", "info"}) {
        const std::string path = write_resource_file({{"BMP ", small_picture}, {kind, raw}});
        EXPECT_EQ(resource_file_fault(path.c_str()), "") << kind;
        std::remove(path.c_str());
    }
}

// The library's unpacker sets only the window's first 4078 bytes: a packed file or chunk
// whose stream copies from the rest before writing there would be read by the loader from
// whatever memory held, other bytes than the walk saw. Such files are refused; copying from
// the zeros is sound (and refused only as the walk refuses what it finds).
TEST(DataWalk, PackedStreamsThatCopyUnsetWindowBytesAreRefused)
{
    // "ALL.", one object of kind "DATA" holding 0 bytes.
    const std::vector<unsigned char> stream = {'A', 'L', 'L', '.', 0, 0, 0, 1, 'D', 'A',
                                               'T', 'A', 0,   0,   0, 0, 0, 0, 0,   0};
    // The match of 3 bytes first, then the stream's bytes as literals; a flag byte for each
    // eight items.
    const auto packed_file = [&](unsigned char from_low, unsigned char from_high) {
        std::vector<std::vector<unsigned char>> items = {{from_low, from_high}};
        for (unsigned char c : stream)
            items.push_back({c});
        std::vector<unsigned char> bytes = {'s', 'l', 'h', '!'};
        for (size_t at = 0; at < items.size();) {
            unsigned char flags = 0;
            std::vector<unsigned char> group;
            for (int bit = 0; bit < 8 && at < items.size(); ++bit, ++at) {
                if (items[at].size() == 1)
                    flags |= static_cast<unsigned char>(1 << bit);
                group.insert(group.end(), items[at].begin(), items[at].end());
            }
            bytes.push_back(flags);
            bytes.insert(bytes.end(), group.begin(), group.end());
        }
        const std::string path = temp_path("window.dat");
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    struct Case {
        const char* what;
        unsigned char low, high;
        bool refused;
    } cases[] = {
        {"from 4094, never written", 0xfe, 0xf0, true},
        {"from 4078, where the first byte goes: read before it is written", 0xee, 0xf0, true},
        {"from 0, the zeros", 0x00, 0x00, false},
        {"from 4075, the last zeros", 0xeb, 0xf0, false},
    };
    for (const Case& c : cases) {
        const std::string path = packed_file(c.low, c.high);
        const std::string fault = resource_file_fault(path.c_str());
        EXPECT_EQ(fault.find("copies bytes it never wrote") != std::string::npos, c.refused) << c.what << ": " << fault;
        std::remove(path.c_str());
    }
    // A chunk packed on its own, as the library writes one.
    const std::string path = temp_path("packed_chunk.dat");
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    ASSERT_NE(f, nullptr);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl(1, f);
    pack_mputl(kind_of("DATA"), f);
    PACKFILE* chunk = pack_fopen_chunk(f, TRUE);
    for (int i = 0; i < 64; ++i)
        pack_putc('x', chunk);
    pack_fclose(pack_fclose_chunk(chunk));
    EXPECT_NE(resource_file_fault(path.c_str()).find("a chunk packed on its own"), std::string::npos)
        << resource_file_fault(path.c_str());
    std::remove(path.c_str());
}

}  // namespace
