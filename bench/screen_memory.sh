#!/usr/bin/env bash
# Benchmark: what the screen image's shared memory (the X server's MIT-SHM) saves. A walk is
# recorded once, then replayed with --fast on a 24-bit screen with MIT-SHM and without it,
# at scale 1 and 2, three times each: the pass-time median and p99, the most CPU of a pass,
# and the X server's CPU for the whole replay. Without shared memory every frame goes
# through the X connection as a copy. Prints one row per setting.
# Needs a built game (GAME_DIR names another game folder) and build/tests/screen_probe.
# Usage: bench/screen_memory.sh [runs per setting, default 3]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
runs=${1:-3}
REC="$WORK/walk.rec"

# start_screen with|without: a 24-bit screen large enough for scale 2, MIT-SHM as asked.
start_screen() {
  x_session_stop
  local extension=()
  [[ $1 == without ]] && extension=(-extension MIT-SHM)
  start_x 2560x1700x24 "${extension[@]}"
  # Without a window manager the keys go to the window under the pointer: the game's, at (0, 0).
  xdotool mousemove 300 300
}

# The walk: right, left, down and up, each held a few seconds, about a hundred passes.
start_screen with
prepare_run_dir
start_game --record "$REC" --scale 1
enter_game rec >&2 || exit 2
for k in Right Left Down Up Right; do press "$k" 2; done
press Escape 0.3
wait_white 512 451 || exit 2
press y
wait_white 512 531 || exit 2
press Return
expect_exit 1 >&2 || exit 2

printf '%-26s %10s %10s %12s %14s\n' "setting" "median ms" "p99 ms" "CPU/pass ms" "X server s"
for shm in with without; do
  start_screen "$shm"
  for scale in 1 2; do
    for ((r = 0; r < runs; r++)); do
      prepare_run_dir
      x0=$(xserver_ns)
      start_game --replay "$REC" --fast --scale "$scale"
      expect_exit 1 >&2 || exit 2
      x1=$(xserver_ns)
      sed -n 's/^replay: a pass \([0-9.]*\) ms median, \([0-9.]*\) ms at p99, .*CPU of a pass \([0-9.]*\) ms at most$/\1 \2 \3/p' \
        "$WORK/stdout" | awk -v x=$((x1 - x0)) -v s="$shm MIT-SHM, scale $scale" \
        '{ printf "%-26s %10s %10s %12s %14.3f\n", s, $1, $2, $3, x / 1e9 }'
    done
  done
done
