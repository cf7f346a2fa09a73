# The real game under a virtual X screen, driven as a player drives it: the screen, the game
# in a run folder of its own, key taps, screenshots, pixel reads and waits with deadlines.
# Sourced by the end-to-end tests (tests/e2e/common.sh) and the benchmarks (bench/lib.sh).
#
# The caller sets before sourcing:
#   WORK          a scratch folder of its own (made here if missing; the caller removes it)
#   GAME_DIR      the built game folder (build/game)
#   SCREEN_PROBE  the built screen reader (build/tests/screen_probe)
# and gets RUN (the game's run folder), SHOTS (the screenshots), XVFB_PID and GAME_PID, and
# x_session_stop to call on exit (it stops the game and the screen).
#
# Every wait has a deadline, generous by default (X_DEADLINE seconds, 60): the machines are
# shared and loaded, and a deadline only costs time when something is wrong.

X_DEADLINE=${X_DEADLINE:-60}
: "${SCREEN_PROBE:?SCREEN_PROBE names the built screen reader, build/tests/screen_probe}"
RUN="$WORK/run"
SHOTS="$WORK/shots"
mkdir -p "$WORK" "$SHOTS"
XVFB_PID="" XVFB_START=""
WM_PID="" WM_START=""
GAME_PID=""
# The game's settings (fullscreen, scale, mute) are the run's own, never the caller's.
export XDG_CONFIG_HOME="$WORK/config"
SETTINGS="$XDG_CONFIG_HOME/dravnor/settings"
WHITE="255,255,255"
BLACK="0,0,0"

# own_kill PID START: TERM to a process this session started, known by its number and its
# start time (noted when it was started): key_log and openbox end by themselves with their
# screen, and the shell takes their end at once, so their numbers may already be another
# process's (numbers come round within minutes on a busy machine), another test's perhaps.
own_kill() { [[ -n "$1" && "$(process_start "$1" 2>/dev/null)" == "$2" ]] && kill "$1" 2>/dev/null; return 0; }

x_session_stop() {
  stop_game
  if [[ -n "${KEY_LOG_PID:-}" ]]; then own_kill "$KEY_LOG_PID" "$KEY_LOG_START"; wait "$KEY_LOG_PID" 2>/dev/null || true; fi
  KEY_LOG_PID="" KEY_LOG_WINDOW=""
  # The manager is waited for once the screen is gone too: one started under its own session
  # bus (dbus-run-session) ends with the manager that the screen's end takes with it.
  # A manager under its own session bus (dbus-run-session) leaves the bus behind when it is
  # ended by a signal: the bus, its child, is ended by its number too.
  local bus=""
  [[ -n "$WM_PID" && "$(process_start "$WM_PID" 2>/dev/null)" == "$WM_START" ]] &&
    bus=$(pgrep -P "$WM_PID" -x dbus-daemon 2>/dev/null || true)
  own_kill "$WM_PID" "$WM_START"
  for pid in $bus; do kill "$pid" 2>/dev/null || true; done
  own_kill "$XVFB_PID" "$XVFB_START"
  if [[ -n "$WM_PID" ]]; then wait "$WM_PID" 2>/dev/null || true; fi
  WM_PID=""
  XVFB_PID=""
  return 0
}

# ---- The screen --------------------------------------------------------------------------

