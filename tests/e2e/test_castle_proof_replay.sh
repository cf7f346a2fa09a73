#!/usr/bin/env bash
# Every castle we ship, proved by dravnor-castle and its proof replayed fast by the real
# program from the castle's folder: the end box shows the escape and the score the verdict
# names, and waits for ENTER (the recording stops just before it). A change to the rules that
# breaks a castle fails here.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"
ASSETS=$(cd "$(dirname "$0")/../../assets" && pwd)
castles=("$ASSETS/castle")
for extra in "$ASSETS"/castles/*/; do
  [[ -d $extra ]] && castles+=("${extra%/}")
done

wait_figures() {
  local limit=$1 start=$SECONDS
  while (( SECONDS - start < limit )); do
    grep -q '^replay: ' "$WORK/stdout" 2>/dev/null && return 0
    game_running || return 1
    sleep 0.2
  done
  return 1
}

start_x
prepare_run_dir
for folder in "${castles[@]}"; do
  name=$(basename "$folder")
  rec="$WORK/$name.rec"
  "$GAME_DIR/dravnor-castle" check "$folder" --record "$rec" >"$WORK/$name.verdict" 2>&1
  status=$?
  cat "$WORK/$name.verdict"
  check "$name: the verdict is winnable (status 0)" test "$status" -eq 0
  verdict=$(head -n 1 "$WORK/$name.verdict")
  if [[ ! $verdict =~ ^winnable:\ escape\ with\ ([0-9]+)\ of\ 13\ treasures,\ score\ ([0-9]+)\ \(best\ reachable\ [0-9]+\),\ in\ ([0-9]+)\ passes$ ]]; then
    fail "$name: the verdict's first line names the treasures, the score and the passes: $verdict"
    continue
  fi
  treasures=${BASH_REMATCH[1]} score=${BASH_REMATCH[2]} passes=${BASH_REMATCH[3]}
  check "$name: the proof is recorded" test -s "$rec"

  start_game --castle "$folder" --replay "$rec" --fast
  check "$name: the fast replay plays the whole proof" wait_figures 120
  check "$name: every pass of the proof is replayed" grep -Eq "^replay: $passes passes in " "$WORK/stdout"
  end_box_geometry "You Have Escaped the Castle!" "$score"
  centred() { end_centred "$1"; }
  check "$name: the end box is shown" wait_for_pixel "${name}_end" 512 531 "$WHITE"
  check "$name: the knight escaped" \
    shows_text "${name}_end" "$DATA" "You Have Escaped the Castle!" "$(centred "You Have Escaped the Castle!")" "$END_OUTCOME_Y"
  check "$name: the score the verdict names" \
    shows_text "${name}_end" "$DATA" "Your Score: $score" "$(centred "Your Score: $score")" "$END_SCORE_Y"
  # The treasure row: one 32-pixel icon a treasure, centred, on the box's black.
  ty=$END_TREASURES_Y icons=0
  for k in $(seq 0 12); do
    x=$((END_X + (END_W - 416) / 2 + 32 * k))
    shot_shows "${name}_end" not all "$x" "$ty" 32 32 "$BLACK" && icons=$((icons + 1))
  done
  (( treasures == 13 )) && check "$name: 13 treasure icons drawn (found $icons)" test "$icons" -eq 13
  check "$name: the end box waits for the live keyboard" game_running
  press Return
  check "$name: ENTER ends the game with status 1" expect_exit 1
done
finish
