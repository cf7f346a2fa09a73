#!/usr/bin/env bash
# The display's switch under the window managers whose placement and focus rules differ most
# from openbox's (metacity refuses focus to a window it finds mapped anew; i3 floats the game's
# window and maps it again where it likes; fluxbox frames a window before it takes requests):
# on a 1920x1080 screen the window (at scale 1) and its decorations inside the work area, F11 and
# Alt+Enter both ways and the manager's own fullscreen both ways, each leaving the whole
# screen drawn centred and whole or the window inside the work area, with the keyboard's focus
# in the game; then a key reaches it. Under openbox, a lone Alt+Tab (the manager's shortcut
# holds the keyboard, the focus stays) pauses nothing. A killed X server ends the game with
# one line that says so.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"
SCREEN_W=1920 SCREEN_H=1080
# The whole screen at scale 1: the frame from here.
FULL_X=$(((SCREEN_W - 1024) / 2)) FULL_Y=$(((SCREEN_H - 768) / 2))

# The window, its decorations included, inside the work area (the screen where the manager
# tells of none; decorations it does not tell of count as none).
window_fits() {
  local ext area l=0 r=0 t=0 b=0 ax=0 ay=0 aw=$SCREEN_W ah=$SCREEN_H
  read_window && [[ "$WIN_W $WIN_H" == "1024 768" ]] || return 1
  ext=$(xprop -id "$(game_window)" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g') || true
  [[ -n "$ext" ]] && read -r l r t b <<<"$ext"
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g') || true
  [[ -n "$area" ]] && read -r ax ay aw ah _ <<<"$area"
  FIT="window at $WIN_X,$WIN_Y, decorations $l $r $t $b, work area ${aw}x${ah} at $ax,$ay"
  ((WIN_X - l >= ax && WIN_Y - t >= ay && WIN_X + WIN_W + r <= ax + aw && WIN_Y + WIN_H + b <= ay + ah))
}
in_window() { window_fits && has_focus; }
# drawn_in_window NAME ROW: the window inside the work area with the focus, and the frame's
# white line at ROW drawn in it, the window read again at every look (screenshot NAME the last
# one): a manager may show the window where it likes a moment before the game puts it in its
# place.
drawn_in_window() { in_window && screen_shows "$1" pixel $((WIN_X + 512)) $((WIN_Y + $2)) "$WHITE"; }
on_whole_screen() {
  read_window && [[ "$WIN_X $WIN_Y $WIN_W $WIN_H" == "0 0 $SCREEN_W $SCREEN_H" ]] &&
    [[ "$(xprop -id "$(game_window)" _NET_WM_STATE)" == *_NET_WM_STATE_FULLSCREEN* ]] && has_focus
}
# The name box's bottom line, where the frame is drawn.
name_box_at() { wait_for_pixel "$1" $(($2 + 512)) $(($3 + NAME_BOX_Y)) "$WHITE"; }
# The frame whole on the screen: its top and bottom lines.
frame_whole() {
  shot_shows "$1" pixel $((FULL_X + 512)) "$FULL_Y" "$WHITE" pixel $((FULL_X + 512)) $((FULL_Y + 767)) "$WHITE" \
    pixel $((FULL_X + 512)) $((FULL_Y - 1)) "$BLACK" pixel $((FULL_X + 512)) $((FULL_Y + 768)) "$BLACK"
}
alt_enter() { xdotool keydown alt key Return sleep 0.1 keyup alt; }
to_whole() {
  case $1 in
    F11) press F11 0.05 ;;
    Alt+Enter) alt_enter ;;
    manager) wmctrl -i -r "$(game_window)" -b add,fullscreen ;;
  esac
}
# The manager's taking back comes as a player's would, past the game's own exchange with the
# manager about the switch just seen (its quiet second, and a second for a request asked again
# where the state was slow to come).
MANAGER_SETTLE_S=2
past_settle() {
  while awk -v seen="$SEEN" -v now="$EPOCHREALTIME" -v wait="$MANAGER_SETTLE_S" 'BEGIN { exit !(now - seen < wait) }'; do
    sleep 0.05
  done
}
to_window() {
  case $1 in
    manager) past_settle; wmctrl -i -r "$(game_window)" -b remove,fullscreen ;;
    *) to_whole "$1" ;;
  esac
}

