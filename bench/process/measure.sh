#!/usr/bin/env bash
# Measures the installed program as a user runs it, on the private desktop of
# tests/desktop/harness.sh (Xvfb at 1280x1024, fluxbox with a system tray, PulseAudio with a null
# sink), and prints one Markdown table of the figures beside their targets.
#
# Usage: bench/process/measure.sh BUILD_DIR
#   BUILD_DIR  a build with the benchmarks (-DLULLET_BUILD_BENCH=ON), e.g. build-test;
#              it is installed into a scratch folder first, and its bench/lullet_rest_latency
#              measures the rest screen's latency.
# Takes about two and a half minutes, most of it the idle measurements in real time.
#
#        bench/process/measure.sh --peers [--quick] [--reps N] BUILD_DIR
#   runs Lullet side by side with Workrave, RSIBreak, Safe Eyes and a bare Qt tray program instead,
#   installing the peers from Debian first (see peers.sh).
set -uo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
if [[ ${1:-} == --peers ]]; then
  shift
  exec "$here/peers.sh" "$@"
fi
if (($# != 1)); then
  echo "usage: bench/process/measure.sh [--peers [--quick] [--reps N]] BUILD_DIR" >&2
  exit 2
fi
repo=$(cd -- "$here/../.." && pwd)
build=$(cd -- "$1" 2>/dev/null && pwd) || {
  echo "measure: build folder $1 does not exist" >&2
  exit 2
}
latency_driver=$build/bench/lullet_rest_latency
[[ -x $latency_driver ]] || {
  echo "measure: $latency_driver is missing; build $build with LULLET_BUILD_BENCH=ON" >&2
  exit 2
}
command -v /usr/bin/convert >/dev/null || {
  echo "measure: ImageMagick's convert is missing (run scripts/deps.sh test)" >&2
  exit 1
}

# shellcheck source=tests/desktop/harness.sh
source "$repo/tests/desktop/harness.sh"
harness_start || exit 1
# shellcheck disable=SC2153 # set by harness_start
work=$HARNESS_DIR/measure
mkdir -p "$work"
if ! cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "measure: cmake --install $build failed" >&2
  exit 1
fi
cc -O2 "$here/xwatch.c" -o "$work/xwatch" -lX11 || exit 1

# The settings file for protected mode off, no password, RestForMinutes and RestAfterMinutes.
options() {  # FOLDER REST_FOR REST_AFTER
  local text out="" i
  for text in False "" "$2" "$3"; do
    for ((i = 0; i < ${#text}; i++)); do out+="$(printf '%d' "'${text:i:1}")*"; done
    out+=$'\r\n'
  done
  printf '%s' "$out" >"$1/Options.dat"
}

# A copy of the install folder without its pictures, with 30 minutes of work and 1 of rest.
fresh_folder() {  # NAME
  local dir=$work/$1
  rm -rf -- "$dir"
  cp -a "$work/install" "$dir"
  find "$dir" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.bmp' -o -iname '*.gif' \
    -o -iname '*.wmf' \) -delete
  options "$dir" 1 30
  # Pages of a file just written stay dirty in the page cache until written back, and smaps counts
  # them as the program's private dirty pages: the fresh copy goes to the disk first.
  sync
  echo "$dir"
}

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# Starts FOLDER/lullet and waits for its windows: sets pid, mapped_ms and tray_ms.
launch() {  # FOLDER
  local t0 result
  t0=$(now_us)
  "$1/lullet" >>"$1.log" 2>&1 &
  pid=$!
  result=$("$work/xwatch" "$t0" lullet 5000)
  mapped_ms=$(awk '/^mapped_ms/ {print $2}' <<<"$result")
  tray_ms=$(awk '/^tray_ms/ {print $2}' <<<"$result")
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print -1}'; }

rollup_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/smaps_rollup"; }
cpu_ticks() {  # utime + stime of the whole process, in clock ticks
  local stat fields
  read -r stat <"/proc/$1/stat"
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}
cpu_ns() {  # run time of the live threads, in nanoseconds
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'
}
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }

echo "measure: launching five times"
launches=$(fresh_folder launches)
mapped_runs=() tray_runs=()
for _ in 1 2 3 4 5; do
  launch "$launches"
  mapped_runs+=("$mapped_ms")
  tray_runs+=("$tray_ms")
  harness_kill_pid "$pid"
done
mapped_median=$(printf '%s\n' "${mapped_runs[@]}" | median)
tray_median=$(printf '%s\n' "${tray_runs[@]}" | median)

echo "measure: 90 s idle"
idle=$(fresh_folder idle)
launch "$idle"
started=$SECONDS
main=$(harness_wait_window '^(Lullet|Take a break in .* Minutes)$' 10) || {
  echo "measure: the settings window did not open" >&2
  exit 1
}
# Out of the way, as after "Minimize": the program idles with its window hidden.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 396 204 click 1
sleep $((SECONDS - started < 30 ? 30 - (SECONDS - started) : 0))
idle_rss=$(rollup_kib "$pid" Rss)
idle_pss=$(rollup_kib "$pid" Pss)
idle_dirty=$(rollup_kib "$pid" Private_Dirty)
ticks0=$(cpu_ticks "$pid")
ns0=$(cpu_ns "$pid")
sleep 60
ticks1=$(cpu_ticks "$pid")
ns1=$(cpu_ns "$pid")
hz=$(getconf CLK_TCK)
idle_cpu_ms=$(awk -v a="$ns0" -v b="$ns1" 'BEGIN {printf "%.1f", (b - a) / 1e6}')
idle_ticks_ms=$(((ticks1 - ticks0) * 1000 / hz))
harness_kill_pid "$pid"

echo "measure: a rest screen with a 6000 x 4000 photo"
photo=$(fresh_folder photo)
/usr/bin/convert -size 6000x4000 gradient:navy-orange -attenuate 0.25 +noise Gaussian \
  -quality 90 "$photo/Photo.jpg"
launch "$photo"
main=$(harness_wait_window '^(Lullet|Take a break in .* Minutes)$' 10) || exit 1
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 396 108 click 1  # "Preview"
harness_wait_window '^Time for a rest$' 10 >/dev/null || {
  echo "measure: Preview showed no rest screen" >&2
  exit 1
}
sleep 2
rest_rss=$(rollup_kib "$pid" Rss)
rest_pss=$(rollup_kib "$pid" Pss)
harness_kill_pid "$pid"

echo "measure: five rests from their tick to the first frame"
latency=$("$latency_driver" --runs 5 --after-ms 500 "$photo" 2>"$work/latency.log")
latency_ms=$(awk '/^median_ms/ {print $2}' <<<"$latency")
latency_rss=$(awk '/^rss_kib/ {print $2}' <<<"$latency")

echo "measure: launching with 10,000 files in the folder"
crowded=$(fresh_folder crowded)
for ((i = 0; i < 10000; i++)); do
  case $((i % 4)) in
    0) : >"$crowded/Picture $i.jpg" ;;
    1) : >"$crowded/Sound $i.wav" ;;
    *) : >"$crowded/Other $i.txt" ;;
  esac
done
crowded_runs=()
for _ in 1 2 3; do
  launch "$crowded"
  crowded_runs+=("$mapped_ms")
  harness_kill_pid "$pid"
done
crowded_median=$(printf '%s\n' "${crowded_runs[@]}" | median)

verdict() {  # VALUE LIMIT
  awk -v v="$1" -v l="$2" 'BEGIN {print (v >= 0 && v <= l) ? "met" : "missed"}'
}
tray_row="$tray_median ms"
tray_verdict=$(verdict "$tray_median" 50)
if [[ $tray_median == -1 ]]; then
  tray_row="no tray icon within 5 s"
  tray_verdict="-"
fi

echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, Xvfb 1280x1024, fluxbox:"
echo
echo "| What | Measured | Target | |"
echo "|---|---|---|---|"
echo "| Launch to tray icon embedded (median of 5) | $tray_row | 50 ms | $tray_verdict |"
echo "| Launch to settings window mapped (median of 5) | $mapped_median ms | | |"
echo "| Memory after 30 s idle, window minimized | RSS $(mib "$idle_rss"), PSS $(mib "$idle_pss") | RSS 30 MiB | $(verdict "$idle_rss" $((30 * 1024))) |"
echo "| Private dirty memory at the same moment | $(mib "$idle_dirty") | 4 MiB | $(verdict "$idle_dirty" $((4 * 1024))) |"
echo "| CPU time over the next 60 s idle | $idle_cpu_ms ms (utime+stime: $idle_ticks_ms ms) | 4.5 ms | $(verdict "$idle_cpu_ms" 4.5) |"
echo "| Memory while a rest screen shows a 6000x4000 JPEG | RSS $(mib "$rest_rss"), PSS $(mib "$rest_pss") | | |"
echo "| Tick to the rest screen's first frame, 6000x4000 JPEG (median of 5) | $latency_ms ms | 25 ms | $(verdict "$latency_ms" 25) |"
echo "| Launch to settings window mapped, 10,000 files in the folder (median of 3) | $crowded_median ms | well under 1 s | $(verdict "$crowded_median" 500) |"
echo
echo "RSS of the latency driver while its rest screens showed: $(mib "${latency_rss:-0}")"
