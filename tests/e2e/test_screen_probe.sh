#!/usr/bin/env bash
# The screen reader against the way screens were read before it, xwd and ImageMagick: every
# 16-bit colour, and a spread of 24-bit ones, reads the same, pixel for pixel (a 5-bit
# channel's bits repeated to fill eight); a picture one pixel apart is told apart.
source "$(dirname "$0")/common.sh"

for size in 1024x768x16 1024x768x24; do
  start_x "$size"
  # A file of this size's own: the last size's "ready" must not be taken for this painter's.
  painted="$WORK/paint_$size.out"
  : >"$painted"
  "$PAINT_COLOURS" >"$painted" &
  painter=$!
  check "$size: the colours are painted" wait_until "$X_DEADLINE" grep -q ready "$painted"
  xwd -root -silent | convert xwd:- "$SHOTS/xwd_$size.png"
  shot "probe_$size"
  check "$size: every pixel reads as xwd and convert read it" same_shots "probe_$size" "xwd_$size"
  convert "$SHOTS/xwd_$size.png" -fill 'rgb(1,2,3)' -draw 'point 300,5' "$SHOTS/changed_$size.png"
  check "$size: a pixel changed is told apart" shot_shows "probe_$size" not same "$SHOTS/changed_$size.png"
  kill "$painter"
  wait "$painter" 2>/dev/null || true
  x_session_stop
done
# Value 3 (blue 00011) at (13, 20) and the highest value at (265, 275).
check "16-bit: blue 3 of 31 reads 24" is_pixel probe_1024x768x16 13 20 0,0,24
check "16-bit: the highest value reads white" is_pixel probe_1024x768x16 265 275 "$WHITE"
finish
