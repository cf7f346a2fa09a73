# Shared helpers of the benchmark scripts: the CPU time of the game's threads and of the X
# server, on top of tests/support/x_session.sh (the screen, the game, keys, waits).
# Sourced with ROOT set to the source tree; WORK is made here and removed at exit. The game
# comes from build/game, or from the folder GAME_DIR names; the screen reader from
# build/tests/screen_probe, or SCREEN_PROBE.

WORK=$(mktemp -d)
GAME_DIR=${GAME_DIR:-$ROOT/build/game}
SCREEN_PROBE=${SCREEN_PROBE:-$ROOT/build/tests/screen_probe}
source "$ROOT/tests/support/x_session.sh"

bench_cleanup() {
  x_session_stop
  rm -rf "$WORK"
  return 0
}
trap bench_cleanup EXIT

# Sound to ALSA's null output (it takes samples faster than real time, so mixing costs more
# than with a sound card), or with "none" to no device at all (the game plays silent).
set_sound() { sound_to "$1"; }

# Waits for a white pixel: a box's bottom frame line.
wait_white() {
  wait_for_pixel bench "$1" "$2" "$WHITE" && return 0
  game_running || echo "the game stopped" >&2
  echo "no white pixel at $1,$2" >&2
  return 1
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
  enter_game answer >&2 || return 1
  press Escape
  wait_white 512 451 || return 1
  sleep 0.5
  "$1" 512 531 "$(command -v xdotool)" keydown y
  xdotool keyup y
  wait_white 512 531 || return 1
  press Return
  expect_exit 1 >&2 || true
  stop_game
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
  prepare_run_dir "$1"
  start_game
  enter_game rest >&2 || return 1
  sleep 1.5   # past the music's start: the rest is measured
  read -r g0 o0 < <(thread_ns)
  x0=$(xserver_ns)
  sleep "$2"
  read -r g1 o1 < <(thread_ns)
  x1=$(xserver_ns)
  stop_game
  awk -v g=$((g1 - g0)) -v o=$((o1 - o0)) -v x=$((x1 - x0)) -v s="$2" \
    'BEGIN { printf "%.3f %.3f %.3f\n", g / (s * 1e7), o / (s * 1e7), x / (s * 1e7) }'
}

# Median of the numbers on stdin, and their least and most: "median min max".
median_of() { sort -n | awk '{ t[NR] = $1 } END { printf "%s %s %s\n", t[int((NR + 1) / 2)], t[1], t[NR] }'; }
