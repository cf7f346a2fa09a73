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

check "name box shown" wait_for_pixel name_box 512 487 "$WHITE" 20
for k in b o b; do press "$k" 0.15; done
press Return
check "introduction shown" wait_for_pixel intro 512 627 "$WHITE" 10
said_silent() { grep -qx 'dravnor: no sound device found; the game runs silent' "$WORK/stderr"; }
wait_until() { local limit=$1 start=$SECONDS; shift; until "$@"; do (( SECONDS - start < limit )) || return 1; sleep 0.1; done; }
check "one line says the game runs silent" wait_until 10 said_silent
press Return
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
check "quit question shown" wait_for_pixel quit 512 451 "$WHITE" 5
press y
sleep 1
kill -0 "$GAME_PID" 2>/dev/null && press Return
check "the game ends with status 1" expect_exit 1 15
check "stderr holds that line alone (no ALSA lines)" test "$(cat "$WORK/stderr")" = \
  'dravnor: no sound device found; the game runs silent'
[[ $FAILURES == 0 ]] || { echo "stderr was:"; cat "$WORK/stderr"; }
finish
