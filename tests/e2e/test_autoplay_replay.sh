#!/usr/bin/env bash
# The player program's recorded wins, replayed fast by the real program: the end box shows the
# escape, the 13 treasures and the score of the headless game, and waits for ENTER (the
# recording stops just before it); then the same for the second castle's win, on its sources. The watcher's own high score, which the win beats, stays
# as it was: a replay keeps its high score in a private copy.
source "$(dirname "$0")/common.sh"
DATA="$GAME_DIR/data.dat"
REC=${AUTOPLAY_RECORDING:?AUTOPLAY_RECORDING names the recorded win}

if [[ ! -s "$REC" || ! -s "$REC.score" ]]; then
  fail "the recorded win $REC and its figures are there (written by the autoplay_recording test)"
  finish
fi
read -r SCORE PASSES <"$REC.score"
echo "recorded win: $REC, score $SCORE, $PASSES passes"

start_x
prepare_run_dir
# A low high score for the win to beat: "Sir Low" with 1, packed as the game packs it.
{ printf 'Sir Low'; head -c 13 /dev/zero; printf '\x01\x00\x00\x00'; } >"$WORK/hiscore.raw"
pack "$WORK/hiscore.raw" "$RUN/hiscore.dat" >/dev/null
cp "$RUN/hiscore.dat" "$WORK/hiscore.planted"
start=$SECONDS
start_game --replay "$REC" --fast

# The figures line comes when the recording runs out: inside the end box's wait.
wait_figures() {
  local limit=$1 start=$SECONDS
  while (( SECONDS - start < limit )); do
    grep -q '^replay: ' "$WORK/stdout" 2>/dev/null && return 0
    game_running || return 1
    sleep 0.2
  done
  return 1
}
check "the fast replay plays the whole recording" wait_figures 120
echo "replayed in about $((SECONDS - start)) s"
cat "$WORK/stdout"
check "one line of figures, counting every recorded pass" \
  grep -Eq "^replay: $PASSES passes in [0-9]+\.[0-9]{2} s, a pass [0-9]+\.[0-9]{2} ms on average and [0-9]+\.[0-9]{2} ms at worst$" \
  "$WORK/stdout"

end_box_geometry "You Have Escaped the Castle!" "$SCORE"
ex=$END_X ew=$END_W
centred() { end_centred "$1"; }
check "the end box is shown" wait_for_pixel end_box 512 531 "$WHITE"
check "the end box says Game Over" shows_text end_box "$DATA" "Game Over" "$(centred "Game Over")" 236 1
check "the knight escaped" \
  shows_text end_box "$DATA" "You Have Escaped the Castle!" "$(centred "You Have Escaped the Castle!")" $((236 + 24))
check "the score of the headless game" \
  shows_text end_box "$DATA" "Your Score: $SCORE" "$(centred "Your Score: $SCORE")" $END_SCORE_Y

# The treasure row: 13 icons of 32 pixels side by side, centred (the box is just wide enough),
# each drawn on the black of the box and each unlike the one beside it.
ty=$END_TREASURES_Y
tx=$((ex + (ew - 416) / 2))
icons=0 distinct=0
for k in $(seq 0 12); do
  x=$((tx + 32 * k))
  shot_shows end_box not all "$x" "$ty" 32 32 "$BLACK" && icons=$((icons + 1))
  if (( k > 0 )); then
    shot_shows end_box not same-region $((x - 32)) "$ty" "$x" "$ty" 32 32 && distinct=$((distinct + 1))
  fi
done
check "13 treasure icons drawn (found $icons)" test "$icons" -eq 13
check "each icon unlike the one beside it ($distinct of 12)" test "$distinct" -eq 12
check "the icons lie on the box's black" is_pixel end_box "$tx" "$ty" "$BLACK"

check "the end box waits for the live keyboard" game_running
press Return
check "ENTER ends the game with status 1" expect_exit 1
check "the watcher's high score file is byte for byte as it was" cmp -s "$WORK/hiscore.planted" "$RUN/hiscore.dat"

# The second castle's recorded win, replayed on the castle's sources by --castle: the escape
# with its 13 treasures and the headless game's score, the castle's folder left as it was and
# nothing kept for it in the player's folder.
KEEP_REC=${AUTOPLAY_RECORDING_KEEP:?AUTOPLAY_RECORDING_KEEP names the recorded win of the second castle}
KEEP=${HARROWMERE_DIR:?HARROWMERE_DIR names the folder of the second castle}
if [[ ! -s "$KEEP_REC" || ! -s "$KEEP_REC.score" ]]; then
  fail "the recorded win $KEEP_REC and its figures are there (written by the autoplay_recording test)"
  finish
fi
read -r SCORE PASSES <"$KEEP_REC.score"
echo "recorded win of the second castle: $KEEP_REC, score $SCORE, $PASSES passes"
keep_state=$( (cd "$KEEP" && find . -type f -exec sha1sum {} + | sort | sha1sum) )
: >"$WORK/stdout"
start_game --castle "$KEEP" --replay "$KEEP_REC" --fast
check "second castle: the fast replay plays the whole recording" wait_figures 120
check "second castle: one line of figures, counting every recorded pass" \
  grep -Eq "^replay: $PASSES passes in " "$WORK/stdout"
end_box_geometry "You Have Escaped the Castle!" "$SCORE"
check "second castle: the end box is shown" wait_for_pixel keep_end_box 512 531 "$WHITE"
check "second castle: the knight escaped" \
  shows_text keep_end_box "$DATA" "You Have Escaped the Castle!" "$(end_centred "You Have Escaped the Castle!")" $((236 + 24))
check "second castle: the score of the headless game" \
  shows_text keep_end_box "$DATA" "Your Score: $SCORE" "$(end_centred "Your Score: $SCORE")" $END_SCORE_Y
press Return
check "second castle: ENTER ends the game with status 1" expect_exit 1
check "second castle: its folder is left as it was" \
  test "$( (cd "$KEEP" && find . -type f -exec sha1sum {} + | sort | sha1sum) )" == "$keep_state"
check "second castle: a replay keeps nothing for it" test ! -e "$RUN/kept"
finish
