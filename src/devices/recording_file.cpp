// The recording file, written and read field by field, all numbers little-endian.
//
//   offset  bytes  field
//        0      8  tag "DRAVDEMO"
//        8      2  format version (1)
//       10      4  CRC-32 of dravnor.dat
//       14      4  random seed
//       18      4  polls after poll 0
//       22      4  passes
//       26      4  K, the number of key changes
//       30      4  C, the number of typed characters
//       34   6 K   key changes: poll (4), scancode (1), 1 down / 0 up (1)
//            5 C   typed characters: poll (4), character code (1)
//     (P + 7) / 8  timer flags, one bit a pass, pass i in bit i % 8 of byte i / 8
//   last        4  CRC-32 of every byte before it
//
// Reading trusts nothing: the length must be exactly what the header promises, the checksum
// must match, polls must run in order within the recorded count, every key change must
// change its key, and the castle's checksum must be that of the castle at hand.
#include "devices/recording_file.h"

#include <allegro.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "devices/kept_file.h"
#include "state/le_bytes.h"

namespace {

// A regular file opened for reading without waiting; nullptr with errno EINVAL for anything else.
std::FILE* open_regular_stream(const char* path)
{
    // On failure fd is negative and fdopen is skipped, so errno still holds the reason when
    // read_recording_file looks at it.
    const int fd = open_regular_file(path);
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
    // When fdopen fails it leaves the descriptor open, so it has to be closed here. On success the
    // stream owns it, and the caller's fclose closes both.
    if (fd >= 0 && !f)
        close(fd);
    return f;
}

// Spelled letter by letter so that there is no terminating zero: sizeof TAG is 8, exactly the
// bytes written and compared.
const char TAG[8] = {'D', 'R', 'A', 'V', 'D', 'E', 'M', 'O'};
// Tag 8, version 2 and six 32-bit fields: 8 + 2 + 6 * 4 = 34, the offset of the first key change.
constexpr size_t HEADER_BYTES = 34;
constexpr size_t KEY_CHANGE_BYTES = 6;
constexpr size_t CHAR_BYTES = 5;
constexpr size_t SUM_BYTES = 4;
constexpr long MAX_FILE_BYTES = 64L << 20;  // far beyond a day of play

// The table for the reflected CRC-32, built on the first call. Entry n is what eight single-bit
// steps make of the byte value n, which lets crc32_of advance a whole byte with one lookup.
const uint32_t* crc_table()
{
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    return table;
}

// Returns an empty string when the order and the values hold, else the fault to show. Replay
// indexes its key snapshot with these scancodes unchecked, so a key outside 1 to KEY_MAX - 1 must
// be refused here.
std::string check_polls(const Recording& d)
{
    // Every key starts up, as a replay's snapshot does. A key already held when recording began is
    // noted as a change to down at poll 0, so a key's first change is always a press.
    bool down[KEY_MAX] = {};
    int32_t last = 0;
    for (const KeyChange& k : d.keys) {
        // Equal polls are allowed, since several keys can change at one poll. As last starts at 0,
        // a negative poll is refused too.
        if (k.poll < last || k.poll > d.polls)
            return "damaged: a key change lies outside the recorded polls";
        if (k.key == 0 || k.key >= KEY_MAX || k.down > 1)
            return "damaged: a key change names no key";
        if (down[k.key] == (k.down != 0))
            return "damaged: a key change does not change its key";
        down[k.key] = k.down != 0;
        last = k.poll;
    }
    last = 0;
    for (const TypedChar& c : d.chars) {
        if (c.poll < last || c.poll > d.polls)
            return "damaged: a typed character lies outside the recorded polls";
        last = c.poll;
    }
    return "";
}

}  // namespace

// The register starts with all bits set and is inverted at the end, as standard CRC-32 asks. With
// length 0 nothing is read and the result is 0.
uint32_t crc32_of(const unsigned char* bytes, size_t length)
{
    const uint32_t* table = crc_table();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// On failure sum keeps its former value, so the caller must test the result before using it.
bool crc32_of_file(const char* path, uint32_t& sum)
{
    std::FILE* f = open_regular_stream(path);
    if (!f)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok)
        sum = crc32_of(bytes.data(), bytes.size());
    return ok;
}

