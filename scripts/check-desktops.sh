#!/usr/bin/env bash
# The real game under each desktop this machine can run headless: the X11 managers on Xvfb
# (openbox, metacity, marco, xfwm4, i3, fluxbox) and the Wayland compositors with Xwayland
# (weston, sway, mutter, kwin), each compositor in a namespace of its own (its own
# /tmp/.X11-unix and XDG_RUNTIME_DIR). The same checks on each, and a table of them.
# sway headless (as nobody where this runs as root: it refuses root), mutter headless with a
# virtual monitor and kwin on its virtual screen focus their windows without a keyboard;
# weston's headless backend has no seat, and its shell then focuses no window: weston runs on
# its X11 backend, on an Xvfb of its own, whose keyboard and pointer are its seat's.
# Usage: scripts/check-desktops.sh [BUILD_DIR] [DESKTOP...]   (build/ and all by default)
# Installs the desktops' packages first (scripts/setup-deps.sh --desktops).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$root/build}" && pwd)
shift || true
ALL=(openbox metacity marco xfwm4 i3 fluxbox weston sway mutter kwin)
DESKTOPS=("$@")
((${#DESKTOPS[@]})) || DESKTOPS=("${ALL[@]}")
SIZE=${DESKTOP_SIZE:-1920x1080}
SW=${SIZE%x*} SH=${SIZE#*x}
# Each desktop's run is ended after LIMIT seconds (a check that fails waits out its deadlines).
LIMIT=${DESKTOP_LIMIT:-600}
CHECKS=(place title+icon F11 Alt+Enter manager "manager's key" maximise pause close keys server-death)

if [[ ${INNER:-} == "" ]]; then
  "$root/scripts/setup-deps.sh" --desktops
  OUT=$(mktemp -d "${TMPDIR:-/tmp}/dravnor-desktops.XXXXXX")
  echo "work: $OUT" >&2
  # Run as root, sway runs as nobody, who must reach its folder in here (but not list this one).
  (($(id -u) == 0)) && chmod 711 "$OUT"
  [[ -n ${KEEP:-} ]] || trap 'rm -rf "$OUT"' EXIT
  for d in "${DESKTOPS[@]}"; do
    case $d in
      weston | sway | mutter | kwin)
        # sway will not run as root, not even a namespace's: run as root, the script gives it
        # a mount namespace alone and starts it as nobody (start_compositor).
        ns=(unshare --user --map-root-user --mount)
        [[ $d == sway && $(id -u) == 0 ]] && ns=(unshare --mount)
        HOST_UID=$(id -u) HOST_GID=$(id -g) INNER=$d OUT=$OUT timeout "$LIMIT" "${ns[@]}" "$0" "$BUILD" "$d" >"$OUT/$d.log" 2>&1 ;;
      *) INNER=$d OUT=$OUT timeout "$LIMIT" "$0" "$BUILD" "$d" >"$OUT/$d.log" 2>&1 ;;
    esac
    if [[ ! -s "$OUT/$d.row" ]] && grep -q '^\(ok\|FAIL\|no focus\|-\): ' "$OUT/$d.log"; then
      echo "$d | ended before its last check (limit $LIMIT s) after: $(grep '^\(ok\|FAIL\|no focus\|-\): ' "$OUT/$d.log" | tail -1)" >"$OUT/$d.row"
    fi
    [[ -s "$OUT/$d.row" ]] || echo "$d | did not start: $(grep -v '^ok\|^FAIL' "$OUT/$d.log" | tail -1)" >"$OUT/$d.row"
  done
  header="| desktop"
  for c in "${CHECKS[@]}"; do header+=" | $c"; done
  echo "$header |"
  printf '|---%s|\n' "$(printf '|---%.0s' "${CHECKS[@]}")"
  for d in "${DESKTOPS[@]}"; do echo "| $(cat "$OUT/$d.row") |"; done
  grep -h '^FAIL' "$OUT"/*.log | sed 's/^/  /'
  exit 0
fi

# ---- One desktop, in this process ---------------------------------------------------------
d=$INNER
WORK="$OUT/$d"
GAME_DIR="$BUILD/game"
SCREEN_PROBE="$BUILD/tests/screen_probe"
WM_DELETE="$BUILD/tests/wm_delete"
X_DEADLINE=${X_DEADLINE:-30}
source "$root/tests/support/x_session.sh"
COMP_PID=""
# A compositor runs in a process group of its own (setsid), with its bus and its Xwayland.
HOST_X=""
stop_all() {
  x_session_stop
  [[ -n "$COMP_PID" ]] && { kill -- -"$COMP_PID" 2>/dev/null; wait "$COMP_PID" 2>/dev/null; }
  return 0
}
trap stop_all EXIT
declare -A RESULT
text_size() { "$SCREEN_PROBE" size "$1" "$2"; }

# as_user COMMAND...: the command as the compositor's user: nobody where the script runs as
# the machine's root (sway refuses root), else the script's own user (within the namespace, a
# user namespace of its own that maps it back). Both run the command in their own process.
if ((${HOST_UID:-0} == 0)); then AS_USER=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
else AS_USER=(unshare --user --map-user="$HOST_UID" --map-group="$HOST_GID"); fi
as_user() { "${AS_USER[@]}" "$@"; }
# A compositor's own Xwayland: its display is the socket that appears in our /tmp/.X11-unix.
start_compositor() {
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix || return 1
  export XDG_RUNTIME_DIR="$WORK/runtime" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # nobody's runtime folder holds its configuration too (the folders above it let it through).
  [[ $d == sway ]] && ((HOST_UID == 0)) && { chown nobody: "$XDG_RUNTIME_DIR" || return 1; }
  unset WAYLAND_DISPLAY DISPLAY
  case $d in
    weston)
      # weston's headless backend has no seat, so no keyboard, and its shell then focuses no
      # window (nor do xdotool's keys reach any). Its X11 backend's seat has the keyboard of
      # the X screen it runs on: an Xvfb of its own, here, with no manager (its one window).
      start_x "${SIZE}x24"
      HOST_X=${DISPLAY#:}
      local pixman=--use-pixman
      weston --help 2>&1 | grep -q -- '--renderer' && pixman=--renderer=pixman
      setsid weston --backend=x11-backend.so "$pixman" --xwayland --width="$SW" --height="$SH" --socket=wl-dravnor \
        >"$WORK/$d.log" 2>&1 &
      unset DISPLAY ;;
    sway)
      printf 'xwayland enable\noutput HEADLESS-1 resolution %s\n' "$SIZE" >"$XDG_RUNTIME_DIR/sway.config"
      [[ $HOST_UID == 0 ]] && chown nobody "$XDG_RUNTIME_DIR/sway.config"
      HOME=$XDG_RUNTIME_DIR WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        "${AS_USER[@]}" setsid sway -c "$XDG_RUNTIME_DIR/sway.config" >"$WORK/$d.log" 2>&1 & ;;
    mutter) setsid dbus-run-session -- mutter --wayland --headless --virtual-monitor "$SIZE" >"$WORK/$d.log" 2>&1 & ;;
    kwin)
      # A copy without the program's file capabilities, which an unprivileged run may not take.
      cp /usr/bin/kwin_wayland "$WORK/kwin_wayland"
      setsid dbus-run-session -- "$WORK/kwin_wayland" --virtual --xwayland --width "$SW" --height "$SH" --socket wl-dravnor \
        >"$WORK/$d.log" 2>&1 & ;;
  esac
  COMP_PID=$!
  local s="" start=$SECONDS
  while [[ -z $s ]] && ((SECONDS - start < 60)) && kill -0 "$COMP_PID" 2>/dev/null; do
    sleep 0.1
    s=$(ls /tmp/.X11-unix 2>/dev/null | grep -vx "X$HOST_X" | head -1)
  done
  if [[ -n $s ]]; then
    export DISPLAY=":${s#X}"
    # A compositor that guards its Xwayland with a cookie of its own (mutter, kwin) keeps it here.
    local cookie
    cookie=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* "$XDG_RUNTIME_DIR"/xauth_* 2>/dev/null | head -1)
    [[ -n $cookie ]] && export XAUTHORITY=$cookie
    # sway's Xwayland lets in its own user alone: nobody lets this one in.
    if [[ $d == sway ]] && ((HOST_UID == 0)); then
      wait_until 60 as_user xhost "+si:localuser:$(id -un)" >/dev/null || { echo "xhost did not answer"; return 1; }
    fi
    if wait_until 60 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"; then
      [[ $d == sway ]] && export SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
      return 0
    fi
  fi
  echo "the compositor gave no X display"; tail -3 "$WORK/$d.log"
  return 1
}

window_fits() {
  local ext area l=0 r=0 t=0 b=0 ax=0 ay=0 aw=$SW ah=$SH
  read_window || return 1
  ext=$(xprop -id "$(game_window)" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g') || true
  [[ -n "$ext" ]] && read -r l r t b <<<"$ext"
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g') || true
  [[ -n "$area" ]] && read -r ax ay aw ah _ <<<"$area"
  echo "window ${WIN_W}x${WIN_H} at $WIN_X,$WIN_Y, decorations $l $r $t $b, work area ${aw}x${ah} at $ax,$ay" >>"$WORK/places"
  ((WIN_W < SW && WIN_X - l >= ax && WIN_Y - t >= ay && WIN_X + WIN_W + r <= ax + aw && WIN_Y + WIN_H + b <= ay + ah))
}
in_window() { window_fits && has_focus; }
# The size the game draws at: its library's window within the one the manager manages. (A
# manager's maximise of an undecorated window makes that one screen-sized before the game
# has answered, under kwin.)
drawn_size() {
  local w
  w=$(game_window)
  [[ -n $w ]] || return 1  # (xwininfo without a window waits for a click)
  xwininfo -tree -id "$w" 2>/dev/null |
    awk '/^ +1 child:/ { getline; for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) { sub(/[+-].*/, "", $i); print $i; exit } }'
}
on_whole_screen() { whole_screen_placed && has_focus; }
# The game's window as an image, and a check on it (the root of a compositor's Xwayland has no
# picture of its own: xwd -root gets BadMatch from kwin's, nothing of the game from others).
window_shows() {
  local name=$1; shift
  import -window "$(game_window)" "$WORK/$name.png" 2>/dev/null && "$SCREEN_PROBE" --from "$WORK/$name.png" "$@"
}
window_pixel() { wait_until "$X_DEADLINE" window_shows "$1" pixel "$2" "$3" "$WHITE"; }
# give_focus WINDOW: the focus given to a window as a player gives it: the request a taskbar
# makes (_NET_ACTIVE_WINDOW), to the desktops that follow it; sway only marks a window so asked
# for as urgent, and takes its own command (what a key of its configuration does); weston takes
# none of them, and its seat's keyboard is the one of the X screen it runs on.
give_focus() {
  local i
  case $d in
    sway) as_user swaymsg "[id=$1] focus" >/dev/null ;;
    # (weston's window switcher: Super+Tab on the X screen it runs on. The X positions of its
    # Xwayland's windows are not where it shows them, so a click there may meet another.)
    weston)
      for ((i = 0; i < 4; i++)); do
        [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]] && return 0
        DISPLAY=:$HOST_X xdotool key super+Tab
        sleep 0.5
      done ;;
    *) xdotool windowactivate "$1" 2>/dev/null ;;
  esac
}
note() { RESULT[$1]=$2; echo "$2: $1 ${3:-}"; }
judge() { local what=$1; shift; if "$@"; then note "$what" ok; else note "$what" FAIL; fi; }
# The whole screen and back; "no focus" where the places are right but the keyboard's focus
# is nobody's (a compositor without a keyboard gives its Xwayland none).
whole_screen_placed() { read_window && [[ "$WIN_X $WIN_Y $WIN_W $WIN_H" == "0 0 $SW $SH" && $(drawn_size) == "${SW}x$SH" ]]; }
# The manager's taking back comes as a player's would, past the game's own exchange with the
# manager about the switch just seen (its quiet second, and a second for a request asked again
# where the state was slow to come), as in tests/e2e/test_desktops.sh: mutter's taken back at
# once was undone.
MANAGER_SETTLE_S=2
past_settle() {
  while awk -v seen="$1" -v now="$EPOCHREALTIME" -v wait="$MANAGER_SETTLE_S" 'BEGIN { exit !(now - seen < wait) }'; do
    sleep 0.05
  done
}
# Back from the whole screen, the window is where it was before it left (the work area held
# it there): BEFORE is that place, read as the switch is asked for.
# weston places a window mapped anew itself and ignores a client's move (docs/display.md), and
# the X positions of its Xwayland are not where it shows a window: there the window must come
# back whole inside the work area with the focus, wherever weston puts it.
BEFORE=""
back_where_it_was() { in_window && [[ -z $BEFORE || "$WIN_X,$WIN_Y" == "$BEFORE" ]]; }
both_ways() {
  local what=$1 there=$2 back=$3 ok=1 placed=1
  BEFORE=""
  [[ $d != weston ]] && window_fits && BEFORE="$WIN_X,$WIN_Y"
  $there
  if wait_until "$X_DEADLINE" on_whole_screen; then
    [[ $what == manager ]] && past_settle "$EPOCHREALTIME"
  else
    echo "FAIL: $what: no whole screen with the focus"
    ok=0
    whole_screen_placed || placed=0
    # The way back only from the whole screen: from a window it would lead there.
    ((placed)) || { note "$what" FAIL; return; }
  fi
  $back
  if ! wait_until "$X_DEADLINE" back_where_it_was; then
    ok=0
    if in_window; then
      echo "FAIL: $what: back at $WIN_X,$WIN_Y, not where it was ($BEFORE)"
      placed=0
    else
      echo "FAIL: $what: back, no window inside the work area with the focus"
    fi
    ((placed)) && { window_fits || placed=0; }
  fi
  if ((ok)); then note "$what" ok; elif ((placed)); then note "$what" "no focus"; else note "$what" FAIL; fi
}

