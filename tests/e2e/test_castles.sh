#!/usr/bin/env bash
# Castles given by their folder (--castle): a broken one is refused before any window with its
# messages as file:line, the blocking cause first, and its folder is left as it was; one from
# its sources and one from its compiled files each play, and each keeps its own saved game
# and best score beside the shipped castle's; a save of an earlier edit or of another castle is
# refused with a message that says so and left as it is.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"
SOURCES=$(cd "$(dirname "$0")/../../assets/castle" && pwd)
CASTLES=$WORK/made
mkdir -p "$CASTLES"

folder_state() { (cd "$1" && find . -type f -exec sha1sum {} + | sort | sha1sum; ls -lA --time-style=full-iso | sha1sum); }

start_x
prepare_run_dir

# A castle whose vault (room 83, with the Scepter) is cut off: nothing can be won there.
cp -r "$SOURCES" "$CASTLES/cut"
sed -i 's/^exits 0 0 81 83 0 0$/exits 0 0 81 0 0 0/; s/^exits 0 0 82 0 0 0$/exits 0 0 0 0 0 0/' "$CASTLES/cut/8_dungeon.txt"
before=$(folder_state "$CASTLES/cut")
start_game --castle "$CASTLES/cut"
check "broken castle: the game ends with status 2" expect_exit 2
check "broken castle: no window was opened" test -z "$(game_window)"
show_stderr
check "broken castle: every message but the last is file:line: message" \
  test "$(head -n -1 "$WORK/stderr" | grep -cvE '^[0-9a-z_]+\.txt:[0-9]+: ')" -eq 0
check "broken castle: the cause that blocks the most comes first" \
  grep -qx "1_courtyard.txt:[0-9]*: the knight can never leave the castle through room 84" <(head -n 1 "$WORK/stderr")
check "broken castle: room 83 is named unreachable" grep -q "^8_dungeon.txt:[0-9]*: room 83 cannot be reached" "$WORK/stderr"
check "broken castle: the last line names the castle refused" \
  grep -qx "dravnor: $CASTLES/cut: the castle cannot be played" <(tail -n 1 "$WORK/stderr")
check "broken castle: its folder is left as it was" test "$(folder_state "$CASTLES/cut")" == "$before"
check "broken castle: nothing is kept for it" test ! -e "$RUN/kept/cut"

# The shipped castle's sources as a castle of its own, and its compiled files as another.
cp -r "$SOURCES" "$CASTLES/tower"
mkdir "$CASTLES/compiled"
cp "$GAME_DIR/dravnor.dat" "$GAME_DIR/castle.dat" "$CASTLES/compiled/"
make_score "$RUN/hiscore.dat" "Sir Shipped" 5000
cp "$RUN/hiscore.dat" "$WORK/shipped_score.dat"
tower_before=$(folder_state "$CASTLES/tower")

# From its sources: it plays, F1 keeps the game in the castle's own folder, and looking about
# in the courtyard shows the castle's own best score (none yet), not the shipped castle's.
start_game --castle "$CASTLES/tower"
check "sources: into the game" enter_game sources
press F1 0.15
check "sources: the saved game is in the castle's folder" wait_for_file "$RUN/kept/tower/dravnor.sav"
check "sources: F1 saves the game" wait_for_text sources_saved "$DATA" "Game Saved Successful!" 8 708
check "sources: the shipped castle's save is not written" test ! -e "$RUN/dravnor.sav"
press l 0.15
check "sources: the castle's own best score" wait_for_text sources_look "$DATA" "High Score: Sir Gorvil 121" 8 728
check "sources: the quit question" quit_game sources
check "sources: the game ends with status 1" expect_exit 1
check "sources: the shipped castle's best score is left as it was" cmp -s "$WORK/shipped_score.dat" "$RUN/hiscore.dat"
tower_scores() { ls "$RUN"/kept/tower/hiscore-*.dat 2>/dev/null | wc -l; }
check "sources: its best score is kept in its own folder, named by its identity" test "$(tower_scores)" -eq 1
# The quit game scored less than the default best score, which the new file then holds:
# the castle's own, not the shipped castle's Sir Shipped.
tower_holder=$(holder_of "$(ls "$RUN"/kept/tower/hiscore-*.dat)" || true)
check "sources: its best score is its own ($tower_holder)" test "$tower_holder" == "Sir Gorvil"
check "sources: its folder is left as it was" test "$(folder_state "$CASTLES/tower")" == "$tower_before"
cp "$RUN/kept/tower/dravnor.sav" "$WORK/tower.sav"

