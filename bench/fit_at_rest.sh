#!/usr/bin/env bash
# The game at rest at fit on the whole screen: on a 1920x1080 and a 2560x1440 screen, in room 1
# after the introduction with no key held, CPU of its game thread, of the library's threads and
# of the X server over 10 s, three times each, in % of one core. The goal: the game thread
# within 0.10 % of a core, as at scale 1.
#   bench/fit_at_rest.sh [SECONDS]     (needs ./scripts/build.sh first; about 2 minutes)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/bench/lib.sh"
seconds=${1:-10}

# The display pixel holding the middle of frame pixel (x, y) on a fit picture W x H at (X0, 0).
fit_at() { echo $(($3 + (2 * $1 + 1) * $4 / 2048)) $(((2 * $2 + 1) * $5 / 1536)); }
# A white line of the frame through that pixel, as the smooth scaling leaves it.
wait_line() {
  local at negate=()
  at=$(fit_at "$1" "$2" "$3" "$4" "$5")
  [[ -n "${6:-}" ]] && negate=("$6")
  wait_for_screen bench "$X_DEADLINE" "${negate[@]}" bright ${at% *} ${at#* } 170
}

printf '| Screen | picture | game thread | library threads | X server |\n|---|---|---|---|---|\n'
for size in 1920x1080 2560x1440; do
  sw=${size%x*} sh=${size#*x}
  pic_h=$sh pic_w=$((sh * 4 / 3)) x0=$(((sw - sh * 4 / 3) / 2))
  start_x "${size}x24"
  set_sound null
  results=()
  for _ in 1 2 3; do
    prepare_run_dir
    start_game --fullscreen
    wait_line 512 487 "$x0" "$pic_w" "$pic_h" >/dev/null || { echo "no name box at fit on $size" >&2; exit 1; }
    press b 0.05
    press Return 0.05
    wait_line 512 627 "$x0" "$pic_w" "$pic_h" >/dev/null || { echo "no introduction on $size" >&2; exit 1; }
    press Return 0.05
    wait_line 512 627 "$x0" "$pic_w" "$pic_h" not >/dev/null || true
    sleep 1.5   # past the music's start: the rest is measured
    read -r g0 o0 < <(thread_ns)
    x_0=$(xserver_ns)
    sleep "$seconds"
    read -r g1 o1 < <(thread_ns)
    x_1=$(xserver_ns)
    stop_game
    results+=("$(awk -v g=$((g1 - g0)) -v o=$((o1 - o0)) -v x=$((x_1 - x_0)) -v s="$seconds" \
      'BEGIN { printf "%.3f %.3f %.3f", g / (s * 1e7), o / (s * 1e7), x / (s * 1e7) }')")
  done
  x_session_stop
  med() { printf '%s\n' "${results[@]}" | awk -v c="$1" '{ print $c }' | median_of | cut -d' ' -f1; }
  all() { printf '%s\n' "${results[@]}" | awk -v c="$1" '{ printf "%s%s", sep, $c; sep = ", " }'; }
  printf '| %s | %dx%d | %s %% (%s) | %s %% | %s %% (%s) |\n' "$size" "$pic_w" "$pic_h" "$(med 1)" "$(all 1)" \
    "$(med 2)" "$(med 3)" "$(all 3)"
done
echo "$(machine); medians of 3 spells of $seconds s, % of one core"
