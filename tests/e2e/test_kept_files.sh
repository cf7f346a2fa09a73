#!/usr/bin/env bash
# What the player keeps, through the real program: a save over the file-size limit fails
# without killing the game, a hiscore.dat that is a FIFO never hangs it, a linked hiscore.dat
# is written through, an unreadable one is never replaced, and two games ending in one folder
# keep the better score.
source "$(dirname "$0")/common.sh"

start_x

# Each case starts afresh: a game of the case before that still runs (hung) is stopped.
next_case() {
  stop_game
  prepare_run_dir
}


# The file-size limit: F1 fails like a full disk, the game goes on and ends as usual.
next_case
make_score "$RUN/hiscore.dat" "Sir Old" 900
cp "$RUN/hiscore.dat" "$WORK/old_score.dat"
(cd "$RUN" && ulimit -f 4 && exec ./dravnor >"$WORK/stdout" 2>"$WORK/stderr") &
GAME_PID=$!
check "size limit: the game starts" enter_game limit
press F1
check "size limit: the game survives F1" game_running
check "size limit: no saved game is left" test ! -e "$RUN/dravnor.sav"
check "size limit: the quit question" quit_game limit
check "size limit: the game ends with status 1" expect_exit 1
check "size limit: one line on stderr says why" grep -q "file-size limit" "$WORK/stderr"
check "size limit: the old high score is kept" cmp -s "$WORK/old_score.dat" "$RUN/hiscore.dat"
check "size limit: no temporary file is left" test "$(ls "$RUN" | grep -c '^hiscore\.dat\.\|^dravnor\.sav')" -eq 0

# hiscore.dat as a FIFO: read at start and at the end without waiting, and left alone.
next_case
mkfifo "$RUN/hiscore.dat"
start_game
check "FIFO: the game starts" enter_game fifo
check "FIFO: the quit question" quit_game fifo
check "FIFO: the game ends with status 1" expect_exit 1
check "FIFO: hiscore.dat is still the FIFO" test -p "$RUN/hiscore.dat"
check "FIFO: stderr says why it is not kept" grep -q "not a regular file" "$WORK/stderr"

# hiscore.dat as a link: the new best score is written through to its target.
next_case
mkdir "$RUN/elsewhere"
ln -s elsewhere/best.dat "$RUN/hiscore.dat"
start_game
check "link: the game starts" enter_game link
check "link: the quit question" quit_game link
check "link: the game ends with status 1" expect_exit 1
check "link: hiscore.dat is still a link" test -L "$RUN/hiscore.dat"
check "link: its target holds the high score" test -n "$(score_of "$RUN/elsewhere/best.dat")"

# An unreadable hiscore.dat is never replaced. The game runs as a user whom mode 0 stops:
# this one, or as root (whom no mode stops) the user nobody (65534), from a copy of the
# game's folder in a place that user can reach (the tree may be in a home folder of mode 700),
# the folder and the file his own (the game takes no folder of another user's, and replaces
# no file of another user's anyway): only the file's mode stands in the way.
next_case
as_user=()
unreadable_dir=$RUN
skipped=""
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv >/dev/null; then
    unreadable_dir=$(mktemp -d "${TMPDIR:-/tmp}/dravnor-unreadable-XXXXXX")
    cp -L "$RUN"/* "$unreadable_dir/"
    chmod 755 "$unreadable_dir"
    chown -R 65534:65534 "$unreadable_dir"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_user[@]}" test -x "$unreadable_dir/dravnor"; then
      skipped="user 65534 cannot reach $unreadable_dir"
      rm -rf "$unreadable_dir"
    fi
  else
    skipped="as root without setpriv there is no user whom mode 0 stops"
  fi
fi
if [[ -n $skipped ]]; then
  echo "skipped: unreadable: $skipped"
else
  make_score "$unreadable_dir/hiscore.dat" "Sir Best" 2470
  cp "$unreadable_dir/hiscore.dat" "$WORK/best.dat"
  ((${#as_user[@]} == 0)) || chown 65534:65534 "$unreadable_dir/hiscore.dat"
  chmod 000 "$unreadable_dir/hiscore.dat"
  check "unreadable: hiscore.dat cannot be read by the game's user" bash -c \
    "! ${as_user[*]} cat '$unreadable_dir/hiscore.dat' >/dev/null 2>&1"
  (cd "$unreadable_dir" && exec "${as_user[@]}" ./dravnor >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  check "unreadable: the game starts" enter_game unreadable
  check "unreadable: the quit question" quit_game unreadable
  check "unreadable: the game ends with status 1" expect_exit 1
  chmod 644 "$unreadable_dir/hiscore.dat"
  check "unreadable: the record is kept, byte for byte" cmp -s "$WORK/best.dat" "$unreadable_dir/hiscore.dat"
  check "unreadable: stderr says why" grep -q "cannot be read" "$WORK/stderr"
  [[ $unreadable_dir == "$RUN" ]] || rm -rf "$unreadable_dir"
fi

# Two copies of the game in one folder: while this one plays, another ends with 1281; this
# one ends later with a worse score and leaves the better one in place.
next_case
start_game
check "two copies: the game starts" enter_game copy
make_score "$WORK/other.dat" "Sir Other" 1281
mv "$WORK/other.dat" "$RUN/hiscore.dat"
check "two copies: the quit question" quit_game copy
check "two copies: the game ends with status 1" expect_exit 1
check "two copies: the better score survives a worse game" test "$(score_of "$RUN/hiscore.dat")" == 1281
finish
