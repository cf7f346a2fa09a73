#!/usr/bin/env bash
# Benchmark: the game's CPU while each box waits for a key, against idle play in the same run.
# Drives the real game under Xvfb through the name box, the introduction, idle play, the
# inventory, the item chooser, idle play again, the quit question and the end box, holding
# each open for the same time. Prints one row per state (game thread, library threads,
# whole process, and the game thread and the whole against idle play) and exits 1 when a box
# uses more than idle play, in its game thread or as a whole, beyond the noise margin.
# Needs a built game (GAME_DIR names another game folder) and build/tests/screen_probe.
# Usage: bench/box_cpu.sh [seconds per state] [--no-sound] [--table]
#   --no-sound: no sound device (the music's mixing left out); --table: rows as Markdown.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
seconds=10 sound=null table=0
for a in "$@"; do
  case $a in
    --no-sound) sound=none ;;
    --table) table=1 ;;
    *) seconds=$a ;;
  esac
done
# A box may use this much more than idle play, relative and in points of a core, before the
# check fails. The game thread (the waits themselves) is steady; the library's threads (its X
# event thread above all, which wakes a hundred times a second whatever the game does) vary
# by half a point from one measurement to the next on a loaded machine.
# Idle play's game thread does nothing at rest but wake for the pace, ten times a second
# (an unchanged frame is not drawn again), and a wake-up costs about 45 µs of CPU on a shared
# virtual machine; a box's wait wakes twenty times a second (at most 50 ms between polls), so
# the game thread's margin is one wake-up every 100 ms more than idle play, 0.05 points, on
# top of the noise, another 0.05.
MARGIN_REL=0.10
MARGIN_THREAD=0.10
MARGIN_WHOLE=0.50

start_x
set_sound "$sound"
prepare_run_dir
start_game

states=() figures=()
measure() {
  sleep 1.5                             # past the opening and the music's start
  kill -0 "$GAME_PID" 2>/dev/null || { echo "the game stopped before: $1" >&2; exit 2; }
  states+=("$1")
  figures+=("$(cpu_over "$seconds")")
}

wait_white 512 487 || exit 2            # the name box's bottom frame line
measure "name box"
for k in b o b Return; do press "$k" 0.15; done
wait_white 512 627 || exit 2            # the introduction
measure "introduction"
press Return
wait_for_pixel_not bench 512 627 "$WHITE" || exit 2
measure "idle play"
press i 0.2
wait_white 512 416 || exit 2            # the inventory, nothing carried: 66 high
measure "inventory"
press Return
wait_for_pixel_not bench 512 416 "$WHITE" || exit 2
press d 0.2
wait_white 512 416 || exit 2            # the chooser of D, nothing carried: 66 high
measure "chooser"
press Escape                            # the chooser waits for ESC's release: no quit question
wait_for_pixel_not bench 512 416 "$WHITE" || exit 2
measure "idle play"
press Escape
wait_white 512 451 || exit 2            # the quit question
measure "yes/no question"
press y
wait_white 512 531 || exit 2            # the end box
measure "end box"
press Return
expect_exit 1 >&2 || true

# Idle play: the mean of its two measurements.
idle=$(for i in "${!states[@]}"; do if [[ "${states[$i]}" == "idle play" ]]; then echo "${figures[$i]}"; fi; done |
  awk '{ g += $1; o += $2; n++ } END { printf "%.3f %.3f\n", g / n, o / n }')
read -r idle_g idle_o <<<"$idle"
idle_all=$(awk -v g="$idle_g" -v o="$idle_o" 'BEGIN { print g + o }')

over=0
if (( table )); then
  echo "| State | Game thread | Library threads | Whole process | Game thread against idle play | Whole against idle play |"
  echo "|---|---|---|---|---|---|"
else
  echo "CPU in % of one core, $seconds s per state, sound: $sound; $(machine)"
  printf '%-16s %12s %16s %14s %15s %15s\n' state "game thread" "library threads" "whole process" "thread vs idle" "whole vs idle"
fi
for i in "${!states[@]}"; do
  read -r g o <<<"${figures[$i]}"
  awk -v g="$g" -v o="$o" -v ig="$idle_g" -v iw="$idle_all" -v t="$table" -v name="${states[$i]}" 'BEGIN {
    rg = (ig > 0) ? g / ig : 0; rw = (iw > 0) ? (g + o) / iw : 0
    if (t) printf "| %s | %.2f %% | %.2f %% | %.2f %% | %.2f | %.2f |\n", name, g, o, g + o, rg, rw
    else printf "%-16s %11.2f%% %15.2f%% %13.2f%% %14.2fx %14.2fx\n", name, g, o, g + o, rg, rw }'
  if [[ "${states[$i]}" != "idle play" ]] &&
     awk -v g="$g" -v o="$o" -v ig="$idle_g" -v iw="$idle_all" -v rel="$MARGIN_REL" \
       -v tabs="$MARGIN_THREAD" -v wabs="$MARGIN_WHOLE" \
       'BEGIN { exit !(g > ig * (1 + rel) + tabs || g + o > iw * (1 + rel) + wabs) }'; then
    over=$((over + 1))
  fi
done
margins="${MARGIN_REL} relative, plus ${MARGIN_THREAD} points for the game thread and ${MARGIN_WHOLE} for the whole"
if (( over )); then
  echo "$over box(es) use more CPU than idle play (margin $margins)"
  exit 1
fi
(( table )) || echo "every box within idle play's CPU (margin $margins)"
