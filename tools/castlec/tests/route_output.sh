#!/usr/bin/env bash
# route_output.sh CASTLEC SOURCE_DIR WORK: castlec says one line when all is well and prints
# the way through its walk found only with -v.
set -uo pipefail
castlec=$1 sources=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
faults=0
check() { local what=$1; shift; if "$@"; then echo "ok   $what"; else echo "FAIL $what"; faults=$((faults + 1)); fi; }

"$castlec" -o "$work/quiet.dat" "$sources"/*.txt >"$work/quiet.out" 2>&1
check "quiet: status 0" test $? = 0
check "quiet: one line, what was written" bash -c \
  "[[ \$(wc -l <'$work/quiet.out') == 1 ]] && grep -q '^castlec: wrote ' '$work/quiet.out'"

"$castlec" -v -o "$work/verbose.dat" "$sources"/*.txt >"$work/verbose.out" 2>&1
check "-v: the way through, to the gate" bash -c \
  "grep -q 'a way through, round by round:' '$work/verbose.out' &&
   grep -q 'out through the gate to room 84' '$work/verbose.out'"
check "-v: the same castle" cmp -s "$work/quiet.dat" "$work/verbose.dat"

((faults == 0)) || { cat "$work/quiet.out" "$work/verbose.out"; exit 1; }
