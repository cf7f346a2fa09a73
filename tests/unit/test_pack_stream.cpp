// Packed files made in memory read back through the library's own reader, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "persist/pack_stream.h"
#include "persist/packed_file.h"
#include "support/headless.h"

namespace {

// Packs byte streams with pack_stream, writes them to a temporary file and expects
// read_packed_file to give back the same bytes. The streams range from empty and constant to
// noise, runs and distant repeats, and a last test checks that repeats really shrink. The size
// limit given to the reader leaves 100 bytes to spare, so surplus output shows up in the
// comparison.
std::vector<uint8_t> through_the_library(const std::vector<uint8_t>& stream)
{
    const std::string path = temp_path("pack_stream");
    const std::vector<uint8_t> packed = pack_stream(stream);
    write_plain(path, packed);
    std::vector<uint8_t> back;
    EXPECT_TRUE(read_packed_file(path.c_str(), stream.size() + 100, back));
    std::remove(path.c_str());
    return back;
}

TEST(PackStream, TheLibraryReadsBackWhatWasPacked)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(20000), few_values(40800), runs, far_repeats;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    for (uint8_t& b : few_values)
        b = " #c*"[random() % 4];
    for (int i = 0; i < 300; ++i)
        runs.insert(runs.end(), static_cast<size_t>(i % 40 + 1), static_cast<uint8_t>(i));
    // A block repeated just inside and just outside the reach of the window.
    std::vector<uint8_t> block(100);
    for (uint8_t& b : block)
        b = static_cast<uint8_t>(random());
    // Each copy of the block starts gap + 100 bytes after the one before, so the distances tried
    // are 4078, 4079, 4096 and 5100.
    for (int gap : {4078 - 100, 4079 - 100, 4096 - 100, 5000}) {
        far_repeats.insert(far_repeats.end(), block.begin(), block.end());
        far_repeats.insert(far_repeats.end(), static_cast<size_t>(gap), 0x55);
    }
    far_repeats.insert(far_repeats.end(), block.begin(), block.end());

    const std::vector<uint8_t> cases[] = {{},    {42},       {0, 0, 0}, std::vector<uint8_t>(40800, 0),
                                          noise, few_values, runs,      far_repeats};
    for (const std::vector<uint8_t>& stream : cases)
        EXPECT_EQ(through_the_library(stream), stream) << stream.size() << " bytes";
}

TEST(PackStream, RepeatsAreCompressed)
{
    const std::vector<uint8_t> zeros(40800, 0);
    const std::vector<uint8_t> packed = pack_stream(zeros);
    EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + 4), (std::vector<uint8_t>{'s', 'l', 'h', '!'}));
    // The limit is 5100 bytes; 40800 / 18 is about 2267 pairs, or 4534 bytes, and one flag bit for
    // each adds about 284.
    EXPECT_LT(packed.size(), 40800u / 8);  // at best 18 bytes in 2, plus the flag bytes
}

}  // namespace