desktop_case() {
  local wm=$1 way
  x_session_stop
  start_x "${SCREEN_W}x${SCREEN_H}x24"
  start_wm "$wm"
  rm -rf "$XDG_CONFIG_HOME"
  start_game --scale 1
  check "$wm: a window inside the work area, with the focus" wait_until "$X_DEADLINE" in_window
  echo "  $FIT"
  for way in F11 Alt+Enter manager; do
    to_whole "$way"
    check "$wm: $way: the whole screen, with the focus" wait_until "$X_DEADLINE" on_whole_screen
    SEEN=$EPOCHREALTIME
    check "$wm: $way: the frame drawn centred" name_box_at "${wm}_${way}_full" "$FULL_X" "$FULL_Y"
    check "$wm: $way: and whole" frame_whole "${wm}_${way}_full"
    to_window "$way"
    check "$wm: $way back: the window inside the work area, with the focus" wait_until "$X_DEADLINE" in_window
    check "$wm: $way back: the frame drawn in it" \
      wait_until "$X_DEADLINE" drawn_in_window "${wm}_${way}_window" "$NAME_BOX_Y"
    echo "  $FIT"
  done
  press b 0.05
  press Return 0.05
  check "$wm: keys reach the game: the introduction" wait_until "$X_DEADLINE" drawn_in_window "${wm}_intro" "$INTRO_Y"
  stop_game
}

prepare_run_dir
# DRAVNOR_TEST_MANAGERS names the managers whose cases run (all three unless set; set empty,
# none: only openbox's part and the killed servers below).
for wm in ${DRAVNOR_TEST_MANAGERS-metacity i3 fluxbox}; do desktop_case "$wm"; done

# ---- openbox: a lone Alt+Tab holds the keyboard a moment and leaves the focus ------------
x_session_stop
start_x "${SCREEN_W}x${SCREEN_H}x24"
start_wm openbox
rm -rf "$XDG_CONFIG_HOME"
start_game --scale 1
check "openbox: a window with the focus" wait_until "$X_DEADLINE" in_window
check "openbox: the name box in it" wait_until "$X_DEADLINE" drawn_in_window ob_name "$NAME_BOX_Y"
press b 0.05
press Return 0.05
check "openbox: the introduction" wait_until "$X_DEADLINE" drawn_in_window ob_intro "$INTRO_Y"
press Return 0.05
in_play() { in_window && screen_shows ob_play not pixel $((WIN_X + 512)) $((WIN_Y + INTRO_Y)) "$WHITE"; }
check "openbox: into play" wait_until "$X_DEADLINE" in_play
paused_x() { local w; read -r w _ < <(text_size "$DATA" "Paused"); echo $((WIN_X + 512 - w / 2)); }
PAUSED_Y=$((351 + 22))
xdotool keydown alt key Tab sleep 0.3 keyup alt
check "openbox: a lone Alt+Tab keeps the focus" wait_until "$X_DEADLINE" has_focus
check "openbox: and pauses nothing" \
  stays_without ob_alt_tab text "$DATA" "Paused" "$(paused_x)" "$((WIN_Y + PAUSED_Y))" 0 0 999

# ---- The X server killed: the end, said once --------------------------------------------
for try in 1 2 3; do
  stop_game
  x_session_stop
  start_x
  start_game
  wait_for_pixel "lost_$try" 512 "$NAME_BOX_Y" "$WHITE" || true
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
  XVFB_PID=""
  check "server killed ($try): the game ends with status 1" expect_exit 1
  check "server killed ($try): one line says the display was lost" \
    test "$(grep -c '^dravnor: the X display was lost$' "$WORK/stderr")" -eq 1
done
finish
