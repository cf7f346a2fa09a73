#!/usr/bin/env bash
# Benchmark: the game's CPU use while the introduction box waits for a key, and the time
# from start to the first frame (the name box over room 1). Needs a built game.
# Usage: bench/cpu_idle_box.sh [seconds] [--no-sound]
# Sound normally goes to ALSA's null output, which takes samples faster than real time, so
# the music's mixing costs more here than with a sound card; --no-sound leaves it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
sound=${2:-}
work=$(mktemp -d)
trap 'kill -9 ${game:-} 2>/dev/null; kill ${xvfb:-} 2>/dev/null; rm -rf "$work"' EXIT

source "$root/tests/support/xvfb.sh"
start_xvfb 1024x768x16 "$work/xvfb.log"
xvfb=$XVFB_PID

cp "$root"/build/game/* "$work"/
# Sound goes nowhere, so the game starts the same on a machine without a sound card.
if [[ "$sound" == --no-sound ]]; then
  printf 'pcm.!default { type hw card 99 }\n' >"$work/alsa.conf"
else
  printf 'pcm.!default { type null }\n' >"$work/alsa.conf"
fi
export ALSA_CONFIG_PATH="$work/alsa.conf"
start=$(date +%s.%N)
(cd "$work" && exec ./dravnor >/dev/null 2>&1) &
game=$!
# First frame: the name box's bottom frame line turns white.
until [[ "$(xwd -root -silent | convert xwd:- -format '%[fx:int(255*p{512,487}.r)]' info:)" == 255 ]]; do
  kill -0 $game 2>/dev/null || { echo "the game stopped before its first frame"; exit 1; }
  sleep 0.02
done
first=$(date +%s.%N)
awk -v a="$start" -v b="$first" 'BEGIN { printf "time to first frame: %.2f s (screenshot polling adds up to ~0.1 s)\n", b - a }'

for k in b o b Return; do xdotool keydown $k; sleep 0.2; xdotool keyup $k; sleep 0.1; done
sleep 1
ticks=$(getconf CLK_TCK)
# CPU ticks of the whole process and of its main thread (the game's own code; the other
# threads are the library's: X11 events and screen, timer, sound mixing).
cpu_of() { awk '{print $14 + $15}' "$1"; }
p0=$(cpu_of /proc/$game/stat); m0=$(cpu_of /proc/$game/task/$game/stat)
sleep "$seconds"
p1=$(cpu_of /proc/$game/stat); m1=$(cpu_of /proc/$game/task/$game/stat)
used=$((p1 - p0))
awk -v u="$used" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "CPU while the introduction box is open: %.2f %% of one core over %d s\n", 100 * u / (t * s), s }'
awk -v u="$((m1 - m0))" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "  of which the game thread: %.2f %%\n", 100 * u / (t * s) }'
