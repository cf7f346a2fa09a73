#!/usr/bin/env bash
# The layer check itself: on a scratch copy of src/ it passes, and each include that goes up,
# sideways, closes a circle within a folder, or hides its folder (relative, folderless, angle
# brackets) makes it fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/src" "$scratch/src"
failures=0

"$check" "$scratch" >/dev/null || { echo "FAIL: the copy of src/ is refused"; failures=$((failures + 1)); }

while IFS='|' read -r file include why; do
  probe="$scratch/src/$file"
  cp "$probe" "$probe.orig"
  printf '#include %s\n' "$include" >>"$probe"
  if out=$("$check" "$scratch" 2>&1); then
    echo "FAIL: $include in $file passes ($why)"; failures=$((failures + 1))
  elif ! grep -q "src/$file:" <<<"$out"; then
    echo "FAIL: $include in $file is not named: $out"; failures=$((failures + 1))
  else
    echo "ok: $include in $file refused ($why)"
  fi
  mv "$probe.orig" "$probe"
done <<'CASES'
state/game_state.cpp|"shell/main_loop.h"|up the stack
items/pickup_search.cpp|"actors/player_move.h"|up one folder
world/special_rooms.cpp|"display/screen.h"|a rule that draws
persist/saved_game.cpp|"display/boxes.h"|a rule that opens a box
actors/collision.cpp|"../shell/main_loop.h"|relative path
world/tiles.cpp|"tiles.h"|no folder
world/tiles.cpp|<shell/main_loop.h>|angle brackets
world/tiles.cpp|<state/game_state.h>|angle brackets, though down the stack
devices/random.cpp|"./devices/random.h"|dot path
state/game_state.cpp|"state/new_game.h"|a circle within a folder
CASES

[[ $failures -eq 0 ]] && echo "all checks passed" || { echo "$failures check(s) failed"; exit 1; }
