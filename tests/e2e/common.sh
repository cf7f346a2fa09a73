# Shared helpers of the end-to-end tests: a virtual X screen, the game in a scratch copy of
# its folder, real key events, screenshots and pixel checks.
# Each test script is called as: test_x.sh GAME_DIR WORK_DIR (TEXTSHOT in the environment).

set -euo pipefail

GAME_DIR=$(cd "$1" && pwd)
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
RUN="$WORK/run"
SHOTS="$WORK/shots"
mkdir -p "$SHOTS"
FAILURES=0
# Sound goes to ALSA's null output: the game starts the same with or without a sound card.
printf 'pcm.!default { type null }\n' >"$WORK/alsa.conf"
export ALSA_CONFIG_PATH="$WORK/alsa.conf"
# The game's data files come from its folder, whatever the calling shell names.
unset DRAVNOR_DATA_DIR
XVFB_PID=""
GAME_PID=""

cleanup() {
  [[ -n "$GAME_PID" ]] && kill -9 "$GAME_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  return 0
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

finish() {
  echo "screenshots: $SHOTS"
  if [[ $FAILURES -eq 0 ]]; then echo "all checks passed"; exit 0; fi
  echo "$FAILURES check(s) failed"; exit 1
}

# A virtual screen, 1024x768 in 16-bit colour unless a size is given ("2560x1600x16").
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_x() { start_xvfb "${1:-1024x768x16}" "$WORK/xvfb.log" || exit 1; }

# A fresh copy of the game folder, so runs never touch the build's own files.
prepare_run_dir() {
  rm -rf "$RUN"
  mkdir -p "$RUN"
  cp "$GAME_DIR"/* "$RUN"/
}

# Arguments go to the game.
start_game() {
  (cd "$RUN" && exec ./dravnor "$@" >"$WORK/stdout" 2>"$WORK/stderr") &
  GAME_PID=$!
}

# One tap as ONE xdotool process, held for the seconds given (0.2 by default), then a short
# gap so the next tap of the same key is a new press.
press() { xdotool keydown "$1" sleep "${2:-0.2}" keyup "$1"; sleep 0.15; }

# A tap sent to the game's window alone (found by its class), with no modifier added: the
# way to press right Shift by itself (xdotool's plain keydown Shift_R also presses Shift_L).
press_in_window() {
  xdotool search --classname dravnor keydown --window %1 "$1" sleep "${2:-0.2}" keyup --window %1 "$1" 2>/dev/null
  sleep 0.15
}

# The game's window, found by its class.
game_window() { xdotool search --classname dravnor | head -1; }

shot() { xwd -root -silent | convert xwd:- "$SHOTS/$1.png"; }

# "r,g,b" of one pixel of a screenshot.
pixel() {
  convert "$SHOTS/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

is_pixel() { [[ "$(pixel "$1" "$2" "$3")" == "$4" ]]; }

# Takes screenshots until the pixel has the colour, for at most $5 seconds.
wait_for_pixel() {
  local name=$1 x=$2 y=$3 colour=$4 limit=${5:-15} start=$SECONDS
  while (( SECONDS - start < limit )); do
    shot "$name"
    is_pixel "$name" "$x" "$y" "$colour" && return 0
    sleep 0.2
  done
  return 1
}

# Takes screenshots until the pixel no longer has the colour, for at most $5 seconds.
wait_for_pixel_not() {
  local name=$1 x=$2 y=$3 colour=$4 limit=${5:-15} start=$SECONDS
  while (( SECONDS - start < limit )); do
    shot "$name"
    is_pixel "$name" "$x" "$y" "$colour" || return 0
    sleep 0.1
  done
  return 1
}

# Takes screenshots until the text shows at (x, y), for at most $6 seconds; $7 rows at its
# top left out (a box's title sits on its frame line).
wait_for_text() {
  local name=$1 font=$2 text=$3 x=$4 y=$5 limit=${6:-15} skip_top=${7:-0} start=$SECONDS
  while (( SECONDS - start < limit )); do
    shot "$name"
    shows_text "$name" "$font" "$text" "$x" "$y" "$skip_top" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the file exists, for at most $2 seconds.
wait_for_file() {
  local file=$1 limit=${2:-15} start=$SECONDS
  while (( SECONDS - start < limit )); do
    [[ -e "$file" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Width and height of a text as the game draws it ("-" for the library's small font).
text_size() {
  "$TEXTSHOT" "$1" "$2" "$WORK/text.bmp"
  identify -format "%w %h\n" "$WORK/text.bmp"
}

# True when the screenshot shows the text (white on black) with its top-left at (x, y).
# skip_top/skip_left leave out rows/columns covered by something else (the border);
# max_rows keeps to the rows above the next line where lines are packed closer than the font.
shows_text() {
  local name=$1 font=$2 text=$3 x=$4 y=$5 skip_top=${6:-0} skip_left=${7:-0} max_rows=${8:-999}
  "$TEXTSHOT" "$font" "$text" "$WORK/text.bmp" || return 1
  local w h
  read -r w h < <(identify -format "%w %h\n" "$WORK/text.bmp")
  (( h > max_rows )) && h=$max_rows
  local cw=$((w - skip_left)) ch=$((h - skip_top))
  convert "$WORK/text.bmp" -crop "${cw}x${ch}+${skip_left}+${skip_top}" +repage "$WORK/want.png"
  convert "$SHOTS/$name.png" -crop "${cw}x${ch}+$((x + skip_left))+$((y + skip_top))" +repage "$WORK/got.png"
  local diff
  diff=$(compare -metric AE "$WORK/want.png" "$WORK/got.png" null: 2>&1 || true)
  [[ "$diff" == "0" ]]
}

# Waits for the game to end; true when it exits with the status.
expect_exit() {
  local status=$1 limit=${2:-15} start=$SECONDS
  while (( SECONDS - start < limit )); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      local rc=0
      wait "$GAME_PID" || rc=$?
      GAME_PID=""
      [[ $rc -eq $status ]] && return 0
      echo "exit status $rc, expected $status"
      return 1
    fi
    sleep 0.2
  done
  echo "the game did not exit"
  return 1
}

WHITE="255,255,255"
BLACK="0,0,0"

# The position line of a screenshot taken with T held ("Room 1, (384,412)").
position_of() {
  convert "$SHOTS/$1.png" -crop 200x8+0+0 +repage -type TrueColor "BMP3:$WORK/position.bmp"
  "$TEXTSHOT" read "$WORK/position.bmp"
}

# With T held: the position line now.
position_now() {
  shot position_now
  position_of position_now
}

# The end box for a game ended with OUTCOME_TEXT and SCORE: 296 high (rows 236 to 531),
# centred, as wide as its widest line and at least 432. Sets END_X and END_W; end_centred
# TEXT gives the x where a text centred in the box begins.
end_box_geometry() {
  local widest=416 line w
  for line in "$1" "You have collected these Treasues" "You have killed these Monsters" \
    "Your Score: $2" "(1550 is perfect)"; do
    read -r w _ < <(text_size "$GAME_DIR/data.dat" "$line")
    (( w > widest )) && widest=$w
  done
  END_W=$((widest + 16))
  END_X=$(( (1024 - END_W) / 2 ))
}
end_centred() { local w; read -r w _ < <(text_size "$GAME_DIR/data.dat" "$1"); echo $((END_X + END_W / 2 - w / 2)); }
