#!/usr/bin/env bash
# The game at home under a window manager (openbox), on a laptop's 1366x768 screen, on a
# 2560x1440 one and on a 2560x1600 one: the window and its decorations fit, else the whole
# screen with the frame centred (F11's window then the largest fit window; the fit picture
# itself: test_fit.sh); F11 and Alt+Enter switch both ways and are remembered across a restart; the
# manager's own fullscreen request; the knight as the window's icon; Alt+Tab away and back,
# then one ENTER goes on; "Muted" shown and remembered; bad lines in the settings file; a
# --scale too large for the desktop.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

# Where the frame is on the screen: ORIGIN_X, ORIGIN_Y and SCALE. A frame pixel (x, y) is the
# screen's (ORIGIN_X + x * SCALE, ORIGIN_Y + y * SCALE); the bottom row of a two-row line is
# at + SCALE - 1.
ORIGIN_X=0 ORIGIN_Y=0 SCALE=1
at_x() { echo $((ORIGIN_X + $1 * SCALE)); }
at_y() { echo $((ORIGIN_Y + $1 * SCALE + SCALE - 1)); }
frame_pixel() { wait_for_pixel "$1" "$(at_x "$2")" "$(at_y "$3")" "$4" "${5:-$X_DEADLINE}"; }
frame_pixel_not() { wait_for_pixel_not "$1" "$(at_x "$2")" "$(at_y "$3")" "$4" "${5:-$X_DEADLINE}"; }

# The game takes a focus lost within a second of a display switch for the switch's, which moves
# the focus between windows (src/devices/display_mode.cpp): an Alt+Tab of the test's own comes
# after that second, counted from when the switch was seen on the screen (it ended before).
SWITCH_GRACE_S=1
switch_seen() { SWITCH_SEEN=$EPOCHREALTIME; }
past_switch_grace() {
  while awk -v seen="$SWITCH_SEEN" -v now="$EPOCHREALTIME" -v grace="$SWITCH_GRACE_S" \
    'BEGIN { exit !(now - seen < grace) }'; do
    sleep 0.05
  done
}

# A window at scale 1 (window_sized, on_whole_screen and the fit window's checks: common.sh).
in_window() { window_sized 1024 768; }

