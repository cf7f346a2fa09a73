#!/usr/bin/env bash
# The knight walks with real key events: from room 1 across the west edge into room 2 and
# back, then north through the entrance hall into the dining hall, where he walks into the
# Fancy Goblet and takes it. T is held all the way, so every screenshot carries the
# position line, which the test reads back to steer.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

ROOM=0 X=0 Y=0
# Reads the position line into ROOM, X and Y (a few tries: a frame may be mid-update).
read_position() {
  local line
  for _ in 1 2 3 4 5; do
    line=$(position_now)
    if [[ "$line" =~ ^Room\ ([0-9]+),\ \((-?[0-9]+),(-?[0-9]+)\)$ ]]; then
      ROOM=${BASH_REMATCH[1]} X=${BASH_REMATCH[2]} Y=${BASH_REMATCH[3]}
      return 0
    fi
    sleep 0.1
  done
  echo "cannot read the position line: '$line'"
  return 1
}

tap() { xdotool keydown "$1" sleep "${2:-0.2}" keyup "$1"; sleep 0.15; }

# Short taps toward a window of positions on one axis ("X" or "Y"), correcting overshoot.
move_into() {
  local axis=$1 lo=$2 hi=$3 less=$4 more=$5 value
  for _ in $(seq 1 30); do
    read_position || return 1
    value=${!axis}
    if (( value < lo )); then tap "$more" 0.12
    elif (( value > hi )); then tap "$less" 0.12
    else return 0
    fi
  done
  return 1
}

# Taps KEY until the condition (an arithmetic test on ROOM, X, Y) holds; at most N taps.
tap_until() {
  local key=$1 condition=$2 limit=${3:-40}
  for _ in $(seq 1 "$limit"); do
    read_position || return 1
    (( $condition )) && return 0
    tap "$key"
  done
  read_position && (( $condition ))
}

# Holds KEY until the condition holds, reading the position as it goes; at most S seconds.
hold_until() {
  local key=$1 condition=$2 limit=${3:-20} start=$SECONDS
  xdotool keydown "$key"
  while (( SECONDS - start < limit )); do
    read_position || break
    if (( $condition )); then xdotool keyup "$key"; sleep 0.3; return 0; fi
  done
  xdotool keyup "$key"
  return 1
}

start_x
prepare_run_dir
start_game
check "name box shown" wait_for_pixel name_box 512 487 "$WHITE" 20
for k in b o b Return; do press "$k" 0.15; done
check "introduction shown" wait_for_pixel intro 512 627 "$WHITE" 10
press Return
sleep 0.5
xdotool keydown t
sleep 0.3

read_position
cp "$SHOTS/position_now.png" "$SHOTS/1_start.png"
check "starts in room 1 at (384,412)" test "$ROOM,$X,$Y" == "1,384,412"

# North into the band of open floor that runs to the west edge (rows 7 to 9).
check "walks north in room 1" tap_until Up "Y <= 268"
check "still in room 1, in the open band" test "$ROOM" -eq 1 -a "$Y" -ge 236
band_y=$Y

# West across the edge: the knight arrives at x 736 and takes his step at once.
check "walks west to the edge" hold_until Left "X <= 96"
check "crosses into room 2" tap_until Left "ROOM == 2"
cp "$SHOTS/position_now.png" "$SHOTS/2_room2.png"
# A tap lasts one to three passes: the first step in the new room is at 720.
check "arrives a step or so in from the east edge" test "$X" -le 720 -a "$X" -ge 688
check "keeps his row across the edge" test "$Y" -eq "$band_y"

# And back east into room 1.
check "crosses back into room 1" tap_until Right "ROOM == 1"
cp "$SHOTS/position_now.png" "$SHOTS/3_back_in_room1.png"
check "arrives a step or so in from the west edge" test "$X" -ge 16 -a "$X" -le 48

# North through the entrance hall (room 7) into the dining hall (room 8).
# The way north runs up column 12, between the pillars of the entrance hall: x 384.
check "walks back to the middle path" hold_until Right "X >= 320"
check "lines up with the north door" move_into X 384 384 Left Right
check "walks north through room 7 into room 8" hold_until Up "ROOM == 8" 25
cp "$SHOTS/position_now.png" "$SHOTS/4_room8.png"
check "in the dining hall" test "$ROOM" -eq 8
# The goblet's row 13 is under the knight's box for y 400 to 432.
check "walks up to the goblet's row" move_into Y 400 432 Up Down
check "still in room 8" test "$ROOM" -eq 8

# F1 keeps the game here. A key held over two passes asks to overwrite: N keeps the first save.
xdotool keydown F1; sleep 0.15; xdotool keyup F1; sleep 0.3
press n
shot 4_saved
check "F1 saves the game" shows_text 4_saved "$DATA" "Game Saved Successful!" 8 708
read_position
saved_at="$ROOM,$X,$Y"
check "the saved game is written" test -s "$RUN/dravnor.sav"

# The Fancy Goblet lies at column 5, row 13: walking west into it takes it.
check "walks west over the goblet's tile" hold_until Left "X <= 144"
cp "$SHOTS/position_now.png" "$SHOTS/5_goblet_taken.png"
check "the pick-up message" shows_text 5_goblet_taken "$DATA" "You Found a Fancy Goblet!" 8 708
xdotool keyup t
sleep 0.2

# The inventory holds it: one line, so the box is 74 high at row (768 - 74) / 2.
xdotool keydown i; sleep 0.3; shot 6_inventory; xdotool keyup i; sleep 0.2
check "the inventory lists the goblet" shows_text 6_inventory "$DATA" "Fancy Goblet" $((412 + 40)) $((347 + 24))
press Return

# F2 and Y bring back the game saved before the goblet was taken.
xdotool keydown t
xdotool keydown F2; sleep 0.15; xdotool keyup F2
check "F2 asks before loading" wait_for_pixel load_question 512 451 "$WHITE" 5
press y
sleep 0.4
press y   # in case F2 was seen by a second pass
sleep 0.4
read_position
cp "$SHOTS/position_now.png" "$SHOTS/7_loaded.png"
check "the load is reported" shows_text 7_loaded "$DATA" "Game Loaded Successful!" 8 708
check "the knight is back where the game was saved" test "$ROOM,$X,$Y" == "$saved_at"
check "the goblet lies in the dining hall again" shows_text 7_loaded "$DATA" "Fancy Goblet" 818 8
xdotool keyup t
sleep 0.2
xdotool keydown i; sleep 0.3; shot 8_inventory; xdotool keyup i; sleep 0.2
check "the inventory is empty again" shows_text 8_inventory "$DATA" "Nothing" $((412 + 8)) $((351 + 24))
press Return

xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
wait_for_pixel quit 512 451 "$WHITE" 5 || true
press y
check "the end box is shown" wait_for_pixel end_box 512 531 "$WHITE" 5
press Return
check "the game ends with status 1" expect_exit 1 15
finish
