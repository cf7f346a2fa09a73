#!/usr/bin/env bash
# The knight walks with real key events: from room 1 across the west edge into room 2 and
# back, then north through the entrance hall into the dining hall, where he walks into the
# Fancy Goblet and takes it. T is held all the way, so every screenshot carries the
# position line, which the test reads back to steer. The knight goes by short taps, each
# followed by a wait for the position line to change, so a slow machine steps as far.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

# One short tap of KEY, then a wait until the position line leaves where it was (not for
# long: a tap against a wall moves nothing). Held for less than a pass, the tap is one step:
# no second step can come after the wait has seen the first.
tap_and_wait() {
  local from="ROOM != $ROOM || X != $X || Y != $Y"
  press "$1" 0.04
  wait_for_position "$from" position_now 10 || true
}

# Taps KEY until the condition (an arithmetic test on ROOM, X, Y) holds; at most N taps.
tap_until() {
  local key=$1 condition=$2 limit=${3:-60}
  read_position || return 1
  for _ in $(seq 1 "$limit"); do
    (( $condition )) && return 0
    tap_and_wait "$key"
  done
  (( $condition ))
}

# Taps toward a window of positions on one axis ("X" or "Y"), correcting overshoot.
move_into() {
  local axis=$1 lo=$2 hi=$3 less=$4 more=$5 value
  read_position || return 1
  for _ in $(seq 1 40); do
    value=${!axis}
    if (( value < lo )); then tap_and_wait "$more"
    elif (( value > hi )); then tap_and_wait "$less"
    else return 0
    fi
  done
  return 1
}

start_x
prepare_run_dir
start_game
check "into the game" enter_game game
hold_key t

read_position 1_start
check "starts in room 1 at (384,412)" test "$ROOM,$X,$Y" == "1,384,412"

# North into the band of open floor that runs to the west edge (rows 7 to 9).
check "walks north in room 1" tap_until Up "Y <= 268"
check "still in room 1, in the open band" test "$ROOM" -eq 1 -a "$Y" -ge 236

# West across the edge: the knight arrives at x 736 and takes his step at once, so he
# stands a whole number of steps (16 pixels) west of 736, on his row. The row is read near
# the edge: a tap of Up held over two polls may take its second step after the position
# line first changed.
check "walks west to the edge" tap_until Left "ROOM != 1 || X <= 96"
band_y=$Y
check "crosses into room 2" tap_until Left "ROOM == 2"
cp "$SHOTS/position_now.png" "$SHOTS/2_room2.png"
echo "in room 2 at ($X,$Y)"
check "arrives at the east edge and steps west from it" test "$X" -le 720 -a $(( (736 - X) % 16 )) -eq 0
check "keeps his row across the edge" test "$Y" -eq "$band_y"

# And back east into room 1: he arrives at x 0 and steps at once.
check "crosses back into room 1" tap_until Right "ROOM == 1"
cp "$SHOTS/position_now.png" "$SHOTS/3_back_in_room1.png"
echo "back in room 1 at ($X,$Y)"
check "arrives at the west edge and steps east from it" test "$X" -ge 16 -a $(( X % 16 )) -eq 0
check "keeps his row back across the edge" test "$Y" -eq "$band_y"

# North through the entrance hall (room 7) into the dining hall (room 8).
# The way north runs up column 12, between the pillars of the entrance hall: x 384.
check "walks back to the middle path" tap_until Right "X >= 320"
check "lines up with the north door" move_into X 384 384 Left Right
check "walks north through room 7 into room 8" tap_until Up "ROOM == 8" 100
cp "$SHOTS/position_now.png" "$SHOTS/4_room8.png"
check "in the dining hall" test "$ROOM" -eq 8
# The goblet's row 13 is under the knight's box for y 400 to 432.
check "walks up to the goblet's row" move_into Y 400 432 Up Down
check "still in room 8" test "$ROOM" -eq 8

# F1 keeps the game here (once per press: a new game has nothing to replace, nothing asked).
press F1 0.15
check "the saved game is written" wait_for_file "$RUN/dravnor.sav"
check "F1 saves the game" wait_for_text 4_saved "$DATA" "Game Saved Successful!" 8 708
read_position
saved_at="$ROOM,$X,$Y"

# The Fancy Goblet lies at column 5, row 13: walking west into it takes it.
check "walks west over the goblet's tile" tap_until Left "ROOM != 8 || X <= 144"
check "the pick-up message" wait_for_text 5_goblet_taken "$DATA" "You Found a Fancy Goblet!" 8 708
release_key t
wait_for_screen position_gone "$X_DEADLINE" not any 4 4 120 4 "$WHITE" || true

# The inventory holds it: one line, so the box is 74 high at row (768 - 74) / 2.
press i
check "the inventory lists the goblet" wait_for_text 6_inventory "$DATA" "Fancy Goblet" $((412 + 40)) $((347 + 24))
press Return
check "ENTER closes the inventory" wait_for_pixel_not 6_closed 512 420 "$WHITE"

# F2 and Y bring back the game saved before the goblet was taken.
hold_key t
press F2 0.15
check "F2 asks before loading" wait_for_pixel load_question 512 451 "$WHITE"
press y
check "the load is reported" wait_for_text 7_loaded "$DATA" "Game Loaded Successful!" 8 708
read_position 7_loaded
check "the knight is back where the game was saved" test "$ROOM,$X,$Y" == "$saved_at"
check "the goblet lies in the dining hall again" wait_for_text 7_goblet "$DATA" "Fancy Goblet" 818 8
release_key t
wait_for_screen position_gone_again "$X_DEADLINE" not any 4 4 120 4 "$WHITE" || true
press i
check "the inventory is empty again" wait_for_text 8_inventory "$DATA" "Nothing" $((412 + 8)) $((351 + 24))
press Return
check "ENTER closes the inventory again" wait_for_pixel_not 8_closed 512 416 "$WHITE"

check "quit question, end box, ENTER" quit_game end
check "the game ends with status 1" expect_exit 1
finish
