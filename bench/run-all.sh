#!/usr/bin/env bash
# Builds the game and the benchmarks and prints one table of the figures: draw_screen of a
# busy room against its memory-traffic baseline, a fast replay of a whole recorded game, the
# time from start to the first frame, the CPU of each box against idle play, and resident
# memory after a full game. The game runs under Xvfb with sound to ALSA's null output.
# Usage: bench/run-all.sh [seconds per box state, default 8]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
seconds=${1:-8}

"$ROOT/scripts/setup-deps.sh"
"$ROOT/scripts/build.sh" dravnor castle_data art_data sound_data >/dev/null
cmake --build "$ROOT/build" --target benchmarks -j2 >/dev/null
BIN="$ROOT/build/bench"
[[ -x "$BIN/draw_screen_bench" ]] || { echo "the benchmarks were not built (is libbenchmark-dev installed?)"; exit 1; }

rows=()
row() { rows+=("| $1 | $2 |"); }

# draw_screen against the baseline.
echo "draw_screen against its baseline ..." >&2
draw=$(cd "$ROOT/build/game" && "$BIN/draw_screen_bench" | tee "$WORK/draw.txt" | grep '^draw_screen of room')
read -r room us base ratio < <(sed -E 's/^draw_screen of room ([0-9]+): ([0-9.]+) us, baseline ([0-9.]+) us, ratio ([0-9.]+)$/\1 \2 \3 \4/' <<<"$draw")
row "\`draw_screen\`, room $room (busiest), median of 9" "$us µs; baseline $base µs; ratio **$ratio**"
present=$(grep '^present_frame:' "$WORK/draw.txt" || true)
read -r x1 x2 < <(sed -E 's/^present_frame: x1 ([0-9.]+) us, x2 ([0-9.]+) us$/\1 \2/' <<<"$present")
row "\`present_frame\` of a composed frame, median of 9" "x1 (1024x768) $x1 µs; x2 (2048x1536) **$x2 µs**"

start_x
set_sound null

# A whole recorded game: one from the build (the player program's), else one played here.
demo=$(ls "$ROOT"/build/game/*.demo "$ROOT"/build/tests/*.demo 2>/dev/null | head -n 1 || true)
if [[ -z "$demo" ]]; then
  echo "recording a short game ..." >&2
  demo="$WORK/short.demo"
  prepare_run_dir
  start_game --record "$demo"
  wait_white 512 487
  for k in b o b Return; do press "$k" 0.15; done
  wait_white 512 627
  press Return
  sleep 0.5
  press Left 0.6; press Up 0.5; press Right 0.3; press space
  press i 0.3; press Return; press Down 0.4
  press Escape 0.3
  wait_white 512 451
  press y
  sleep 1
  press Return
  for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  GAME_PID=""
  demo_name="a short game recorded here"
else
  demo_name="\`${demo#"$ROOT"/}\`"
fi

# Fast replays: the figures of the best of three (the machine is shared), and resident
# memory sampled until the game ends (the last sample comes after the whole game).
echo "fast replays of $demo ..." >&2
best="" hwm=0 rss=0
for _ in 1 2 3; do
  prepare_run_dir
  start_game --replay "$demo" --fast
  closed=""
  while kill -0 "$GAME_PID" 2>/dev/null; do
    if read -r h r < <(resident_kb 2>/dev/null) && [[ -n "$h" ]]; then last_h=$h last_r=$r; fi
    # A recording that stops with the end box open (the player program's win) leaves the
    # box to the live keyboard once its figures are out.
    if [[ -z "$closed" ]] && grep -q '^replay:' "$WORK/stdout" 2>/dev/null; then
      sleep 0.3
      press Return
      closed=1
    fi
    sleep 0.01
  done
  wait "$GAME_PID" || true
  GAME_PID=""
  line=$(grep '^replay:' "$WORK/stdout" || true)
  [[ -n "$line" ]] || { echo "the replay printed no figures"; cat "$WORK/stderr"; exit 1; }
  read -r n s mean worst < <(sed -E 's/^replay: ([0-9]+) passes in ([0-9.]+) s, a pass ([0-9.]+) ms on average and ([0-9.]+) ms at worst$/\1 \2 \3 \4/' <<<"$line")
  if [[ -z "$best" ]] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then
    best=$s best_n=$n best_mean=$mean best_worst=$worst
  fi
  (( last_h > hwm )) && hwm=$last_h rss=$last_r
done
row "fast replay of $demo_name, $best_n passes, best of 3" \
  "$(awk -v n="$best_n" -v s="$best" 'BEGIN { printf "%.0f", (s > 0) ? n / s : 0 }') passes/s ($best s); a pass $best_mean ms on average, **$best_worst ms** at worst"
row "resident memory after a full game (the replay)" "$(awk -v h="$hwm" -v r="$rss" 'BEGIN { printf "peak (VmHWM) %.1f MB; VmRSS %.1f MB at the last sample, as the game closes", h / 1024, r / 1024 }')"

# Time from start to the first frame: the name box's bottom line turns white.
echo "time to the first frame ..." >&2
times=()
for _ in 1 2 3 4 5; do
  prepare_run_dir
  times+=("$(cd "$WORK/run" && "$BIN/first_frame" 512 487 ./dravnor)")
  sleep 0.3
done
row "time from start to the first frame, 5 starts" \
  "$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "median %.0f ms (%.0f to %.0f)", t[3], t[1], t[5] }')"

# How quickly a box answers: Y at the quit question until the end box shows.
echo "answer time of the quit question ..." >&2
answers=()
for _ in 1 2 3 4 5; do answers+=("$(answer_ms "$BIN/first_frame")"); done
row "answer: Y at the quit question until the end box shows, 5 games" \
  "$(printf '%s\n' "${answers[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "median %.0f ms (%.0f to %.0f)", t[3], t[1], t[5] }')"

kill "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""

# CPU of each box against idle play (its own run of the game).
echo "CPU of the boxes against idle play ($seconds s a state) ..." >&2
box_status=0
"$ROOT/bench/box_cpu.sh" "$seconds" --table >"$WORK/boxes.txt" || box_status=$?
while IFS= read -r l; do
  [[ "$l" == "| "* && "$l" != "| State "* ]] || continue
  IFS='|' read -r _ state g o whole rg rw _ <<<"$l"
  state=$(echo $state) g=$(echo $g) o=$(echo $o) whole=$(echo $whole) rg=$(echo $rg) rw=$(echo $rw)
  row "CPU: $state" "$whole of one core (game thread $g, library threads $o); against idle play: game thread ×$rg, whole ×$rw"
done <"$WORK/boxes.txt"

echo
echo "Machine: $(machine); $(date -u +%Y-%m-%d)"
echo
echo "| Figure | Value |"
echo "|---|---|"
printf '%s\n' "${rows[@]}"
if (( box_status != 0 )); then
  grep -v '^|' "$WORK/boxes.txt" || true
  echo "a box uses more CPU than idle play"
fi