# The same castle again: its save loads.
start_game --castle "$CASTLES/tower"
check "again: into the game" enter_game again
press F2 0.15
check "again: F2 asks first" wait_for_pixel again_ask 512 "$QUESTION_Y" "$WHITE"
press y
check "again: the castle's own save loads" wait_for_text again_loaded "$DATA" "Game Loaded Successful!" 8 708
check "again: the quit question" quit_game again
check "again: the game ends with status 1" expect_exit 1

# An edit of the castle (a line of a room's text): the save of the earlier edit is refused.
sed -i '0,/^text |The Castle Courtyard|$/s//text |The Old Courtyard|/' "$CASTLES/tower/1_courtyard.txt"
start_game --castle "$CASTLES/tower"
check "edited: into the game" enter_game edited
press F2 0.15
check "edited: F2 asks first" wait_for_pixel edited_ask 512 "$QUESTION_Y" "$WHITE"
press y
check "edited: the earlier edit's save is refused" \
  wait_for_text edited_refused "$DATA" "The Saved Game Is Of Another Castle," 8 708
check "edited: and the message says why" shows_text edited_refused "$DATA" "Or Of An Earlier Edit Of This One!" 8 728
check "edited: the save is left as it is" cmp -s "$WORK/tower.sav" "$RUN/kept/tower/dravnor.sav"
# F1 replaces it (asking first) with a save of this edit.
press F1 0.15
check "edited: F1 asks before replacing the save" wait_for_pixel edited_replace 512 "$QUESTION_Y" "$WHITE"
press y
check "edited: F1 saves the game" wait_for_text edited_saved "$DATA" "Game Saved Successful!" 8 708
check "edited: the save is replaced" wait_until "$X_DEADLINE" bash -c "! cmp -s '$WORK/tower.sav' '$RUN/kept/tower/dravnor.sav'"
cp "$RUN/kept/tower/dravnor.sav" "$WORK/edited.sav"
check "edited: the quit question" quit_game edited
check "edited: the game ends with status 1" expect_exit 1
check "edited: the edit keeps a best score of its own beside the earlier one's" test "$(tower_scores)" -eq 2

# From its compiled files (the shipped castle's, as the tower was before its edit), with the
# edited tower's save put into its folder: refused as another castle's; the shipped castle
# refuses it too.
mkdir -p "$RUN/kept/compiled"
cp "$WORK/edited.sav" "$RUN/kept/compiled/dravnor.sav"
cp "$WORK/edited.sav" "$RUN/dravnor.sav"
start_game --castle "$CASTLES/compiled"
check "compiled: into the game" enter_game compiled
press F2 0.15
check "compiled: F2 asks first" wait_for_pixel compiled_ask 512 "$QUESTION_Y" "$WHITE"
press y
check "compiled: another castle's save is refused" \
  wait_for_text compiled_refused "$DATA" "The Saved Game Is Of Another Castle," 8 708
check "compiled: the quit question" quit_game compiled
check "compiled: the game ends with status 1" expect_exit 1
check "compiled: the save is left as it is" cmp -s "$WORK/edited.sav" "$RUN/kept/compiled/dravnor.sav"
start_game
check "shipped: into the game" enter_game shipped
press l 0.15
check "shipped: its own best score" wait_for_text shipped_look "$DATA" "High Score: Sir Shipped 5000" 8 728
press F2 0.15
check "shipped: F2 asks first" wait_for_pixel shipped_ask 512 "$QUESTION_Y" "$WHITE"
press y
check "shipped: another castle's save is refused" \
  wait_for_text shipped_refused "$DATA" "The Saved Game Is Of Another Castle," 8 708
