#!/usr/bin/env bash
# Checks that every folder of src/ includes only folders beneath it in the stack below
# (and itself), and only as "folder/file.h": an include without its folder, a relative one
# ("../x.h", "./x.h") or one of the game's headers in angle brackets could go up unseen.
# Within a folder, no circle of includes between its files. Prints each such include; exits 1
# if there is one. Usage: check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# Top first.
stack="shell display persist actors items castle world devices state"

cd "$root"
grep -rnE '^[[:space:]]*#[[:space:]]*include' src | awk -v stack="$stack" '
  BEGIN { n = split(stack, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
  function fault(why) { split($0, where, ":"); print where[1] ":" where[2] ": " why; faults++ }
  {
    split($0, path, "/"); from = path[2]
    line = $0; sub(/^[^:]*:[0-9]+:/, "", line)
    if (match(line, /<[^>]*>/)) {
      name = substr(line, RSTART + 1, RLENGTH - 2)
      split(name, part, "/")
      if (part[1] in rank) fault("includes <" name ">, a header of the game in angle brackets")
      next
    }
    if (!match(line, /"[^"]*"/)) { fault("an include that names no file"); next }
    name = substr(line, RSTART + 1, RLENGTH - 2)
    if (name !~ /^[a-z_]+\/[A-Za-z0-9_]+\.h$/) { fault("includes \"" name "\", not \"folder/file.h\""); next }
    split(name, part, "/"); to = part[1]
    if (from == to) next
    if (!(from in rank) || !(to in rank) || rank[to] <= rank[from])
      fault("includes " to "/, which is not beneath " from "/")
  }
  END {
    if (faults) exit 1
    print "layers: every include goes down the stack " stack
  }'

# No circle of includes between the files of a folder either: a file and its header are one
# unit (world/tiles), and no unit may reach itself again through what it includes.
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/[A-Za-z0-9_]+\.h"' src | awk '
  function unit(path) { sub(/^src\//, "", path); sub(/\.(h|cpp)$/, "", path); return path }
  # True when unit "to" is reached from unit "from" along the includes.
  function reaches(from, to,    top, here, i, k) {
    split("", seen); top = 1; stack[1] = from; seen[from] = 1
    while (top > 0) {
      here = stack[top--]
      if (here == to) return 1
      for (i = 1; i <= out_count[here]; ++i) {
        k = out[here, i]
        if (!(k in seen)) { seen[k] = 1; stack[++top] = k }
      }
    }
    return 0
  }
  {
    split($0, where, ":"); from = unit(where[1])
    match($0, /"[^"]*"/); to = unit(substr($0, RSTART + 1, RLENGTH - 2))
    if (from == to) next
    edges++; edge_from[edges] = from; edge_to[edges] = to; edge_at[edges] = where[1] ":" where[2]
    if (!((from, to) in linked)) { linked[from, to] = 1; out[from, ++out_count[from]] = to }
  }
  END {
    for (e = 1; e <= edges; ++e)
      if (reaches(edge_to[e], edge_from[e])) {
        print edge_at[e] ": includes " edge_to[e] ".h, which leads back to " edge_from[e] " (a circle)"
        faults++
      }
    if (faults) exit 1
    print "layers: no circle of includes"
  }'
