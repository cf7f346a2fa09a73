#!/usr/bin/env bash
# The real game under a virtual X screen with real key events: the name box, the
# introduction, room 1, the position line, the inventory box, the quit question, Y giving
# the end box, and ENTER ending the game with exit status 1 and a new high score holder.
source "$(dirname "$0")/common.sh"
REPO=$(cd "$(dirname "$0")/../.." && pwd)
DATA="$GAME_DIR/data.dat"

start_x
prepare_run_dir
# A low high score for the player to beat: "Sir Low" with 1, packed as the game packs it.
{ printf 'Sir Low'; head -c 13 /dev/zero; printf '\x01\x00\x00\x00'; } >"$WORK/hiscore.raw"
pack "$WORK/hiscore.raw" "$RUN/hiscore.dat" >/dev/null
# Under a UTF-8 locale, which the game sets aside for the keyboard's set-up.
LC_ALL=C.UTF-8 start_game

# Name box: 208 high, centred, so its bottom frame line is row 487.
check "name box shown" wait_for_pixel name_box 512 487 "$WHITE"
check "name box is black inside" is_pixel name_box 512 486 "$BLACK"
for k in b o b; do press "$k" 0.15; done
# Only A-Z, a-z and space are taken: a digit, punctuation and a letter outside A-Z are not.
for k in 7 period eacute; do press "$k" 0.15; done
press space 0.15
xdotool keydown Shift_L keydown k sleep 0.15 keyup k keyup Shift_L; sleep 0.15
# The name is drawn in light blue (100, 100, 255 in 16-bit colour) centred at row 280 + 160.
check "typed name shows in light blue" wait_for_screen name_typed "$X_DEADLINE" any 362 440 300 20 99,101,255
press Return

# Introduction box: 488 high, so its frame runs from row 140 to row 627.
intro_lines=(
  "You are trapped in a deserted Castle   "
  "and you must escape. It is rumored that"
  "the  castle is  full of treasures.  Can"
  "you find them all?                     "
  "                                       "
  "Use the cursor keypad to move your man "
  "around the rooms.  To pick up a visible"
  "item,  just run into it.  To pick up an"
  "item not displayed  on  the screen, use"
  "the Search key. To  attack  monsters"
  "just  run  into  them,  but only if you"
  "have a weapon. There are 80+ rooms & 13"
  "treasures. To  see the High Score, look"
  "at the wall in the courtyard.          "
)
widest=0
for line in "${intro_lines[@]}"; do
  read -r w _ < <(text_size "$DATA" "$line")
  (( w > widest )) && widest=$w
done
# The box keeps 8 pixels on each side of its widest line.
box_x=$(( (1024 - (widest + 16)) / 2 ))
check "introduction shown" wait_for_pixel intro 512 627 "$WHITE"
check "introduction line 1" shows_text intro "$DATA" "${intro_lines[1]}" $((box_x + 8)) $((140 + 24 + 32))
check "introduction line 13" shows_text intro "$DATA" "${intro_lines[13]}" $((box_x + 8)) $((140 + 24 + 32 * 13))
# Beyond the widest line, the 7 columns before the right side are black.
check "the widest line clear of the right side" \
  shot_shows intro all $((box_x + 8 + widest)) 164 7 440 "$BLACK"
press Return

