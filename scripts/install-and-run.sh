#!/usr/bin/env bash
# Installs the Debian packages Lullet needs, builds it, installs it into DIR and starts it.
#
# Usage: scripts/install-and-run.sh [DIR]      (DIR defaults to ~/Lullet)
#   LULLET_SKIP_PACKAGES=1 skips installing packages (scripts/deps.sh build), for a machine
#                          already set up, or one where apt-get is not wanted
#
# DIR becomes the program's own folder: lullet keeps its settings file Options.dat there, so DIR
# must be a folder you can write to.
set -euo pipefail

me=install-and-run.sh
if (($# > 1)) || [[ ${1:-} == -h || ${1:-} == --help ]]; then
  echo "usage: scripts/$me [DIR]   (default: ~/Lullet)" >&2
  exit 2
fi
repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$HOME/Lullet}
[[ $dir == /* ]] || dir=$PWD/$dir
[[ $dir == / ]] || dir=${dir%/}

# Settle where the program goes before spending minutes on a build.
if [[ -e $dir && ! -d $dir ]]; then
  echo "$me: $dir exists and is not a folder; please choose another install folder." >&2
  exit 1
fi
if [[ -d $dir && ! -w $dir ]]; then
  echo "$me: you cannot write to $dir, and Lullet keeps its settings in its own folder;" \
    "please install into a folder you own, for example: scripts/$me ~/Lullet" >&2
  exit 1
fi
if [[ ! -e $dir ]]; then
  parent=$(dirname -- "$dir")
  while [[ ! -e $parent ]]; do parent=$(dirname -- "$parent"); done
  if [[ ! -d $parent || ! -w $parent ]]; then
    echo "$me: cannot create $dir ($parent is not writable for you);" \
      "please install into a folder you own, for example: scripts/$me ~/Lullet" >&2
    exit 1
  fi
fi

if [[ ${LULLET_SKIP_PACKAGES:-} != 1 ]]; then
  "$repo/scripts/deps.sh" build
fi

build=$repo/build
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [[ -n $generator && $generator != Ninja ]]; then
  echo "$me: $build was configured for '$generator'; remove that folder and run this again." >&2
  exit 1
fi
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLULLET_BUILD_TESTS=OFF \
  -DLULLET_BUILD_BENCH=OFF -DLULLET_TEST_HOOKS=OFF
cmake --build "$build"
cmake --install "$build" --prefix "$dir"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "lullet: cannot start: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset);" \
    "Lullet is installed in $dir, start $dir/lullet from your desktop session." >&2
  exit 1
fi
echo "Lullet is installed in $dir; starting $dir/lullet"
exec "$dir/lullet"
