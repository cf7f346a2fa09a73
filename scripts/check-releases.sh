#!/usr/bin/env bash
# Tries the project as a newcomer meets it on other Debian releases: for each release (by
# default trixie and sid), a fresh minimal system made with debootstrap from this machine's
# own Debian archive, a user who is not root with sudo, a clone of this repository's HEAD,
# and in it the README's ./run-tests and scripts/make-deb.sh as that user. Ends with one
# line per release: PASS or FAIL, with the times and the number of packages each step
# installed. Takes tens of minutes; needs root (it asks sudo for it) and the network that
# apt reaches.
#
#   scripts/check-releases.sh [--side-by-side] [RELEASE...]
#
# The systems live under DRAVNOR_RELEASES_DIR (default /var/tmp/dravnor-releases), outside
# the repository: base-RELEASE is the system as debootstrap made it, kept and reused by
# later runs (remove it to make it anew); every run works in a fresh copy, run-RELEASE,
# which stays with its log beside it (run-RELEASE.log), and the packages each step added
# (run-RELEASE/home/player/added-by-STEP.txt). The steps: ./play --version (the set-up and
# build of ./play, the game saying its version: there is no display), ./run-tests,
# scripts/make-deb.sh. --side-by-side checks the releases at the same time
# rather than one after the other. CTEST_PARALLEL_LEVEL is handed to ./run-tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($(id -u) != 0)); then
  exec sudo CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-}" DRAVNOR_RELEASES_DIR="${DRAVNOR_RELEASES_DIR:-}" \
    DRAVNOR_MIRROR="${DRAVNOR_MIRROR:-}" "$0" "$@"
fi

