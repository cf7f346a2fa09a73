#!/usr/bin/env bash
# The close button at the name box, under a window manager (openbox): the quit question comes
# at once; N goes back to an empty name box, so no game is played under a name shorter than
# a name may be; the name typed then is the one the high score gets. The close button and Y
# at the name box end the game with the high score left as it was.
source "$(dirname "$0")/common.sh"

start_x 1600x1200x24
# The manager is up before the game's window maps: a window it finds already mapped as it
# starts is taken in without the focus, and then no key reaches the game.
start_wm
prepare_run_dir
# A low high score that any game beats: "Sir Low" with 1, packed as the game packs it.
{ printf 'Sir Low'; head -c 13 /dev/zero; printf '\x01\x00\x00\x00'; } >"$WORK/hiscore.raw"
pack "$WORK/hiscore.raw" "$RUN/hiscore.dat" >/dev/null
hiscore_before=$(sha1sum <"$RUN/hiscore.dat")

# At scale 1 (the fit window this screen would get otherwise is test_fit.sh's), the game's
# picture lies where the window manager put the window: OX, OY, once openbox has
# taken the window in (framed it, which it tells in _NET_FRAME_EXTENTS).
window_origin() {
  local id
  id=$(game_window)
  [[ -n "$id" ]] || return 1
  xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || return 1
  read -r OX OY < <(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
}
at() { wait_for_pixel "$1" $((OX + $2)) $((OY + $3)) "$WHITE"; }
gone() { wait_for_pixel_not "$1" $((OX + $2)) $((OY + $3)) "$WHITE"; }

# ---- N goes back to the name box ----
start_game --scale 1
check "the window is mapped" wait_until "$X_DEADLINE" window_origin
echo "the window's picture at ($OX, $OY)"
check "name box shown" at name_box 512 "$NAME_BOX_Y"
"$WM_DELETE" "$(game_window)"
check "the close button at the name box asks the quit question" at close_asks 512 "$QUESTION_Y"
press n 0.05
check "N closes the question" gone close_no 512 "$QUESTION_Y"
check "N goes back to the name box" at name_again 512 "$NAME_BOX_Y"
check "no introduction came instead" bash -c "! '$SCREEN_PROBE' --from '$SHOTS/name_again.png' pixel $((OX + 512)) $((OY + INTRO_Y)) '$WHITE'"
# The close button works again at the name box, and N again brings it back.
"$WM_DELETE" "$(game_window)"
check "the close button at the name box again asks the quit question" at close_asks_again 512 "$QUESTION_Y"
press n 0.05
check "N again goes back to the name box" gone close_no_again 512 "$QUESTION_Y"
check "the name box again" at name_again2 512 "$NAME_BOX_Y"
# The name box takes a whole name again: the introduction follows its ENTER.
for k in b o b; do press "$k" 0.05; done
press Return 0.05
check "the introduction follows the name" at intro 512 "$INTRO_Y"
press Return 0.05
check "play" gone play 512 "$INTRO_Y"
press Escape 0.05
check "the quit question" at quit 512 "$QUESTION_Y"
press y 0.05
check "the end box" at end_box 512 "$END_BOX_Y"
press Return 0.05
check "the game ends with status 1" expect_exit 1
pack u "$RUN/hiscore.dat" "$WORK/hiscore.out" >/dev/null
check "the high score holder is the name typed the second time" \
  test "$(head -c 20 "$WORK/hiscore.out" | tr -d '\0')" == "Sir bob"

# ---- Y at the name box: no game, no high score under "Sir " ----
pack "$WORK/hiscore.raw" "$RUN/hiscore.dat" >/dev/null
start_game --scale 1
check "the window is mapped again" wait_until "$X_DEADLINE" window_origin
check "name box shown again" at name_box2 512 "$NAME_BOX_Y"
"$WM_DELETE" "$(game_window)"
check "the quit question again" at close_asks2 512 "$QUESTION_Y"
press y 0.05
check "Y: the end box" at end_box2 512 "$END_BOX_Y"
"$WM_DELETE" "$(game_window)"
check "the close button at the end box ends the game quit from the name box, status 1" expect_exit 1
check "the high score is left as it was" test "$(sha1sum <"$RUN/hiscore.dat")" == "$hiscore_before"
finish
