#!/usr/bin/env bash
# Checks that the C++ sources of the given folders (default: src) are as clang-format 14 lays
# them out with the repository's .clang-format. Prints clang-format's complaints and the
# files to reformat (`clang-format -i FILE`); exits 1 if there is one.
# Usage: check-format.sh [FOLDER...]   (folders relative to the repository root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[[ $# -gt 0 ]] || set -- src

# Another major version lays some code out differently: only 14 is the style of the tree.
# Where it is not installed (trixie and later offer no clang-format 14), the check steps
# aside with exit status 77, which the test suite counts as skipped, saying why.
SKIPPED=77
tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && [[ $("$candidate" --version) =~ version\ 14\. ]]; then
    tool=$candidate
    break
  fi
done
if [[ -z "$tool" ]]; then
  found=$(clang-format --version 2>/dev/null || echo "no clang-format at all")
  echo "check-format: skipped: the tree's layout is clang-format 14's, which is not installed ($found)"
  exit "$SKIPPED"
fi

for folder in "$@"; do
  [[ -d "$folder" ]] || { echo "check-format: no folder $folder" >&2; exit 2; }
done
mapfile -t files < <(find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-format: no C++ sources under $*" >&2
  exit 2
fi

# One run over all the files; its complaints name each file as FILE:LINE:COLUMN.
if ! out=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" >&2
  mapfile -t faults < <(grep -oE '^[^: ]+:[0-9]+:[0-9]+: error' <<<"$out" | cut -d: -f1 | sort -u)
  echo "check-format: ${#faults[@]} of ${#files[@]} files differ from .clang-format; reformat them with:" >&2
  echo "  $tool -i ${faults[*]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files under $* as .clang-format lays them out"
