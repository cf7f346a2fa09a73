#!/usr/bin/env bash
# The fit picture under a window manager (openbox): on 1920x1080 the first start is the largest
# 4:3 window the work area holds, F11 the whole screen with the picture 1440x1080 centred, F11
# again the same window, each remembered across a restart, and the game played at fit; on a
# 1366x768 laptop the first start is the whole screen (fit is the frame itself there) and F11's
# window is the largest fit window the work area holds, not one that runs off the screen.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

setting_is() { grep -qx "$1" "$SETTINGS"; }

# A frame pixel's place on a fit picture W x H at (X0, Y0): the display pixel holding its centre.
PIC_X=0 PIC_Y=0 PIC_W=1024 PIC_H=768
fit_x() { echo $((PIC_X + (2 * $1 + 1) * PIC_W / 2048)); }
fit_y() { echo $((PIC_Y + (2 * $1 + 1) * PIC_H / 1536)); }
picture_is() { PIC_X=$1 PIC_Y=$2 PIC_W=$3 PIC_H=$4; }
# A white line of the frame through (x, y), mixed with its neighbours as the picture is scaled
# up: at least 70 % of its display pixel is the line.
frame_line() { wait_for_screen "$1" "${4:-$X_DEADLINE}" bright "$(fit_x "$2")" "$(fit_y "$3")" 170; }
frame_line_gone() { wait_for_screen "$1" "${4:-$X_DEADLINE}" not bright "$(fit_x "$2")" "$(fit_y "$3")" 170; }

# ---- 1920x1080 ------------------------------------------------------------------------------
start_x 1920x1080x24
start_wm
prepare_run_dir
start_game
check "1920x1080: first start in the fit window" wait_until "$X_DEADLINE" in_fit_window
echo "the fit window: ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y"
first_w=$WIN_W first_h=$WIN_H
check "1920x1080: larger than the frame" test "$WIN_W" -gt 1024 -a "$WIN_H" -gt 768
check "1920x1080: the picture fills the window" picture_fills_window hd_window
picture_is "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
check "1920x1080: the name box in the window" frame_line hd_name 512 "$NAME_BOX_Y"
check "1920x1080: nothing written while nothing was changed" test ! -e "$SETTINGS"
press F11 0.05
check "1920x1080: F11, the whole screen" wait_until "$X_DEADLINE" on_whole_screen 1920 1080
check "1920x1080: the picture 1440x1080 centred, black around" picture_centred hd_full 1920 1080
check "1920x1080: fit on the whole screen is 1440x1080" test "$FIT_W x $FIT_H" == "1440 x 1080"
picture_is 240 0 1440 1080
check "1920x1080: the name box on the whole screen" frame_line hd_full_name 512 "$NAME_BOX_Y"
check "1920x1080: the whole screen remembered" wait_until "$X_DEADLINE" setting_is "fullscreen yes"
check "1920x1080: the settings say the picture in use" \
  grep -qx '# in use when written: fit, 1440 by 1080 on the whole screen' "$SETTINGS"
press F11 0.05
check "1920x1080: F11 again, the fit window" wait_until "$X_DEADLINE" in_fit_window
check "1920x1080: the same window as at first" test "$WIN_W x $WIN_H" == "$first_w x $first_h"
check "1920x1080: it fills the window again" picture_fills_window hd_window_again
check "1920x1080: the window remembered" wait_until "$X_DEADLINE" setting_is "fullscreen no"
check "1920x1080: the settings say the window in use" \
  grep -qx "# in use when written: fit, $first_w by $first_h in a window" "$SETTINGS"
stop_game

# Restarts: the whole screen remembered comes back at fit, and the game plays there.
sed -i 's/^fullscreen no$/fullscreen yes/' "$SETTINGS"
start_game
check "restart: the whole screen" wait_until "$X_DEADLINE" on_whole_screen 1920 1080
check "restart: at fit, centred" picture_centred hd_restart 1920 1080
picture_is 240 0 1440 1080
check "restart: the name box" frame_line hd_restart_name 512 "$NAME_BOX_Y"
press b 0.05
press Return 0.05
check "restart: the introduction" frame_line hd_intro 512 "$INTRO_Y"
press Return 0.05
check "restart: into play" frame_line_gone hd_play 512 "$INTRO_Y"
press Left 0.05
check "restart: a step at fit: the picture changes where the knight was" \
  wait_for_screen hd_step "$X_DEADLINE" not same "$SHOTS/hd_play.png"