side_by_side=false
if [[ ${1:-} == --side-by-side ]]; then side_by_side=true; shift; fi
releases=("$@")
((${#releases[@]})) || releases=(trixie sid)
dir=${DRAVNOR_RELEASES_DIR:-/var/tmp/dravnor-releases}
case "$dir/" in
  "$root"/*) echo "check-releases: $dir is inside the repository; name another folder" >&2; exit 2 ;;
esac
mkdir -p "$dir"
command -v debootstrap >/dev/null || "$root/scripts/setup-deps.sh" debootstrap

# The Debian archive this machine's apt uses (not its security or updates suites).
mirror=${DRAVNOR_MIRROR:-}
if [[ -z $mirror ]]; then
  mirror=$(apt-cache policy | awk '
    $1 ~ /^[0-9]+$/ && $2 ~ /^[a-z]+:\/\// { uri = $2; next }
    /release / && /l=Debian,/ && /o=Debian,/ && !/n=[^,]*-/ && uri != "" { print uri; exit }')
fi
[[ -n $mirror ]] || { echo "check-releases: this machine's apt uses no Debian archive (set DRAVNOR_MIRROR)" >&2; exit 1; }
commit=$(git -C "$root" rev-parse HEAD)
echo "check-releases: $(git -C "$root" log -1 --format='%h %s' | cut -c1-100)"
echo "check-releases: systems from $mirror under $dir"

# ---- Mounts, always taken down again ------------------------------------------------------
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM HUP
mount_in() {  # mount_in TARGET ARGS...: mounts and notes it for unmount_all
  local target=$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
# Nothing may be mounted under a folder that is about to be removed (a bound /dev would go
# with it).
mounts_under() { awk -v d="$1/" '{ gsub(/\\040/, " ", $2) } index($2 "/", d) == 1 { print $2 }' /proc/mounts; }

base_of() {  # the release as debootstrap makes it, made once
  local release=$1 base="$dir/base-$1"
  [[ -f "$base/.dravnor-base" ]] && return 0
  echo "check-releases: $release: debootstrap (kept in $base for later runs)"
  rm -rf --one-file-system "$base.tmp"
  if ! debootstrap --variant=minbase --include=sudo,git,ca-certificates "$release" "$base.tmp" "$mirror" \
    >"$dir/debootstrap-$release.log" 2>&1; then
    tail -n 20 "$dir/debootstrap-$release.log"
    echo "check-releases: $release: debootstrap failed ($dir/debootstrap-$release.log)" >&2
    return 1
  fi
  rm -rf --one-file-system "$base"
  mv "$base.tmp" "$base"
  date -u >"$base/.dravnor-base"
}

# In the chroot as the user, from the clone: prints nothing; the step's output goes to LOG.
as_player() { chroot "$1" /usr/sbin/runuser -l player -c "$2"; }

check_release() {
  local release=$1 run="$dir/run-$1" log="$dir/run-$1.log"
  base_of "$release" || { echo "$release: FAIL (debootstrap)" >"$dir/verdict-$release"; return; }
  if [[ -n $(mounts_under "$run") ]]; then
    echo "check-releases: $release: something is still mounted under $run" >&2
    echo "$release: FAIL (a mount was left in $run)" >"$dir/verdict-$release"
    return
  fi
  rm -rf --one-file-system "$run"
  cp -a "$dir/base-$release" "$run"
  rm -f "$run/.dravnor-base"
  # What a booted system has: name resolution, its host name, the X sockets' folder.
  cp /etc/resolv.conf /etc/hosts "$run/etc/"
  install -d -m 1777 "$run/tmp/.X11-unix"
  # This machine's own settings for reaching its archive (a mirror that serves a fixed
  # snapshot has Release files past their date).
  apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
    >"$run/etc/apt/apt.conf.d/50host-archive" || rm -f "$run/etc/apt/apt.conf.d/50host-archive"
  mount_in "$run/proc" -t proc proc
  mount_in "$run/sys" -t sysfs sysfs
  mount_in "$run/dev" --bind /dev
  mount_in "$run/dev/pts" --bind /dev/pts
  mount_in "$run/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
  # A user who is not root, with sudo, and the repository cloned into the home folder.
  chroot "$run" useradd --create-home --shell /bin/bash player
  echo 'player ALL=(ALL:ALL) NOPASSWD: ALL' >"$run/etc/sudoers.d/player"
  chmod 440 "$run/etc/sudoers.d/player"
  git clone -q --no-checkout "$root" "$run/home/player/dravnor"
  git -C "$run/home/player/dravnor" checkout -q "$commit"
  chroot "$run" chown -R player:player /home/player/dravnor
  # The names of the installed packages, sorted, to tell what each step added.
  cat >"$run/usr/local/bin/installed-packages" <<'EOF2'
#!/bin/sh
dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
EOF2
  chmod 755 "$run/usr/local/bin/installed-packages"
  local packages=installed-packages
  as_player "$run" "$packages >before.txt; cp before.txt installed-at-start.txt"

  # One step as the user, from the clone: its output to the log, its time, its exit status,
  # and the packages it installed (added-by-NAME.txt).
  local step_rc step_s step_count
  step() {
    local name=$1 command=$2 t0=$SECONDS
    step_rc=0
    echo "==== $release: $command as $(as_player "$run" 'id -un') ($(date -u))" >>"$log"
    as_player "$run" "cd dravnor && $command" >>"$log" 2>&1 || step_rc=$?
    step_s=$((SECONDS - t0))
    echo "==== $command: exit $step_rc after $step_s s" >>"$log"
    as_player "$run" "$packages >now.txt; comm -13 before.txt now.txt >added-by-$name.txt; mv now.txt before.txt"
    step_count=$(wc -l <"$run/home/player/added-by-$name.txt")
  }
  : >"$log"
  local verdict state=PASS said
  # What ./play does before the game's window: the set-up for playing, the game's build; the
  # game then only says its version (there is no display here).
  step play "./play --version"
  said=$(grep -x 'dravnor [0-9.]*' "$log" | tail -1 || true)
  ((step_rc == 0)) && [[ -n $said ]] || state=FAIL
  verdict="./play ${said:+said \"$said\" }(exit $step_rc) in ${step_s} s (+$step_count packages)"
  step run-tests "CTEST_PARALLEL_LEVEL='${CTEST_PARALLEL_LEVEL:-}' ./run-tests"
  ((step_rc == 0)) || state=FAIL
  said=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  verdict+="; ./run-tests ${said:-gave no summary} (exit $step_rc) in ${step_s} s (+$step_count packages)"
  step make-deb "scripts/make-deb.sh"
  ((step_rc == 0)) || state=FAIL
  said="built the packages, lintian clean"
  ((step_rc == 0)) ||
    said="exit $step_rc ($(grep -m1 -E '^make-deb: .*(failed|reports|missing|says)' "$log" || echo 'see the log'))"
  verdict+="; scripts/make-deb.sh $said in ${step_s} s (+$step_count packages)"
  echo "$release: $state: $verdict; log $log" >"$dir/verdict-$release"
  # The system's release as it says itself, for the log.
  sed -n 's/^PRETTY_NAME=//p' "$run/etc/os-release" >>"$log"
  unmount_all
}

for release in "${releases[@]}"; do rm -f "$dir/verdict-$release"; done
if $side_by_side; then
  # Each release in a subshell of its own, with its own mounts and trap.
  pids=()
  for release in "${releases[@]}"; do
    (mounted=(); trap unmount_all EXIT; check_release "$release") &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
else
  for release in "${releases[@]}"; do check_release "$release"; done
fi

failed=0
for release in "${releases[@]}"; do
  if [[ -f "$dir/verdict-$release" ]]; then cat "$dir/verdict-$release"; else echo "$release: FAIL (no verdict)"; fi
  grep -q "^$release: PASS" "$dir/verdict-$release" 2>/dev/null || failed=1
done
exit "$failed"
