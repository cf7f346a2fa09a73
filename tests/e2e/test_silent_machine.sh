#!/usr/bin/env bash
# A machine without a sound device (an ALSA configuration that names none): the game says in
# one line that it runs silent, and none of ALSA's own complaints reach stderr; the game is
# played and quit as usual.
source "$(dirname "$0")/common.sh"

# No PCM at all, where common.sh names ALSA's null output.
: >"$WORK/alsa.conf"
start_x
prepare_run_dir
start_game

check "into the game" enter_game game
said_silent() { grep -qx 'dravnor: no sound device found; the game runs silent' "$WORK/stderr"; }
check "one line says the game runs silent" wait_until "$X_DEADLINE" said_silent
check "quit question, end box, ENTER" quit_game end
check "the game ends with status 1" expect_exit 1
check "stderr holds that line alone (no ALSA lines)" test "$(cat "$WORK/stderr")" = \
  'dravnor: no sound device found; the game runs silent'
[[ $FAILURES == 0 ]] || { echo "stderr was:"; cat "$WORK/stderr"; }
finish
