#!/usr/bin/env bash
# However the game is ended it ends cleanly, through the real program: TERM, INT, HUP and
# QUIT at rest, in a box, at the end box and during a replay end it as the quit question's Y
# does (the better score kept, a recording finished, the replay's folder removed, status
# 128 + the signal); a logout (the X server killed with TERM to the game) never hangs it;
# no shared memory segment of the game outlives it, SIGKILL included; a logout's lost display
# and TERM in either order keep the best score; Ctrl+Alt+End asks the
# quit question; a start removes what killed runs left; another copy's lock never holds the
# end box; FIFOs are refused at once.
source "$(dirname "$0")/common.sh"

start_x
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
REC="$WORK/walk.rec"
# How long a signalled game may take to end: a few polls, but the machine is loaded.
END_LIMIT=20


# The shared memory segments a process made (ipcs: id, owner, creator pid, last pid).
segments_of() { ipcs -m -p | awk -v pid="$1" '$3 == pid { print $1 }'; }
# A segment marked for removal is freed once the X server lets go of it too.
# The server lets go when it takes in the closed connection, which a loaded machine delays:
# the same generous deadline as every wait. What is left is shown (status "dest": marked).
# (Asked afresh at every look: a "$(...)" in wait_until's arguments would be read once.)
no_segment_now() { [[ -z "$(segments_of "$1")" ]]; }
no_segment_of() {
  wait_until "$X_DEADLINE" no_segment_now "$1" && return 0
  ipcs -m -p | awk -v pid="$1" 'NR <= 3 || $3 == pid'
  ipcs -m | awk -v ids=" $(segments_of "$1" | tr '\n' ' ') " 'index(ids, " " $2 " ")'
  return 1
}

signal_number() { kill -l "$1"; }

# A script's background jobs start with INT and QUIT ignored, which the game keeps (as it
# keeps HUP ignored under nohup): here it is started as from a terminal.
start_game() {
  (cd "$RUN" && exec env --default-signal ./dravnor "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
  game_running || true
}

# The lock other copies of the game take on the player's folder, held by this script (and
# let go of explicitly: the game inherits the descriptor).
hold_lock() { exec {LOCK_FD}<"$RUN"; flock -x "$LOCK_FD"; }
let_lock_go() { flock -u "$LOCK_FD"; exec {LOCK_FD}<&-; }

# A fresh run folder holding a high score of 1, which any game beats (a new game scores 3).
fresh_run() {
  stop_game
  prepare_run_dir
  make_score "$RUN/hiscore.dat" "Sir Low" 1
}

# ---- A recording to replay ------------------------------------------------------------
# The name, the introduction, a walk and the quit question's Y: a replay at the pace of
# play takes some seconds, which the replay cases signal into.
fresh_run
start_game --record "$REC"
check "recording: into the game" enter_game rec
press Left 0.6
press Up 0.6
press Escape 0.3
check "recording: the quit question" wait_for_pixel rec_quit 512 "$QUESTION_Y" "$WHITE"
press y
check "recording: the end box" wait_for_pixel rec_end 512 "$END_BOX_Y" "$WHITE"
press Return
check "recording: the game ends with status 1" expect_exit 1

# ---- Signals, at four places ----------------------------------------------------------
# Each case brings the game to its place, signals it, and checks the end: the status, the
# high score (the player's 3 over the planted 1, except in a replay, which keeps nothing),
# the recording written (at rest), the replay's folder gone, and no shared memory left.
at_rest() { enter_game "$1" "Al" && press Left 0.3; }
in_box() { enter_game "$1" "Al" && press i 0.3 && wait_for_pixel "$1_box" 512 416 "$WHITE"; }
at_end_box() {
  enter_game "$1" "Al" && press Escape 0.3 && wait_for_pixel "$1_quit" 512 "$QUESTION_Y" "$WHITE" &&
    press y && wait_for_pixel "$1_end" 512 "$END_BOX_Y" "$WHITE"
}
in_replay() { wait_for_pixel "$1_intro" 512 "$INTRO_Y" "$WHITE"; }

for place in at_rest in_box at_end_box in_replay; do
  for sig in TERM INT HUP QUIT; do
    name="${place}_$sig"
    fresh_run
    planted=$(sha1sum <"$RUN/hiscore.dat")
    case $place in
      in_replay) start_game --replay "$REC" ;;
      at_rest) rm -f "$WORK/rest.rec"; start_game --record "$WORK/rest.rec" ;;
      *) start_game ;;
    esac
    pid=$GAME_PID
    if ! $place "$name"; then
      fail "$name: the game did not reach its place"
      game_running || expect_exit 0 0
      continue
    fi
    check "$name: the game still runs there" game_running
    kill -s "$sig" "$GAME_PID"
    check "$name: ends with status $((128 + $(signal_number $sig)))" expect_exit $((128 + $(signal_number $sig))) "$END_LIMIT"
    if [[ $place == in_replay ]]; then
      check "$name: the player's high score untouched" test "$(sha1sum <"$RUN/hiscore.dat")" == "$planted"
      check "$name: the replay's folder is removed" test -z "$(ls -A "$TMPDIR")"
    else
      check "$name: the better score is kept" test "$(score_of "$RUN/hiscore.dat"):$(holder_of "$RUN/hiscore.dat")" == "3:Sir Al"
    fi
    if [[ $place == at_rest ]]; then
      check "$name: the recording is finished" bash -c \
        "test \"\$(head -c 8 '$WORK/rest.rec')\" == DRAVDEMO && ! compgen -G '$WORK/rest.rec.new*'"
    fi
    check "$name: no shared memory left" no_segment_of "$pid"
    check "$name: nothing on stderr" test ! -s "$WORK/stderr"
  done
