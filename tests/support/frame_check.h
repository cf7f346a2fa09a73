// Holds what the display shows after every draw_screen against the same frame composed from
// scratch: the room layer and the skipping of unchanged frames must show the same pixels.
#pragma once

struct FrameCheck {
    long draws = 0;                  // draw_screen calls checked
    long presented = 0;              // of which sent a frame to the display
    long differing = 0;              // of which left the display unlike the full composition
    int first_x = -1, first_y = -1;  // the first differing pixel
    long first_draw = -1;            // and the draw it was in
};

// Installs the check (the display and the frame must be the same size); stop returns the tally.
void start_frame_check();
const FrameCheck& frame_check_so_far();
FrameCheck stop_frame_check();