# start_x [SIZE [XVFB_ARGUMENT...]]: a virtual screen (1024x768x16 unless a size is given, as
# "2560x1600x24"), with any further arguments handed to Xvfb; sets XVFB_PID and exports DISPLAY once the screen answers. Xvfb picks a free display itself
# and tells its number once ready, so runs side by side never share one. -noreset: by default
# the server resets itself when its last client leaves, and drops a client that connects
# meanwhile; a game started just after the one before it ended then could not open the
# display ("cannot start", status 255).
start_x() {
  local size=${1:-1024x768x16} number="$WORK/xvfb.display" start=$SECONDS
  (($# == 0)) || shift
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset "$@" 3>"$number" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  XVFB_START=$(process_start "$XVFB_PID") || true
  while (( SECONDS - start < X_DEADLINE )); do
    if [[ -s "$number" ]]; then
      export DISPLAY=":$(head -n 1 "$number")"
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "cannot start Xvfb" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
}

# start_wm [MANAGER]: a window manager on the screen (openbox unless named: metacity, marco,
# xfwm4, i3, fluxbox), for what only a window manager gives: focus moved by Alt+Tab,
# decorations and their close button, the work area (_NET_WORKAREA), fullscreen and maximise
# requests (wmctrl). Waits until it announces itself on the root window. Each keeps its own
# files in the run's folders (XDG_CONFIG_HOME is the run's; fluxbox writes under HOME, which
# is the run's for it), and the ones that want a session bus get one of their own.
start_wm() {
  local wm=${1:-openbox} log="$WORK/${1:-openbox}.log"
  case $wm in
    openbox) openbox --sm-disable >"$log" 2>&1 & ;;
    metacity) GSETTINGS_BACKEND=memory metacity >"$log" 2>&1 & ;;
    # (NO_AT_BRIDGE: no accessibility bus, which would outlive the manager.)
    marco) NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory dbus-run-session -- marco --no-composite >"$log" 2>&1 & ;;
    xfwm4) NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 --compositor=off >"$log" 2>&1 & ;;
    i3)
      # The game's window floats (it has a fixed size); i3's own fullscreen key is Alt+f.
      printf 'font pango:monospace 8\nbindsym Mod1+f fullscreen toggle\n' >"$WORK/i3.config"
      i3 -c "$WORK/i3.config" >"$log" 2>&1 &
      ;;
    fluxbox)
      # No wallpaper: setting one without a picture tool opens a message over the screen.
      mkdir -p "$WORK/fluxbox-home/.fluxbox"
      printf 'background: none\n' >"$WORK/fluxbox-home/.fluxbox/overlay"
      HOME="$WORK/fluxbox-home" fluxbox >"$log" 2>&1 &
      ;;
    *) echo "no such window manager here: $wm" >&2; exit 1 ;;
  esac
  WM_PID=$!
  WM_START=$(process_start "$WM_PID") || true
  if ! wait_until "$X_DEADLINE" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"; then
    echo "$wm did not start" >&2
    cat "$log" >&2
    exit 1
  fi
}

# ---- Sound -------------------------------------------------------------------------------

# sound_to null | none | FILE: ALSA's null output (the game starts the same with or without
# a sound card; it takes samples faster than real time), no device at all (the game plays
# silent), or the samples into FILE (raw, unsigned 16-bit; silence is 32768).
sound_to() {
  case $1 in
    null) printf 'pcm.!default { type null }\n' ;;
    none) printf 'pcm.!default { type hw card 99 }\n' ;;
    *) printf 'pcm.discard { type null }\npcm.!default { type file slave.pcm "discard" file "%s" format "raw" }\n' "$1" ;;
  esac >"$WORK/alsa.conf"
  export ALSA_CONFIG_PATH="$WORK/alsa.conf"
}
sound_to null
# The game's data files come from its run folder, whatever the calling shell names.
unset DRAVNOR_DATA_DIR

# ---- The game ----------------------------------------------------------------------------

# The files the game writes itself: never brought into a run folder, so each run starts
# without them and the game makes them there as files of its own.
PLAYER_FILES=(hiscore.dat dravnor.sav)

# prepare_run_dir [FOLDER]: a fresh run folder holding links to the program and the data
# files of the game folder (GAME_DIR unless named). The player's files are left out.
prepare_run_dir() {
  local from=${1:-$GAME_DIR} f name
  from=$(cd "$from" && pwd)
  rm -rf "$RUN"
  mkdir -p "$RUN"
  for f in "$from"/*; do
    name=${f##*/}
    [[ -f "$f" ]] || continue
    [[ " ${PLAYER_FILES[*]} " == *" $name "* ]] && continue
    ln -s "$f" "$RUN/$name"
  done
}

# own_copy NAME: the run folder's NAME as a file of its own, for a test that changes it
# (writing through the link would change the build's file).
own_copy() { cp --remove-destination "$(readlink -f "$RUN/$1")" "$RUN/$1"; }

# The run folder as the game sees it (names, sizes, times of the files the links lead to),
# to tell whether anything was written (same_run_dir shows what differs).
run_dir_state() { (cd "$RUN" && ls -lAL --time-style=full-iso 2>&1); }
same_run_dir() {
  [[ "$1" == "$2" ]] && return 0
  echo "the run folder changed:"
  diff <(echo "$1") <(echo "$2") | sed 's/^/  /'
  return 1
}

