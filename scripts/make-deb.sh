#!/usr/bin/env bash
# Builds the Debian packages dravnor and dravnor-data from this source tree, checks them
# with lintian (no errors and no warnings allowed), then installs them into a scratch root
# (extracted, no chroot) and starts the installed launcher under a virtual X screen until
# its name box shows. The packages, the lintian report and the build log end up in
# build/deb/. Installs what the package build needs when it is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/deb"

# ---- What the build needs -------------------------------------------------------------
"$root/scripts/setup-deps.sh"
missing=()
for p in debhelper dpkg-dev fakeroot lintian; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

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

# ---- lintian -------------------------------------------------------------------------
echo "make-deb: lintian $(basename "$changes")"
lintian --info --display-info --fail-on error,warning "$changes" | tee "$out/lintian.txt" || {
  echo "make-deb: lintian reports errors or warnings" >&2
  exit 1
}
echo "make-deb: lintian: $(grep -c '^[EW]:' "$out/lintian.txt" || true) errors and warnings"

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
for f in dravnor.dat data.dat step.wav oops.wav lost.mid patches.dat; do
  [[ -s "$scratch/usr/share/games/dravnor/$f" ]] || { echo "make-deb: /usr/share/games/dravnor/$f missing" >&2; exit 1; }
done
said=$("$scratch/usr/libexec/dravnor/dravnor" --version)
[[ "$said" == "dravnor $version" ]] || { echo "make-deb: --version says '$said'" >&2; exit 1; }

xvfb_pid="" game_pid=""
stop() {
  if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop EXIT
for n in $(seq 150 199); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x16 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  break
done
deadline=$((SECONDS + 20))
until xdpyinfo >/dev/null 2>&1; do
  ((SECONDS < deadline)) || { echo "make-deb: cannot start Xvfb" >&2; exit 1; }
  sleep 0.1
done
# Sound to ALSA's null output; the player's folder in a scratch HOME.
printf 'pcm.!default { type null }\n' >"$out/alsa.conf"
(cd "$out/home" && exec env -u XDG_DATA_HOME HOME="$out/home" ALSA_CONFIG_PATH="$out/alsa.conf" \
  "$launcher" >"$out/game.log" 2>&1) &
game_pid=$!
# The name box: its bottom frame line, row 487, turns white.
white() { xwd -root -silent | convert xwd:- -format '%[fx:int(255*p{512,487}.r)],%[fx:int(255*p{512,487}.g)],%[fx:int(255*p{512,487}.b)]' info:; }
deadline=$((SECONDS + 30))
until [[ "$(white 2>/dev/null)" == "255,255,255" ]]; do
  if ((SECONDS >= deadline)) || ! kill -0 "$game_pid" 2>/dev/null; then
    cat "$out/game.log"
    echo "make-deb: the installed game showed no name box" >&2
    exit 1
  fi
  sleep 0.2
done
xwd -root -silent | convert xwd:- "$out/name_box.png"
[[ -d "$out/home/.local/share/dravnor" ]] || { echo "make-deb: no player folder made" >&2; exit 1; }
echo "make-deb: the installed launcher started the game to its name box (build/deb/name_box.png)"
echo "make-deb: packages:"
ls -1 "$out"/*.deb | sed 's|^.*/|  |'
