#!/usr/bin/env bash
# A game recorded with real key events is replayed by the real program: at the pace of play
# it reaches the same screen (the quit question over the same room, the same position line),
# and with --fast it plays through to the same end in a moment and prints its figures.
# Damaged, truncated and foreign recordings are refused before anything else happens.
source "$(dirname "$0")/common.sh"
REC="$WORK/walk.rec"
QUIT_X=512 QUIT_Y=451

# The u32 at a byte offset of a file.
u32_at() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

start_x

check "--help lists the options" bash -c \
  "'$GAME_DIR/dravnor' --help | grep -q -- '--record FILE' && '$GAME_DIR/dravnor' --help | grep -q -- '--replay FILE' \
   && '$GAME_DIR/dravnor' --help | grep -q -- '--fast'"

# The recording: the name, the introduction, a walk with T held, the inventory, a
# search, and the quit question, left open for a while and answered Y.
prepare_run_dir
start=$SECONDS
start_game --record "$REC"
check "into the game while recording" enter_game rec
hold_key t
press Left 0.6
press Up 0.5
press Right 0.3
press space
press i 0.3
check "the inventory while recording" wait_for_pixel rec_inventory 512 416 "$WHITE"
press Return
check "ENTER closes it" wait_for_pixel_not rec_closed 512 416 "$WHITE"
press Down 0.4
press Escape 0.3
check "the quit question while recording" wait_for_pixel rec_quit "$QUIT_X" "$QUIT_Y" "$WHITE"
release_key t
recorded_position=$(position_of rec_quit)
check "the position line is readable" test -n "$recorded_position"
# The question stays open in the recording until ten looks in a row have seen it: its
# replay keeps it as long, enough for the one look that waits for it.
check "the quit question stays" seen_in_looks 10 rec_quit_kept pixel "$QUIT_X" "$QUIT_Y" "$WHITE"
press y
check "the end box while recording" wait_for_pixel rec_end 512 531 "$WHITE"
press Return
check "the recording game ends with status 1" expect_exit 1
recorded_seconds=$((SECONDS - start))
check "the recording is written" test -s "$REC"
check "no temporary file is left beside FILE" no_temporary_of "$REC"
check "the recording begins with its tag" test "$(head -c 8 "$REC")" == "DRAVDEMO"
cp "$RUN/hiscore.dat" "$WORK/hiscore.recorded" 2>/dev/null || true
passes=$(u32_at "$REC" 22)
echo "recorded: $passes passes, $(stat -c %s "$REC") bytes, about $recorded_seconds s"

# The watcher's own files: a saved game and a high score of 1 that the replayed game beats.
# A replay never writes them (it works on private copies).
plant_player_files() {
  head -c 3000 /dev/urandom >"$RUN/dravnor.sav"
  { printf 'Sir Low'; head -c 13 /dev/zero; printf '\x01\x00\x00\x00'; } >"$WORK/low.raw"
  rm -f "$RUN/hiscore.dat"
  pack "$WORK/low.raw" "$RUN/hiscore.dat" >/dev/null
  cp "$RUN/dravnor.sav" "$WORK/planted.sav"
  cp "$RUN/hiscore.dat" "$WORK/planted.dat"
  PLANTED_LIST=$(run_dir_state)
}
player_files_kept() {
  cmp -s "$WORK/planted.sav" "$RUN/dravnor.sav" && cmp -s "$WORK/planted.dat" "$RUN/hiscore.dat" &&
    [[ "$(run_dir_state)" == "$PLANTED_LIST" ]]
}
# The replay's private folder is made under TMPDIR: one of this test's own.
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

