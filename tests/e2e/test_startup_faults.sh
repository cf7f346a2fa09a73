#!/usr/bin/env bash
# Start-up faults: each stops the game before it starts, with one message on stderr naming
# the file and the problem, a non-zero exit status, no crash, no hang and no file written.
source "$(dirname "$0")/common.sh"

start_x
SCRATCH="$WORK/scratch"
mkdir -p "$SCRATCH"

# Rewrites bytes of the castle file: unpack, patch at an offset, pack again.
patch_castle() {
  local offset=$1 byte=$2
  pack u "$RUN/dravnor.dat" "$SCRATCH/castle.raw" >/dev/null
  printf "$(printf '\\%03o' "$byte")" | dd of="$SCRATCH/castle.raw" bs=1 seek="$offset" conv=notrunc status=none
  rm "$RUN/dravnor.dat"
  pack "$SCRATCH/castle.raw" "$RUN/dravnor.dat" >/dev/null
}

truncate_castle() {
  pack u "$RUN/dravnor.dat" "$SCRATCH/castle.raw" >/dev/null
  head -c 30000 "$SCRATCH/castle.raw" >"$SCRATCH/short.raw"
  rm "$RUN/dravnor.dat"
  pack "$SCRATCH/short.raw" "$RUN/dravnor.dat" >/dev/null
}

# A resource file of ten plain pictures: too few objects.
few_objects() {
  rm "$RUN/data.dat"
  for i in 0 1 2 3 4 5 6 7 8 9; do
    local h=32
    [[ $i -eq 1 ]] && h=256   # the player's sheet
    convert -size "32x$h" "xc:rgb(40,$((i * 20)),90)" "BMP3:$SCRATCH/O00$i.bmp"
  done
  (cd "$SCRATCH" && dat -a -bpp 16 -t BMP "$RUN/data.dat" O00?.bmp >/dev/null)
}

# A resource file whose first object is raw data instead of a picture.
wrong_type() {
  rm "$RUN/data.dat"
  echo "not a picture" >"$SCRATCH/A.txt"
  (cd "$SCRATCH" && dat -a -t DATA "$RUN/data.dat" A.txt >/dev/null)
}

# The library's message window (xmessage) is on the screen.
message_window_shown() { xdotool search --onlyvisible --class Xmessage >/dev/null 2>&1; }
game_ended_or_message_shown() { ! game_running || message_window_shown; }

# What starts the game: nothing, or a user to run it as and its environment.
RUNNER=()
run_case() {
  local name=$1 setup=$2 file=$3 words=$4 display=${5:-$DISPLAY}
  [[ -d "$RUN" ]] && chmod -R u+rwX "$RUN"   # a folder a case closed
  prepare_run_dir
  $setup
  local before after rc=0
  before=$(run_dir_state)
  if [[ "$display" != none ]]; then
    (cd "$RUN" && DISPLAY=$display exec "${RUNNER[@]}" ./dravnor >"$WORK/$name.out" 2>"$WORK/$name.err") &
  else
    (cd "$RUN" && exec env -u DISPLAY "${RUNNER[@]}" ./dravnor >"$WORK/$name.out" 2>"$WORK/$name.err") &
  fi
  GAME_PID=$!
  # With a display the message also shows in a window that ENTER closes: the game waits for it.
  wait_until "$X_DEADLINE" game_ended_or_message_shown || true
  if game_running; then
    check "$name: the message window is shown" message_window_shown
    shot "$name"
    press Return
  fi
  if game_running && ! wait_until "$X_DEADLINE" game_ended; then
    kill -9 "$GAME_PID"
    rc=124
  fi
  wait "$GAME_PID" || rc=$?
  GAME_PID=""
  after=$(run_dir_state)
  local msg
  msg=$(grep -i "dravnor:" "$WORK/$name.err" || true)
  echo "$name: exit $rc: $msg"
  check "$name: stops with a failure status" test "$rc" -ne 0
  check "$name: no crash and no hang" test "$rc" -eq 255
  check "$name: one message" test "$(grep -c "dravnor:" "$WORK/$name.err")" -eq 1
  check "$name: message names $file" grep -q "$file" <<<"$msg"
  check "$name: message says '$words'" grep -qi "$words" <<<"$msg"
  check "$name: nothing written" same_run_dir "$before" "$after"
}

