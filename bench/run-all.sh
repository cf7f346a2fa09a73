#!/usr/bin/env bash
# Builds the game and the benchmarks and prints one table of the figures: draw_screen of a
# busy room against its memory-traffic baselines (CPU and wall time, to a memory bitmap and to
# the real X screen), a fast replay of a whole recording (pass-time median and tail, the
# most CPU of a pass, resident memory), the CPU of the game and of the X server at rest, the
# time from start to the first frame, the answer time of a box and the CPU of each box against
# idle play. The game runs under Xvfb with sound to ALSA's null output.
#
# With BEFORE set to another source tree built with ./scripts/build.sh (an older version of
# the game), its game and its draw_screen_bench run beside these, interleaved, and the table
# has a column for them: the ratios of the goals come from the same run.
# Usage: [BEFORE=DIR] bench/run-all.sh [seconds per box state, default 8]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
seconds=${1:-8}
rest_seconds=10

"$ROOT/scripts/setup-deps.sh" --tests
"$ROOT/scripts/build.sh" dravnor castle_data art_data sound_data screen_probe >/dev/null
cmake --build "$ROOT/build" --target benchmarks -j2 >/dev/null
BIN="$ROOT/build/bench"
[[ -x "$BIN/draw_screen_bench" ]] || { echo "the benchmarks were not built (is libbenchmark-dev installed?)"; exit 1; }
NEW_GAME="$ROOT/build/game"
OLD_GAME="" OLD_BENCH=""
if [[ -n "${BEFORE:-}" ]]; then
  OLD_GAME="$BEFORE/build/game"
  [[ -x "$OLD_GAME/dravnor" ]] || { echo "BEFORE: no game built in $OLD_GAME"; exit 1; }
  [[ -x "$BEFORE/build/bench/draw_screen_bench" ]] && OLD_BENCH="$BEFORE/build/bench/draw_screen_bench"
fi