# At the pace of play: the same screen at the quit question, and the same end, no key sent.
prepare_run_dir
plant_player_files
start_game --replay "$REC"
check "the quit question while replaying" wait_for_pixel replay_quit "$QUIT_X" "$QUIT_Y" "$WHITE"
# The replay plays on copies of the watcher's files, in its private folder.
replay_copies_are_the_players() {
  local folder
  folder=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -type d -name 'dravnor-replay-*' | head -1)
  [[ -n "$folder" ]] && cmp -s "$WORK/planted.sav" "$folder/dravnor.sav" && cmp -s "$WORK/planted.dat" "$folder/hiscore.dat"
}
check "the replay's private folder starts with the player's saved game and high score" replay_copies_are_the_players
check "the same position as recorded" test "$(position_of replay_quit)" == "$recorded_position"
check "the same picture as recorded" same_shots rec_quit replay_quit
check "the replay ends as recorded, with status 1" expect_exit 1
check "the replay leaves the saved game and the high score byte for byte" player_files_kept

# Fast: the same end, and two lines of figures.
prepare_run_dir
plant_player_files
start_game --replay "$REC" --fast
check "the fast replay ends as recorded, with status 1" expect_exit 1
cat "$WORK/stdout"
check "two lines of figures" test "$(wc -l <"$WORK/stdout")" -eq 2
check "the figures count every recorded pass" \
  grep -Eq "^replay: $passes passes in [0-9]+\.[0-9]{2} s, a pass [0-9]+\.[0-9]{2} ms on average and [0-9]+\.[0-9]{2} ms at worst$" \
  "$WORK/stdout"
check "the pass times' median, p99 and p99.9 and the most CPU of a pass" \
  grep -Eq "^replay: a pass [0-9]+\.[0-9]{3} ms median, [0-9]+\.[0-9]{3} ms at p99, [0-9]+\.[0-9]{3} ms at p99\.9; CPU of a pass [0-9]+\.[0-9]{3} ms at most$" \
  "$WORK/stdout"
check "the fast replay leaves the saved game and the high score byte for byte" player_files_kept
check "the replay's private folder is removed" test -z "$(ls -A "$TMPDIR")"

# --record when the game cannot start: the old recording stays as it was, no temporary file is left.
prepare_run_dir
printf 'an older recording\n' >"$WORK/old.rec"
rc=0
(cd "$RUN" && exec env -u DISPLAY ./dravnor --record "$WORK/old.rec" >"$WORK/old.out" 2>"$WORK/old.err") || rc=$?
check "--record without a display: status 255" test "$rc" -eq 255
check "--record without a display keeps the old recording" test "$(cat "$WORK/old.rec")" == "an older recording"
check "--record without a display leaves no temporary file" no_temporary_of "$WORK/old.rec"

# Refused recordings: one line on stderr naming the file and the fault, status 2, at once,
# and nothing else: no window, no file written.
# One byte inverted: a fixed value written there may be the byte already there.
damage_byte() {
  local b
  cp "$REC" "$1"
  b=$(od -An -tu1 -j40 -N1 "$1" | tr -d ' ')
  printf "$(printf '\\%03o' $((b ^ 255)))" | dd of="$1" bs=1 seek=40 conv=notrunc status=none
}
truncate_file() { head -c -7 "$REC" >"$1"; }
other_version() { cp "$REC" "$1"; printf '\x07' | dd of="$1" bs=1 seek=8 conv=notrunc status=none; }
other_castle() { cp "$REC" "$1"; own_copy dravnor.dat; printf 'x' >>"$RUN/dravnor.dat"; }
refused() {
  local name=$1 make=$2 words=$3 file="$WORK/$1.rec" rc=0
  prepare_run_dir
  $make "$file"
  local before
  before=$(run_dir_state)
  (cd "$RUN" && exec timeout 10 ./dravnor --replay "$file" --fast >"$WORK/$name.out" 2>"$WORK/$name.err") || rc=$?
  cat "$WORK/$name.err"
  check "$name: status 2" test "$rc" -eq 2
  check "$name: one line naming the file and the fault" \
    bash -c "[[ \$(wc -l <'$WORK/$name.err') -eq 1 ]] && grep -q -- '$file: recording refused: $words' '$WORK/$name.err'"
  check "$name: nothing on stdout" test ! -s "$WORK/$name.out"
  check "$name: no file written" same_run_dir "$before" "$(run_dir_state)"
}
refused damaged damage_byte "damaged"
refused truncated truncate_file "truncated"
refused version other_version "recorded in format version 7"
refused other_castle other_castle "recorded on another castle"
finish
