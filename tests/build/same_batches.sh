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
  # The batches the build compiles now, by the build file that names their objects (a folder
  # built before may still hold batch files of an older list of sources).
  batches() {
    local dir=${1%/Unity} root
    if [[ -f "$dir/build.make" ]]; then
      grep -o 'Unity/unity_[0-9]*_cxx\.cxx\.o' "$dir/build.make"
    else
      root=$dir
      while [[ $root != / && ! -f $root/CMakeCache.txt ]]; do root=$(dirname "$root"); done
      grep -o "${dir#"$root"/}/Unity/unity_[0-9]*_cxx\.cxx\.o" "$root/build.ninja"
    fi | sed 's|.*/||; s|\.o$||' | sort -u -V
  }
  # The batches' sources, one line per source: batch number and path.
  list() { for b in $(batches "$1"); do sed -n "s|^#include \"\(.*\)\"$|$b \1|p" "$1/$b"; done; }
  if ! difference=$(diff <(list "$main") <(list "$sanitized")); then
    echo "FAIL: the batches of $main and $sanitized differ:"; echo "$difference"
    faults=$((faults + 1)); continue
  fi
  echo "ok   $(list "$main" | wc -l) sources in $(batches "$main" | wc -l) batches: ${pair%%:*}"
done
exit $((faults > 0))
