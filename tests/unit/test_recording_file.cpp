// The recording file: a round trip, and every kind of file that must be refused.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "devices/recording_file.h"
#include "support/headless.h"

namespace {

// The castle checksum stored in the sample recording. read_recording_file must be given the same
// value to accept the file; CASTLE + 1 stands for a different castle.
constexpr uint32_t CASTLE = 0x5EED1234;

// The tests below patch the encoded form of this record by byte offset, so changing the number of
// keys, characters or passes moves those offsets. Polls run in ascending order, may repeat, and
// may equal the poll count, as the last key and character do at 40.
Recording sample_recording()
{
    Recording d;
    d.castle_sum = CASTLE;
    d.seed = 0xCAFEF00D;
    d.polls = 40;
    // Each change must flip the state of its key: KEY_LEFT goes down at poll 0 and up at 3,
    // KEY_ESC down at 3 and up at 9. KEY_T may stay down at the end.
    d.keys = {{0, KEY_LEFT, 1}, {3, KEY_LEFT, 0}, {3, KEY_ESC, 1}, {9, KEY_ESC, 0}, {40, KEY_T, 1}};
    d.chars = {{1, 'B'}, {1, 'o'}, {2, '\r'}, {40, 0xE9}};
    d.ticks = {1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1};  // 11 passes: the last byte is partly used
    return d;
}

void expect_same(const Recording& a, const Recording& b)
{
    EXPECT_EQ(a.castle_sum, b.castle_sum);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.polls, b.polls);
    // A failed ASSERT leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(a.keys.size(), b.keys.size());
    for (size_t i = 0; i < a.keys.size(); ++i) {
        EXPECT_EQ(a.keys[i].poll, b.keys[i].poll) << i;
        EXPECT_EQ(a.keys[i].key, b.keys[i].key) << i;
        EXPECT_EQ(a.keys[i].down, b.keys[i].down) << i;
    }
    ASSERT_EQ(a.chars.size(), b.chars.size());
    for (size_t i = 0; i < a.chars.size(); ++i) {
        EXPECT_EQ(a.chars[i].poll, b.chars[i].poll) << i;
        EXPECT_EQ(a.chars[i].code, b.chars[i].code) << i;
    }
    EXPECT_EQ(a.ticks, b.ticks);
}

// Writes v low byte first, so 41 becomes 41, 0, 0, 0. The vector is not grown: at + 4 must not
// exceed its size.
void put32_at(std::vector<unsigned char>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Seals bytes changed on purpose with a fresh checksum, so that a later check must find them.
void reseal(std::vector<unsigned char>& bytes)
{
    // The checksum is the last four bytes and covers all bytes before it: for the 90 bytes of the
    // sample, it is taken over 86 and stored at 86.
    put32_at(bytes, bytes.size() - 4, crc32_of(bytes.data(), bytes.size() - 4));
}

TEST(RecordingFile, Crc32IsTheZlibOne)
{
    const char* text = "123456789";
    // The well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(crc32_of(reinterpret_cast<const unsigned char*>(text), 9), 0xCBF43926u);
    EXPECT_EQ(crc32_of(nullptr, 0), 0u);
}

TEST(RecordingFile, RoundTripKeepsEveryField)
{
    const Recording d = sample_recording();
    const std::vector<unsigned char> bytes = encode_recording(d);
    // Header 34, five key changes of 6, four characters of 5, two bytes of flags, checksum 4.
    EXPECT_EQ(bytes.size(), 34u + 30 + 20 + 2 + 4);
    EXPECT_EQ(std::memcmp(bytes.data(), "DRAVDEMO", 8), 0);

    Recording back;
    ASSERT_EQ(decode_recording(bytes, back), "");
    expect_same(d, back);

    const std::string path = temp_path("round.rec");
    ASSERT_TRUE(write_recording_file(path.c_str(), d));
    Recording read;
    ASSERT_EQ(read_recording_file(path.c_str(), CASTLE, read), "");
    expect_same(d, read);
    std::remove(path.c_str());
}

// Only a regular file is replaced by a recording: a device under the name (here one whose
// every write fails) is refused.
TEST(RecordingFile, ARecordingNeverReplacesADevice)
{
    EXPECT_FALSE(write_recording_file("/dev/full", sample_recording()));
}

TEST(RecordingFile, AnEmptyGameStillMakesAFile)
{
    Recording empty;
    Recording back;
    // A leftover value, so that the comparison also shows that decoding overwrites what the record
    // held.
    back.polls = 9;
    ASSERT_EQ(decode_recording(encode_recording(empty), back), "");
    expect_same(empty, back);
}

// The offsets used here follow the layout: tag at 0, version at 8, poll count at 18, body from 34.
// A key change is a 4-byte poll, the key and its down flag; a character is a 4-byte poll and its
// code. The flag bytes and the checksum come last.
TEST(RecordingFile, RefusesBrokenFilesNamingTheFault)
{
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
        const char* fault;  // the start of the message
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a Dravnor recording"},
        {"other tag", [](Bytes& b) { b[4] = 'X'; }, "not a Dravnor recording"},
        {"newer version", [](Bytes& b) { b[8] = 2; }, "recorded in format version 2"},
        {"cut in the tag", [](Bytes& b) { b.resize(5); }, "not a Dravnor recording"},
        {"cut after the tag", [](Bytes& b) { b.resize(9); }, "truncated"},
        {"cut in the header", [](Bytes& b) { b.resize(20); }, "truncated"},
        {"cut in the body", [](Bytes& b) { b.resize(b.size() - 5); }, "truncated"},
        {"last byte lost", [](Bytes& b) { b.pop_back(); }, "truncated"},
        {"a byte added", [](Bytes& b) { b.push_back(0); }, "damaged"},
        {"a key flipped", [](Bytes& b) { b[34 + 4] ^= 0x01; }, "damaged: its checksum"},
        {"a flag flipped", [](Bytes& b) { b[b.size() - 6] ^= 0x02; }, "damaged: its checksum"},
        {"the checksum flipped", [](Bytes& b) { b.back() ^= 0x80; }, "damaged: its checksum"},
        {"a seed bit flipped", [](Bytes& b) { b[15] ^= 0x10; }, "damaged: its checksum"},
        // Sealed again with a matching checksum: the contents themselves must be checked.
        {"a poll beyond the count",
         [](Bytes& b) {
             // Four changes of 6 bytes are skipped, so the fifth, at poll 40, moves to 41, one
             // past the count.
             put32_at(b, 34 + 6 * 4, 41);
             reseal(b);
         },
         "damaged: a key change lies outside"},
        {"polls out of order",
         [](Bytes& b) {
             // The first two polls become 5 and 0. Both lie within the count of 40, so only their
             // order is wrong.
             put32_at(b, 34 + 6, 0);
             put32_at(b, 34, 5);
             reseal(b);
         },
         "damaged: a key change lies outside"},
        {"a change that changes nothing",
         [](Bytes& b) {
             // The down flag of the second change: KEY_LEFT would be pressed at poll 3 while still
             // down from poll 0.
             b[34 + 6 + 5] = 1;
             reseal(b);
         },
         "damaged: a key change does not change"},
        {"no such key",
         [](Bytes& b) {
             b[34 + 4] = KEY_MAX;
             reseal(b);
         },
         "damaged: a key change names no key"},
        {"a character beyond the polls",
         [](Bytes& b) {
             // Past the header, 30 bytes of key changes and three characters of 5 bytes lies the
             // poll of the fourth character; it goes from 40 to 41.
             put32_at(b, 34 + 30 + 15, 41);
             reseal(b);
         },
         "damaged: a typed character"},
        {"bits after the last flag",
         [](Bytes& b) {
             // Eleven passes fill the first flag byte and the three low bits of the second, so its
             // top bit belongs to no pass.
             b[b.size() - 5] |= 0x80;
             reseal(b);
         },
         "damaged: stray bits"},
    };
    for (const Case& c : cases) {
        Bytes bytes = encode_recording(sample_recording());
        c.spoil(bytes);
        Recording d;
        // A marker value: decoding must leave the caller's record alone when it refuses the bytes.
        d.polls = 123;
        const std::string fault = decode_recording(bytes, d);
        // Searching backwards from position 0 can match only there, so this tests that the message
        // begins with the expected text.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.name << ": " << fault;
        EXPECT_EQ(d.polls, 123) << c.name << ": a refused file changed the record";
    }
}

