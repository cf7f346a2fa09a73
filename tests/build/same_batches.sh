#!/usr/bin/env bash
# same_batches.sh MAIN_DIR:SANITIZE_DIR...: each pair names a target's folder in the main build
# (gcc) and the same target's folder in the sanitizer build (clang); their batches of the unity
# build must be the same files in the same order, so that a file-local name used twice in a
# batch fails both builds alike.
set -uo pipefail
faults=0
for pair in "$@"; do
  main=${pair%%:*}/Unity sanitized=${pair#*:}/Unity
  if [[ ! -d "$main" || ! -d "$sanitized" ]]; then
    echo "FAIL: no batches in $main or in $sanitized"; faults=$((faults + 1)); continue
  fi
  # The batches' sources, one line per source: batch number and path.
  list() { for f in "$1"/unity_*_cxx.cxx; do sed -n "s|^#include \"\(.*\)\"$|${f##*/} \1|p" "$f"; done; }
  if ! difference=$(diff <(list "$main") <(list "$sanitized")); then
    echo "FAIL: the batches of $main and $sanitized differ:"; echo "$difference"
    faults=$((faults + 1)); continue
  fi
  echo "ok   $(list "$main" | wc -l) sources in $(ls "$main"/unity_*_cxx.cxx | wc -l) batches: ${pair%%:*}"
done
exit $((faults > 0))
