// start_recorded_game and finish_recorded_game over the recording device and its file.
#include "shell/recorded_game.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "devices/data_files.h"
#include "devices/demo.h"

namespace {

// Non-null only between a successful start and the finish; finish_recorded_game tells by it
// whether there is a recording to write.
std::FILE* record_file = nullptr;
const char* record_path = nullptr;

bool refuse(const char* path, const char* fault)
{
    std::fprintf(stderr, "dravnor: %s: recording refused: %s\n", path, fault);
    return false;
}

}  // namespace

// The castle's checksum ties a recording to its dravnor.dat: a replay hands it to read_demo_file,
// and a recording hands it to begin_recording. The replay begins only once the file has been read
// without fault.
bool start_recorded_game(const Options& options)
{
    uint32_t castle_sum = 0;
    const bool castle_read = crc32_of_file(data_path("dravnor.dat").c_str(), castle_sum);
    if (options.replay) {
        if (!castle_read)
            return refuse(options.replay, "dravnor.dat, the castle it must match, cannot be read");
        Demo demo;
        const std::string fault = read_demo_file(options.replay, castle_sum, demo);
        if (!fault.empty())
            return refuse(options.replay, fault.c_str());
        begin_replay(demo, options.fast);
    }
    if (options.record) {
        // A missing castle is left to the start-up, which stops the game naming it.
        record_file = std::fopen(options.record, "wb");
        if (!record_file) {
            std::fprintf(stderr, "dravnor: %s: cannot be written: %s\n", options.record, std::strerror(errno));
            return false;
        }
        record_path = options.record;
        begin_recording(castle_sum);
    }
    return true;
}

// Both endings go through here. end_replay is called first in either case, and without an open
// record_file there is nothing more to do.
bool finish_recorded_game()
{
    end_replay();
    if (!record_file)
        return true;
    const bool written = write_demo_file(record_file, end_recording());
    // Cleared even when the write failed, so a second call finds nothing to write and returns
    // true.
    record_file = nullptr;
    if (!written)
        std::fprintf(stderr, "dravnor: %s: the recording could not be written\n", record_path);
    return written;
}
