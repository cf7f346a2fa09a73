#!/usr/bin/env bash
# Builds the Debian packages dravnor and dravnor-data from this source tree, checks them
# with lintian (no errors and no warnings allowed), then installs them into a scratch root
# (extracted, no chroot) and starts the installed launcher under a virtual X screen until
# its name box shows. The packages, the lintian report and the build log end up in
# build/deb/. Installs what the package build needs when it is missing.
# The packages as installed for real are tried by debian/tests (autopkgtest): see docs/building.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/deb"

# ---- What the build needs -------------------------------------------------------------
"$root/scripts/setup-deps.sh" --package

# The version of debian/changelog must be the project's.
version=$(sed -n 's/^project(dravnor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
if [[ "$deb_version" != "$version" ]]; then
  echo "make-deb: debian/changelog is at $deb_version, CMakeLists.txt at $version" >&2
  exit 1
fi

# ---- The build, in a clean copy of the tracked files ----------------------------------
rm -rf "$out"
src="$out/dravnor-$version"
mkdir -p "$src"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$src"
else
  tar -C "$root" --exclude=./build -cf - . | tar -xf - -C "$src"
fi
echo "make-deb: building dravnor $version (log: build/deb/build.log)"
if ! (cd "$src" && dpkg-buildpackage -us -uc -j"$(nproc)") >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log"
  echo "make-deb: the package build failed; the whole log is build/deb/build.log" >&2
  exit 1
fi
changes=$(ls "$out"/dravnor_"$version"_*.changes)
grep -E '^[0-9]+% tests passed|tests passed' "$out/build.log" | sed 's/^/make-deb: headless tests: /' || true
# The tests the package build ran, as debian/rules chose them.
(cd "$src"/obj-* && ctest -N -L headless) >"$out/tests.txt" 2>&1 || true
echo "make-deb: the package build's tests (build/deb/tests.txt): $(grep -c 'Test *#' "$out/tests.txt" || true)"

# ---- lintian -------------------------------------------------------------------------
# The package follows the Policy of the current release (debian/control's
# Standards-Version). An older release's lintian knows only the Policy of its day and warns
# that the package names a newer one (newer-standards-version): that says what the tool
# knows, not what the package does, and it alone is let pass, with a line saying so.
echo "make-deb: lintian $(lintian --version) on $(basename "$changes")"
lintian --info --display-info --pedantic --fail-on none "$changes" >"$out/lintian.txt" 2>&1 || {
  cat "$out/lintian.txt"
  echo "make-deb: lintian could not check the packages" >&2
  exit 1
}
grep -v '^N:' "$out/lintian.txt" || true
newer=$(grep -E '^W: dravnor source: newer-standards-version ' "$out/lintian.txt" || true)
if [[ -n $newer ]]; then
  echo "make-deb: this lintian knows an older Policy than the package follows (${newer#*: newer-standards-version }): let pass"
fi
faults=$(grep -E '^[EW]:' "$out/lintian.txt" | grep -vxF -e "$newer" | grep -c . || true)
if ((faults)); then
  echo "make-deb: lintian reports $faults errors and warnings" >&2
  exit 1
fi
echo "make-deb: lintian: no errors or warnings"

# ---- Installed into a scratch root and started -----------------------------------------
scratch="$out/root"
mkdir -p "$scratch" "$out/home"
for deb in "$out"/dravnor_"$version"_*.deb "$out"/dravnor-data_"$version"_all.deb; do
  dpkg -x "$deb" "$scratch"
done
launcher="$scratch/usr/games/dravnor"
for f in usr/games/dravnor usr/libexec/dravnor/dravnor; do
  [[ -x "$scratch/$f" ]] || { echo "make-deb: /$f missing from the packages" >&2; exit 1; }
done
for f in dravnor.dat castle.dat castles/harrowmere/dravnor.dat castles/harrowmere/castle.dat data.dat step.wav oops.wav lost.mid patches.dat; do
  [[ -s "$scratch/usr/share/games/dravnor/$f" ]] || { echo "make-deb: /usr/share/games/dravnor/$f missing" >&2; exit 1; }
done
# The manual page's SEE ALSO names the README as the package ships it.
readme=$(zcat "$scratch/usr/share/man/man6/dravnor.6.gz" | sed -n 's|^\.IR \(/usr/share/doc/dravnor/[^ ]*\) :$|\1|p')
[[ -n $readme && -f "$scratch$readme" ]] ||
  { echo "make-deb: the manual page names '${readme:-no README}', which the packages do not ship" >&2; exit 1; }
said=$("$scratch/usr/libexec/dravnor/dravnor" --version)
[[ "$said" == "dravnor $version" ]] || { echo "make-deb: --version says '$said'" >&2; exit 1; }

# The launcher started as a player starts it, under a virtual X screen (the tests' X session
# library), until the screen reader sees the name box. The reader comes from the package
# build's own tree, or from build/ when the package was built without its tests.
probe=$(ls "$src"/obj-*/tests/screen_probe 2>/dev/null | head -1 || true)
if [[ -z "$probe" ]]; then
  "$root/scripts/build.sh" screen_probe >"$out/screen_probe.log" 2>&1 ||
    { cat "$out/screen_probe.log"; echo "make-deb: cannot build the screen reader" >&2; exit 1; }
  probe="$root/build/tests/screen_probe"
fi
WORK="$out/x" SCREEN_PROBE="$probe"
source "$root/tests/support/x_session.sh"
trap x_session_stop EXIT
start_x
(cd "$out/home" && exec env -u XDG_DATA_HOME HOME="$out/home" "$launcher" >"$out/game.log" 2>&1) &
GAME_PID=$!
if ! through_castle_box castles || ! wait_for_pixel name_box 512 "$NAME_BOX_Y" "$WHITE"; then
  cat "$out/game.log"
  echo "make-deb: the installed game showed no name box" >&2
  exit 1
fi
cp "$SHOTS/name_box.png" "$out/name_box.png"
[[ -d "$out/home/.local/share/dravnor" ]] || { echo "make-deb: no player folder made" >&2; exit 1; }
echo "make-deb: the installed launcher started the game to its name box (build/deb/name_box.png)"
echo "make-deb: packages:"
ls -1 "$out"/*.deb | sed 's|^.*/|  |'