done

# A signal ignored by whoever started the game stays ignored (nohup).
fresh_run
(cd "$RUN" && exec env --default-signal --ignore-signal=HUP ./dravnor >"$WORK/stdout" 2>"$WORK/stderr") &
GAME_PID=$!
check "nohup: into the game" enter_game nohup
kill -HUP "$GAME_PID"
press i 0.3
check "nohup: HUP ignored, the game still opens the inventory" wait_for_pixel nohup_box 512 416 "$WHITE"
press Return
kill -TERM "$GAME_PID"
check "nohup: TERM ends it" expect_exit 143 "$END_LIMIT"

# A second signal while the first is acted on is only noted while the keeping has its few
# seconds: the first waits for a lock held elsewhere, the second comes meanwhile, the lock is
# let go, and the score is kept and the recording finished all the same.
fresh_run
hold_lock
start_game --record "$WORK/twice.rec"
check "second signal: into the game" enter_game twice "Al"
kill -TERM "$GAME_PID"
kill -HUP "$GAME_PID"
let_lock_go
rc=0
wait_until "$END_LIMIT" game_ended || { game_running && kill -KILL "$GAME_PID"; }
wait "$GAME_PID" || rc=$?
GAME_PID=""
# Two signals pending together are taken lowest first: the status is the first one taken's.
check "second signal: ends with the status of one of them ($rc)" test "$rc" -eq 129 -o "$rc" -eq 143
check "second signal: the better score is kept" \
  test "$(score_of "$RUN/hiscore.dat"):$(holder_of "$RUN/hiscore.dat")" == "3:Sir Al"
check "second signal: the recording is finished" \
  bash -c "test \"\$(head -c 8 '$WORK/twice.rec')\" == DRAVDEMO && ! compgen -G '$WORK/twice.rec.new*'"

# Past those seconds a second signal ends the game at once: the first waits for a lock that
# is never let go (two waits of two seconds), HUP follows every fifth of a second, and the
# game ends on one of them, before its ordered end would say the score is not kept. The
# unfinished recording is removed and the older one stays.
fresh_run
printf 'an older recording' >"$WORK/twice.rec"
hold_lock
start_game --record "$WORK/twice.rec"
check "late second signal: into the game" enter_game late "Al"
kill -TERM "$GAME_PID"
start=$SECONDS
while game_running && ((SECONDS - start < END_LIMIT)); do
  kill -HUP "$GAME_PID" 2>/dev/null || true
  sleep 0.2
