#!/usr/bin/env bash
# The castle prover's benchmark: every shipped castle and COUNT single-edit mutations of the
# shipped castle's source (default 1000), proved in JOBS processes side by side (default 2),
# each verdict checked (a win's recording replayed to the escape, a loss given a fix). Prints
# the distribution of the CPU seconds a proof took and of the verdicts; the goal is at most 5 s
# for every castle, which the proof's own bound (counts of places searched and passes, not
# time) is set to keep. Usage: bench/castle_proof.sh [COUNT] [JOBS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000} jobs=${2:-2}
"$ROOT/scripts/build.sh" castle_proof_bench art_data >/dev/null
BIN="$ROOT/build/bench/castle_proof_bench"
DATA="$ROOT/build/game/data.dat"
out=$(mktemp -d /tmp/castle_proof_bench.XXXXXX)
trap 'rm -rf "$out"' EXIT
shipped=("$ROOT/assets/castle")
for extra in "$ROOT"/assets/castles/*/; do [[ -d $extra ]] && shipped+=("${extra%/}"); done
pids=()
for ((j = 0; j < jobs; ++j)); do
  first=$((count * j / jobs)) last=$((count * (j + 1) / jobs))
  if ((j == 0)); then extra=("${shipped[@]}"); else extra=(); fi
  "$BIN" "$DATA" "$ROOT/assets/castle" "$first" "$last" "${extra[@]}" >"$out/$j.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$out"/*.log >"$out/all.log"
cp "$out/all.log" "$ROOT/build/castle_proof_bench.log"   # every castle's line, kept
grep '^shipped ' "$out/all.log" | cut -d' ' -f2- | sed 's/^/shipped castle: /'
sed -i 's/^[0-9]* //' "$out/all.log"   # the mutation's number, for CASTLE_PROOF_BENCH_KEEP
echo "mutations: $(grep -vc '^shipped ' "$out/all.log")"
echo "verdicts:"; grep -v '^shipped ' "$out/all.log" | awk '{print $2}' | sort | uniq -c | sed 's/^/  /'
echo "by edit:"; grep -v '^shipped ' "$out/all.log" | awk '{print $1" "$2}' | sort | uniq -c | sed 's/^/  /'
echo "CPU seconds a proof (all castles):"
awk '{print $3}' "$out/all.log" | sort -n | awk '
  function at(q,  k) { k = int(NR * q) + 1; if (k > NR) k = NR; return v[k] }
  { v[NR] = $1 }
  END { printf "  min %.2f  median %.2f  90%% %.2f  99%% %.2f  max %.2f  (%d castles)\n", v[1], at(0.5), at(0.9), at(0.99), v[NR], NR }'
echo "CPU seconds by verdict (median, max):"
awk '{print $2, $3}' "$out/all.log" | sort -k1,1 -k2n | awk '
  { n[$1]++; t[$1, n[$1]] = $2 }
  END { for (k in n) printf "  %-17s %4d  median %.2f  max %.2f\n", k, n[k], t[k, int(n[k] / 2) + 1], t[k, n[k]] }' | sort
over=$(awk '$3 > 5.0' "$out/all.log" | wc -l)
echo "over 5 s: $over"
awk '$3 > 5.0' "$out/all.log" | sed 's/^/  /' | head -20
echo "not proved within the bound: $(awk '$2 == "not-proved"' "$out/all.log" | wc -l)"
awk '$2 == "not-proved"' "$out/all.log" | sed 's/^/  /' | head -20
echo "not winnable with no fix: $(grep -c 'FAULT(no fix)' "$out/all.log" || true)"
echo "winnable whose recording does not replay: $(grep -c 'FAULT(the recording' "$out/all.log" || true)"
echo "places searched a proof (the bound: 5,000,000):"
awk '{print $4}' "$out/all.log" | sort -n | awk '
  function at(q,  k) { k = int(NR * q) + 1; if (k > NR) k = NR; return v[k] }
  { v[NR] = $1 }
  END { printf "  median %d  90%% %d  99%% %d  max %d\n", at(0.5), at(0.9), at(0.99), v[NR] }'
faults=$(grep -c ' FAULT(' "$out/all.log" || true)
echo "faults: $faults"
{ grep ' FAULT(' "$out/all.log" || true; } | sed 's/^/  /' | head -20   # none: grep's 1 is no fault
((status == 0 && faults == 0))
