#!/usr/bin/env bash
# Checks that every folder of src/ includes only folders beneath it in the stack below
# (and itself). Prints each include that reaches up or sideways; exits 1 if there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Top first.
stack=(shell persist actors items world display devices state)

rank() {
  local i
  for i in "${!stack[@]}"; do [[ "${stack[$i]}" == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

faults=0
while IFS= read -r line; do
  file=${line%%:*}
  from=$(basename "$(dirname "$file")")
  to=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
  [[ "$from" == "$to" ]] && continue
  rf=$(rank "$from") rt=$(rank "$to")
  if (( rf < 0 || rt < 0 || rt <= rf )); then
    echo "${file#$root/}: includes $to/, which is not beneath $from/"
    faults=$((faults + 1))
  fi
done < <(grep -rn '#include "[a-z_]*/' "$root/src")
(( faults == 0 )) && echo "layers: every include goes down the stack ${stack[*]}"
(( faults == 0 ))
