#!/usr/bin/env bash
# Builds the Debian packages twice with Debian's reprotest, from a clean copy of the tracked
# files, and checks that the .deb files (the debug symbols' too) are the same byte for byte.
# The second build differs from the first in its build folder, clock (a year and more ahead),
# time zone, locale, umask, environment, HOME, PATH, kernel name, address-space layout and
# number of CPUs; SOURCE_DATE_EPOCH comes from debian/changelog in both, as dpkg-buildpackage
# sets it. On a difference, diffoscope's report says where (build/repro/store/).
# The builds leave out the tests (DEB_BUILD_OPTIONS=nocheck), which make no file of the
# packages; --with-tests keeps them. Takes two package builds: several minutes.
# Usage: check-reproducible.sh [--with-tests]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/repro"
build_options="nocheck"
case ${1:-} in
  "") ;;
  --with-tests) build_options="" ;;
  *) echo "usage: check-reproducible.sh [--with-tests]" >&2; exit 2 ;;
esac

"$root/scripts/setup-deps.sh" --package
"$root/scripts/setup-deps.sh" reprotest diffoscope-minimal

# The second build's locale is reprotest's et_EE.UTF-8 (its sort order and number format
# differ from English): made when the machine lacks it, or the build would fall back to C.
if ! locale -a 2>/dev/null | grep -qix 'et_EE\.utf-\?8'; then
  echo "check-reproducible: making the locale et_EE.UTF-8"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo localedef -i et_EE -f UTF-8 et_EE.UTF-8
fi

# The source as a package is made from it: the tracked files (and new ones not ignored).
rm -rf "$out"
mkdir -p "$out/src"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -xf - -C "$out/src"
else
  tar -C "$root" --exclude=./build -cf - . | tar -xf - -C "$out/src"
fi

# Left out: user_group (needs a second user set up), fileordering (needs disorderfs, a FUSE
# file system) and domain_host (needs user namespaces); reprotest names what it varied.
variations="+environment,+build_path,+kernel,+aslr,+num_cpus,+time,+home,+locales,+exec_path,+timezone,+umask"
echo "check-reproducible: two package builds (log: build/repro/reprotest.log)"
rc=0
reprotest --store-dir="$out/store" --variations="$variations" \
  -c "DEB_BUILD_OPTIONS='$build_options' dpkg-buildpackage --no-sign -b" \
  "$out/src" '../*.deb' -- null >"$out/reprotest.log" 2>&1 || rc=$?

echo "check-reproducible: the second build varied: ${variations//+/}"
for build in control experiment-1; do
  if ls "$out/store/$build"/*.deb >/dev/null 2>&1; then
    echo "check-reproducible: $build build:"
    (cd "$out/store/$build" && sha256sum ./*.deb | sed 's|  \./|  |; s/^/  /')
  fi
done
if ((rc != 0)); then
  tail -60 "$out/reprotest.log"
  echo "check-reproducible: the two builds differ (or a build failed): build/repro/reprotest.log" >&2
  exit 1
fi
echo "check-reproducible: the packages of the two builds are the same, byte for byte"
