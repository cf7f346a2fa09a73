// wav_writer.cpp: a plain RIFF/WAVE writer: one "fmt " chunk (PCM, mono, 16 bit) and one "data" chunk.
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "state/le_bytes.h"

namespace soundgen {

bool write_wav(const std::string& path, const std::vector<float>& samples, int rate)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<char> bytes;
    const auto put_tag = [&bytes](const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); };
    put_tag("RIFF");
    put_le32(bytes, 36 + data_bytes);
    put_tag("WAVE");
    put_tag("fmt ");
    put_le32(bytes, 16);  // size of the format chunk
    put_le16(bytes, 1);   // PCM
    put_le16(bytes, 1);   // mono
    put_le32(bytes, static_cast<uint32_t>(rate));
    put_le32(bytes, static_cast<uint32_t>(rate) * 2);  // bytes per second
    put_le16(bytes, 2);                                // bytes per frame
    put_le16(bytes, 16);                               // bits per sample
    put_tag("data");
    put_le32(bytes, data_bytes);
    for (float s : samples) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put_le16(bytes, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace soundgen