run_checks() {
  prepare_run_dir
  # The window as the game chooses it; from then on at scale 1, where the frame's pixels are
  # the window's.
  start_game
  judge place wait_until "$X_DEADLINE" window_fits
  judge title+icon bash -c "xprop -id $(game_window) WM_NAME | grep -q '\"Dravnor\"' &&
    xprop -len 1000000 -id $(game_window) _NET_WM_ICON | grep -q 'Icon (16 x 16)'"
  stop_game
  start_game --scale 1
  wait_until "$X_DEADLINE" window_fits || true
  both_ways F11 "press F11 0.05" "press F11 0.05"
  both_ways Alt+Enter "xdotool keydown alt key Return sleep 0.1 keyup alt" "xdotool keydown alt key Return sleep 0.1 keyup alt"
  both_ways manager "wmctrl -i -r $(game_window) -b add,fullscreen" "wmctrl -i -r $(game_window) -b remove,fullscreen"
  # The manager's own fullscreen key, where it has one for any window (back by the same key).
  case $d in
    xfwm4) both_ways "manager's key" "xdotool key alt+F11" "xdotool key alt+F11" ;;
    i3) both_ways "manager's key" "xdotool key alt+f" "xdotool key alt+f" ;;
    *) note "manager's key" "-" "(none for any window)" ;;
  esac
  # (i3 maximises nothing.)
  if [[ $d == i3 ]]; then note maximise "-" "(none)"; else
    both_ways maximise "wmctrl -i -r $(game_window) -b add,maximized_vert,maximized_horz" "press F11 0.05"
  fi
  # A check above that failed half-way may have left the whole screen: a fresh window.
  if ! in_window; then stop_game; start_game --scale 1; wait_until "$X_DEADLINE" in_window; fi
  # Into play; another window takes the focus: Paused; back, one ENTER goes on.
  press b 0.05; press Return 0.05
  window_pixel intro 512 627 || true
  press Return 0.05
  local w pause_ok=0
  read -r w _ < <(text_size "$GAME_DIR/data.dat" "Paused")
  sleep 1.2  # past the switch's focus grace
  xmessage -geometry +10+10 "another window" &
  local other=$!
  if wait_for_window xmessage >/dev/null; then
    give_focus "$(xdotool search --classname xmessage | head -1)"
    if wait_until "$X_DEADLINE" window_shows paused text "$GAME_DIR/data.dat" "Paused" $((512 - w / 2)) 373 0 0 999; then
      give_focus "$(game_window)"
      wait_until "$X_DEADLINE" has_focus && press Return 0.05 &&
        wait_until "$X_DEADLINE" bash -c "import -window $(game_window) '$WORK/resumed.png' &&
          ! '$SCREEN_PROBE' --from '$WORK/resumed.png' text '$GAME_DIR/data.dat' Paused $((512 - w / 2)) 373 0 0 999" &&
        pause_ok=1
    fi
  fi
  kill "$other" 2>/dev/null; wait "$other" 2>/dev/null
  ((pause_ok)) && note pause ok || note pause FAIL
  # The close button (the manager's WM_DELETE_WINDOW): the quit question; Y, the end box; again: the end.
  "$WM_DELETE" "$(game_window)"
  local close_ok=0
  if window_pixel close_quit 512 451; then
    press y 0.05
    window_pixel close_end 512 531 && "$WM_DELETE" "$(game_window)" && expect_exit 1 && close_ok=1
  fi
  ((close_ok)) && note close ok || note close FAIL
  # Keys all the way: a name, the introduction, ESC, Y, ENTER ends the game.
  start_game --scale 1
  local keys_ok=0
  if wait_until "$X_DEADLINE" in_window && window_pixel keys_name 512 487; then
    press b 0.05; press Return 0.05
    window_pixel keys_intro 512 627 && press Return 0.05 && press Escape 0.1 &&
      window_pixel keys_quit 512 451 && press y 0.05 && window_pixel keys_end 512 531 && press Return 0.05 &&
      expect_exit 1 && keys_ok=1
  fi
  ((keys_ok)) && note keys ok || note keys FAIL
  # The server's death: the end with status 1, said once, no shared memory left.
  start_game --scale 1
  wait_until "$X_DEADLINE" in_window || true
  local pid=$GAME_PID
  if [[ -n "$COMP_PID" ]]; then kill -KILL -- -"$COMP_PID"; wait "$COMP_PID" 2>/dev/null; COMP_PID=""
  else kill -KILL "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""; fi
  # (Xwayland ends with its compositor's connection.)
  if expect_exit 1 && [[ $(grep -c '^dravnor: the X display was lost$' "$WORK/stderr") == 1 ]] &&
    wait_until "$X_DEADLINE" bash -c "! ipcs -m -p | awk -v p=$pid '\$3 == p' | grep -q ."; then
    note server-death ok
  else
    note server-death FAIL
  fi
}

mkdir -p "$WORK"
case $d in
  weston | sway | mutter | kwin) start_compositor || exit 1 ;;
  *) start_x "${SIZE}x24"; start_wm "$d" ;;
esac
run_checks
row="$d"
for c in "${CHECKS[@]}"; do row+=" | ${RESULT[$c]:-not run}"; done
echo "$row" >"$OUT/$d.row"