# The window, its decorations (_NET_FRAME_EXTENTS: left, right, top, bottom) included, lies
# inside the work area.
frame_fits() {
  local ext area l r t b ax ay aw ah
  read_window || return 1
  ext=$(xprop -id "$(game_window)" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r l r t b <<<"$ext"
  area=$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  read -r ax ay aw ah _ <<<"$area"
  echo "window ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, decorations $l $r $t $b, work area ${aw}x${ah} at $ax,$ay"
  ((WIN_X - l >= ax && WIN_Y - t >= ay && WIN_X + WIN_W + r <= ax + aw && WIN_Y + WIN_H + b <= ay + ah))
}

# In a window: the frame where the window is, at scale 1.
frame_in_window() {
  wait_until "$X_DEADLINE" read_window || return 1
  ORIGIN_X=$WIN_X ORIGIN_Y=$WIN_Y SCALE=1
  FRAME_ORIGIN=$ORIGIN_X,$ORIGIN_Y
}
# On the whole screen SW x SH at scale S: the frame centred.
frame_centred() {
  SCALE=$3 ORIGIN_X=$((($1 - 1024 * $3) / 2)) ORIGIN_Y=$((($2 - 768 * $3) / 2))
  FRAME_ORIGIN=$ORIGIN_X,$ORIGIN_Y
}

# Into play from the name box, where the frame is now: a name, ENTER, ENTER past the
# introduction.
into_play() {
  frame_pixel "$1_name" 512 "$NAME_BOX_Y" "$WHITE" || return 1
  press b 0.05
  press Return 0.05
  frame_pixel "$1_intro" 512 "$INTRO_Y" "$WHITE" || return 1
  press Return 0.05
  frame_pixel_not "$1_play" 512 "$INTRO_Y" "$WHITE"
}

setting_is() { grep -qx "$1" "$SETTINGS"; }

# ---- 1366x768: the window and its title bar do not fit, so the whole screen -----------------
start_x 1366x768x24
start_wm
prepare_run_dir
start_game
frame_centred 1366 768 1
check "1366x768: first start on the whole screen, the name box centred" frame_pixel laptop_name 512 "$NAME_BOX_Y" "$WHITE"
check "1366x768: black around the frame" is_pixel laptop_name 80 384 "$BLACK"
check "1366x768: the frame's top and bottom lines on the screen" \
  bash -c "'$SCREEN_PROBE' --from '$SHOTS/laptop_name.png' pixel 683 0 '$WHITE' pixel 683 767 '$WHITE'"
check "1366x768: nothing written while nothing was changed" test ! -e "$SETTINGS"
check "1366x768: the window manager's fullscreen, over the whole screen" on_whole_screen 1366 768
press F11 0.05
check "1366x768: F11 opens the largest fit window the work area holds" wait_until "$X_DEADLINE" in_fit_window
check "1366x768: the picture fills the window" picture_fills_window laptop_window
check "1366x768: the window and its decorations fit the work area" frame_fits
check "1366x768: the window remembered" wait_until "$X_DEADLINE" setting_is "fullscreen no"
press F11 0.05
frame_centred 1366 768 1
check "1366x768: F11 again, the whole screen" frame_pixel laptop_full_again 512 "$NAME_BOX_Y" "$WHITE"
check "1366x768: black around it again" is_pixel laptop_full_again 80 384 "$BLACK"
check "1366x768: the whole screen remembered" wait_until "$X_DEADLINE" setting_is "fullscreen yes"
stop_game
x_session_stop

# ---- 2560x1440: the fit window, then a window at scale 1, its decorations inside the work area
start_x 2560x1440x24
start_wm
rm -rf "$XDG_CONFIG_HOME"
start_game
check "2560x1440: first start, the largest fit window" wait_until "$X_DEADLINE" in_fit_window
check "2560x1440: the picture fills it" picture_fills_window large_fit
check "2560x1440: the fit window and its decorations fit the work area" frame_fits
stop_game
# From here on at scale 1, where a pixel of the frame is one of the screen.
mkdir -p "$(dirname "$SETTINGS")"
printf 'scale 1\n' >"$SETTINGS"
start_game
check "2560x1440: a window" wait_until "$X_DEADLINE" in_window
frame_in_window
check "2560x1440: the name box in the window" frame_pixel large_name 512 "$NAME_BOX_Y" "$WHITE"
check "2560x1440: the window is 1024x768" test "$WIN_W x $WIN_H" == "1024 x 768"
check "2560x1440: the window and its decorations fit the work area" frame_fits
icon=$(xprop -len 1000000 -id "$(game_window)" _NET_WM_ICON WM_HINTS)
for size in 16 32 48 64 128 256; do
  check "the window's icon: the knight at ${size}x${size}" grep -q "Icon ($size x $size)" <<<"$icon"
done
check "the window's old-style icon (WM_HINTS)" grep -q "bitmap id # to use for icon" <<<"$icon"
# The window may take its own size or the screen's, no other: the managers that fullscreen
# only a window that can take the screen's size offer their fullscreen, and a drag of its
# border leads to neither half-way size.
hints=$(xprop -id "$(game_window)" WM_NORMAL_HINTS)
check "the window's sizes: its own or the screen's (size hints)" \
  bash -c "grep -q 'minimum size: 1024 by 768' <<<'$hints' && grep -q 'maximum size: 2560 by 1440' <<<'$hints' &&
           grep -q 'base size: 1024 by 768' <<<'$hints' && grep -q 'resize increment: 1536 by 672' <<<'$hints'"

# Alt+Tab to another window pauses; Alt+Tab back and ONE press of ENTER goes on, and the game
# then plays (the first step moves the knight).
check "2560x1440: into play" into_play large
xmessage -geometry +1200+200 "another window" &
other=$!
check "another window is there" wait_for_window xmessage >/dev/null
xdotool windowactivate --sync "$(game_window)" 2>/dev/null || true
PAUSED_Y=$((351 + 22))
paused_x() { local w; read -r w _ < <(text_size "$DATA" "Paused"); echo $((512 - w / 2)); }
xdotool keydown alt key Tab sleep 0.2 keyup alt
check "Alt+Tab away pauses" wait_for_text alt_tab_away "$DATA" "Paused" "$(at_x "$(paused_x)")" "$((ORIGIN_Y + PAUSED_Y))"
xdotool keydown alt key Tab sleep 0.2 keyup alt
check "Alt+Tab back: the game has the focus" wait_until "$X_DEADLINE" \
  bash -c "[[ \$(xdotool getwindowfocus 2>/dev/null) == \$(xdotool search --classname dravnor | head -1) ]]"
press Return 0.05
check "one ENTER goes on" frame_pixel_not alt_tab_resumed 512 416 "$WHITE"
hold_key t
check "the position line" read_position alt_tab_position
x0=$X
press Left 0.05
check "and the game plays: a step left" wait_for_position "X == x0 - 16" alt_tab_step
release_key t
kill "$other" 2>/dev/null || true
wait "$other" 2>/dev/null || true

# M: "Muted" under the status lines, and remembered.
MUTED_Y=$((598 + 2 * 14))
press m 0.05
check "M: Muted shown" wait_for_text muted "$DATA" "Muted" "$(at_x 840)" "$((ORIGIN_Y + MUTED_Y))"
check "M: mute remembered" wait_until "$X_DEADLINE" setting_is "mute yes"

# F11 to the whole screen in play, remembered across a restart.
press F11 0.05
frame_centred 2560 1440 1
check "2560x1440: F11 in play, the whole screen, the frame centred" \
  wait_for_text full_muted "$DATA" "Muted" "$(at_x 840)" "$((ORIGIN_Y + MUTED_Y))"
switch_seen
check "2560x1440: black around it" is_pixel full_muted 100 100 "$BLACK"
check "2560x1440: the window manager's fullscreen, over the whole screen" on_whole_screen 2560 1440
check "2560x1440: the whole screen remembered" wait_until "$X_DEADLINE" setting_is "fullscreen yes"
# On the whole screen too, Alt+Tab goes to another window and back: nothing grabs the keyboard.
xmessage -geometry +100+100 "another window" &
other=$!
wait_for_window xmessage >/dev/null || true
xdotool windowactivate --sync "$(game_window)" 2>/dev/null || true
past_switch_grace
xdotool keydown alt key Tab sleep 0.2 keyup alt
check "whole screen: Alt+Tab away pauses" \
  wait_for_text full_alt_tab "$DATA" "Paused" "$(at_x "$(paused_x)")" "$((ORIGIN_Y + PAUSED_Y))"
xdotool keydown alt key Tab sleep 0.2 keyup alt
check "whole screen: Alt+Tab back gives the game the focus" wait_until "$X_DEADLINE" \
  bash -c "[[ \$(xdotool getwindowfocus 2>/dev/null) == \$(xdotool search --classname dravnor | head -1) ]]"
press Return 0.05
check "whole screen: one ENTER goes on" frame_pixel_not full_alt_tab_resumed 512 416 "$WHITE"
kill "$other" 2>/dev/null || true
wait "$other" 2>/dev/null || true
stop_game
start_game
check "restart: the whole screen" frame_pixel restart_full 512 "$NAME_BOX_Y" "$WHITE"
check "restart: black around it" is_pixel restart_full 100 100 "$BLACK"
check "restart: into play" into_play restart
check "restart: still muted" wait_for_text restart_muted "$DATA" "Muted" "$(at_x 840)" "$((ORIGIN_Y + MUTED_Y))"
press m 0.05
check "M again: unmuted and remembered" wait_until "$X_DEADLINE" setting_is "mute no"
# Alt+Enter back to a window: the ENTER closes nothing and reaches no box.
xdotool keydown alt key Return sleep 0.1 keyup alt
check "Alt+Enter: a window" wait_until "$X_DEADLINE" in_window
frame_in_window
hold_key t
check "Alt+Enter: the game as it was, in the window" read_position alt_enter_position
release_key t
check "the window remembered" wait_until "$X_DEADLINE" setting_is "fullscreen no"
check "the window fits" frame_fits

# The manager's own fullscreen request: the game on the whole screen, centred.
wmctrl -i -r "$(game_window)" -b add,fullscreen
frame_centred 2560 1440 1
check "the manager's fullscreen: the frame centred" frame_pixel manager_full 512 767 "$WHITE"
check "the manager's fullscreen: black around it" is_pixel manager_full 100 100 "$BLACK"
press F11 0.05
check "F11 from the manager's fullscreen: a window" wait_until "$X_DEADLINE" in_window
stop_game

# Bad lines in the settings file: each ignored with one line on stderr, the good ones kept.
printf '# mine\nfullscreen yes\nscale 1\nvolume 11\nscale 12\nmute please\n' >"$SETTINGS"
start_game
frame_centred 2560 1440 1
check "bad lines: the good one kept (the whole screen)" frame_pixel bad_lines 512 "$NAME_BOX_Y" "$WHITE"
check "bad lines: one stderr line each" test "$(grep -c 'ignored' "$WORK/stderr")" -eq 3
show_stderr
check "bad lines: the file is left as it was" grep -q '^volume 11$' "$SETTINGS"
stop_game

# --scale 4 does not fit 2560x1440: scale 1, said once.
rm -f "$SETTINGS"
start_game --scale 4
check "--scale 4: a window" wait_until "$X_DEADLINE" in_window
frame_in_window
check "--scale 4: at scale 1" frame_pixel scale4 512 "$NAME_BOX_Y" "$WHITE"
check "--scale 4: the window is 1024x768" test "$WIN_W x $WIN_H" == "1024 x 768"
check "--scale 4: one line on stderr" test "$(grep -c 'does not fit' "$WORK/stderr")" -eq 1
check "--scale: not written to the settings" test ! -e "$SETTINGS"
stop_game

# A game recorded across F11 both ways and a pause replays to the same end: the display's
# keys are not in the recording, and the focus its switch moves pauses nothing.
REC="$WORK/switch.rec"
start_game --record "$REC" --scale 1
check "recorded: a window" wait_until "$X_DEADLINE" in_window
frame_in_window
check "recorded: into play" into_play rec
press Left 0.05
press F11 0.05
frame_centred 2560 1440 1
check "recorded: F11, the whole screen, the frame centred" frame_pixel rec_full 512 767 "$WHITE"
check "recorded: black around it" is_pixel rec_full 100 100 "$BLACK"
press Right 0.05
press F11 0.05
check "recorded: F11, a window" wait_until "$X_DEADLINE" in_window
frame_in_window
press Escape 0.05
check "recorded: the quit question" frame_pixel rec_quit 512 "$QUESTION_Y" "$WHITE"
press y 0.05
check "recorded: the end box" frame_pixel rec_end 512 "$END_BOX_Y" "$WHITE"
press Return 0.05
check "recorded: the game ends with status 1" expect_exit 1
passes=$(od -An -tu4 -j22 -N4 "$REC" | tr -d ' ')
start_game --replay "$REC" --fast
check "the replay ends as the game did" expect_exit 1
check "the replay went through every recorded pass" grep -q "^replay: $passes passes" "$WORK/stdout"

# --scale 4 again, for the close button.
start_game --scale 4
check "--scale 4 again: a window" wait_until "$X_DEADLINE" in_window
frame_in_window
frame_pixel scale4_again 512 "$NAME_BOX_Y" "$WHITE" || true
# The close button of the manager's decorations (the right end of the title bar) asks the
# quit question; Y, the end box, and the close button again ends the game.
close_button() { xdotool mousemove $((WIN_X + WIN_W - 9)) $((WIN_Y - 10)) click 1; }
close_button
check "the title bar's close button asks the quit question" frame_pixel close_quit 512 "$QUESTION_Y" "$WHITE"
press y 0.05
check "Y: the end box" frame_pixel close_end 512 "$END_BOX_Y" "$WHITE"
close_button
check "the close button at the end box ends the game with status 1" expect_exit 1
x_session_stop

# ---- 2560x1600: a window at twice the size, the work area's width and height each counted ---
# Its width allows x2 and its height x2; a work area read the wrong way round (1600 wide)
# would allow only x1.
start_x 2560x1600x24
start_wm
rm -f "$SETTINGS"
start_game
check "2560x1600: a window at twice the size" wait_until "$X_DEADLINE" window_sized 2048 1536
check "2560x1600: the window and its decorations fit the work area" frame_fits
stop_game
finish
