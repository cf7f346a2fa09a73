// Fuzz target of the recording reader: every input is decoded as a whole recording, and again
// with its checksum made right. One it accepts must encode back to the same bytes and replay headless through the main loop's
// pass without a fault, until it runs out.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "devices/data_files.h"
#include "devices/recording.h"
#include "devices/input.h"
#include "devices/stand_in_keys.h"
#include "devices/presenter.h"
#include "fuzz_fixture.h"
#include "shell/main_loop.h"
#include "state/game_state.h"

namespace {

constexpr int MAX_PASSES = 300;       // enough to reach boxes and waits, cheap enough to fuzz
constexpr int32_t MAX_POLLS = 20000;  // the replay is cut here: a box may wait through many polls

// The live keyboard under the replay: once the recording runs out inside a wait, these keys
// go down and up in turn, so every wait for a press or a release ends.
void press_and_release()
{
    if (key_script.now % 2 == 1)
        key_script.hold_only({KEY_N, KEY_ENTER, KEY_ESC});
    else
        key_script.hold_only({});
}

std::string player_folder;
BITMAP* back_buffer = nullptr;
void remove_player_folder()
{
    for (const char* name : {"dravnor.sav", "hiscore.dat"})
        unlink((player_folder + "/" + name).c_str());
    rmdir(player_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    back_buffer = create_bitmap(1024, 768);
    set_display_surface(create_bitmap(1024, 768));
    // Saves and loads a recording asks for stay in a folder of this process.
    const char* tmp = std::getenv("TMPDIR");
    player_folder = std::string(tmp ? tmp : "/tmp") + "/dravnor_fuzz_recording_XXXXXX";
    if (!mkdtemp(&player_folder[0]))
        std::abort();
    set_player_folder(player_folder);
    std::atexit(remove_player_folder);
    // A fast replay prints its figures as it ends: not wanted once an input.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    Recording rec;
    if (!decode_recording(bytes, rec).empty()) {
        // The checksum made right, so that the fuzzer reaches the counts and the replay.
        if (size < 4)
            return 0;
        const uint32_t sum = crc32_of(bytes.data(), size - 4);
        for (int i = 0; i < 4; ++i)
            bytes[size - 4 + i] = static_cast<unsigned char>(sum >> (8 * i));
        if (!decode_recording(bytes, rec).empty())
            return 0;
    }
    require(encode_recording(rec) == bytes, "an accepted recording does not encode back to its bytes");
    require(rec.polls <= MAX_RECORDING_POLLS && rec.ticks.size() <= size_t(MAX_RECORDING_POLLS),
            "an accepted recording counts past the longest play");

    reset_to_new_game();
    game.back_buffer = back_buffer;
    key_script.clear();
    use_scripted_keys(press_and_release);
    if (rec.polls > MAX_POLLS) {
        rec.polls = MAX_POLLS;
        while (!rec.keys.empty() && rec.keys.back().poll > MAX_POLLS)
            rec.keys.pop_back();
        while (!rec.chars.empty() && rec.chars.back().poll > MAX_POLLS)
            rec.chars.pop_back();
    }
    begin_replay(rec, true);  // no pauses: the library's rest would wait for real
    for (int pass = 0; pass < MAX_PASSES && replaying(); ++pass)
        if (run_pass())
            break;
    end_replay();
    set_input_source(nullptr);
    require(game.current_room >= 1 && game.current_room <= ROOM_COUNT, "a replay left the knight outside the castle");
    return 0;
}
