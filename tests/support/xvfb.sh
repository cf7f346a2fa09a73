# A virtual X screen for the end-to-end tests and the benchmarks, sourced by both.
# start_xvfb SIZE LOG: starts Xvfb with a SIZE screen (for example 1024x768x16), its output to
# LOG; sets XVFB_PID and exports DISPLAY once the screen answers. Xvfb picks a free display
# itself and tells its number when ready, so runs side by side never share one.
start_xvfb() {
  local size=$1 log=$2 number
  number=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$number" >"$log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    if [[ -s "$number" ]]; then
      export DISPLAY=":$(head -n 1 "$number")"
      if xdotool getdisplaygeometry >/dev/null 2>&1; then
        rm -f "$number"
        return 0
      fi
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number"
  echo "cannot start Xvfb" >&2
  cat "$log" >&2
  return 1
}
