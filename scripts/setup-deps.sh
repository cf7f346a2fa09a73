#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Dravnor need, or with
# package names only those (the packaging scripts' own tools), or with --desktops the
# desktops scripts/check-desktops.sh runs the game under.
# Silent when nothing is missing; safe to run any number of times.
set -euo pipefail

packages=(
  g++ make cmake pkg-config             # the compiler and the build
  ninja-build ccache                    # a faster build, and compilations kept from build to build
  liballegro4-dev                       # the game library, with its dat and pat2dat tools
  faketime                              # pat2dat under a stopped clock: patches.dat the same from every build
  libgtest-dev                          # unit tests
  clang-format                          # the format check of the tests (clang-format 14)
  libfreetype-dev fonts-dejavu-core     # the game font is rasterised from DejaVu at build time
  fluid-soundfont-gm                    # instruments for the music synthesiser
  x11-utils                             # xmessage: start-up faults shown in a window
  libpng-dev                            # the desktop icons are drawn as PNG at build time
  desktop-file-utils groff-base         # install test: the desktop entry and the manual page
  appstream                             # install test: appstreamcli validates the metainfo
  xvfb xdotool x11-apps imagemagick     # end-to-end tests: a virtual screen, keys, screenshots
  openbox wmctrl                        # end-to-end tests: a window manager, and its requests
  metacity i3-wm fluxbox                # end-to-end tests: the managers whose placement and focus differ most
  clang libclang-rt-14-dev              # fuzzing and the sanitizer build (libFuzzer, ASan, UBSan)
  libbenchmark-dev libx11-dev           # benchmarks (bench/run-all.sh): Google Benchmark, Xlib
)

# scripts/check-desktops.sh: the other desktops, run headless (not needed by the tests).
desktops=(
  marco mate-settings-daemon-common dbus  # MATE's manager, the settings it reads, a session bus
  xfwm4                                   # Xfce's manager
  weston sway mutter kwin-wayland xwayland  # the Wayland compositors, with Xwayland
  util-linux                              # unshare: each compositor in a namespace of its own
)

if [[ ${1:-} == --desktops ]]; then
  packages=("${desktops[@]}")
elif (($# > 0)); then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