run_case missing_castle "rm $RUN/dravnor.dat" dravnor.dat "missing"
run_case short_castle truncate_castle dravnor.dat "too short"
run_case exit_above_84 "patch_castle 610 85" dravnor.dat "room 85"
run_case tile_without_picture "patch_castle 0 123" dravnor.dat "no picture"
run_case missing_resources "rm $RUN/data.dat" data.dat "missing"
garbage() { rm "$RUN/data.dat"; echo garbage >"$RUN/data.dat"; }
run_case garbage_resources garbage data.dat "could not be read"
run_case too_few_objects few_objects data.dat "object 10 is"
run_case object_of_wrong_type wrong_type data.dat "not a bitmap"
# data.dat cut short anywhere: the library's loader would crash on it, so it never gets it.
truncate_resources() {
  local size
  size=$(stat -L -c %s "$RUN/data.dat")
  head -c $((size * $1 / 100)) "$RUN/data.dat" >"$SCRATCH/short.dat"
  mv "$SCRATCH/short.dat" "$RUN/data.dat"
}
for percent in 1 10 50 90 99; do
  run_case "resources_cut_at_${percent}_percent" "truncate_resources $percent" data.dat "truncated"
done
# A FIFO under a data file's name is refused at once: opening it would wait for a writer.
fifo_for() { rm "$RUN/$1"; mkfifo "$RUN/$1"; }
run_case fifo_castle "fifo_for dravnor.dat" dravnor.dat "not a regular file"
run_case fifo_resources "fifo_for data.dat" data.dat "not a regular file"
# The library's own settings file as a FIFO: refused before the library starts to read it.
fifo_settings() { mkdir -p "$SCRATCH/home"; rm -f "$SCRATCH/home/.allegrorc"; mkfifo "$SCRATCH/home/.allegrorc"; }
home_was=$HOME
export HOME="$SCRATCH/home"
run_case fifo_library_settings fifo_settings .allegrorc "not a regular file"
export HOME=$home_was
run_case no_display true "display" "no X display" none

# A data file whose rights keep the game from it is named, with what the system said. The
# game runs as a user whom the rights stop: this one, or as root (whom no mode stops) the
# user nobody, from a folder of copies in a place that user can reach (the tree may be in a
# home folder of mode 700) and that is his own (the game takes no player's folder of another
# user's), with a home that does not exist.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [[ $(id -u) -eq 0 && ${#as_user[@]} -eq 0 ]]; then
  echo "skipped: rights: as root without setpriv there is no user whom the rights stop"
else
  RUN_WAS=$RUN
  if ((${#as_user[@]})); then RUN=$(mktemp -d "${TMPDIR:-/tmp}/dravnor-rights-XXXXXX"); fi
  # The run folder's links made copies, readable by all; the data files in DATA (or the folder).
  copies() {
    local f
    for f in "$RUN"/*; do [[ -L "$f" ]] && cp --remove-destination "$(readlink -f "$f")" "$f"; done
    chmod 755 "$RUN"
    ((${#as_user[@]} == 0)) || chown -R 65534:65534 "$RUN"
  }
  locked() { copies; chmod 000 "$RUN/$1"; }
  # The data files in a folder named by DRAVNOR_DATA_DIR (as the launcher names it), closed.
  behind_closed_folder() {
    copies
    mkdir "$RUN/data"
    mv "$RUN"/*.dat "$RUN"/*.wav "$RUN"/*.mid "$RUN/data/"
    chmod 000 "$RUN/data"
  }
  RUNNER=(env HOME="$RUN/no-home" XDG_CONFIG_HOME="$RUN/no-home/config" "${as_user[@]}")
  run_case locked_resources "locked data.dat" data.dat "cannot be opened: Permission denied"
  run_case locked_castle "locked dravnor.dat" dravnor.dat "cannot be opened: Permission denied"
  RUNNER=(env HOME="$RUN/no-home" XDG_CONFIG_HOME="$RUN/no-home/config" DRAVNOR_DATA_DIR="$RUN/data" "${as_user[@]}")
  run_case resources_behind_closed_folder behind_closed_folder data/data.dat \
    "cannot be reached: Permission denied (a folder on its way may not be searched)"
  RUNNER=()
  chmod -R u+rwX "$RUN"
  [[ $RUN == "$RUN_WAS" ]] || rm -rf "$RUN"
  RUN=$RUN_WAS
fi
finish