TEST(RecordingFile, ReadingRefusesAnotherCastleAndMissingFiles)
{
    const std::string path = temp_path("other.rec");
    write_plain(path, encode_recording(sample_recording()));
    Recording d;
    d.seed = 7;
    EXPECT_EQ(read_recording_file(path.c_str(), CASTLE + 1, d),
              "recorded on another castle (the checksum of dravnor.dat differs)");
    EXPECT_EQ(d.seed, 7u);
    std::remove(path.c_str());
    EXPECT_EQ(read_recording_file(path.c_str(), CASTLE, d), "cannot be opened");
}

TEST(RecordingFile, ChecksumOfAFileIsThatOfItsBytes)
{
    const std::string path = temp_path("sum.bin");
    write_plain(path, {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    uint32_t sum = 0;
    ASSERT_TRUE(crc32_of_file(path.c_str(), sum));
    EXPECT_EQ(sum, 0xCBF43926u);
    std::remove(path.c_str());
    EXPECT_FALSE(crc32_of_file(path.c_str(), sum));
}

}  // namespace

namespace {

// Counts past 100 hours of play are refused, sealed checksum or not: a header of 2^31-1
// polls would otherwise replay without end (and its poll count overflow).
TEST(RecordingFile, CountsPastTheLongestPlayAreRefused)
{
    struct Row {
        const char* label;
        uint32_t polls, passes;
        bool taken;
    };
    const Row rows[] = {
        {"the longest play", uint32_t(MAX_RECORDING_POLLS), 11, true},
        {"a poll more", uint32_t(MAX_RECORDING_POLLS) + 1, 11, false},
        {"2^31-1 polls", 0x7fffffffu, 11, false},
        {"2^32-1 polls", 0xffffffffu, 11, false},
    };
    for (const Row& r : rows) {
        std::vector<unsigned char> bytes = encode_recording(sample_recording());
        // The sample's changes, at polls 0 to 40, stay inside the raised count, so the limit alone
        // decides.
        put32_at(bytes, 18, r.polls);
        reseal(bytes);
        Recording d;
        const std::string fault = decode_recording(bytes, d);
        EXPECT_EQ(fault.empty(), r.taken) << r.label << ": " << fault;
    }
    // A header promising more passes than the file's length can hold.
    std::vector<unsigned char> bytes = encode_recording(sample_recording());
    // At eight passes a byte this count would need 536,870,910 bytes of flags, where the file has
    // 2.
    put32_at(bytes, 22, 0xfffffff0u);
    reseal(bytes);
    Recording d;
    EXPECT_NE(decode_recording(bytes, d), "");
    // The true pass count goes back first, so that the key count is the only fault left. At 6
    // bytes each, 0x40000000 changes need 6,442,450,944 bytes, which does not fit in 32 bits.
    put32_at(bytes, 22, 11);
    put32_at(bytes, 26, 0x40000000u);  // key changes
    reseal(bytes);
    EXPECT_NE(decode_recording(bytes, d), "");
}

}  // namespace
