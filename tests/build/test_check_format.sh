#!/usr/bin/env bash
# The format check itself: a scratch folder laid out by .clang-format passes, and one file in
# it laid out otherwise makes the check fail and name that file. Skipped (77) where the check
# is.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-format.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

cp "$root/.clang-format" "$scratch/"
cp "$root/src/state/messages.cpp" "$scratch/good.cpp"
cp "$root/src/state/messages.cpp" "$scratch/bad.cpp"

out=$("$check" "$scratch" 2>&1)
status=$?
if [[ $status -eq 77 ]]; then
  echo "$out"
  exit 77  # the check steps aside (no clang-format 14), and so does its test
elif [[ $status -ne 0 ]]; then
  echo "FAIL: a folder laid out as .clang-format says is refused: $out"; failures=$((failures + 1))
else
  echo "ok: a folder laid out as .clang-format says passes"
fi

printf 'int  badly =1 ;\n' >>"$scratch/bad.cpp"
if out=$("$check" "$scratch" 2>&1); then
  echo "FAIL: a file laid out otherwise passes"; failures=$((failures + 1))
elif ! grep -q "bad.cpp" <<<"$out" || grep -q "good.cpp" <<<"$out"; then
  echo "FAIL: the file to reformat is not the one named: $out"; failures=$((failures + 1))
else
  echo "ok: a file laid out otherwise is refused and named"
fi

[[ $failures -eq 0 ]] && echo "all checks passed" || { echo "$failures check(s) failed"; exit 1; }
