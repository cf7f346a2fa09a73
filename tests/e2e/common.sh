# Shared helpers of the end-to-end tests: the checks and their report, and the game's texts
# and position line read from screenshots. The screen, the game, keys and waits come from
# tests/support/x_session.sh.
# Each test script is called as: test_x.sh GAME_DIR WORK_DIR (SCREEN_PROBE and WM_DELETE in the
# environment).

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
text_size() { "$SCREEN_PROBE" size "$1" "$2"; }

# True when the screenshot shows the text (white on black) with its top-left at (x, y).
# skip_top/skip_left leave out rows/columns covered by something else (the border);
# max_rows keeps to the rows above the next line where lines are packed closer than the font.
shows_text() {
  local name=$1 font=$2 text=$3 x=$4 y=$5
  shot_shows "$name" text "$font" "$text" "$x" "$y" "${6:-0}" "${7:-0}" "${8:-999}"
}

# wait_for_text NAME FONT TEXT X Y [SECONDS] [SKIP_TOP] [SKIP_LEFT] [MAX_ROWS]: until the
# text shows at (x, y).
wait_for_text() {
  local name=$1 font=$2 text=$3 x=$4 y=$5 limit=${6:-$X_DEADLINE}
  wait_for_screen "$name" "$limit" text "$font" "$text" "$x" "$y" "${7:-0}" "${8:-0}" "${9:-999}"
}

# The position line of a screenshot taken with T held ("Room 1, (384,412)").
position_of() { "$SCREEN_PROBE" --from "$SHOTS/$1.png" position; }

# With T held, the position line: read_position [NAME] waits until the line reads as a place
# (screenshot NAME, by default position_now), and sets ROOM, X and Y from it. The frame is at
# the screen's top-left unless FRAME_ORIGIN says where ("X,Y": a window under a window manager).
ROOM=0 X=0 Y=0
FRAME_ORIGIN=0,0
POSITION_RE='^Room ([0-9]+), \((-?[0-9]+),(-?[0-9]+)\)$'
place_of() {
  [[ "$1" =~ $POSITION_RE ]] || return 1
  ROOM=${BASH_REMATCH[1]} X=${BASH_REMATCH[2]} Y=${BASH_REMATCH[3]}
}
read_position() {
  local name=${1:-position_now} line
  line=$("$SCREEN_PROBE" --within "$X_DEADLINE" --origin "$FRAME_ORIGIN" --out "$SHOTS/$name.png" position) &&
    place_of "$line" && return 0
  echo "cannot read the position line: '$line'"
  return 1
}