rows=()
row() { rows+=("| $1 | $2 | $3 |"); }   # figure, before (or -), now
fig() { awk -v n="$2" '$1 == "figure" && $2 == n { printf "%s %s\n", $3, $4 }' "$1"; }   # "cpu wall"
us() { awk -v c="$1" -v w="$2" 'BEGIN { printf "CPU %.1f µs (wall %.1f µs)", c, w }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }

# draw_screen against the baselines, headless.
echo "draw_screen against its baselines ..." >&2
(cd "$NEW_GAME" && "$BIN/draw_screen_bench" >"$WORK/draw.txt")
room=$(awk '/^room / { print $2; exit }' "$WORK/draw.txt" | tr -d ,)
read -r d_cpu d_wall < <(fig "$WORK/draw.txt" BM_draw_screen)
read -r s_cpu s_wall < <(fig "$WORK/draw.txt" BM_draw_screen_from_scratch)
read -r u_cpu u_wall < <(fig "$WORK/draw.txt" BM_draw_screen_unchanged)
read -r b_cpu b_wall < <(fig "$WORK/draw.txt" BM_baseline)
read -r m_cpu m_wall < <(fig "$WORK/draw.txt" BM_memset_memcpy)
read -r c_cpu c_wall < <(fig "$WORK/draw.txt" BM_compare_frames)
old_draw="-" old_ratio="-"
if [[ -n "$OLD_BENCH" ]]; then
  (cd "$OLD_GAME" && "$OLD_BENCH" --benchmark_out="$WORK/old_draw.json" --benchmark_out_format=json >/dev/null)
  read -r od_cpu od_wall ob_cpu < <(python3 - "$WORK/old_draw.json" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
d, b = runs["BM_draw_screen"], runs["BM_baseline"]
print(d["cpu_time"], d["real_time"], b["cpu_time"])
PY
)
  old_draw="$(us "$od_cpu" "$od_wall")"
  old_ratio="$(ratio "$od_cpu" "$ob_cpu") (its own baseline: CPU $(printf %.1f "$ob_cpu") µs)"
fi
row "\`draw_screen\` of a changed frame, room $room (busiest), memory bitmap, median of 9" "$old_draw" \
  "$(us "$d_cpu" "$d_wall"); from scratch $(us "$s_cpu" "$s_wall")"
row "same-bytes baseline (clear, 432 tile blits, frame blit)" "-" "$(us "$b_cpu" "$b_wall")"
row "the same bytes by memset and memcpy" "-" "$(us "$m_cpu" "$m_wall")"
row "**goal** \`draw_screen\` CPU against the same-bytes baseline (at most 1.2)" "$old_ratio" \
  "**$(ratio "$d_cpu" "$b_cpu")** (from scratch $(ratio "$s_cpu" "$b_cpu"))"
row "\`draw_screen\` of an unchanged frame (nothing composed or sent)" "as a changed one" "$(us "$u_cpu" "$u_wall")"
row "comparing two composed frames (the other way of finding an unchanged one)" "-" "$(us "$c_cpu" "$c_wall")"
read -r p1_cpu p1_wall < <(fig "$WORK/draw.txt" BM_present/1)
read -r p2_cpu p2_wall < <(fig "$WORK/draw.txt" BM_present/2)
row "\`present_frame\` of a composed frame, median of 9" "-" \
  "x1 (1024x768) $(us "$p1_cpu" "$p1_wall"); x2 (2048x1536) $(us "$p2_cpu" "$p2_wall")"
read -r w1_cpu w1_wall < <(fig "$WORK/draw.txt" BM_walk_pass/1)
read -r w2_cpu w2_wall < <(fig "$WORK/draw.txt" BM_walk_pass/2)
read -r w4_cpu w4_wall < <(fig "$WORK/draw.txt" BM_walk_pass/4)
row "a pass with the knight walking (draw_screen composing and presenting a step), median of 9" "-" \
  "x1 $(us "$w1_cpu" "$w1_wall"); x2 $(us "$w2_cpu" "$w2_wall"); x4 $(us "$w4_cpu" "$w4_wall")"
row "**goal** that pass's CPU at x2 and x4 against x1 (at most 2 and 4)" "-" \
  "**$(ratio "$w2_cpu" "$w1_cpu")** and **$(ratio "$w4_cpu" "$w1_cpu")**"

start_x
set_sound null

# draw_screen to the real X screen: CPU of the whole process (the library's X thread too).
echo "draw_screen to the X screen ..." >&2
(cd "$NEW_GAME" && "$BIN/draw_screen_bench" --x11 >"$WORK/draw_x.txt")
read -r x_cpu x_wall < <(fig "$WORK/draw_x.txt" BM_draw_screen)
read -r xs_cpu xs_wall < <(fig "$WORK/draw_x.txt" BM_draw_screen_from_scratch)
read -r xb_cpu xb_wall < <(fig "$WORK/draw_x.txt" BM_baseline)
row "\`draw_screen\` of a changed frame to the X screen (Xvfb), process CPU" "-" \
  "$(us "$x_cpu" "$x_wall"); from scratch $(us "$xs_cpu" "$xs_wall"); baseline to the X screen $(us "$xb_cpu" "$xb_wall")"

# A whole recording: the player program's win from the build, else a short game.
rec=$(ls "$ROOT"/build/tests/autoplay_win.rec "$ROOT"/build/game/*.rec 2>/dev/null | head -n 1 || true)
[[ -n "$rec" ]] || { echo "no recording: run ./run-tests -R autoplay_recording first"; exit 1; }
rec_name="\`${rec#"$ROOT"/}\`"

# Fast replays, the old and the new game in turn, three each; the best of each by passes/s.
replay_once() {   # game folder -> "passes seconds mean worst median p99 p999 cpu hwm_kb"
  local last_h=0
  GAME_DIR=$1 prepare_run_dir
  start_game --replay "$rec" --fast
  local closed="" h r
  while kill -0 "$GAME_PID" 2>/dev/null; do
    if read -r h r < <(resident_kb 2>/dev/null) && [[ -n "$h" ]]; then last_h=$h; fi
    # The win stops with the end box open: the live keyboard closes it once the figures are out.
    if [[ -z "$closed" ]] && grep -q '^replay:' "$WORK/stdout" 2>/dev/null; then
      sleep 0.3
      press Return
      closed=1
    fi
    sleep 0.01
  done
  wait "$GAME_PID" || true
  GAME_PID=""
  local l1 l2
  l1=$(grep '^replay: [0-9]' "$WORK/stdout" || true)
  [[ -n "$l1" ]] || { echo "the replay printed no figures" >&2; cat "$WORK/stderr" >&2; return 1; }
  l2=$(grep '^replay: a pass' "$WORK/stdout" || echo "replay: a pass - ms median, - ms at p99, - ms at p99.9; CPU of a pass - ms at most")
  echo "$(sed -E 's/^replay: ([0-9]+) passes in ([0-9.]+) s, a pass ([0-9.]+) ms on average and ([0-9.]+) ms at worst$/\1 \2 \3 \4/' <<<"$l1")" \
       "$(sed -E 's/^replay: a pass ([0-9.-]+) ms median, ([0-9.-]+) ms at p99, ([0-9.-]+) ms at p99.9; CPU of a pass ([0-9.-]+) ms at most$/\1 \2 \3 \4/' <<<"$l2")" \
       "$last_h"
}
echo "fast replays of $rec ..." >&2
declare -A best
for _ in 1 2 3; do
  for which in new old; do
    dir=$NEW_GAME; [[ $which == old ]] && dir=$OLD_GAME
    [[ -n "$dir" ]] || continue
    line=$(replay_once "$dir")
    read -r n s _ <<<"$line"
    if [[ -z "${best[$which]:-}" ]] || awk -v a="$s" -v b="$(cut -d' ' -f2 <<<"${best[$which]}")" 'BEGIN { exit !(a < b) }'; then
      best[$which]=$line
    fi
  done
done
replay_cell() {
  [[ -n "${best[$1]:-}" ]] || { echo "-"; return; }
  read -r n s mean worst med p99 p999 cpu _ <<<"${best[$1]}"
  local t
  t=$(awk -v n="$n" -v s="$s" 'BEGIN { printf "%.0f passes/s (%d passes in %s s)", n / s, n, s }')
  t="$t; a pass $mean ms on average, $worst ms at worst"
  [[ "$med" != "-" ]] && t="$t; median $med ms, p99 $p99 ms, p99.9 $p999 ms; CPU of a pass at most **$cpu ms**"
  echo "$t"
}
pps() { [[ -n "${best[$1]:-}" ]] && awk -v l="${best[$1]}" 'BEGIN { split(l, f, " "); printf "%.1f", f[1] / f[2] }'; }
mib() { [[ -n "${best[$1]:-}" ]] && awk -v l="${best[$1]}" 'BEGIN { split(l, f, " "); printf "peak (VmHWM) %.1f MiB", f[9] / 1024 }' || echo "-"; }
row "fast replay of $rec_name, best of 3 (wall time; the CPU figure is the game thread's)" "$(replay_cell old)" "$(replay_cell new)"
if [[ -n "$OLD_GAME" ]]; then
  row "**goal** fast replay passes/s against before (at least 1.6)" "1" "**$(ratio "$(pps new)" "$(pps old)")**"
fi
row "resident memory of the replayed game" "$(mib old)" "$(mib new)"

# At rest in room 1: CPU of the game thread, the library's threads and the X server.
echo "CPU at rest ($rest_seconds s each, 3 times) ..." >&2
declare -A rest
for _ in 1 2 3; do
  for which in new old; do
    dir=$NEW_GAME; [[ $which == old ]] && dir=$OLD_GAME
    [[ -n "$dir" ]] || continue
    rest[$which]+="$(rest_cpu "$dir" "$rest_seconds")"$'\n'
  done
done
# The library alone, set up as the game is and drawing nothing: the X server's floor.
floor_x=()
for _ in 1 2 3; do
  "$BIN/library_at_rest" $((rest_seconds + 3)) &
  floor_pid=$!
  sleep 2
  x0=$(xserver_ns); sleep "$rest_seconds"; x1=$(xserver_ns)
  wait "$floor_pid" || true
  floor_x+=("$(awk -v x=$((x1 - x0)) -v s="$rest_seconds" 'BEGIN { printf "%.3f", x / (s * 1e7) }')")
done
read -r floor_med _ < <(printf '%s\n' "${floor_x[@]}" | median_of)
rest_med() { awk -v c="$2" '{ print $c }' <<<"${rest[$1]}" | grep . | median_of | cut -d' ' -f1; }
rest_cell() {
  [[ -n "${rest[$1]:-}" ]] || { echo "-"; return; }
  local g o x
  g=$(awk '{ printf "%s%s", sep, $1; sep = ", " }' <<<"${rest[$1]}")
  x=$(awk '{ printf "%s%s", sep, $3; sep = ", " }' <<<"${rest[$1]}")
  o=$(rest_med "$1" 2)
  echo "game thread $(rest_med "$1" 1) % ($g), library threads $o %, X server **$(rest_med "$1" 3) %** ($x)"
}
row "CPU at rest in room 1, % of one core, median of 3 spells of $rest_seconds s" "$(rest_cell old)" "$(rest_cell new)"
row "**goal** game thread at rest at most 0.1 % of a core" "-" "**$(rest_med new 1) %**"
row "X server at rest under the library alone (keyboard, timer, mouse, window; nothing drawn), median of 3" "-" "$floor_med % ($(printf '%s, ' "${floor_x[@]}" | sed 's/, $//'))"
if [[ -n "$OLD_GAME" ]]; then
  above() { awk -v a="$1" -v f="$floor_med" 'BEGIN { d = a - f; printf "%.3f", (d > 0) ? d : 0 }'; }
  row "**goal** X server's share at rest at most half of before's: all of it; above the library's floor" "1; $(above "$(rest_med old 3)") %" \
    "**$(ratio "$(rest_med new 3)" "$(rest_med old 3)")**; $(above "$(rest_med new 3)") % (**$(ratio "$(above "$(rest_med new 3)")" "$(above "$(rest_med old 3)")")**)"
fi

# Time from start to the first frame: the name box's bottom line turns white.
echo "time to the first frame ..." >&2
declare -A firsts
for _ in 1 2 3 4 5; do
  for which in new old; do
    dir=$NEW_GAME; [[ $which == old ]] && dir=$OLD_GAME
    [[ -n "$dir" ]] || continue
    GAME_DIR=$dir prepare_run_dir
    firsts[$which]+="$(cd "$WORK/run" && "$BIN/first_frame" 512 487 ./dravnor)"$'\n'
    sleep 0.3
  done
done
first_cell() {
  [[ -n "${firsts[$1]:-}" ]] || { echo "-"; return; }
  local m lo hi cm clo chi
  read -r m lo hi < <(printf '%s' "${firsts[$1]}" | awk '{ print $1 }' | median_of)
  read -r cm clo chi < <(printf '%s' "${firsts[$1]}" | awk '{ print $2 }' | median_of)
  printf "median %.0f ms (%.0f to %.0f); CPU by then median %.0f ms (%.0f to %.0f)" "$m" "$lo" "$hi" "$cm" "$clo" "$chi"
}
row "**goal** time from start to the first frame, 5 starts (at most 70 ms median)" "$(first_cell old)" "**$(first_cell new)**"

# How quickly a box answers: Y at the quit question until the end box shows.
echo "answer time of the quit question ..." >&2
answers=()
for _ in 1 2 3 4 5; do answers+=("$(GAME_DIR=$NEW_GAME answer_ms "$BIN/first_frame" | cut -d' ' -f1)"); done
read -r m lo hi < <(printf '%s\n' "${answers[@]}" | median_of)
row "answer: Y at the quit question until the end box shows, 5 games" "-" "$(printf "median %.0f ms (%.0f to %.0f)" "$m" "$lo" "$hi")"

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
  row "CPU: $state" "-" "$whole of one core (game thread $g, library threads $o); against idle play: game thread ×$rg, whole ×$rw"
done <"$WORK/boxes.txt"

echo
echo "Machine: $(machine); $(date -u +%Y-%m-%d)${BEFORE:+; before: $(git -C "$BEFORE" log -1 --format=%h 2>/dev/null || echo "$BEFORE")}"
echo
echo "CPU time is marked CPU; every other time is wall-clock time."
echo
echo "| Figure | Before | Now |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
if (( box_status != 0 )); then
  grep -v '^|' "$WORK/boxes.txt" || true
  echo "a box uses more CPU than idle play"
fi