# Room 1: the border with its cut corners, the room's first text line, the key help.
read -r _ font_h < <(text_size "$DATA" "X")
step=$((font_h - 6))
room1_text=$(awk '/^room 1$/{r=1; next} r && /^text \|/{sub(/^text \|/, ""); sub(/\|$/, ""); print; exit}' "$REPO"/assets/castle/*.txt)
# Room 1 is up once the introduction is gone and the status lines are drawn.
check "introduction closed" wait_for_screen room1 "$X_DEADLINE" \
  not pixel 512 627 "$WHITE" text "$DATA" "Treasures 0 of 13" 840 $((598 + step)) 2
check "border corner cut" is_pixel room1 0 0 "$BLACK"
check "border top line" is_pixel room1 512 0 "$WHITE"
check "border bottom-right corner cut" is_pixel room1 1023 767 "$BLACK"
check "border inner corner pixel" is_pixel room1 1022 766 "$WHITE"
check "room 1 text line 0" shows_text room1 "$DATA" "$room1_text" 8 584 0 0 "$step"
check "key help (I)nventory" shows_text room1 "$DATA" "(I)nventory" 412 598 0 0 "$step"
check "key help quit entry" shows_text room1 "$DATA" "{F10} {Escape}Quit" 620 $((598 + 4 * step)) 2 0 "$step"
check "key help (P)ause" shows_text room1 "$DATA" "(P)ause" 412 $((598 + 5 * step)) 2
check "key help (M)ute Sound" shows_text room1 "$DATA" "(M)ute Sound" 620 $((598 + 5 * step)) 2
check "status line: health" shows_text room1 "$DATA" "Health 200" 840 598 0 0 "$step"
check "status line: treasures" shows_text room1 "$DATA" "Treasures 0 of 13" 840 $((598 + step)) 2
check "no position line without T" shot_shows room1 all 2 2 120 6 "$BLACK"

# T shows the position line in the library's small font, inside the border on black, the
# border's corner pixel and the line 2 pixels apart.
hold_key t
check "position line" wait_for_text position - "Room 1, (384,412)" 4 4 "$X_DEADLINE"
check "position line: clear of the border" shot_shows position all 2 2 2 10 "$BLACK" all 2 2 120 2 "$BLACK"
release_key t
wait_for_screen position_gone "$X_DEADLINE" not any 4 4 120 4 "$WHITE" || true

# I opens the inventory: 200 by 66 with "Nothing".
press i
check "inventory box top frame" wait_for_pixel inventory 512 351 "$WHITE"
check "inventory box bottom frame" is_pixel inventory 512 416 "$WHITE"
check "inventory says Nothing" shows_text inventory "$DATA" "Nothing" $((412 + 8)) $((351 + 24))
press Return
check "ENTER closes the inventory" wait_for_pixel_not inventory_closed 512 416 "$WHITE"

# ESC asks the quit question (136 high: rows 316 to 451); N goes on.
read -r q1 _ < <(text_size "$DATA" "Are You Sure That You")
read -r q2 _ < <(text_size "$DATA" "Want To Quit? <Y/N>")
qw=$(( (q1 > q2 ? q1 : q2) + 16 ))
qx=$(( (1024 - qw) / 2 ))
press Escape 0.3
check "quit question shown" wait_for_pixel quit 512 451 "$WHITE"
check "quit question second line" shows_text quit "$DATA" "Want To Quit? <Y/N>" $((qx + qw / 2 - q2 / 2)) $((316 + 92))
press n
check "the question closes after N" wait_for_pixel_not after_no 512 451 "$WHITE"
check "game goes on after N" game_running
check "room drawn again after N" is_pixel after_no 512 451 "$(pixel room1 512 451)"

# ESC then Y ends the game with status 1 and writes the high score.
press Escape 0.3
check "quit question again" wait_for_pixel quit_again 512 451 "$WHITE"
press y

# The end box. Quitting scores the one room.
end_box_geometry "You Are A Cowered!" 3
ex=$END_X ew=$END_W
centred() { end_centred "$1"; }
check "the end box is shown" wait_for_pixel end_box 512 531 "$WHITE"
check "the end box says Game Over" shows_text end_box "$DATA" "Game Over" "$(centred "Game Over")" 236 1
check "quitting is cowardly" shows_text end_box "$DATA" "You Are A Cowered!" "$(centred "You Are A Cowered!")" $((236 + 24))
check "the score" shows_text end_box "$DATA" "Your Score: 3" "$(centred "Your Score: 3")" $END_SCORE_Y
check "no treasure: None in green" shot_shows end_box any $((ex + ew / 2 - 50)) $END_TREASURES_Y 100 20 0,255,0
check "no monster: None in red" shot_shows end_box any $((ex + ew / 2 - 50)) $END_MONSTERS_Y 100 20 255,0,0
check "the game waits in the end box" game_running
press Return
check "ENTER ends the game with status 1" expect_exit 1
pack u "$RUN/hiscore.dat" "$WORK/hiscore.out" >/dev/null
check "the player holds the high score" test "$(head -c 10 "$WORK/hiscore.out" | tr -d "\\0")" == "Sir bob K"
check "with the score of the game" test "$(od -An -tu4 -j20 -N4 "$WORK/hiscore.out" | tr -d ' ')" == 3
finish