# start_game ARGS: the game from the run folder, its output in $WORK/stdout and $WORK/stderr.
start_game() {
  (cd "$RUN" && exec ./dravnor "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  game_running || true
}

# process_start PID: the start time of a live process (not a zombie), from /proc.
process_start() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  set -- ${stat##*) }
  [[ $1 != Z ]] && echo "${20}"
}

# game_running: the game (GAME_PID) still runs. Process numbers come round again within
# minutes on a busy machine (pid_max may be 32768), so the game is known by its number and
# its start time, noted the first time it is looked at: a later process that was given the
# same number, another test's game perhaps, is never taken for it nor signalled.
GAME_SEEN_PID=""
GAME_SEEN_START=""
game_running() {
  [[ -n "$GAME_PID" ]] || return 1
  local start
  start=$(process_start "$GAME_PID") || return 1
  if [[ $GAME_SEEN_PID != "$GAME_PID" ]]; then
    GAME_SEEN_PID=$GAME_PID
    GAME_SEEN_START=$start
  fi
  [[ $start == "$GAME_SEEN_START" ]]
}
game_ended() { ! game_running; }

# expect_exit STATUS [SECONDS]: waits for the game to end; true when it ends with the status.
expect_exit() {
  local status=$1 limit=${2:-$X_DEADLINE} start=$SECONDS rc=0
  while game_running; do
    if (( SECONDS - start >= limit )); then
      echo "the game did not exit within $limit s"
      return 1
    fi
    sleep 0.1
  done
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  [[ $rc -eq $status ]] && return 0
  echo "exit status $rc, expected $status"
  show_stderr
  return 1
}

# stop_game: stops the game if it still runs and waits for it. SIGTERM first: the library
# then gives back the shared memory of its screen image, which a SIGKILL leaves behind.
stop_game() {
  [[ -n "$GAME_PID" ]] || return 0
  if game_running; then
    kill "$GAME_PID" 2>/dev/null || true
    wait_until 10 game_ended || { game_running && kill -9 "$GAME_PID" 2>/dev/null; } || true
  fi
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

show_stderr() { [[ -s "$WORK/stderr" ]] && sed 's/^/  stderr: /' "$WORK/stderr"; return 0; }

# ---- Keys --------------------------------------------------------------------------------

# What the game's window is given is watched by key_log (tests/e2e/key_log.cpp, built beside
# the screen reader), with the X server's own times: a tap is judged by what the server
# delivered, not by the sleep xdotool was asked for, which a loaded machine stretches.
KEY_LOG=${KEY_LOG:-$(dirname "$SCREEN_PROBE")/key_log}
KEYS="$WORK/keys.log"
KEY_LOG_PID="" KEY_LOG_WINDOW="" KEY_LOG_OWN=""
# The game rests 100 ms at the end of every pass (src/shell/main_loop.cpp) and looks at the
# keyboard when a pass starts: a pass lasts at least PASS_MS.
PASS_MS=100
# A key tapped again must be seen up by a poll in between: two passes of the server's time
# after its release, one for the pass under way and one to look.
KEY_GAP_MS=$((2 * PASS_MS))
: >"$KEYS"

# watch_keys: key_log listening to the game's window of the moment (started once per window).
watch_keys() {
  local window from start=$SECONDS
  window=$(game_window)
  [[ -n "$window" ]] || return 1
  if [[ $window == "$KEY_LOG_WINDOW" ]] && kill -0 "$KEY_LOG_PID" 2>/dev/null; then return 0; fi
  [[ -n "$KEY_LOG_PID" ]] && { kill "$KEY_LOG_PID" 2>/dev/null; wait "$KEY_LOG_PID" 2>/dev/null; }
  from=$(wc -l <"$KEYS")
  "$KEY_LOG" "$window" >>"$KEYS" 2>>"$WORK/key_log.err" &
  KEY_LOG_PID=$! KEY_LOG_WINDOW=$window KEY_LOG_OWN=""
  KEY_LOG_START=$(process_start "$KEY_LOG_PID") || true
  while (( SECONDS - start < X_DEADLINE )) && kill -0 "$KEY_LOG_PID" 2>/dev/null; do
    KEY_LOG_OWN=$(tail -n "+$((from + 1))" "$KEYS" | awk '$1 == "ready" { print $2; exit }')
    [[ -n "$KEY_LOG_OWN" ]] && return 0
    sleep 0.05
  done
  return 1
}

# key_times KEY FROM: "PRESS RELEASE", the server's times of the first press of KEY logged
# after line FROM of the log and of the release that follows it; false until both are there.
key_times() {
  local name=$1
  [[ $name == [A-Z] ]] && name=${name,}  # a capital is its key's, unshifted, lower case
  tail -n "+$(($2 + 1))" "$KEYS" | awk -v k="$name" '
    $1 == "press" && $2 == k && p == "" { p = $3 }
    $1 == "release" && $2 == k && p != "" { print p, $3; found = 1; exit }
    END { exit !found }'
}

# server_now: the X server's time in ms, asked of key_log through a property of its window.
server_now() {
  local from
  from=$(wc -l <"$KEYS")
  xprop -id "$KEY_LOG_OWN" -f _DRAVNOR_NOW 8s -set _DRAVNOR_NOW 1 2>/dev/null || return 1
  wait_until "$X_DEADLINE" bash -c "tail -n +$((from + 1)) '$KEYS' | grep -q '^now '" || return 1
  tail -n "+$((from + 1))" "$KEYS" | awk '$1 == "now" { print $2; exit }'
}

# press KEY [HOLD]: one tap as ONE xdotool process, held for the seconds given (0.2 by default;
# the game looks at the keyboard once a pass). What a tap does is waited for by the caller;
# tap_held_ms then tells how long the server saw it held. The same key tapped again waits, on
# the server's clock, until KEY_GAP_MS after its last release, so that it is a new press.
LAST_TAP_KEY="" LAST_TAP_FROM=0
press() {
  watch_keys || true
  [[ $1 == "$LAST_TAP_KEY" ]] && key_seen_up "$1"
  LAST_TAP_KEY=$1 LAST_TAP_FROM=$(wc -l <"$KEYS")
  xdotool keydown "$1" sleep "${2:-0.2}" keyup "$1"
}
key_seen_up() {
  [[ -n "$KEY_LOG_OWN" ]] && kill -0 "$KEY_LOG_PID" 2>/dev/null || return 0
  local times now
  times=$(wait_until 5 key_times "$1" "$LAST_TAP_FROM" >/dev/null && key_times "$1" "$LAST_TAP_FROM") || return 0
  while now=$(server_now) && (( now < ${times#* } + KEY_GAP_MS )); do :; done
}

# tap_held_ms: how long the last tap was held as the X server delivered it (release time less
# press time), once both have reached the game's window; false when they did not.
tap_held_ms() {
  local times
  wait_until "$X_DEADLINE" key_times "$LAST_TAP_KEY" "$LAST_TAP_FROM" >/dev/null || return 1
  times=$(key_times "$LAST_TAP_KEY" "$LAST_TAP_FROM")
  echo $(( ${times#* } - ${times% *} ))
}

# press_in_window KEY [HOLD]: a tap sent to the game's window alone (found by its class), with
# no modifier added: the way to press right Shift by itself (xdotool's plain keydown Shift_R
# also presses Shift_L). Its events are the sender's, with no server time.
press_in_window() {
  LAST_TAP_KEY=""
  xdotool search --classname dravnor keydown --window %1 "$1" sleep "${2:-0.2}" keyup --window %1 "$1" 2>/dev/null
}

# hold_key KEY / release_key KEY: a key held down while the test does other things (T, which
# shows the position line while held).
hold_key() { xdotool keydown "$1"; }
release_key() { xdotool keyup "$1"; }

# The game's window, found by its class.
game_window() { xdotool search --classname dravnor 2>/dev/null | head -1; }

# The game's window, viewable, and its place and size: WIN_X WIN_Y WIN_W WIN_H. (xwininfo
# without a window would wait for a click: the window is found first, each time, since a
# switch of the display makes the game's window anew and there is none meanwhile.)
read_window() {
  local w info
  w=$(game_window)
  [[ -n "$w" ]] || return 1
  info=$(xwininfo -id "$w" 2>/dev/null) || return 1
  grep -q 'Map State: IsViewable' <<<"$info" || return 1
  WIN_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  WIN_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  WIN_W=$(awk '/Width:/ {print $2}' <<<"$info")
  WIN_H=$(awk '/Height:/ {print $2}' <<<"$info")
}
# The keyboard's focus is on the game's window.
has_focus() { [[ -n "$(game_window)" && "$(xdotool getwindowfocus 2>/dev/null)" == "$(game_window)" ]]; }

# wait_for_window CLASS [SECONDS]: the id of the first window of the class once it is mapped.
wait_for_window() {
  local id
  id=$(timeout "${2:-$X_DEADLINE}" xdotool search --sync --onlyvisible --classname "$1" 2>/dev/null | head -1) || true
  [[ -n "$id" ]] && echo "$id"
}

# ---- Screenshots and waits ----------------------------------------------------------------
# The screen is read by screen_probe (tests/e2e/screen_probe.cpp): one process per wait, which
# looks again every 50 ms until what is waited for shows or the deadline passes, and leaves
# the screen it saw last as $SHOTS/NAME.png, for the checks that follow and for whoever looks
# into a failure. Its checks (pixel, text, any, all, same, same-region, not; several in one
# call must all hold) are listed at the top of that file.

# shot NAME: the whole screen into $SHOTS/NAME.png.
shot() { "$SCREEN_PROBE" shot "$SHOTS/$1.png"; }

# pixel NAME X Y: "r,g,b" of one pixel of a screenshot.
pixel() { "$SCREEN_PROBE" --from "$SHOTS/$1.png" colour "$2" "$3"; }

# shot_shows NAME CHECK...: true when screenshot NAME passes the checks.
shot_shows() { local name=$1; shift; "$SCREEN_PROBE" --from "$SHOTS/$name.png" "$@"; }
is_pixel() { shot_shows "$1" pixel "$2" "$3" "$4"; }
# same_shots NAME1 NAME2: the two screenshots are the same in every pixel.
same_shots() { shot_shows "$1" same "$SHOTS/$2.png"; }

# screen_shows NAME CHECK...: the screen now, as screenshot NAME; true when it passes the checks.
screen_shows() { local name=$1; shift; "$SCREEN_PROBE" --out "$SHOTS/$name.png" "$@"; }

# wait_until SECONDS COMMAND...: runs the command until it succeeds, for at most the seconds.
wait_until() {
  local limit=$1 start=$SECONDS
  shift
  until "$@"; do
    (( SECONDS - start < limit )) || return 1
    sleep 0.1
  done
}

# wait_for_screen NAME SECONDS CHECK...: until the screen passes the checks, for at most the
# seconds. Screenshot NAME is then a screen that passed them, or the last one seen.
wait_for_screen() { local name=$1 limit=$2; shift 2; "$SCREEN_PROBE" --within "$limit" --out "$SHOTS/$name.png" "$@"; }

# wait_for_pixel NAME X Y COLOUR [SECONDS]: until the pixel has the colour.
wait_for_pixel() { wait_for_screen "$1" "${5:-$X_DEADLINE}" pixel "$2" "$3" "$4"; }

# wait_for_pixel_not NAME X Y COLOUR [SECONDS]: until the pixel no longer has it.
wait_for_pixel_not() { wait_for_screen "$1" "${5:-$X_DEADLINE}" not pixel "$2" "$3" "$4"; }

# wait_for_file FILE [SECONDS]: until the file exists.
wait_for_file() { wait_until "${2:-$X_DEADLINE}" test -e "$1"; }

# ---- The way into a game ------------------------------------------------------------------
# The boxes' bottom frame lines, white once a box is drawn: the name box (208 high, centred)
# row 487, the introduction (488 high from row 140) row 627, the quit question row 451, the
# end box row 531.
NAME_BOX_Y=487 INTRO_Y=627 QUESTION_Y=451 END_BOX_Y=531
# The castle box with two castles (the installed game's two): its bottom edge (184 high, centred).
CASTLE_BOX_Y=475

# through_castle_box TAG: the castle box, which comes before the name box when two castles are
# there to play (the installed game ships two), answered with ENTER: the shipped castle.
through_castle_box() {
  local tag=$1
  wait_for_pixel "${tag}_castles" 512 "$CASTLE_BOX_Y" "$WHITE" || { echo "$tag: no castle box"; return 1; }
  press Return
}

# enter_game TAG [NAME] [HOLD]: from the start to play in room 1: waits for the name box,
# types the name ("bob" unless given; letters only), ENTER, waits for the introduction, ENTER,
# and waits until it is closed. Screenshots TAG_name, TAG_intro, TAG_play. Says which step
# failed (and the game's stderr when no name box came).
enter_game() {
  local tag=$1 name=${2:-bob} hold=${3:-0.15} i
  if ! wait_for_pixel "${tag}_name" 512 "$NAME_BOX_Y" "$WHITE"; then
    echo "$tag: no name box"
    game_running || echo "$tag: the game has ended"
    show_stderr
    return 1
  fi
  for (( i = 0; i < ${#name}; i++ )); do press "${name:i:1}" "$hold"; done
  press Return "$hold"
  wait_for_pixel "${tag}_intro" 512 "$INTRO_Y" "$WHITE" || { echo "$tag: no introduction"; return 1; }
  press Return "$hold"
  wait_for_pixel_not "${tag}_play" 512 "$INTRO_Y" "$WHITE" || { echo "$tag: the introduction stays"; return 1; }
}

# quit_game TAG [HOLD]: ESC, the quit question, Y, the end box, ENTER; the game's exit is left
# to the caller (expect_exit). Screenshots TAG_quit and TAG_end.
quit_game() {
  local tag=$1 hold=${2:-0.3}
  press Escape "$hold"
  wait_for_pixel "${tag}_quit" 512 "$QUESTION_Y" "$WHITE" || { echo "$tag: no quit question"; return 1; }
  press y "$hold"
  wait_for_pixel "${tag}_end" 512 "$END_BOX_Y" "$WHITE" || { echo "$tag: no end box"; return 1; }
  press Return "$hold"
}