done
game_running && kill -KILL "$GAME_PID"
rc=0
wait "$GAME_PID" || rc=$?
GAME_PID=""
check "late second signal: ends on HUP ($rc)" test "$rc" -eq 129
check "late second signal: the older recording stays, no temporary file beside it" \
  bash -c "test \"\$(cat '$WORK/twice.rec')\" == 'an older recording' && ! compgen -G '$WORK/twice.rec.new*'"
check "late second signal: it did not wait out the lock" bash -c "! grep -q 'not kept' '$WORK/stderr'"
let_lock_go

# SIGKILL: no shared memory is left either.
fresh_run
start_game
pid=$GAME_PID
check "SIGKILL: into the game" enter_game kill
kill -KILL "$GAME_PID"
expect_exit 137 "$END_LIMIT" >/dev/null
check "SIGKILL: no shared memory left" no_segment_of "$pid"

# ---- Logout: the X server goes away together with a TERM to the game --------------------
# Twenty tries, each on a screen of its own, at a moment of the replay that varies from try
# to try (the name box, the introduction or play). Each must end within END_LIMIT seconds.
hung=0 leaked=0 statuses=""
for try in $(seq 1 20); do
  x_session_stop
  start_x
  fresh_run
  start_game --replay "$REC"
  pid=$GAME_PID
  if ! wait_for_pixel "logout_$try" 512 "$NAME_BOX_Y" "$WHITE"; then
    fail "logout $try: the replay did not start"
    continue
  fi
  # The moment of the logout: anywhere in the first second and a half of the replay.
  tenths=$((RANDOM % 15))
  sleep "$((tenths / 10)).$((tenths % 10))"
  # A server that went down by itself before the logout has no one left to signal.
  if ((try % 2)); then kill -TERM "$XVFB_PID" 2>/dev/null || true; else kill -KILL "$XVFB_PID" 2>/dev/null || true; fi
  # The game may already have ended by itself, its display gone: then there is none to signal.
  game_running && kill -TERM "$GAME_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  # A killed server leaves its lock and socket, which the next servers would step around.
  rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
  XVFB_PID=""
  start=$SECONDS
  while game_running && ((SECONDS - start < END_LIMIT)); do sleep 0.1; done
  if game_running; then
    hung=$((hung + 1))
    kill -KILL "$GAME_PID" 2>/dev/null || true
  fi
  rc=0
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  statuses+=" $rc"
  no_segment_of "$pid" || leaked=$((leaked + 1))
done
echo "logout: exit statuses:$statuses"
check "logout: never a hang in 20 tries" test "$hung" -eq 0
check "logout: no shared memory left in 20 tries" test "$leaked" -eq 0
check "logout: the replays' folders are removed" test -z "$(ls -A "$TMPDIR")"
start_x

# ---- Logout: the X server goes away, then the desktop's TERM ---------------------------------
# The best score is kept whatever order they come in: the X server (under openbox) ended with
# TERM, the game's TERM 0, 10, 30 or 100 ms later, in play, in the inventory and at the end
# box. The twelve cases run side by side, each on a screen of its own (its server is ended);
# each says its checks in its own log, shown here.
logout_case() {
  local place=$1 delay=$2 pid rc=0
  WORK="$LOGOUTS/${place}_$delay" RUN="$LOGOUTS/${place}_$delay/run" SHOTS="$LOGOUTS/${place}_$delay/shots"
  XDG_CONFIG_HOME="$WORK/config" FAILURES=0
  mkdir -p "$WORK" "$SHOTS"
  trap x_session_stop EXIT
  start_x
  start_wm
  fresh_run
  start_game
  pid=$GAME_PID
  if ! $place "logout"; then
    fail "logout $place +${delay}ms: the game did not reach its place"
    return 1
  fi
  kill -TERM "$XVFB_PID"
  sleep "$(printf '0.%03d' "$delay")"
  # The game may be gone already, its display lost: then there is none to signal.
  game_running && kill -TERM "$GAME_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  wait_until "$END_LIMIT" game_ended || { game_running && kill -KILL "$GAME_PID"; }
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  # Lost display first (1) or TERM first (143): either, but never cut short by the other.
  check "logout $place +${delay}ms: ends with status 1 or 143 ($rc)" test "$rc" -eq 1 -o "$rc" -eq 143
  check "logout $place +${delay}ms: the better score is kept" \
    test "$(score_of "$RUN/hiscore.dat"):$(holder_of "$RUN/hiscore.dat")" == "3:Sir Al"
  check "logout $place +${delay}ms: no shared memory left" no_segment_of "$pid"
  check "logout $place +${delay}ms: stderr says no more than the lost display" \
    bash -c "! grep -v '^dravnor: the X display was lost\$' '$WORK/stderr'"
  show_stderr
  ((FAILURES == 0))
}
LOGOUTS="$WORK/logouts"
mkdir -p "$LOGOUTS"
logout_jobs=()
for place in at_rest in_box at_end_box; do
  for delay in 0 10 30 100; do
    (logout_case "$place" "$delay" >"$LOGOUTS/${place}_$delay.log" 2>&1) &
    logout_jobs+=("$!:${place}_$delay")
  done
