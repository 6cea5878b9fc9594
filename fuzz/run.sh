#!/usr/bin/env bash
# Builds the fuzz targets with clang (-fsanitize=fuzzer,address,undefined) in build-fuzz/ and runs
# each for SECONDS seconds, all at once, then prints a table of executions per target. Exits
# non-zero when a target crashed, hung (over 10 s for one input) or ran out of memory (2 GiB); the
# input that did it is kept in build-fuzz/artifacts/ and named in the output.
#
# Usage: fuzz/run.sh SECONDS [TARGET...]
#   targets: decode_field load_settings wmf_player picture region_decode
#
# Inputs that reach new code are added to build-fuzz/corpus/TARGET; the seeds in fuzz/corpus/ are
# only read. To keep a finding as a seed, copy it into fuzz/corpus/TARGET/ by hand.
set -uo pipefail

if (($# < 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
repo=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-fuzz
targets=("$@")
((${#targets[@]} > 0)) || targets=(decode_field load_settings wmf_player picture region_decode)

for tool in clang clang++; do
  command -v "$tool" >/dev/null || {
    echo "fuzz: $tool is missing (run scripts/deps.sh test)" >&2
    exit 1
  }
done

echo "fuzz: building in $build"
mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S "$repo/fuzz" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "fuzz: configure failed" >&2
  exit 1
fi
cmake --build "$build" || {
  echo "fuzz: build failed" >&2
  exit 1
}

# Symbolized reports; leaks are checked too, after each input and at exit, except fontconfig's
# caches, which live as long as the process by design.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:symbolize=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$repo/fuzz/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for target in "${targets[@]}"; do
  exe=$build/fuzz_$target
  [[ -x $exe ]] || {
    echo "fuzz: no target $target" >&2
    exit 2
  }
  mkdir -p "$build/corpus/$target"
  (
    cd "$build/logs" || exit 1
    exec "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$build/corpus/$target" \
      "$repo/fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1
  ) &
  pids+=($!)
done

failed=0
printf '\n%-14s %12s %10s %8s  %s\n' target executions exec/s corpus result
for i in "${!targets[@]}"; do
  target=${targets[i]}
  wait "${pids[i]}"
  rc=$?
  log=$build/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  units=$(find "$build/corpus/$target" "$repo/fuzz/corpus/$target" -type f | wc -l)
  if ((rc == 0)); then
    result=ok
  else
    failed=1
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    result="FAILED (exit $rc) ${artifact:-see $log}"
  fi
  printf '%-14s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$units" "$result"
done

if ((failed)); then
  for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    grep -q -E 'ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:' \
      "$log" || continue
    echo
    echo "--- $target ($log):"
    grep -n -A 30 -m 1 -E 'ERROR: |runtime error:' "$log"
  done
  exit 1
fi
echo "fuzz: no crash, hang or memory blow-up in ${seconds}s per target"
