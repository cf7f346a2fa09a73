// smf_writer.h: writes a compiled Song as a format 1 Standard MIDI File.
#pragma once

#include <string>

#include "score.h"

namespace scorec {

// One conductor track (title, meter, tempo) and one track per instrument. The music starts one tick
// in and every track ends one tick after song.total_ticks, so a player that loops when all
// tracks are done loops on the bar line.
bool write_smf(const std::string& path, const Song& song);

}  // namespace scorec