done
for job in "${logout_jobs[@]}"; do
  wait "${job%%:*}" || fail "logout ${job#*:} (its log follows)"
  sed 's/^/  /' "$LOGOUTS/${job#*:}.log"
done

# ---- Ctrl+Alt+End: the quit question, as ESC -------------------------------------------
fresh_run
start_game --record "$WORK/three.rec"
check "Ctrl+Alt+End: into the game" enter_game three "Al"
xdotool key ctrl+alt+End
check "Ctrl+Alt+End: asks the quit question" wait_for_pixel three_quit 512 "$QUESTION_Y" "$WHITE"
press n
check "Ctrl+Alt+End: N goes on playing" wait_for_pixel_not three_back 512 "$QUESTION_Y" "$WHITE"
check "Ctrl+Alt+End: the game still runs" game_running
xdotool key ctrl+alt+End
check "Ctrl+Alt+End: asks again" wait_for_pixel three_quit2 512 "$QUESTION_Y" "$WHITE"
press y
check "Ctrl+Alt+End: Y shows the end box" wait_for_pixel three_end 512 "$END_BOX_Y" "$WHITE"
press Return
check "Ctrl+Alt+End: the game ends with status 1" expect_exit 1
check "Ctrl+Alt+End: the better score is kept" test "$(score_of "$RUN/hiscore.dat")" == 3
check "Ctrl+Alt+End: the recording is written" bash -c "test -s '$WORK/three.rec' && ! compgen -G '$WORK/three.rec.new*'"

# ---- What killed runs left, removed by a later start --------------------------------------
# A replay killed with SIGKILL leaves its folder; a save killed while written leaves its
# temporary file. The next start removes both, and nothing of a live process or of a link.
fresh_run
start_game --replay "$REC"
check "leftovers: the replay runs" wait_for_pixel left_replay 512 "$NAME_BOX_Y" "$WHITE"
kill -KILL "$GAME_PID"
expect_exit 137 "$END_LIMIT" >/dev/null
check "leftovers: SIGKILL leaves the replay's folder" test -n "$(ls -A "$TMPDIR")"
sleep 600 &
alive=$!
dead=$(bash -c 'echo $$')
mkdir "$TMPDIR/dravnor-replay-$alive-AbCdEf"
touch "$TMPDIR/dravnor-replay-$alive-AbCdEf/hiscore.dat"
mkdir "$WORK/elsewhere"
ln -s "$WORK/elsewhere" "$TMPDIR/dravnor-replay-$dead-LiNkEd"
printf 'half a save' >"$RUN/dravnor.sav.new-$dead-XyZ123"
mkdir -p "$(dirname "$SETTINGS")"
printf 'half the settings' >"$SETTINGS.new-$dead-SeTtIn"
printf 'live settings' >"$SETTINGS.new-$alive-SeTtIn"
printf 'a live save' >"$RUN/dravnor.sav.new-$alive-XyZ123"
printf 'not ours' >"$RUN/dravnor.sav.new-other"
# The start is all it takes: a recording that is refused ends the run before any window.
printf 'no recording' >"$WORK/junk.rec"
(cd "$RUN" && ./dravnor --replay "$WORK/junk.rec" >/dev/null 2>&1) || true
check "leftovers: the killed replay's folder is removed" \
  test "$(ls "$TMPDIR" | sort | tr '\n' ' ')" == "dravnor-replay-$alive-AbCdEf dravnor-replay-$dead-LiNkEd "
