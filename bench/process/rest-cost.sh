#!/usr/bin/env bash
# What a rest costs the installed program: the time from the rest's tick to its first frame on
# one monitor and on two, on a quiet machine and with every core busy; the memory it takes with
# pictures of every kind and size, against idle + 3 x the screens' pixels x 4 bytes + 16 MiB; the
# memory a minute after a rest against before it; and a soak of many rests in a row with the
# folder's pictures in turn; and beside the first frames, the toolkit's floor: a bare Qt program
# (bare_rest.cpp) showing a plain window on each monitor. Prints one Markdown table, and the
# soak's curve below it.
#
# Usage: bench/process/rest-cost.sh [--reps N] [--soak N] BUILD_DIR
#   BUILD_DIR  a build with the benchmarks (-DLULLET_BUILD_BENCH=ON), Release for figures worth
#              comparing; it is installed into a scratch folder first
#   --reps N   runs of each latency measurement (default 5 rests each; the median is shown)
#   --soak N   rests in the soak (default 100; 0 leaves it out)
# Runs on the private desktop of tests/desktop/harness.sh (Xvfb, fluxbox, PulseAudio's null sink,
# so the rests' sound plays), at 1920x1080 and then at 3840x1080 split into two 1920x1080
# monitors; the two monitors' first frames also under openbox and mutter (GNOME's, on X11).
# Takes about 20 minutes with the defaults, most of it the soak and the minute after a rest.
# "Busy" is stress-ng with one CPU hog per core this script may use.
set -uo pipefail

here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd -- "$here/../.." && pwd)
reps=5
soak=100
while (($# > 1)); do
  case $1 in
    --reps) reps=$2 ;;
    --soak) soak=$2 ;;
    *) break ;;
  esac
  shift 2