check "restart: still centred at fit" picture_centred hd_step_placed 1920 1080
press Escape 0.05
check "restart: the quit question" frame_line hd_quit 512 "$QUESTION_Y"
press y 0.05
check "restart: the end box" frame_line hd_end 512 "$END_BOX_Y"
press Return 0.05
check "restart: the game ends with status 1" expect_exit 1
# And the window remembered comes back as the same fit window.
sed -i 's/^fullscreen yes$/fullscreen no/' "$SETTINGS"
start_game
check "restart in a window: the fit window" wait_until "$X_DEADLINE" in_fit_window
check "restart in a window: the same size" test "$WIN_W x $WIN_H" == "$first_w x $first_h"
check "restart in a window: it fills the window" picture_fills_window hd_restart_window
stop_game

# scale fit in the settings: the same pictures; scale 1: the frame's own size in the window.
printf 'scale fit\n' >"$SETTINGS"
start_game
check "scale fit: the fit window" wait_until "$X_DEADLINE" in_fit_window
stop_game
printf 'scale 1\n' >"$SETTINGS"
start_game
check "scale 1: the window is 1024x768" wait_until "$X_DEADLINE" window_sized 1024 768
press F11 0.05
check "scale 1: F11, the whole screen" wait_until "$X_DEADLINE" on_whole_screen 1920 1080
check "scale 1: the frame at its own size, centred" \
  picture_at hd_scale1_full 448 156 1024 768 1920 1080
check "scale 1 is kept in the settings" wait_until "$X_DEADLINE" setting_is "scale 1"
stop_game

# A manager slow to answer (a loaded machine, a session still starting): openbox held, as a
# loaded machine has held it, from before the game asks it for the decorations (on a window of
# the frame's size, never mapped) until a second after; the first start is still the fit window.
probe_asked() { xwininfo -root -children 2>/dev/null | grep -q "(has no name): ()  1024x768+0+0 "; }
rm -rf "$XDG_CONFIG_HOME"
kill -STOP "$WM_PID"
start_game
check "slow manager: the game asks for the decorations" wait_until "$X_DEADLINE" probe_asked
sleep 1  # the manager held longer: no wait for anything, the hold itself
kill -CONT "$WM_PID"
check "slow manager: the fit window all the same" wait_until "$X_DEADLINE" in_fit_window
check "slow manager: the same size as the first start" test "$WIN_W x $WIN_H" == "$first_w x $first_h"
stop_game
x_session_stop

# ---- 1366x768 -------------------------------------------------------------------------------
start_x 1366x768x24
start_wm
rm -rf "$XDG_CONFIG_HOME"
start_game
check "1366x768: first start on the whole screen" wait_until "$X_DEADLINE" on_whole_screen 1366 768
check "1366x768: the picture is the frame, 1024x768, centred" picture_centred laptop_full 1366 768
check "1366x768: fit on this screen is 1024x768" test "$FIT_W x $FIT_H" == "1024 x 768"
press F11 0.05
check "1366x768: F11, the largest fit window the work area holds" wait_until "$X_DEADLINE" in_fit_window
echo "the fit window: ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y"
check "1366x768: smaller than the frame, to fit" test "$WIN_H" -lt 768
check "1366x768: the picture fills the window" picture_fills_window laptop_window
check "1366x768: the window remembered" wait_until "$X_DEADLINE" setting_is "fullscreen no"
press F11 0.05
check "1366x768: F11 again, the whole screen" wait_until "$X_DEADLINE" on_whole_screen 1366 768
check "1366x768: centred again" picture_centred laptop_full_again 1366 768
check "1366x768: the whole screen remembered" wait_until "$X_DEADLINE" setting_is "fullscreen yes"
stop_game
sed -i 's/^fullscreen yes$/fullscreen no/' "$SETTINGS"
start_game
check "1366x768: the window remembered comes back as the fit window" wait_until "$X_DEADLINE" in_fit_window
check "1366x768: filled" picture_fills_window laptop_window_restart
stop_game
finish