check "leftovers: the live process's folder stays whole" test -e "$TMPDIR/dravnor-replay-$alive-AbCdEf/hiscore.dat"
check "leftovers: a link of the name stays" test -L "$TMPDIR/dravnor-replay-$dead-LiNkEd"
check "leftovers: the killed save's temporary file is removed" test ! -e "$RUN/dravnor.sav.new-$dead-XyZ123"
check "leftovers: the killed settings' temporary file is removed, a live writer's stays" \
  test ! -e "$SETTINGS.new-$dead-SeTtIn" -a -e "$SETTINGS.new-$alive-SeTtIn"
rm -f "$SETTINGS.new-$alive-SeTtIn"
check "leftovers: a live writer's file and another name stay" \
  test -e "$RUN/dravnor.sav.new-$alive-XyZ123" -a -e "$RUN/dravnor.sav.new-other"
kill "$alive"
wait "$alive" 2>/dev/null || true
rm -rf "$TMPDIR"/* "$WORK/elsewhere"

# ---- Replay copies are bounded; play after a replay keeps nothing and says so -------------
# A recording that runs out in play: a game ended by TERM.
fresh_run
start_game --record "$WORK/short.rec"
check "short recording: into the game" enter_game short "Al"
kill -TERM "$GAME_PID"
check "short recording: finished by TERM" expect_exit 143 "$END_LIMIT"
fresh_run
truncate -s 3G "$RUN/dravnor.sav"
truncate -s 1M "$RUN/hiscore.dat"
start_game --replay "$WORK/short.rec" --fast
# A fast replay prints its figures as it runs out.
check "oversized: the replay runs out into play" wait_until "$X_DEADLINE" bash -c "test \$(wc -l <'$WORK/stdout') -ge 2"
check "oversized: neither file is copied" test -z "$(find "$TMPDIR" -type f -size +100k)"
check "oversized: stderr says why, for each" bash -c \
  "grep -q 'dravnor.sav: not copied for the replay, which goes on without it: 3221225472 bytes, larger than any the game writes' '$WORK/stderr' &&
   grep -q 'hiscore.dat: not copied for the replay' '$WORK/stderr'"
press F1
check "after a replay: F1 says a replay keeps nothing" \
  wait_for_text big_saved "$GAME_DIR/data.dat" "Saved, But A Replay Keeps Nothing!" 8 708
kill -TERM "$GAME_PID"
check "after a replay: TERM ends it" expect_exit 143 "$END_LIMIT"
check "after a replay: the player's files untouched" \
  test "$(stat -c %s "$RUN/dravnor.sav"):$(stat -c %s "$RUN/hiscore.dat")" == "3221225472:1048576"
check "after a replay: its folder is removed" test -z "$(ls -A "$TMPDIR")"

# ---- A held lock never holds the end box ------------------------------------------------
# Another program holds the lock on the player's folder: the end box shows all the same; the
# score is written once the lock is let go while the box waits, or at the end stderr says it
# could not be.
for release in during_box never; do
  fresh_run
  hold_lock
  start_game
  check "lock $release: into the game" enter_game "lock_$release" "Al"
  press Escape 0.3
  check "lock $release: the quit question" wait_for_pixel "lock_${release}_quit" 512 "$QUESTION_Y" "$WHITE"
  press y
  check "lock $release: the end box shows while the lock is held" \
    wait_for_pixel "lock_${release}_end" 512 "$END_BOX_Y" "$WHITE"
  check "lock $release: the lock is still held" bash -c "! flock -n -x '$RUN' true"
  check "lock $release: nothing written yet" test "$(score_of "$RUN/hiscore.dat")" == 1
  if [[ $release == during_box ]]; then
    let_lock_go
    check "lock $release: written as soon as the lock is free" \
      wait_until "$X_DEADLINE" bash -c "test \"\$(pack u '$RUN/hiscore.dat' '$WORK/lock.raw' >/dev/null 2>&1 && od -An -tu4 -j20 -N4 '$WORK/lock.raw' | tr -d ' ')\" == 3"
    press Return
    check "lock $release: ends with status 1" expect_exit 1
    check "lock $release: nothing on stderr" test ! -s "$WORK/stderr"
  else
    press Return
    check "lock $release: ends with status 1" expect_exit 1
    check "lock $release: the old score stays" test "$(score_of "$RUN/hiscore.dat")" == 1
    check "lock $release: stderr says it could not be kept" \
      grep -q "hiscore.dat: the high score is not kept: another program held the lock on its folder" "$WORK/stderr"
    let_lock_go
  fi
  show_stderr
done

# ---- A closed stderr pipe and a damaged high score behind a link ---------------------------
# The game says on stderr that it keeps the damaged file as .bad; the pipe's reader is gone,
# so the write fails (no SIGPIPE) and the game goes on to write the new file, through the
# link, the damaged one kept beside the link's target.
fresh_run
mkdir "$RUN/kept"
printf 'not a score' >"$RUN/kept/best.dat"
rm "$RUN/hiscore.dat"
ln -s kept/best.dat "$RUN/hiscore.dat"
(cd "$RUN" && exec env --default-signal ./dravnor >"$WORK/stdout" 2> >(true)) &
GAME_PID=$!
check "dead pipe: through a game to the end box" at_end_box pipe
press Return
check "dead pipe: the game ends with status 1, not killed by SIGPIPE" expect_exit 1
check "dead pipe: hiscore.dat is still a link" test -L "$RUN/hiscore.dat"
check "dead pipe: the damaged file is kept beside the link's target" \
  test "$(cat "$RUN/kept/best.dat.bad")" == "not a score" -a ! -e "$RUN/hiscore.dat.bad"
check "dead pipe: a whole high score is written through the link" test "$(score_of "$RUN/kept/best.dat")" == 121

# ---- FIFOs: refused at once, never waited on ------------------------------------------------
# A recording that is a FIFO is refused before any window; sound and music files that are
# FIFOs leave the game silent; a saved game that is a FIFO does not load.
fresh_run
mkfifo "$WORK/fifo.rec"
rc=0
(cd "$RUN" && exec timeout 30 ./dravnor --replay "$WORK/fifo.rec" >"$WORK/stdout" 2>"$WORK/stderr") || rc=$?
check "FIFO recording: refused with status 2, at once" test "$rc" -eq 2
check "FIFO recording: stderr says why" grep -q "fifo.rec: recording refused: not a regular file" "$WORK/stderr"
for file in lost.mid step.wav oops.wav patches.dat; do
  fresh_run
  rm "$RUN/$file"
  mkfifo "$RUN/$file"
  start_game
  check "FIFO $file: the game starts and plays" enter_game "fifo_$file" "Al"
  press Left 0.4
  check "FIFO $file: it still runs after a step" game_running
  kill -TERM "$GAME_PID"
  check "FIFO $file: ends on TERM" expect_exit 143 "$END_LIMIT"
done
fresh_run
mkfifo "$RUN/dravnor.sav"
start_game
check "FIFO dravnor.sav: into the game" enter_game fifo_sav "Al"
press F2
check "FIFO dravnor.sav: F2 asks first" wait_for_pixel fifo_sav_ask 512 "$QUESTION_Y" "$WHITE"
press y
check "FIFO dravnor.sav: does not load" \
  wait_for_text fifo_sav_damaged "$GAME_DIR/data.dat" "The Saved Game Is Damaged!" 8 708
kill -TERM "$GAME_PID"
check "FIFO dravnor.sav: ends on TERM" expect_exit 143 "$END_LIMIT"

finish