done
if (($# != 1)) || ! [[ $reps =~ ^[1-9][0-9]*$ && $soak =~ ^[0-9]+$ ]]; then
  echo "usage: bench/process/rest-cost.sh [--reps N] [--soak N] BUILD_DIR" >&2
  exit 2
fi
build=$(cd -- "$1" 2>/dev/null && pwd) || {
  echo "rest-cost: build folder $1 does not exist" >&2
  exit 2
}
driver=$build/bench/lullet_rest_latency
[[ -x $driver ]] || {
  echo "rest-cost: $driver is missing; build $build with LULLET_BUILD_BENCH=ON" >&2
  exit 2
}
for tool in /usr/bin/convert stress-ng xrandr; do
  command -v "$tool" >/dev/null || {
    echo "rest-cost: $tool is missing (run scripts/deps.sh test)" >&2
    exit 1
  }
done

# shellcheck source=tests/desktop/harness.sh
source "$repo/tests/desktop/harness.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lullet-rest-cost.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
if ! cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "rest-cost: cmake --install $build failed" >&2
  exit 1
fi

# The settings file for protected mode off, no password, RestForMinutes and RestAfterMinutes.
options() { # FOLDER REST_FOR REST_AFTER
  local text out="" i
  for text in False "" "$2" "$3"; do
    for ((i = 0; i < ${#text}; i++)); do out+="$(printf '%d' "'${text:i:1}")*"; done
    out+=$'\r\n'
  done
  printf '%s' "$out" >"$1/Options.dat"
}

# A copy of the install folder holding only the pictures given (besides its sound).
folder_with() { # NAME PICTURE...
  local dir=$work/$1
  shift
  rm -rf -- "$dir"
  cp -a "$work/install" "$dir"
  find "$dir" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.bmp' -o -iname '*.gif' \
    -o -iname '*.wmf' \) -delete
  cp -- "$@" "$dir/"
  options "$dir" 1 30
  sync
  echo "$dir"
}

# shellcheck disable=SC2046 # pkg-config prints several flags
g++ -O2 -fPIC -std=c++17 "$here/bare_rest.cpp" -o "$work/bare_rest" \
  $(pkg-config --cflags --libs Qt6Widgets) || exit 1

echo "rest-cost: making the pictures" >&2
pictures=$work/pictures
mkdir -p "$pictures"
convert -size 6000x4000 gradient:navy-orange -attenuate 0.25 +noise Gaussian -quality 90 \
  "$pictures/Photo 6000x4000.jpg"
convert -size 8000x8000 gradient:teal-khaki -attenuate 0.25 +noise Gaussian -type TrueColor \
  "BMP3:$pictures/Scan 8000x8000.bmp"
convert -size 3000x2000 plasma:fractal -colors 256 "$pictures/Poster 3000x2000.gif"
wmf=$(find "$work/install" -maxdepth 1 -iname '*.wmf' | head -n 1)
[[ -n $wmf ]] && cp -- "$wmf" "$pictures/"

# Runs the driver on FOLDER with ARGS...; its output into OUT.
drive() { # OUT FOLDER ARGS...
  local out=$1 folder=$2
  shift 2
  "$driver" "$@" "$folder" >"$out" 2>>"$work/driver.log" || {
    echo "rest-cost: the driver failed on $folder (see below)" >&2
    tail -n 20 "$work/driver.log" >&2
    return 1
  }
}

# Runs COMMAND..., with one CPU hog on every core when BUSY is 1.
loaded() { # BUSY COMMAND...
  local hog=""
  if (($1)); then
    stress-ng --cpu "$(nproc)" --timeout 600 >/dev/null 2>&1 &
    hog=$!
    sleep 1
  fi
  shift
  "$@"
  local rc=$?
  if [[ -n $hog ]]; then
    kill "$hog" 2>/dev/null
    wait "$hog" 2>/dev/null
  fi
  return $rc
}

# The median first frame of a run, with every core busy when BUSY is 1.
latency() { # OUT FOLDER BUSY
  loaded "$3" drive "$1" "$2" --runs "$reps" --after-ms 300
}

# The same for the bare Qt program (the toolkit's floor).
floor_latency() { # OUT BUSY
  loaded "$2" "$work/bare_rest" "$reps" >"$1" 2>>"$work/driver.log" || {
    echo "rest-cost: the bare Qt program failed (see below)" >&2
    tail -n 20 "$work/driver.log" >&2
    return 1
  }
}

idle_rss() { awk '$1 == "idle" {print $3}' "$1"; }
idle_dirty() { awk '$1 == "idle" {print $5}' "$1"; }
median() { awk '/^median_ms/ {print $2}' "$1"; }
peak() { awk '/^rest / {for (i = 1; i <= NF; i++) if ($i == "peak_kib" && $(i + 1) > p) p = $(i + 1)} END {print p + 0}' "$1"; }
after_rss() { awk -v n="$2" '$1 == "rest" && $2 == n ":" {for (i = 1; i <= NF; i++) if ($i == "after_rss_kib") print $(i + 1)}' "$1"; }
after_dirty() { awk -v n="$2" '$1 == "rest" && $2 == n ":" {for (i = 1; i <= NF; i++) if ($i == "after_dirty_kib") print $(i + 1)}' "$1"; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
verdict() { awk -v v="$1" -v l="$2" 'BEGIN {print (v != "" && v <= l) ? "met" : "missed"}'; }

# harness_start and harness_stop set the traps of their own: the scratch folder goes too.
# One 1920x1080 monitor, or two side by side; under fluxbox unless WM names another.
start_desktop() { # MONITORS [WM]
  local screen=1920x1080 monitors=""
  (($1 == 2)) && screen=3840x1080 monitors="1920x1080+0+0 1920x1080+1920+0"
  HARNESS_SCREEN=$screen HARNESS_MONITORS=$monitors HARNESS_WM=${2:-fluxbox} harness_start ||
    return 1
  trap 'harness_stop; rm -rf -- "$work"' EXIT
}
stop_desktop() {
  harness_stop
  trap 'rm -rf -- "$work"' EXIT
}

rows=()
row() { rows+=("| $1 | $2 | $3 | $4 |"); }

# One desktop of MONITORS 1920x1080 monitors (1 or 2) under fluxbox.
measure_desktop() { # MONITORS
  local monitors=$1 pixels label
  start_desktop "$monitors" || return 1
  pixels=$((monitors * 1920 * 1080))
  label="$monitors monitor$( ((monitors > 1)) && echo s) of 1920x1080"
  local limit_extra=$((3 * pixels * 4 / 1024 + 16 * 1024))

  echo "rest-cost: $label: first frame, quiet and busy" >&2
  local photo
  photo=$(folder_with "photo$monitors" "$pictures/Photo 6000x4000.jpg")
  latency "$work/quiet$monitors" "$photo" 0 || return 1
  latency "$work/busy$monitors" "$photo" 1 || return 1
  local quiet busy
  quiet=$(median "$work/quiet$monitors")
  busy=$(median "$work/busy$monitors")
  row "Tick to first frame, $label, 6000x4000 JPEG, quiet (median of $reps)" "$quiet ms" \
    "25 ms" "$(verdict "$quiet" 25)"
  row "Tick to first frame, $label, 6000x4000 JPEG, every core busy (median of $reps)" \
    "$busy ms" "40 ms" "$(verdict "$busy" 40)"
  floor_latency "$work/floor-quiet$monitors" 0 || return 1
  floor_latency "$work/floor-busy$monitors" 1 || return 1
  row "The floor: a bare Qt program's plain window a monitor, show to first frame, $label, quiet / busy (median of $reps)" \
    "$(median "$work/floor-quiet$monitors") / $(median "$work/floor-busy$monitors") ms" "" ""

  echo "rest-cost: $label: peak memory for each picture" >&2
  local picture name folder idle top
  for picture in "$pictures"/*; do
    name=$(basename -- "$picture")
    folder=$(folder_with "peak$monitors" "$picture")
    drive "$work/peak$monitors.out" "$folder" --runs 2 --after-ms 300 || return 1
    idle=$(idle_rss "$work/peak$monitors.out")
    top=$(peak "$work/peak$monitors.out")
    row "Peak RSS during a rest, $label, $name" \
      "$(mib "$top") ($(mib $((top - idle))) over idle)" \
      "idle + $(mib "$limit_extra")" "$(verdict $((top - idle)) "$limit_extra")"
  done
  stop_desktop
}

# The first frames on two monitors under the other window managers: how much of them is the
# window manager's.
compare_window_managers() {
  local wm photo
  for wm in openbox mutter; do
    echo "rest-cost: 2 monitors under $wm: first frame, quiet and busy" >&2
    start_desktop 2 "$wm" || return 1
    photo=$(folder_with "photo-$wm" "$pictures/Photo 6000x4000.jpg")
    latency "$work/quiet-$wm" "$photo" 0 || return 1
    latency "$work/busy-$wm" "$photo" 1 || return 1
    floor_latency "$work/floor-quiet-$wm" 0 || return 1
    floor_latency "$work/floor-busy-$wm" 1 || return 1
    row "Tick to first frame, 2 monitors, under $wm: quiet / busy; the floor: quiet / busy (medians of $reps)" \
      "$(median "$work/quiet-$wm") / $(median "$work/busy-$wm") ms; $(median "$work/floor-quiet-$wm") / $(median "$work/floor-busy-$wm") ms" "" ""
    stop_desktop
  done
}

measure_after() {
  start_desktop 1 || return 1
  echo "rest-cost: the minute after a rest" >&2
  local folder
  folder=$(folder_with after "$pictures/Photo 6000x4000.jpg")
  # The first rest loads the sound module and the picture's decoder, which stay; the second and
  # third are measured against the first.
  drive "$work/after.out" "$folder" --runs 3 --after-ms 60000 || return 1
  local idle0 dirty0 r1 d1 r3 d3
  idle0=$(idle_rss "$work/after.out")
  dirty0=$(idle_dirty "$work/after.out")
  r1=$(after_rss "$work/after.out" 1)
  d1=$(after_dirty "$work/after.out" 1)
  r3=$(after_rss "$work/after.out" 3)
  d3=$(after_dirty "$work/after.out" 3)
  row "A minute after the first rest (sound module and JPEG decoder loaded), over idle" \
    "RSS $(mib $((r1 - idle0))), private dirty $(mib $((d1 - dirty0)))" "" ""
  row "A minute after the 3rd rest, over a minute after the first" \
    "RSS $(mib $((r3 - r1))), private dirty $(mib $((d3 - d1)))" "1 MiB" \
    "$(verdict $(((r3 - r1) > (d3 - d1) ? r3 - r1 : d3 - d1)) 1024)"
  if ((soak > 0)); then
    echo "rest-cost: $soak rests in a row" >&2
    folder=$(folder_with soak "$pictures"/*)
    drive "$work/soak.out" "$folder" --runs "$soak" --each-picture --trim-ms 1000 \
      --after-ms 1500 || return 1
    # Measured from the rest after which every kind of picture has been shown once.
    local kinds first last high fd ld
    kinds=$(find "$pictures" -maxdepth 1 -type f | wc -l)
    ((kinds > soak)) && kinds=$soak
    first=$(after_rss "$work/soak.out" "$kinds")
    last=$(after_rss "$work/soak.out" "$soak")
    high=$(awk -v k="$kinds" '$1 == "rest" && $2 + 0 >= k {for (i = 1; i <= NF; i++) if ($i == "after_rss_kib" && $(i + 1) > h) h = $(i + 1)} END {print h + 0}' "$work/soak.out")
    fd=$(after_dirty "$work/soak.out" "$kinds")
    ld=$(after_dirty "$work/soak.out" "$soak")
    row "After rest $soak of a soak with the $kinds pictures in turn, over after rest $kinds" \
      "RSS $(mib $((last - first))) (highest $(mib $((high - first)))), private dirty $(mib $((ld - fd)))" \
      "1 MiB" "$(verdict $(((last - first) > (ld - fd) ? last - first : ld - fd)) 1024)"
  fi
  stop_desktop
}

measure_desktop 1 || exit 1
measure_desktop 2 || exit 1
compare_window_managers || exit 1
measure_after || exit 1

echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, Xvfb, fluxbox, Lullet from $(git -C "$repo" rev-parse --short HEAD):"
echo
echo "| What | Measured | Target | |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
if ((soak > 0)); then
  echo
  echo "The soak's RSS and private dirty after each rest (KiB):"
  awk '$1 == "rest" {for (i = 1; i <= NF; i++) {if ($i == "after_rss_kib") r = $(i + 1); if ($i == "after_dirty_kib") d = $(i + 1)}; printf "%s %s %s\n", $2, r, d}' \
    "$work/soak.out" | paste -sd ' ' | fold -s -w 100
fi
