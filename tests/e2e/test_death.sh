#!/usr/bin/env bash
# The knight dies and the end box stands over the killing blow: he walks from the courtyard
# east into the Stone Yard and waits there for the Stone Gollem, whose blows take 4 a time from
# his 200, so the last one leaves him at 0; under the box the frame shows "Health 0" and the
# blow's message, not the frame drawn before it.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

tap_and_wait() {
  local from="ROOM != $ROOM || X != $X || Y != $Y"
  press "$1" 0.04
  wait_for_position "$from" position_now 10 || true
}
tap_until() {
  local key=$1 condition=$2 limit=${3:-60}
  read_position || return 1
  for _ in $(seq 1 "$limit"); do
    (( $condition )) && return 0
    tap_and_wait "$key"
  done
  (( $condition ))
}

start_x
prepare_run_dir
start_game
check "into the game" enter_game game
hold_key t
# North into the open band (rows 7 to 9), then east through the East Ward into the Stone Yard.
check "walks north in room 1" tap_until Up "Y <= 268"
check "crosses into room 3" tap_until Right "ROOM == 3"
check "crosses into room 4" tap_until Right "ROOM == 4"
release_key t
# The Gollem closes in and strikes until the knight falls: 50 blows at 4 chances in 10 a step.
check "the knight dies: the end box" wait_for_pixel died_end 512 "$END_BOX_Y" "$WHITE" 180
check "the end box says he died" shows_text died_end "$DATA" "You Died!" \
  "$((512 - $(text_size "$DATA" "You Died!" | cut -d' ' -f1) / 2))" $((236 + 24))
check "under it, the health the blow left, in red" \
  shot_shows died_end coloured-text 255,0,0 "$DATA" "Health 0" 840 598 0 0 14
check "under it, the blow's message" shows_text died_end "$DATA" "The Stone Gollem Hit You!" 8 728
press Return 0.05
check "the game ends with status 1" expect_exit 1
finish
