#!/usr/bin/env bash
# Configures and builds into build/; with target names, only those (default: everything).
# The game and all its data files land in build/game/.
#
# A new build folder is made for Ninja, which schedules the whole build (the sanitizer copy
# included) as one graph, as RelWithDebInfo with warnings as errors. A folder made earlier keeps
# the choices it was made with (generator, build type, DRAVNOR_WERROR and the other switches),
# so a developer's Debug folder stays one. With ccache installed, compilations come from its
# cache when nothing they read has changed, in this folder or in any other clone
# (DRAVNOR_CCACHE=0 turns that off).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

options=()
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVNOR_WERROR=ON)
  if command -v ninja >/dev/null; then
    options+=(-G Ninja)
  fi
fi
if [[ ${DRAVNOR_CCACHE:-1} != 0 ]] && command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths under the source tree are hashed relative to it, so a fresh clone hits the cache;
  # the sloppiness lets the compilations that use GoogleTest's precompiled header be cached.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
else
  options+=(-UCMAKE_C_COMPILER_LAUNCHER -UCMAKE_CXX_COMPILER_LAUNCHER)
fi
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null

targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
