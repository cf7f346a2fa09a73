# Shared helpers of the end-to-end tests: the checks and their report, and the game's texts
# and position line read from screenshots. The screen, the game, keys and waits come from
# tests/support/x_session.sh.
# Each test script is called as: test_x.sh GAME_DIR WORK_DIR (TEXTSHOT in the environment).

set -euo pipefail

GAME_DIR=$(cd "$1" && pwd)
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
FAILURES=0
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

cleanup() { x_session_stop; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

finish() {
  echo "screenshots: $SHOTS"
  if [[ $FAILURES -eq 0 ]]; then echo "all checks passed"; exit 0; fi
  echo "$FAILURES check(s) failed"; exit 1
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

# wait_for_text NAME FONT TEXT X Y [SECONDS] [SKIP_TOP] [SKIP_LEFT] [MAX_ROWS]: screenshots
# until the text shows at (x, y).
wait_for_text() {
  local name=$1 font=$2 text=$3 x=$4 y=$5 limit=${6:-$X_DEADLINE}
  wait_for_shot "$name" "$limit" shows_text "$name" "$font" "$text" "$x" "$y" "${7:-0}" "${8:-0}" "${9:-999}"
}

# The position line of a screenshot taken with T held ("Room 1, (384,412)").
position_of() {
  convert "$SHOTS/$1.png" -crop 200x8+0+0 +repage -type TrueColor "BMP3:$WORK/position.bmp"
  "$TEXTSHOT" read "$WORK/position.bmp"
}

# With T held, the position line: read_position [NAME] screenshots (NAME, by default
# position_now) until the line reads as a place, and sets ROOM, X and Y from it.
ROOM=0 X=0 Y=0
POSITION_RE='^Room ([0-9]+), \((-?[0-9]+),(-?[0-9]+)\)$'
position_readable() {
  local line
  line=$(position_of "$1")
  [[ "$line" =~ $POSITION_RE ]] || return 1
  ROOM=${BASH_REMATCH[1]} X=${BASH_REMATCH[2]} Y=${BASH_REMATCH[3]}
}
read_position() {
  local name=${1:-position_now}
  wait_for_shot "$name" "$X_DEADLINE" position_readable "$name" && return 0
  echo "cannot read the position line: '$(position_of "$name")'"
  return 1
}

# wait_for_position CONDITION [NAME] [SECONDS]: with T held, screenshots until the position
# line reads as a place where CONDITION (an arithmetic test on ROOM, X and Y) holds.
position_holds() { position_readable "$1" && (( $2 )); }
wait_for_position() {
  local condition=$1 name=${2:-position_now} limit=${3:-$X_DEADLINE}
  wait_for_shot "$name" "$limit" position_holds "$name" "$condition"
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

# With T held: the position line now.
position_now() {
  shot position_now
  position_of position_now
}
