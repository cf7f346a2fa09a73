#!/usr/bin/env bash
# Checks that every folder of src/ includes only folders beneath it in the stack below
# (and itself). Prints each include that reaches up or sideways; exits 1 if there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Top first.
stack="shell persist actors items world display devices state"

cd "$root"
grep -rn '#include "[a-z_]*/' src | awk -v stack="$stack" '
  BEGIN { n = split(stack, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
  {
    split($0, path, "/"); from = path[2]
    match($0, /#include "[a-z_]+\//); to = substr($0, RSTART + 10, RLENGTH - 11)
    if (from == to) next
    if (!(from in rank) || !(to in rank) || rank[to] <= rank[from]) {
      split($0, where, ":"); print where[1] ": includes " to "/, which is not beneath " from "/"; faults++
    }
  }
  END {
    if (faults) exit 1
    print "layers: every include goes down the stack " stack
  }'
