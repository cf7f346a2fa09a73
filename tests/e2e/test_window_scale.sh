#!/usr/bin/env bash
# The window on a large desktop: twice the size by default, title "Dravnor" and class
# "dravnor", the frame's lines two pixels thick; --scale 1; --fullscreen --scale 2 centred
# without changing the screen's size (the whole screen's own fit: test_fit.sh); the close button in the name box asks the quit question, and at
# the end box ends the game. (24-bit screen: Xvfb's 16-bit screens of this size give odd
# colours to screenshots.)
source "$(dirname "$0")/common.sh"

start_x 2560x1600x24
prepare_run_dir

# (xwininfo without a window would wait for a click: the window is found first.)
geometry() {
  local w
  w=$(game_window)
  [[ -n "$w" ]] || return 1
  xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'
}

# The close button in the name box, Y to the quit question, the close button at the end box.
# Y goes to the window itself: a small window need not lie under the pointer.
close_out() {
  local x=$1 y=$2 s=$3
  "$WM_DELETE" "$(game_window)"
  check "$4: the close button in the name box asks the quit question" \
    wait_for_pixel "$4_quit" $((x + 512 * s)) $((y + 451 * s + s - 1)) "$WHITE"
  press_in_window y 0.05
  check "$4: the end box" wait_for_pixel "$4_end" $((x + 512 * s)) $((y + 531 * s + s - 1)) "$WHITE"
  "$WM_DELETE" "$(game_window)"
  check "$4: the game ends with status 1" expect_exit 1
}

start_game
check "default: name box shown at twice the size" wait_for_pixel x2_name 1024 975 "$WHITE"
check "default: the window is 2048x1536" test "$(geometry)" == 2048x1536
check "the window's title" bash -c "xprop -id $(game_window) WM_NAME | grep -q '\"Dravnor\"'"
check "the window's class" bash -c "xprop -id $(game_window) WM_CLASS | grep -q '\"dravnor\"'"
# The bottom line of the name box frame is source row 487: rows 974 and 975, and 973 is black inside.
check "the frame line is two rows thick" is_pixel x2_name 1024 974 "$WHITE"
check "inside the box is black" is_pixel x2_name 1024 973 "$BLACK"
close_out 0 0 2 default

start_game --scale 1
check "--scale 1: name box shown" wait_for_pixel x1_name 512 487 "$WHITE"
check "--scale 1: the window is 1024x768" test "$(geometry)" == 1024x768
close_out 0 0 1 scale1

start_game --fullscreen --scale 2
# 2560x1600 takes the frame twice over, centred: from (256, 32). A whole-screen window has
# no close button: the keys lead out.
check "--fullscreen: name box centred at twice the size" wait_for_pixel full_name $((256 + 1024)) $((32 + 975)) "$WHITE"
check "--fullscreen: the margins are black" is_pixel full_name 100 100 "$BLACK"
press b 0.05
press Return 0.05
check "--fullscreen: introduction" wait_for_pixel full_intro $((256 + 1024)) $((32 + 627 * 2 + 1)) "$WHITE"
press Escape 0.05
wait_for_pixel_not full_play $((256 + 1024)) $((32 + 627 * 2 + 1)) "$WHITE" || true
press Escape 0.05
check "--fullscreen: the quit question" wait_for_pixel full_quit $((256 + 1024)) $((32 + 451 * 2 + 1)) "$WHITE"
press y 0.05
check "--fullscreen: the end box" wait_for_pixel full_end $((256 + 1024)) $((32 + 531 * 2 + 1)) "$WHITE"
press Return 0.05
check "--fullscreen: the game ends with status 1" expect_exit 1
check "the screen keeps its size" test "$(xdotool getdisplaygeometry)" == "2560 1600"
finish
