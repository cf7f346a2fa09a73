#!/usr/bin/env bash
# Installs the Debian packages that are missing, with sudo when not run as root; silent when
# nothing is missing, and safe to run any number of times. Works on bookworm, trixie and sid:
# where a package's name differs between releases, the first of its names that the release
# offers is taken (a name already installed counts as there).
#
#   setup-deps.sh [--play]     what building and playing the game need (./play)
#   setup-deps.sh --tests      that, and what the tests need (./run-tests)
#   setup-deps.sh --package    what scripts/make-deb.sh needs: the Debian package's own
#                              Build-Depends (debian/control), its tools and lintian
#   setup-deps.sh --desktops   the desktops scripts/check-desktops.sh runs the game under
#   setup-deps.sh NAME...      these packages (NAME may be "first|second": the first offered)
#
# Another apt or dpkg at work (a desktop's updater, a second terminal) is waited for, up to
# DRAVNOR_APT_WAIT seconds (default 600).
set -euo pipefail

play=(
  g++ make cmake 'pkgconf|pkg-config'   # the compiler and the build
  ninja-build ccache                    # a faster build, and compilations kept from build to build
  liballegro4-dev                       # the game library, with its dat and pat2dat tools
  faketime                              # pat2dat under a stopped clock: patches.dat the same from every build
  libfreetype-dev fonts-dejavu-core     # the game font is rasterised from DejaVu at build time
  fluid-soundfont-gm                    # instruments for the music synthesiser
  x11-utils                             # xmessage: start-up faults shown in a window
  libpng-dev                            # the desktop icons are drawn as PNG at build time
)
tests=(
  libgtest-dev                          # unit tests
  clang-format                          # the format check (steps aside unless it is clang-format 14)
  desktop-file-utils groff-base         # install test: the desktop entry and the manual page
  appstream                             # install test: appstreamcli validates the metainfo
  xvfb xdotool x11-apps imagemagick     # end-to-end tests: a virtual screen, keys, screenshots
  openbox wmctrl                        # end-to-end tests: a window manager, and its requests
  metacity i3-wm fluxbox                # end-to-end tests: the managers whose placement and focus differ most
  clang sanitizer-runtime               # fuzzing and the sanitizer build (libFuzzer, ASan, UBSan)
  libbenchmark-dev libx11-dev           # benchmarks (bench/run-all.sh): Google Benchmark, Xlib
)

# The other desktops (not needed by the tests).
desktops=(
  xvfb xdotool x11-apps imagemagick wmctrl openbox metacity i3-wm fluxbox
  marco mate-settings-daemon-common dbus  # MATE's manager, the settings it reads, a session bus
  xfwm4                                   # Xfce's manager
  weston sway mutter kwin-wayland xwayland  # the Wayland compositors, with Xwayland
  util-linux                              # unshare: each compositor in a namespace of its own
  x11-xserver-utils                       # xhost: sway, run as nobody, lets the checks' user into its Xwayland
)

package=(
  dpkg-dev debhelper fakeroot lintian   # the package build and its check
  xvfb xdotool                          # the installed game started to its name box
)

root=$(cd "$(dirname "$0")/.." && pwd)
build_deps=false
case "${1:-}" in
  "" | --play) wanted=("${play[@]}") ;;
  --tests) wanted=("${play[@]}" "${tests[@]}") ;;
  --package) wanted=("${package[@]}") build_deps=true ;;
  --desktops) wanted=("${desktops[@]}") ;;
  -*) echo "setup-deps: unknown option $1 (--play, --tests, --package, --desktops or package names)" >&2; exit 2 ;;
  *) wanted=("$@") ;;
esac

installed() { [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null) == ii* ]]; }
# A name apt can install: a real package of this release (not only a name others provide).
offered() { [[ -n $(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n '1s/^Package: //p') ]]; }

# The names a wanted entry may go by, most preferred first. clang's sanitizer runtime is one
# package for every version on trixie and later, one per clang version on bookworm.
names_of() {
  if [[ $1 == sanitizer-runtime ]]; then
    local major=""
    if command -v clang >/dev/null; then
      major=$(clang --version | sed -n 's/.*clang version \([0-9]*\)\..*/\1/p' | head -1)
    else
      major=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9]*\)$/\1/p' | head -1)
    fi
    echo libclang-rt-dev ${major:+libclang-rt-$major-dev}
  else
    tr '|' ' ' <<<"$1"
  fi
}

missing=()
for entry in "${wanted[@]}"; do
  there=false
  for name in $(names_of "$entry"); do
    if installed "$name"; then there=true; break; fi
  done
  $there || missing+=("$entry")
done
# The Build-Depends, as dpkg-buildpackage will check them.
unmet_build_deps() { ! (cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1); }
if ((${#missing[@]} == 0)) && { ! $build_deps || ! unmet_build_deps; }; then
  exit 0
fi

sudo=()
if (($(id -u) != 0)); then
  command -v sudo >/dev/null || { echo "setup-deps: missing ${missing[*]:-Build-Depends}; install as root (no sudo here)" >&2; exit 1; }
  sudo=(sudo env DEBIAN_FRONTEND=noninteractive)   # sudo keeps no environment of its own
fi
export DEBIAN_FRONTEND=noninteractive
wait_seconds=${DRAVNOR_APT_WAIT:-600}
lock_wait=(-o "DPkg::Lock::Timeout=$wait_seconds")

# apt-get update takes the package lists' lock, which DPkg::Lock::Timeout does not cover on
# every release: while another apt holds it, try again until the wait is over.
deadline=$((SECONDS + wait_seconds))
said=false
until out=$("${sudo[@]}" apt-get "${lock_wait[@]}" update -qq 2>&1); do
  if ! grep -qi 'could not get lock\|unable to lock' <<<"$out" || ((SECONDS >= deadline)); then
    echo "$out" >&2
    echo "setup-deps: apt-get update failed" >&2
    exit 1
  fi
  $said || echo "setup-deps: another apt is at work; waiting for it (at most ${wait_seconds} s)"
  said=true
  sleep 2
done

chosen=() unknown=()
for entry in "${missing[@]}"; do
  pick=""
  for name in $(names_of "$entry"); do
    if offered "$name"; then pick=$name; break; fi
  done
  if [[ -n $pick ]]; then chosen+=("$pick"); else unknown+=("$entry"); fi
done
if ((${#unknown[@]})); then
  echo "setup-deps: this release offers no package for: ${unknown[*]}" >&2
  exit 1
fi

if ((${#chosen[@]})); then
  echo "Installing: ${chosen[*]}"
  "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${chosen[@]}" >/dev/null
fi
# apt reads debian/control itself (build-essential comes with it).
if $build_deps && unmet_build_deps; then
  echo "Installing the Build-Depends of debian/control"
  "${sudo[@]}" apt-get "${lock_wait[@]}" build-dep -y -qq --no-install-recommends "$root" >/dev/null
fi
