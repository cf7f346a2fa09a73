# Shared helpers of the benchmark scripts: a virtual X screen, the game in a scratch copy of
# its folder, key events, pixel checks and the CPU time of the game's threads.
# Sourced with ROOT set to the source tree; WORK is made here and removed at exit. The game
# comes from build/game, or from the folder GAME_DIR names.

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

bench_cleanup() {
  if [[ -n "$GAME_PID" ]]; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
  if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
  return 0
}
trap bench_cleanup EXIT

source "$ROOT/tests/support/xvfb.sh"
start_x() { start_xvfb 1024x768x16 "$WORK/xvfb.log" || exit 1; }

# Sound to ALSA's null output (it takes samples faster than real time, so mixing costs more
# than with a sound card), or with "none" to no device at all (the game plays silent).
set_sound() {
  if [[ "$1" == none ]]; then
    printf 'pcm.!default { type hw card 99 }\n' >"$WORK/alsa.conf"
  else
    printf 'pcm.!default { type null }\n' >"$WORK/alsa.conf"
  fi
  export ALSA_CONFIG_PATH="$WORK/alsa.conf"
  unset DRAVNOR_DATA_DIR
}

# A fresh copy of the built game folder.
prepare_run_dir() {
  rm -rf "$WORK/run"
  mkdir -p "$WORK/run"
  cp "${GAME_DIR:-$ROOT/build/game}"/* "$WORK/run"/
}

# Arguments go to the game; its output goes to $WORK/stdout.
start_game() {
  (cd "$WORK/run" && exec ./dravnor "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

press() { xdotool keydown "$1" sleep "${2:-0.2}" keyup "$1"; sleep 0.15; }

is_white() {
  [[ "$(xwd -root -silent | convert xwd:- -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)]" info:)" == "255,255" ]]
}

# Waits (at most 15 s) for a white pixel: a box's bottom frame line.
wait_white() {
  local start=$SECONDS
  until is_white "$1" "$2"; do
    kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped" >&2; return 1; }
    (( SECONDS - start < 15 )) || { echo "no white pixel at $1,$2" >&2; return 1; }
    sleep 0.1
  done
}

# Nanoseconds on the CPU of the game thread and of all the other threads (the library's: X11
# events and screen, timer, sound mixing), from the scheduler's counters.
thread_ns() {
  local game=0 others=0 t ns
  for t in /proc/"$GAME_PID"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    if [[ "${t##*/}" == "$GAME_PID" ]]; then game=$((game + ns)); else others=$((others + ns)); fi
  done
  echo "$game $others"
}

# CPU of the game over the next $1 seconds, in % of one core: "game-thread library-threads".
cpu_over() {
  local g0 o0 g1 o1
  read -r g0 o0 < <(thread_ns)
  sleep "$1"
  read -r g1 o1 < <(thread_ns)
  awk -v g=$((g1 - g0)) -v o=$((o1 - o0)) -v s="$1" 'BEGIN { printf "%.3f %.3f\n", g / (s * 1e7), o / (s * 1e7) }'
}

# Peak and current resident memory of the game, in kB: "VmHWM VmRSS".
resident_kb() {
  awk '/^VmHWM/ { h = $2 } /^VmRSS/ { r = $2 } END { print h, r }' /proc/"$GAME_PID"/status
}

machine() {
  echo "$(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
}

# Milliseconds from Y pressed at the quit question to the end box on the screen, in a fresh
# game (first_frame at $1 sends the key and watches the end box's bottom frame line).
answer_ms() {
  prepare_run_dir
  start_game
  wait_white 512 487 || return 1
  for k in b o b Return; do press "$k" 0.15; done
  wait_white 512 627 || return 1
  press Return
  sleep 0.5
  press Escape
  wait_white 512 451 || return 1
  sleep 0.5
  "$1" 512 531 "$(command -v xdotool)" keydown y
  xdotool keyup y
  sleep 0.3
  press Return
  for _ in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  GAME_PID=""
}

# Nanoseconds on the CPU of the X server (all its threads).
xserver_ns() {
  local sum=0 t ns
  for t in /proc/"$XVFB_PID"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    sum=$((sum + ns))
  done
  echo "$sum"
}

# The game of the folder $1 at rest in room 1 (past the name box and the introduction) for
# $2 seconds, in % of one core: "game-thread library-threads x-server".
rest_cpu() {
  local g0 o0 x0 g1 o1 x1
  GAME_DIR=$1 prepare_run_dir
  start_game
  wait_white 512 487 || return 1
  for k in b o b Return; do press "$k" 0.15; done
  wait_white 512 627 || return 1
  press Return
  sleep 1.5
  read -r g0 o0 < <(thread_ns)
  x0=$(xserver_ns)
  sleep "$2"
  read -r g1 o1 < <(thread_ns)
  x1=$(xserver_ns)
  kill -9 "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
  awk -v g=$((g1 - g0)) -v o=$((o1 - o0)) -v x=$((x1 - x0)) -v s="$2" \
    'BEGIN { printf "%.3f %.3f %.3f\n", g / (s * 1e7), o / (s * 1e7), x / (s * 1e7) }'
}

# Median of the numbers on stdin, and their least and most: "median min max".
median_of() { sort -n | awk '{ t[NR] = $1 } END { printf "%s %s %s\n", t[int((NR + 1) / 2)], t[1], t[NR] }'; }
