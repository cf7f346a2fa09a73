#!/usr/bin/env bash
# cli.sh TOOL SOURCE_DIR WORK: dravnor-castle's statuses and first lines: 0 and "winnable: ..."
# for the shipped castle, 1 and "not winnable: FILE:LINE: ..." for one with its vault cut off,
# 2 and "does not compile: ..." for one that does not parse, 3 and "not proved within the bound:
# ..." for the shipped castle under a bound too small for its win; the map drawn as a PNG.
set -uo pipefail
tool=$1 sources=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
faults=0
check() { local what=$1; shift; if "$@"; then echo "ok   $what"; else echo "FAIL $what"; faults=$((faults + 1)); fi; }

"$tool" check "$sources" >"$work/shipped.out" 2>&1
check "shipped: status 0" test $? = 0
check "shipped: the verdict first" grep -Eq '^winnable: escape with 13 of 13 treasures, score [0-9]+ \(best reachable [0-9]+\), in [0-9]+ passes$' <(head -n 1 "$work/shipped.out")
check "shipped: how the best is counted" grep -q '^best reachable: 13 treasures x 50 + ' "$work/shipped.out"

cp -r "$sources" "$work/cut"
sed -i 's/^exits 0 0 81 83 0 0$/exits 0 0 81 0 0 0/; s/^exits 0 0 82 0 0 0$/exits 0 0 0 0 0 0/' "$work/cut/8_dungeon.txt"
"$tool" check "$work/cut" >"$work/cut.out" 2>&1
check "cut: status 1" test $? = 1
check "cut: the cause at its file and line first" \
  grep -Eq "^not winnable: $work/cut/8_dungeon.txt:[0-9]+: room 83 cannot be reached" <(head -n 1 "$work/cut.out")
check "cut: the fix, checked" grep -q '^  fix: add the left exit to room 83 in room 82 .*(checked: ' "$work/cut.out"
check "cut: with the fix it is won" grep -q '^with every fix above: winnable: escape with 13 of 13' "$work/cut.out"

cp -r "$sources" "$work/broken"
echo "nonsense here" >>"$work/broken/0_castle.txt"
"$tool" check "$work/broken" >"$work/broken.out" 2>&1
check "broken: status 2" test $? = 2
check "broken: does not compile, with the line" grep -Eq "^does not compile: $work/broken/0_castle.txt:[0-9]+: " <(head -n 1 "$work/broken.out")

"$tool" check "$sources" --bound 100000 --verdict-dir "$work/verdicts" >"$work/bound.out" 2>&1
check "bound: status 3" test $? = 3
check "bound: not proved, where the knight stood" \
  grep -Eq "^not proved within the bound: $sources/[0-9a-z_]+\.txt:[0-9]+: the proof's bound was reached in room [0-9]+ after [0-9]+ passes" <(head -n 1 "$work/bound.out")
check "bound: no verdict kept" bash -c "! ls '$work/verdicts'/verdict-* >/dev/null 2>&1"
"$tool" check "$sources" --bound 0 >"$work/bound0.out" 2>&1
check "bound: 0 is refused" test $? = 2

"$tool" map "$sources" "$work/map.png" >"$work/map.out" 2>&1
check "map: status 0" test $? = 0
check "map: a PNG" bash -c "head -c 8 '$work/map.png' | od -An -tx1 | grep -q '89 50 4e 47'"
check "map: the route named" grep -Eq '^map: .*, the route through [0-9]+ rooms$' "$work/map.out"

((faults == 0)) || { cat "$work"/*.out; exit 1; }
