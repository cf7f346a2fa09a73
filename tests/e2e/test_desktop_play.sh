#!/usr/bin/env bash
# Keys as a person presses them, through the library's X11 driver: both Shift keys on their
# own and together, short taps counted once, ESC that closes a box never asking to quit, one
# press of F1 saving once; the close button in play, at a box and at the end box; pause. The game is
# recorded: its replay, pause and window keys included, ends the same way, and the close
# button ends a replay that is under way.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"

REC="$WORK/desk.rec"
start_x
prepare_run_dir
start_game --record "$REC"

# Boxes of 66 rows (the empty inventory, a chooser with nothing carried, "Paused") run from
# row 351 to 416; the quit question's last row is 451.
box_title_x() { local w; read -r w _ < <(text_size "$DATA" "$1"); echo $((512 - w / 2)); }

check "name box shown" wait_for_pixel name_box 512 487 "$WHITE"
for k in b o b; do press "$k" 0.03; done
press Return 0.03
check "introduction shown" wait_for_pixel intro 512 627 "$WHITE"
# The introduction stays open in the recording until ten looks in a row have seen it, so
# that its replay at the pace of play shows it long enough for one waiting look to see it.
check "the introduction stays" seen_in_looks 10 intro_kept pixel 512 627 "$WHITE"
press Escape 0.03
check "ESC closes the introduction" wait_for_pixel_not intro_closed 512 627 "$WHITE"

# Ten 30 ms taps of I, each closed with a 30 ms ESC: the next inventory opening shows that
# no quit question came in between.
opened=0
for n in $(seq 1 10); do
  press i 0.03
  if wait_for_pixel "inventory_$n" 512 416 "$WHITE"; then
    opened=$((opened + 1))
    press Escape 0.03
    wait_for_pixel_not "inventory_closed_$n" 512 416 "$WHITE" || break
  fi
done
echo "30 ms taps of I: $opened of 10 opened the inventory"
check "every 30 ms tap of I opens the inventory" test "$opened" -eq 10

# A 30 ms arrow tap is one step (16 pixels), with T held for the position line. How long the
# tap was held is what the X server delivered to the window, not the 30 ms asked for: a loaded
# machine may let xdotool sleep longer. The press is kept until a pass polls it, so a tap is at
# least one step; every further pass that starts while it is held is one more, and passes start
# at least PASS_MS apart: a hold of H ms is 1 to ceil(H / PASS_MS) steps, exactly one when the
# server saw it held less than a pass. The steps are counted once the inventory, opened after
# the first step showed, is closed: a held arrow would have stepped again in the pass that
# opened it (arrows act before the command keys).
hold_key t
read_x() { read_position >&2 && echo "$X"; }
steps=()
for arrow in Left Left Right; do
  x0=$(read_x)
  press "$arrow" 0.03
  held=$(tap_held_ms) || held=""
  most=$(( (${held:-0} + PASS_MS - 1) / PASS_MS ))
  (( most >= 1 )) || most=1
  wait_for_position "X != $x0" position_now || true
  x1=$X
  press i 0.15
  wait_for_pixel "after_$arrow" 512 416 "$WHITE" || true
  press Escape 0.03
  wait_for_pixel_not "after_${arrow}_closed" 512 416 "$WHITE" || true
  x2=$(read_x)
  [[ $arrow == Left ]] && step=-16 || step=16
  taken=$(( (x2 - x0) / step ))
  steps+=("$arrow:$x0>$x1>$x2,held:${held:-?}ms")
  check "the server delivered the $arrow tap" test -n "$held"
  check "a tap of $arrow held ${held:-?} ms by the server is 1 to $most steps" \
    test "$(( (x2 - x0) % step ))" -eq 0 -a "$taken" -ge 1 -a "$taken" -le "$most" -a "$(( (x1 - x0) / step ))" -ge 1
