#!/usr/bin/env bash
# Installs what is missing, checks the shell scripts with shellcheck, builds Lullet with warnings
# as errors, checks the formatting of the C++ sources and runs clang-tidy over them, then runs the
# desktop tests on that build, the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and every fuzz target for a short while.
# Exits non-zero if anything failed.
#
# Usage: scripts/test.sh        (builds in build-test/, build-asan/ and build-fuzz/)
#   LULLET_FUZZ_SECONDS    seconds per fuzz target (default 20)
#   LULLET_DESKTOP_JOBS    desktop cases run at once (default three per processor, at most 16;
#                          each case has a desktop of its own, see tests/desktop/run.sh)
#   LULLET_SKIP_PACKAGES=1 skips the package step (scripts/deps.sh test), for a machine already
#                          set up, or one where apt-get is not wanted
set -uo pipefail

repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo" || exit 1
build=$repo/build-test
failures=()

# Each step says when it starts, in minutes and seconds since the start, to show where the time goes.
step() { printf '\n==> [%d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }

step "Packages"
if [[ ${LULLET_SKIP_PACKAGES:-} == 1 ]]; then
  echo "skipped (LULLET_SKIP_PACKAGES=1)"
else
  "$repo/scripts/deps.sh" test || exit 1
fi

step "Shell scripts (shellcheck)"
# -x with the scripts' own folders as the source path follows the libraries they source, so a
# variable set in a library and used in a case is not reported as unset.
shopt -s nullglob
scripts=(scripts/*.sh .ci/run tests/desktop/*.sh tests/desktop/cases/*.sh bench/process/*.sh)
shopt -u nullglob
if ! command -v shellcheck >/dev/null; then
  echo "shellcheck is not installed (scripts/deps.sh test installs it)"
  failures+=(shellcheck)
elif shellcheck -x --source-path=SCRIPTDIR "${scripts[@]}"; then
  echo "${#scripts[@]} scripts clean"
else
  failures+=(shellcheck)
fi

step "Configure $build"
# build-test/ belongs to this script: a cache from another generator is simply thrown away.
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
if [[ -n $generator && $generator != Ninja ]]; then
  echo "removing $build (configured for '$generator')"
  rm -rf -- "$build"
fi
# The program, its tools and the benchmarks, for the desktop tests; the test hooks let the desktop
# journeys run the one-second clock faster (LULLET_TEST_TICK_MS). The unit tests are compiled once,
# in the sanitizer build below. clang-tidy reads the compile commands this build writes.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLULLET_BUILD_TESTS=ON \
  -DLULLET_BUILD_UNIT_TESTS=OFF -DLULLET_BUILD_BENCH=ON -DLULLET_WERROR=ON \
  -DLULLET_TEST_HOOKS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON || exit 1

step "Formatting (clang-format, style from .clang-format)"
# The same list of sources and the same check as the build's format-check target; the format
# target fixes what it reports.
cmake --build "$build" --target format-check || failures+=(formatting)

step "Build"
if ! cmake --build "$build"; then
  echo
  echo "FAILED: build"
  exit 1
fi

step "Static analysis (clang-tidy over src/ and bench/, checks from .clang-tidy)"
# Every source of the program and the benchmarks in build-test/, one clang-tidy per processor; the
# files moc writes lie in the build folder and are left out. .clang-tidy makes every finding an
# error, so any finding fails the step. Its log keeps run-clang-tidy's full output.
tidy_log=$build/clang-tidy.log
repo_pattern=$(printf '%s' "$repo" | sed 's/[][\\.*^$+?(){}|]/\\&/g')
if ! command -v run-clang-tidy >/dev/null; then
  echo "run-clang-tidy is not installed (scripts/deps.sh test installs clang-tidy)"
  failures+=(clang-tidy)
elif run-clang-tidy -quiet -j"$(nproc)" -p "$build" "^$repo_pattern/(src|bench)/" \
  >"$tidy_log" 2>&1; then
  echo "$(grep -c '^clang-tidy' "$tidy_log") files clean"
else
  # The findings and any file clang-tidy could not read, without the colours.
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -E -A3 '(error|warning): ' |
    grep -vE '^clang-tidy|generated\.$'
  failures+=(clang-tidy)
fi

desktop=$repo/tests/desktop/run.sh
if [[ -x $desktop ]]; then
  step "Desktop tests"
  "$desktop" "$build" || failures+=("desktop tests")
fi

asan=$repo/build-asan
step "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, in $asan"
# Any undefined behaviour fails the test it happens in. Leaks are reported too, except those of
# fontconfig, whose caches live as long as the process.
mkdir -p "$asan"
if cmake -S "$repo" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLULLET_BUILD_TESTS=ON \
  -DLULLET_BUILD_BENCH=OFF -DLULLET_WERROR=ON -DLULLET_TEST_HOOKS=ON \
  "-DCMAKE_CXX_FLAGS=-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >"$asan/configure.log" 2>&1 &&
  cmake --build "$asan"; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions=$repo/fuzz/lsan.supp:print_suppressions=0 \
    ctest --test-dir "$asan" --output-on-failure --no-tests=error -j"$(nproc)" -L '^unit$' ||
    failures+=("unit tests")
else
  tail -n 20 "$asan/configure.log"
  failures+=("sanitizer build")
fi

step "Fuzzing (${LULLET_FUZZ_SECONDS:-20} s per target)"
"$repo/fuzz/run.sh" "${LULLET_FUZZ_SECONDS:-20}" || failures+=(fuzzing)

step "Done"
if ((${#failures[@]} > 0)); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "all checks passed"
