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

finish
