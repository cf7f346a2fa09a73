// Composing the game screen: room, monsters, player, side panel, messages, key help, border.
#pragma once

struct BITMAP;

// Composes the whole frame into the back buffer and presents it; a frame that would look
// the same as the one the display shows is neither composed nor presented again.
void draw_screen();

// The frame draw_screen shows, composed into target (the size of the display): from the
// room's still picture, or with from_room_layer false, from scratch (the same pixels). True
// when it started from the room layer.
bool compose_frame(BITMAP* target, bool from_room_layer);

// On (the default): draw_screen starts from the room layer and leaves an unchanged frame
// alone. Off: every frame is composed from scratch and presented, as a check of the first.
void set_frame_cache(bool on);

// Called at the end of every draw_screen, whether it presented a frame or found the display
// already showing it (nullptr: nobody). Lets a test hold the display against a full draw.
void set_after_draw(void (*hook)());

// Off: draw_screen draws and presents nothing, for a run whose frames nobody sees (a castle's
// proof, headless: the game's rules run as they do, only the picture is left out). On by
// default; a new game leaves it as it is.
void set_frames_drawn(bool on);

// The line "Room N, (x,y)" at the top left of the frames from now on (off at the start);
// the shell shows it while T is held.
void show_position_line(bool on);
bool position_line_shown();

void draw_monsters(BITMAP* target);
void draw_player(BITMAP* target);
void draw_room_items(BITMAP* target);
void draw_messages(BITMAP* target);

// The screen as a new game finds it: the frame cache on, no position line, no frame known to
// be shown and no room layer kept. A harness's set_after_draw stays.
void reset_screen();
