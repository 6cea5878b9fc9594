#!/usr/bin/env bash
# Installs what is missing, builds Lullet with warnings as errors, checks the formatting of the
# C++ sources, then runs the unit tests and the desktop tests. Exits non-zero if anything failed.
#
# Usage: scripts/test.sh        (builds in build-test/)
set -uo pipefail

repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo" || exit 1
build=$repo/build-test
failures=()

step() { printf '\n==> %s\n' "$*"; }

step "Packages"
"$repo/scripts/deps.sh" test || exit 1

step "Configure $build"
# build-test/ belongs to this script: a cache from another generator is simply thrown away.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
if [[ -n $generator && $generator != Ninja ]]; then
  echo "removing $build (configured for '$generator')"
  rm -rf -- "$build"
fi
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLULLET_BUILD_TESTS=ON \
  -DLULLET_WERROR=ON || exit 1

step "Formatting (clang-format, style from .clang-format)"
if [[ ! -f $repo/.clang-format ]]; then
  echo ".clang-format is missing at the repository root"
  failures+=(formatting)
else
  dirs=()
  for d in src tests bench; do
    [[ -d $d ]] && dirs+=("$d")
  done
  unformatted=()
  if ((${#dirs[@]} > 0)); then
    while IFS= read -r -d '' file; do
      clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
    done < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
  fi
  if ((${#unformatted[@]} > 0)); then
    echo "not formatted (fix with: clang-format -i FILE...):"
    printf '    %s\n' "${unformatted[@]}"
    failures+=(formatting)
  else
    echo "all sources formatted"
  fi
fi

step "Build"
if ! cmake --build "$build"; then
  echo
  echo "FAILED: build"
  exit 1
fi

step "Unit tests"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" -L '^unit$' ||
  failures+=("unit tests")

desktop=$repo/tests/desktop/run.sh
if [[ -x $desktop ]]; then
  step "Desktop tests"
  "$desktop" "$build" || failures+=("desktop tests")
fi

echo
if ((${#failures[@]} > 0)); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all checks passed"
