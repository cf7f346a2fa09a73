// LZSS as the library reads it: a flag byte for each group of eight items, bit set for a
// literal byte; a match is two bytes holding a 12-bit window position and its length less 3
// (3 to 18 bytes). The window is 4096 bytes and writing starts at position 4078. Matches
// only ever reach back into bytes already written, so the window's initial contents never
// matter.
#include "persist/pack_stream.h"

namespace {

constexpr int MAX_DISTANCE = LZSS_WINDOW - LZSS_MAX_MATCH;  // a copy never overwrites what it reads
constexpr int HASH_SIZE = 1 << 12;
constexpr int CHAIN_LIMIT = 64;

int hash_at(const std::vector<uint8_t>& s, size_t i)
{
    return ((s[i] << 8) ^ (s[i + 1] << 4) ^ s[i + 2]) & (HASH_SIZE - 1);
}

// Collects items eight at a time behind their flag byte.
struct GroupWriter {
    std::vector<uint8_t>& out;
    size_t flag_at = 0;
    int items = 8;

    void start_item(bool literal)
    {
        if (items == 8) {
            flag_at = out.size();
            out.push_back(0);
            items = 0;
        }
        if (literal)
            out[flag_at] |= static_cast<uint8_t>(1 << items);
        ++items;
    }
};

}  // namespace

std::vector<uint8_t> pack_stream(const std::vector<uint8_t>& s)
{
    std::vector<uint8_t> out = {'s', 'l', 'h', '!'};
    GroupWriter groups{out};
    std::vector<int> head(HASH_SIZE, -1), previous(s.size(), -1);
    auto remember = [&](size_t i) {
        if (i + LZSS_MIN_MATCH <= s.size()) {
            const int h = hash_at(s, i);
            previous[i] = head[h];
            head[h] = static_cast<int>(i);
        }
    };

    size_t i = 0;
    while (i < s.size()) {
        int best_length = 0;
        size_t best_from = 0;
        if (i + LZSS_MIN_MATCH <= s.size()) {
            int tries = CHAIN_LIMIT;
            for (int c = head[hash_at(s, i)]; c >= 0 && tries-- > 0; c = previous[c]) {
                const size_t from = static_cast<size_t>(c);
                if (i - from > MAX_DISTANCE)
                    break;
                int n = 0;
                while (n < LZSS_MAX_MATCH && i + n < s.size() && s[from + n] == s[i + n])
                    ++n;
                if (n > best_length) {
                    best_length = n;
                    best_from = from;
                    if (n == LZSS_MAX_MATCH)
                        break;  // no later candidate can be longer, and ties keep the nearest
                }
            }
        }
        if (best_length >= LZSS_MIN_MATCH) {
            const int position = static_cast<int>((LZSS_START + best_from) % LZSS_WINDOW);
            groups.start_item(false);
            out.push_back(static_cast<uint8_t>(position & 0xff));
            out.push_back(static_cast<uint8_t>(((position >> 4) & 0xf0) | (best_length - LZSS_MIN_MATCH)));
            for (int k = 0; k < best_length; ++k)
                remember(i + k);
            i += best_length;
        } else {
            groups.start_item(true);
            out.push_back(s[i]);
            remember(i);
            ++i;
        }
    }
    return out;
}
