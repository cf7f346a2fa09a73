#!/usr/bin/env bash
# The check of file-local names itself: on a scratch target of two files it names a function
# that both define file-locally, whatever the scope around it, and lets pass the names that
# cannot meet as overloads in a batch.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-local-names.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# case_of WHY REFUSED FIRST SECOND: the target of two files FIRST and SECOND is refused for
# the name REFUSED, or passes when REFUSED is "-".
case_of() {
  local why=$1 refused=$2 folder="$scratch/CMakeFiles/scratch.dir" out
  rm -rf "$scratch/CMakeFiles"
  mkdir -p "$folder/Unity"
  printf '%s\n' "$3" >"$scratch/first.cpp"
  printf '%s\n' "$4" >"$scratch/second.cpp"
  printf '#include "%s"\n' "$scratch/first.cpp" "$scratch/second.cpp" >"$folder/Unity/unity_0_cxx.cxx"
  echo 'CMakeFiles/scratch.dir/Unity/unity_0_cxx.cxx.o' >"$folder/build.make"
  if out=$(bash "$check" "$folder" 2>&1); then
    if [[ $refused == - ]]; then
      echo "ok: passes: $why"
    else
      echo "FAIL: $refused passes ($why)"; failures=$((failures + 1))
    fi
  elif [[ $(grep -o '^  [A-Za-z0-9_]*:' <<<"$out") == "  $refused:" ]]; then  # that name alone
    echo "ok: refuses $refused: $why"
  else
    echo "FAIL ($why): $out"; failures=$((failures + 1))
  fi
}

case_of "an overload across two files" helper \
  $'namespace {\nint helper(int n)\n{\n    return n;\n}\n}  // namespace' \
  $'namespace {\n\nvoid helper(const char* text) { (void)text; }\n\n}  // namespace'
case_of "static functions" helper \
  $'static int helper(int n) { return n; }' \
  $'static bool helper() { return true; }'
case_of "inside a named namespace, a template, a signature over lines" helper \
  $'namespace tool {\nnamespace {\ntemplate <typename T>\nstd::vector<T> helper(\n    const T& t)\n{\n    return {t};\n}\n}  // namespace\n}  // namespace tool' \
  $'#include <vector>\nnamespace {\nconst int* helper(int a,\n                  int b) noexcept\n{\n    return nullptr;\n}\n}  // namespace'
case_of "after comments, strings and a raw string that hold braces" helper \
  $'/* { */ namespace { // }\nconst char* text = "}";\nconst char c = \x27}\x27;\nconst char* raw = R"x(\n} namespace other { )x";\nint helper() { return 1000\x2700; }\n}  // namespace' \
  $'namespace {\nvoid helper(int) {}\n}  // namespace'
case_of "one file's own overloads" - \
  $'namespace {\nint helper(int n) { return n; }\nint helper(const char*) { return 0; }\n}  // namespace' \
  $'namespace {\nint other(int n) { return n; }\n}  // namespace'
case_of "members, public functions, lambdas, tests and tables" - \
  $'namespace {\nstruct Walker {\n    int helper(int n) { return n; }\n};\nconst auto table = [](int n) { return n; };\nTEST(Suite, Name) {}\n}  // namespace\nint Walker2::helper(int n) { return n; }\nint helper(long n) { return 0; }' \
  $'namespace {\nclass Other {\npublic:\n    void helper() {}\n};\nconst int values[] = {1, 2};\nvoid user()\n{\n    auto helper = [](int) {};\n    helper(1);\n}\n}  // namespace'

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all checks passed"