std::vector<unsigned char> encode_recording(const Recording& rec)
{
    std::vector<unsigned char> out(TAG, TAG + sizeof TAG);
    put_le16(out, RECORDING_VERSION);
    put_le32(out, rec.castle_sum);
    put_le32(out, rec.seed);
    put_le32(out, static_cast<uint32_t>(rec.polls));
    put_le32(out, static_cast<uint32_t>(rec.ticks.size()));
    put_le32(out, static_cast<uint32_t>(rec.keys.size()));
    put_le32(out, static_cast<uint32_t>(rec.chars.size()));
    for (const KeyChange& k : rec.keys) {
        put_le32(out, static_cast<uint32_t>(k.poll));
        out.push_back(k.key);
        out.push_back(k.down);
    }
    for (const TypedChar& c : rec.chars) {
        put_le32(out, static_cast<uint32_t>(c.poll));
        out.push_back(c.code);
    }
    // The flag bytes are added as zeros and then only set bits are ORed in, which leaves the spare
    // bits of the last byte 0, as decode_recording demands. With 9 passes there are 2 bytes, and
    // pass 8 is bit 0 of the second.
    const size_t flags_at = out.size();
    out.resize(flags_at + (rec.ticks.size() + 7) / 8, 0);
    for (size_t i = 0; i < rec.ticks.size(); ++i)
        if (rec.ticks[i])
            out[flags_at + i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    // The sum is computed before put_le32 appends it, so it covers everything but itself.
    put_le32(out, crc32_of(out.data(), out.size()));
    return out;
}

// Returns an empty string on success, else the fault; rec is assigned only on success. The checks
// go from the outside in, each making the reads after it stay within bytes.
std::string decode_recording(const std::vector<unsigned char>& bytes, Recording& rec)
{
    const size_t size = bytes.size();
    const unsigned char* p = bytes.data();
    if (size < sizeof TAG || std::memcmp(p, TAG, sizeof TAG) != 0)
        return "not a Dravnor recording (it does not begin with DRAVDEMO)";
    if (size < sizeof TAG + 2)
        return "truncated: it ends inside its header";
    // Checked before the full header length, so a file of another version is reported as such even
    // if it is shorter than this version's header.
    const uint32_t version = get_le16(p + 8);
    if (version != RECORDING_VERSION)
        return "recorded in format version " + std::to_string(version) + ", this game reads version " +
               std::to_string(RECORDING_VERSION);
    if (size < HEADER_BYTES + SUM_BYTES)
        return "truncated: it ends inside its header";

    const uint32_t polls = get_le32(p + 18);
    const uint32_t passes = get_le32(p + 22);
    const uint32_t key_count = get_le32(p + 26);
    const uint32_t char_count = get_le32(p + 30);
    // Every count is bounded by what the file's length can hold, and by a sane play length.
    if (polls > uint32_t(MAX_RECORDING_POLLS) || passes > uint32_t(MAX_RECORDING_POLLS))
        return "damaged: its header counts " + std::to_string(polls) + " polls and " + std::to_string(passes) +
               " passes, more than 100 hours of play";
    // Cannot wrap below zero, as the size was just checked. Dividing body rather than multiplying
    // the counts keeps the 32-bit counts from overflowing.
    const size_t body = size - HEADER_BYTES - SUM_BYTES;
    if (key_count > body / KEY_CHANGE_BYTES || char_count > body / CHAR_BYTES || (passes + 7) / 8 > body)
        return "truncated: its header counts more than " + std::to_string(size) + " bytes can hold";
    // The counts may each fit and still not fit together, so the sum decides. For 2 key changes, 1
    // character and 9 passes it is 34 + 12 + 5 + 2 + 4 = 57.
    const uint64_t expected = HEADER_BYTES + uint64_t(key_count) * KEY_CHANGE_BYTES +
                              uint64_t(char_count) * CHAR_BYTES + (uint64_t(passes) + 7) / 8 + SUM_BYTES;
    if (size < expected)
        return "truncated: " + std::to_string(size) + " bytes where its header promises " + std::to_string(expected);
    if (size > expected)
        return "damaged: " + std::to_string(size) + " bytes where its header promises " + std::to_string(expected);
    if (get_le32(p + size - SUM_BYTES) != crc32_of(p, size - SUM_BYTES))
        return "damaged: its checksum does not match its contents";

    Recording d;
    d.castle_sum = get_le32(p + 10);
    d.seed = get_le32(p + 14);
    d.polls = static_cast<int32_t>(polls);
    d.keys.reserve(key_count);
    d.chars.reserve(char_count);
    d.ticks.reserve(passes);
    size_t at = HEADER_BYTES;
    // A stored poll of 2^31 or more turns negative in the cast, and check_polls then refuses it.
    for (uint32_t i = 0; i < key_count; ++i, at += KEY_CHANGE_BYTES)
        d.keys.push_back({static_cast<int32_t>(get_le32(p + at)), p[at + 4], p[at + 5]});
    for (uint32_t i = 0; i < char_count; ++i, at += CHAR_BYTES)
        d.chars.push_back({static_cast<int32_t>(get_le32(p + at)), p[at + 4]});
    for (uint32_t i = 0; i < passes; ++i)
        d.ticks.push_back(((p[at + i / 8] >> (i % 8)) & 1) != 0);
    // With 9 passes, bits 1 to 7 of the second flag byte must be 0. When passes is a multiple of 8
    // there is no partly used byte, and the index would land on the checksum.
    if (passes % 8 != 0 && (p[at + passes / 8] >> (passes % 8)) != 0)
        return "damaged: stray bits after the last timer flag";
    const std::string fault = check_polls(d);
    if (!fault.empty())
        return fault;
    rec = std::move(d);
    return "";
}

std::string read_recording_file(const char* path, uint32_t castle_sum, Recording& rec)
{
    std::FILE* f = open_regular_stream(path);
    if (!f)
        return errno == EINVAL ? "not a regular file" : "cannot be opened";
    std::vector<unsigned char> bytes;
    struct stat st;
    // The size only saves reallocations; the loop below counts the bytes itself, so a file that
    // grows meanwhile is still held to the limit.
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MAX_FILE_BYTES)
        bytes.reserve(static_cast<size_t>(st.st_size));
    unsigned char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= size_t(MAX_FILE_BYTES))
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return "cannot be read";
    if (bytes.size() > size_t(MAX_FILE_BYTES))
        return "too large to be a recording";
    // Decoded into a local first, so a recording made on another castle leaves rec untouched as
    // well.
    Recording d;
    const std::string fault = decode_recording(bytes, d);
    if (!fault.empty())
        return fault;
    if (d.castle_sum != castle_sum)
        return "recorded on another castle (the checksum of dravnor.dat differs)";
    rec = std::move(d);
    return "";
}

bool write_recording_file(const char* path, const Recording& rec) { return replace_file(path, encode_recording(rec)); }
