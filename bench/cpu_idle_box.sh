#!/usr/bin/env bash
# Benchmark: the game's CPU use while the introduction box waits for a key, and the time
# from start to the first frame (the name box over room 1). Needs a built game and
# build/tests/screen_probe.
# Usage: bench/cpu_idle_box.sh [seconds] [--no-sound]
# Sound normally goes to ALSA's null output, which takes samples faster than real time, so
# the music's mixing costs more here than with a sound card; --no-sound leaves it out.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
seconds=${1:-10}
sound=null
[[ "${2:-}" == --no-sound ]] && sound=none

start_x
set_sound "$sound"
prepare_run_dir
start=$(date +%s.%N)
start_game
# First frame: the name box's bottom frame line turns white.
wait_white 512 487 || { echo "the game stopped before its first frame"; exit 1; }
first=$(date +%s.%N)
awk -v a="$start" -v b="$first" 'BEGIN { printf "time to first frame: %.2f s (the screen is looked at every 50 ms; bench/first_frame measures it closely)\n", b - a }'

for k in b o b Return; do press "$k"; done
wait_white 512 627 || exit 1           # the introduction
sleep 1                                 # past the music's start: the rest is measured
ticks=$(getconf CLK_TCK)
# CPU ticks of the whole process and of its main thread (the game's own code; the other
# threads are the library's: X11 events and screen, timer, sound mixing).
cpu_of() { awk '{print $14 + $15}' "$1"; }
p0=$(cpu_of /proc/$GAME_PID/stat); m0=$(cpu_of /proc/$GAME_PID/task/$GAME_PID/stat)
sleep "$seconds"
p1=$(cpu_of /proc/$GAME_PID/stat); m1=$(cpu_of /proc/$GAME_PID/task/$GAME_PID/stat)
used=$((p1 - p0))
awk -v u="$used" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "CPU while the introduction box is open: %.2f %% of one core over %d s\n", 100 * u / (t * s), s }'
awk -v u="$((m1 - m0))" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "  of which the game thread: %.2f %%\n", 100 * u / (t * s) }'
