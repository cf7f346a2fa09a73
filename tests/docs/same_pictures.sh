#!/usr/bin/env bash
# same_pictures.sh BUILT_DIR DOCS_DIR NAME...: each docs/NAME.png must hold, pixel for pixel,
# the picture the build drew as BUILT_DIR/NAME.png (the files' bytes may differ: docs/ keeps
# them small). When one differs, remake them with
#   cmake --build build --target update_docs_pictures
# and commit docs/.
set -uo pipefail
built=$1 docs=$2
shift 2
faults=0
for name in "$@"; do
  a="$built/$name.png" b="$docs/$name.png"
  if [[ ! -f "$a" ]]; then echo "FAIL $name: the build drew no $a"; faults=$((faults + 1)); continue; fi
  if [[ ! -f "$b" ]]; then echo "FAIL $name: $b is missing"; faults=$((faults + 1)); continue; fi
  size_a=$(identify -format '%wx%h' "$a") size_b=$(identify -format '%wx%h' "$b")
  if [[ "$size_a" != "$size_b" ]]; then
    echo "FAIL $name: docs/ holds $size_b, the build draws $size_a"; faults=$((faults + 1)); continue
  fi
  # -metric AE counts the pixels that differ (colour and opacity). The exit status says
  # whether any does (0 none, 1 some, 2 not compared); the count is printed differently by
  # ImageMagick 6 and 7, so it is only shown.
  rc=0
  differ=$(compare -metric AE "$a" "$b" null: 2>&1) || rc=$?
  if ((rc == 0)); then
    echo "ok   $name"
  elif ((rc == 1)); then
    echo "FAIL $name: $differ pixels differ from what the build draws"; faults=$((faults + 1))
  else
    echo "FAIL $name: compare could not compare them: $differ"; faults=$((faults + 1))
  fi
done
if ((faults)); then
  echo "$faults of $# pictures in docs/ are not what the build draws:" \
       "cmake --build build --target update_docs_pictures, then commit docs/"
  exit 1
fi
echo "docs/: $# pictures, each the same pixels as the build draws"