# wait_for_position CONDITION [NAME] [SECONDS]: with T held, until the position line reads as
# a place where CONDITION (an arithmetic test on ROOM, X and Y) holds. Each place read that
# fails the condition is waited out in the probe (--not), so a call costs one process per place.
wait_for_position() {
  local condition=$1 name=${2:-position_now} limit=${3:-$X_DEADLINE} start=$SECONDS line left
  local seen=()
  while :; do
    left=$((limit - (SECONDS - start)))
    (( left > 0 )) || left=0
    line=$("$SCREEN_PROBE" --within "$left" --origin "$FRAME_ORIGIN" --out "$SHOTS/$name.png" "${seen[@]}" position) ||
      return 1
    place_of "$line" || return 1
    (( $condition )) && return 0
    seen=(--not "$line")
  done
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
# Its rows on the screen (src/display/box_sizes.h): the outcome, the score, and the tops of the
# treasures' and the monsters' pictures.
END_OUTCOME_Y=$((236 + 24)) END_SCORE_Y=$((236 + 220)) END_TREASURES_Y=$((236 + 100)) END_MONSTERS_Y=$((236 + 176))

# ---- The picture and the window under a window manager ----------------------------------

# The game's window is viewable at this size (a window, or the whole screen: its size).
window_sized() { read_window && [[ "$WIN_W $WIN_H" == "$1 $2" ]]; }

# The largest picture of the frame's shape (4:3) within W by H: sets FIT_W and FIT_H.
fit_within() {
  local q=$(( $1 / 4 < $2 / 3 ? $1 / 4 : $2 / 3 ))
  FIT_W=$((4 * q)) FIT_H=$((3 * q))
}
# The fit window the manager's work area holds, the window's decorations (_NET_FRAME_EXTENTS:
# left, right, top, bottom) around it: FIT_W by FIT_H. Sets FRAME_L FRAME_R FRAME_T FRAME_B and
# AREA_X AREA_Y AREA_W AREA_H.
fit_window_size() {
  local ext area
  ext=$(xprop -id "$(game_window)" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //; s/,//g')
  read -r FRAME_L FRAME_R FRAME_T FRAME_B <<<"$ext"
  [[ -n "$FRAME_B" ]] || return 1
  area=$(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  read -r AREA_X AREA_Y AREA_W AREA_H _ <<<"$area"
  fit_within $((AREA_W - FRAME_L - FRAME_R)) $((AREA_H - FRAME_T - FRAME_B))
}
# A window of the frame's shape whose decorations lie inside the work area, and which is the
# largest such within FIT_SLACK rows: the game sizes it before it is mapped, by the decorations
# the manager announces then (openbox's estimate is a few rows more than it draws).
FIT_SLACK=8
in_fit_window() {
  read_window && fit_window_size || return 1
  (( WIN_W * 3 == WIN_H * 4 && WIN_H <= FIT_H && WIN_H >= FIT_H - FIT_SLACK )) || return 1
  (( WIN_X - FRAME_L >= AREA_X && WIN_Y - FRAME_T >= AREA_Y )) || return 1
  (( WIN_X + WIN_W + FRAME_R <= AREA_X + AREA_W && WIN_Y + WIN_H + FRAME_B <= AREA_Y + AREA_H ))
}

# picture_at NAME X Y W H [SCREEN_W SCREEN_H] [SECONDS]: until the frame's picture shows W by H
# with its top-left at (X, Y): at the middle of each side the frame's white border lies on the
# picture's outermost pixel (mixed at most with the black inside it, so not black), and two
# pixels further in the black inside the border; given the screen's size, the pixels just
# outside the picture are black too (the whole screen's margins).
picture_at() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 sw=${6:-0} sh=${7:-0} mx my
  mx=$((x + w / 2)) my=$((y + h / 2))
  local checks=(not pixel "$x" "$my" "$BLACK" pixel $((x + 2)) "$my" "$BLACK"
    not pixel $((x + w - 1)) "$my" "$BLACK" pixel $((x + w - 3)) "$my" "$BLACK"
    not pixel "$mx" "$y" "$BLACK" pixel "$mx" $((y + 2)) "$BLACK"
    not pixel "$mx" $((y + h - 1)) "$BLACK" pixel "$mx" $((y + h - 3)) "$BLACK")
  if (( sw > 0 )); then
    (( x > 0 )) && checks+=(pixel $((x - 1)) "$my" "$BLACK")
    (( x + w < sw )) && checks+=(pixel $((x + w)) "$my" "$BLACK")
    (( y > 0 )) && checks+=(pixel "$mx" $((y - 1)) "$BLACK")
    (( y + h < sh )) && checks+=(pixel "$mx" $((y + h)) "$BLACK")
  fi
  wait_for_screen "$name" "${8:-$X_DEADLINE}" "${checks[@]}"
}
# The fit picture in the game's window, filling it.
picture_fills_window() { read_window && picture_at "$1" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"; }
# The fit picture of the whole screen SW x SH, centred, black around it.
picture_centred() {
  fit_within "$2" "$3"
  picture_at "$1" $(( ($2 - FIT_W) / 2 )) $(( ($3 - FIT_H) / 2 )) "$FIT_W" "$FIT_H" "$2" "$3"
}
# The whole screen SW x SH: the game's window as large as the screen at its top-left, shown
# fullscreen by the manager.
on_whole_screen() {
  window_sized "$1" "$2" && [[ "$WIN_X $WIN_Y" == "0 0" ]] &&
    [[ "$(xprop -id "$(game_window)" _NET_WM_STATE)" == *_NET_WM_STATE_FULLSCREEN* ]]
}

# With T held: the position line now (screenshot position_now).
position_now() { "$SCREEN_PROBE" --out "$SHOTS/position_now.png" position; }

# "Nothing happens" is watched for, never slept through: the screen read every 50 ms for
# QUIET_SECONDS, ending at once if the change shows. The game answers a key in the pass that
# polls it and draws the answer in that pass: two passes (2 x PASS_MS) on an idle machine. On a
# machine shared by several builds a pass has been seen to stretch more than tenfold, so the
# watch lasts fifteen times that: 3 s.
QUIET_SECONDS=$((2 * PASS_MS * 15 / 1000))

# stays_without NAME CHECK...: the screen never passes the checks for QUIET_SECONDS
# (screenshot NAME is the last one seen, or the one that passed).
# The probe's status 1 is "never held"; 2, a probe that could not look, is no answer.
stays_without() {
  local name=$1 rc=0
  shift
  wait_for_screen "$name" "$QUIET_SECONDS" "$@" || rc=$?
  [[ $rc -eq 1 ]]
}

# stays_same NAME SHOT: the screen stays the same as screenshot SHOT for QUIET_SECONDS.
stays_same() { stays_without "$1" not same "$SHOTS/$2.png"; }

# seen_in_looks LOOKS NAME CHECK...: the screen passes the checks in LOOKS looks in a row, each
# one screen_probe process (screenshot NAME the last). A recording that keeps a box open this
# long lets its replay at the pace of play, watched by one such process looking every 50 ms,
# see the box too: ten processes take longer than a few of those looks, and a loaded machine
# that slows the watcher slows these looks as well.
seen_in_looks() {
  local looks=$1 name=$2 i
  shift 2
  for (( i = 0; i < looks; i++ )); do screen_shows "$name" "$@" || return 1; done
}

# no_temporary_of FILE: nothing is left of a write of FILE: no temporary file
# ("FILE.new-<pid>-XXXXXX") beside it, nor a "FILE.new" of older versions of the game.
no_temporary_of() { ! compgen -G "$1.new*" >/dev/null; }

# ---- hiscore.dat ----------------------------------------------------------------------

# A hiscore.dat of the game's format: 20 bytes of name, the score little-endian, packed.
make_score() {
  local file=$1 name=$2 score=$3
  { printf '%s' "$name"; head -c $((20 - ${#name})) /dev/zero
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((score & 255)) $((score >> 8 & 255)) 0 0)"; } >"$WORK/score.raw"
  rm -f "$file"
  pack "$WORK/score.raw" "$file" >/dev/null
}
score_of() { pack u "$1" "$WORK/read.raw" >/dev/null 2>&1 && od -An -tu4 -j20 -N4 "$WORK/read.raw" | tr -d ' '; }
# The holder's name in a hiscore.dat.
holder_of() { pack u "$1" "$WORK/read.raw" >/dev/null 2>&1 && head -c 20 "$WORK/read.raw" | tr -d '\0'; }