check "shipped: the save is left as it is" cmp -s "$WORK/edited.sav" "$RUN/dravnor.sav"
check "shipped: the quit question" quit_game shipped
check "shipped: the game ends with status 1" expect_exit 1

# Two castles to play: the second castle installed in the player's castles folder. They are
# listed, and the castle box comes before the name box: the shipped castle first and
# highlighted, ESC keeps it; DOWN and ENTER choose the other, which keeps its own files.
prepare_run_dir
mkdir "$RUN/castles"
ln -s "$GAME_DIR/castles/harrowmere" "$RUN/castles/harrowmere"
(cd "$RUN" && ./dravnor --list-castles >"$WORK/list" 2>"$WORK/stderr")
cat "$WORK/list"
check "list: the shipped castle first" \
  grep -qx "dravnor: The Castle of Dravnor by The Dravnor developers, 84 rooms, best score 121 by Sir Gorvil (.)" \
  <(head -n 1 "$WORK/list")
check "list: then the second castle" \
  grep -qx "harrowmere: Harrowmere Keep by The Dravnor developers, 19 rooms, best score 121 by Sir Gorvil (castles/harrowmere)" \
  <(sed -n 2p "$WORK/list")
check "list: nothing else" test "$(wc -l <"$WORK/list")" -eq 2
BOX_Y=$(((768 - 136) / 2))
box_line() { echo $((BOX_Y + 32 + 48 * $1 + 24 * $2)); }
start_game
check "box: it shows before the name box" wait_for_pixel box 512 $((BOX_Y + 135)) "$WHITE"
check "box: the shipped castle is highlighted" shot_shows box not pixel 630 $(( $(box_line 0 0) + 4 )) "$BLACK"
check "box: the second is not" is_pixel box 630 $(( $(box_line 1 0) + 4 )) "$BLACK"
check "box: the second castle's title and author" \
  shows_text box "$DATA" "Harrowmere Keep by The Dravnor developers" 200 "$(box_line 1 0)"
check "box: its rooms and best score" shows_text box "$DATA" "19 Rooms, Best: Sir Gorvil 121" 216 "$(box_line 1 1)"
press Escape
check "box: ESC keeps the shipped castle" enter_game box_esc
press F1 0.15
check "box: the shipped castle's save" wait_for_file "$RUN/dravnor.sav"
check "box: the quit question" quit_game box_esc
check "box: the game ends with status 1" expect_exit 1
rm -f "$RUN/dravnor.sav"
start_game
check "box again: it shows" wait_for_pixel box2 512 $((BOX_Y + 135)) "$WHITE"
press Down
check "box again: DOWN highlights the second castle" \
  wait_for_pixel_not box2_down 630 $(( $(box_line 1 0) + 4 )) "$BLACK"
press Return
check "box again: ENTER plays it" enter_game box_keep
hold_key t
check "box again: in its courtyard" read_position box_keep_room
release_key t
press F1 0.15
check "box again: its own save" wait_for_file "$RUN/kept/harrowmere/dravnor.sav"
check "box again: the shipped castle's save is not written" test ! -e "$RUN/dravnor.sav"
check "box again: the quit question" quit_game box_keep
check "box again: the game ends with status 1" expect_exit 1

# A maker's start (--start): the knight at the first free floor tile of the room, nothing
# carried; room 19 of the second castle is floor from row 1, column 1 on.
start_game --castle "$GAME_DIR/castles/harrowmere" --start 19
check "start: into the game" enter_game start
hold_key t
check "start: the knight stands in room 19 at its first free tile" wait_for_position "ROOM == 19 && X == 32 && Y == 32" start_room
release_key t
check "start: the quit question" quit_game start
check "start: the game ends with status 1" expect_exit 1

finish