done
echo "30 ms arrow taps: ${steps[*]}"
release_key t
# Left Shift alone opens the Look chooser, right Shift alone the Wear chooser. Each is sent to
# the window on its own: xdotool's keydown Shift_R presses Shift_L as well (as the next check
# uses), and the library reports exactly the keys that come.
press_in_window Shift_L 0.1
check "left Shift opens the Look chooser" wait_for_text look "$DATA" "Look Item" "$(box_title_x "Look Item")" 351 "$X_DEADLINE" 1
press Escape 0.03
wait_for_pixel_not look_closed 512 416 "$WHITE" || true
press_in_window Shift_R 0.1
check "right Shift opens the Wear chooser" wait_for_text wear "$DATA" "Wear Item" "$(box_title_x "Wear Item")" 351 "$X_DEADLINE" 1
press Escape 0.03
wait_for_pixel_not wear_closed 512 416 "$WHITE" || true
# Both Shift keys in one pass: Look, then Wear.
press Shift_R 0.1
check "both Shift keys: Look first" wait_for_text both_look "$DATA" "Look Item" "$(box_title_x "Look Item")" 351 "$X_DEADLINE" 1
press Escape 0.03
check "both Shift keys: then Wear" wait_for_text both_wear "$DATA" "Wear Item" "$(box_title_x "Wear Item")" 351 "$X_DEADLINE" 1
press Escape 0.03
wait_for_pixel_not both_closed 512 416 "$WHITE" || true

# One 300 ms press of F1 in a new game saves once and asks nothing.
press F1 0.3
check "F1 saves the game" wait_for_file "$RUN/dravnor.sav"
check "one press of F1 asks nothing" stays_without after_save pixel 512 451 "$WHITE"

# Pause: P shows "Paused"; nothing on the screen changes while it is watched (health,
# treasures, the room); P goes on.
press p 0.05
check "P pauses" wait_for_text paused "$DATA" "Paused" "$(box_title_x "Paused")" $((351 + 22))
check "nothing changes while paused" stays_same paused_later paused
press p 0.05
check "P again goes on" wait_for_pixel_not unpaused 512 416 "$WHITE"

# Losing the focus (to the root window here; a window manager gives it to another window)
# pauses the same way; with the focus back, ENTER goes on.
xdotool windowfocus "$(xwininfo -root | awk '/Window id/ { print $4 }')" 2>/dev/null
check "losing the focus pauses" wait_for_text focus_paused "$DATA" "Paused" "$(box_title_x "Paused")" $((351 + 22))
xdotool windowfocus "$(game_window)" 2>/dev/null
press Return 0.05
check "ENTER goes on" wait_for_pixel_not focus_unpaused 512 416 "$WHITE"

# The close button in play asks the quit question; N goes on.
window=$(game_window)
check "the window is there" test -n "$window"
"$WM_DELETE" "$window"
check "the close button asks the quit question" wait_for_pixel close_asks 512 451 "$WHITE"
press n 0.05
check "N goes on" wait_for_pixel_not close_no 512 451 "$WHITE"

# The close button at a box of play (the inventory, rows 351 to 416) closes it and asks the
# quit question (its last row 451); N goes on in play, with neither box open.
press i 0.05
check "I opens the inventory" wait_for_pixel inventory_open 512 416 "$WHITE"
"$WM_DELETE" "$window"
check "the close button at the inventory asks the quit question" wait_for_pixel box_close_asks 512 451 "$WHITE"
press n 0.05
check "N goes on in play" wait_for_pixel_not box_close_no 512 416 "$WHITE"

# At the end box the close button ends the game with the high score written.
press Escape 0.05
wait_for_pixel quit_question 512 451 "$WHITE" || true
press y 0.05
check "the end box is shown" wait_for_pixel end_box 512 531 "$WHITE"
"$WM_DELETE" "$window"
check "the close button at the end box ends the game with status 1" expect_exit 1
check "the high score is written" test -s "$RUN/hiscore.dat"

# The recording replays to the same end, through the pause and the close button.
check "the recording is written" test -s "$REC"
passes=$(od -An -tu4 -j22 -N4 "$REC" | tr -d ' ')
# The game saved with F1 into a folder without a saved game: so must its replay.
rm -f "$RUN/dravnor.sav"
start_game --replay "$REC" --fast
check "the replay ends as the game did: status 1" expect_exit 1
cat "$WORK/stdout"
check "the replay went through every recorded pass" grep -q "^replay: $passes passes" "$WORK/stdout"

# The close button during a replay at the pace of play ends the replay and asks to quit.
rm -f "$RUN/dravnor.sav"
start_game --replay "$REC"
check "the replay shows the introduction" wait_for_pixel replay_intro 512 627 "$WHITE"
"$WM_DELETE" "$(game_window)"
check "the close button during a replay asks the quit question" wait_for_pixel replay_quit 512 451 "$WHITE"
press y 0.05
check "the replay's game ends" wait_for_pixel replay_end 512 531 "$WHITE"
press Return 0.05
check "and the program with status 1" expect_exit 1
finish
