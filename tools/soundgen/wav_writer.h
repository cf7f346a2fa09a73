// wav_writer.h: writes mono 16-bit PCM WAV files of the kind Allegro's load_sample reads.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Samples run from -1 to 1 and are rounded and clamped to 16 bits. Returns false on an I/O error.
bool write_wav(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace soundgen
