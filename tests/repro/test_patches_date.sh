#!/usr/bin/env bash
# patches.dat is the same whenever and wherever it is made: pat2dat writes the time it runs into
# the file, and the build stops its clock at SOURCE_DATE_EPOCH, or at the release date without
# it, in UTC. Made here by the build's own step (cmake/sound.cmake as a script) under other
# clocks and time zones, and compared.
# Usage: test_patches_date.sh WORK CMAKE SOUND_CMAKE PAT2DAT FAKETIME RELEASE_DATE SOUNDFONT MIDI BUILT
set -euo pipefail
work=$1 cmake=$2 script=$3 pat2dat=$4 faketime=$5 release=$6 soundfont=$7 midi=$8 built=$9
rm -rf "$work"
mkdir -p "$work"
failures=0

# make NAME [ENV...]: patches.dat made as the build makes it, into WORK/NAME, with the
# environment given.
make() {
  local name=$1
  shift
  env "$@" "$cmake" -DPAT2DAT="$pat2dat" -DFAKETIME="$faketime" -DRELEASE_DATE="$release" \
    -DSOUNDFONT="$soundfont" -DMIDI="$midi" -DOUTPUT="$work/$name" -P "$script"
}
same() {
  if cmp -s "$work/$1" "$work/$2"; then echo "ok: $3"; else echo "FAIL: $3"; failures=$((failures + 1)); fi
}
differ() {
  if cmp -s "$work/$1" "$work/$2"; then echo "FAIL: $3"; failures=$((failures + 1)); else echo "ok: $3"; fi
}

release_midnight=$(date -u -d "$release" +%s)
make plain.dat -u SOURCE_DATE_EPOCH
# A clock 400 days ahead and a far time zone: the stopped clock wins.
make later.dat -u SOURCE_DATE_EPOCH TZ=EAST-14 "$faketime" -f +400d
# SOURCE_DATE_EPOCH at the release date's midnight, under another clock and time zone.
make release.dat SOURCE_DATE_EPOCH="$release_midnight" TZ=WEST+10 "$faketime" -f -3d
make epoch.dat SOURCE_DATE_EPOCH=$((release_midnight + 86400 * 30 + 3661))

same plain.dat later.dat "another clock and time zone give the same file"
same plain.dat release.dat "dated at the release date, 00:00 UTC, without SOURCE_DATE_EPOCH; by it, under any clock, with it"
differ plain.dat epoch.dat "SOURCE_DATE_EPOCH dates the file (another date, another file)"
# The build's own file, made with this environment's SOURCE_DATE_EPOCH or none.
current=plain.dat
if [[ -n "${SOURCE_DATE_EPOCH:-}" ]]; then
  make current.dat
  current=current.dat
fi
cp "$built" "$work/built.dat"
same "$current" built.dat "the build's patches.dat is the one made here"
((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
