#!/usr/bin/env bash
# Runs Lullet side by side with Workrave, RSIBreak, Safe Eyes and a bare Qt 6 tray program, the
# same way for all, and prints one Markdown table of medians with Lullet/peer ratios.
#
# Usage: bench/process/peers.sh [--quick] [--reps N] BUILD_DIR
#   BUILD_DIR  a build of Lullet (Release for figures worth quoting); it is installed into a
#              scratch folder first
#   --quick    1 repetition, 10 s settle, 20 s window: to try the script, not to quote
#   --reps N   repetitions (default 3)
# bench/process/measure.sh --peers ... runs this. Missing peers are installed from Debian with
# apt-get (as root; otherwise it says which command to run). Takes about 12 minutes a repetition.
#
# The desktop: Xvfb 1280x800 (one for the whole run), openbox, trayer as the XEmbed tray host, a
# PulseAudio null sink. Each program gets a fresh HOME, its own session bus and its own system-like
# bus (Safe Eyes will not start without a system bus), neither of which activates services. In
# each repetition, one program at a time:
#   - launch to tray icon: from exec until an icon window lies inside trayer (traywatch.c);
#   - after a settle of 30 s: RSS and private dirty from /proc/PID/smaps_rollup, summed over the
#     program's processes (it and its descendants);
#   - the next 60 s: CPU as the sum of /proc/PID/task/*/schedstat (first field, ns) over those
#     processes, plus what children that ended in the window were charged (cutime + cstime);
#     the X server's and trayer's CPU over the same window.
# Then the X server alone (nothing launched) for the same window, and Lullet's icon through a
# StatusNotifier host: xfce4-panel on Lullet's session bus, its CPU and the X server's over a
# window without Lullet and one with it.
set -uo pipefail
# The whole script is one block, read before it runs: editing the file mid-run does not break it.
{
here=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
reps=3 settle=30 window=60 build=
while (($#)); do
  case $1 in
    --quick) reps=1 settle=10 window=20 ;;
    --reps) reps=${2:?--reps needs a number}; shift ;;
    -*) echo "peers: unknown option $1" >&2; exit 2 ;;
    *) build=$1 ;;
  esac
  shift
done
[[ -n $build ]] || {
  echo "usage: bench/process/peers.sh [--quick] [--reps N] BUILD_DIR" >&2
  exit 2
}
build=$(cd -- "$build" 2>/dev/null && pwd) || {
  echo "peers: build folder does not exist" >&2
  exit 2
}

# --- the peers, from Debian only -------------------------------------------------------------
# Safe Eyes recommends its tray icon's library and xprintidle; without them it runs with no icon.
packages=(workrave rsibreak safeeyes gir1.2-ayatanaappindicator3-0.1 xprintidle openbox trayer
  xfce4-panel xvfb pulseaudio dbus xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if ((EUID != 0)); then
    echo "peers: missing ${missing[*]}; run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "peers: installing ${missing[*]} from Debian"
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null || exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lullet-peers.XXXXXX") || exit 1
started=()  # PIDs of the servers started here, ended in reverse order
stop_pid() {  # PID: SIGTERM, SIGKILL after 5 s; only a PID this script started
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]] && break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}
# shellcheck disable=SC2317 # called by the EXIT trap
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do stop_pid "${started[i]}"; done
  [[ ${PEERS_KEEP:-0} == 1 ]] || rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cc -O2 "$here/traywatch.c" -o "$work/traywatch" -lX11 || exit 1
# shellcheck disable=SC2046 # pkg-config prints several flags
g++ -O2 -fPIC -std=c++17 "$here/bare_tray.cpp" -o "$work/bare_tray" \
  $(pkg-config --cflags --libs Qt6Widgets) || exit 1
cmake --install "$build" --prefix "$work/install" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  exit 1
}

# --- the desktop ---------------------------------------------------------------------------------
# Above the desktop tests' displays (:90 to :189), which may run at the same time.
for ((n = 200; n < 280; n++)); do [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break; done
export DISPLAY=:$n LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11 NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER QT_QPA_PLATFORMTHEME \
  XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp -noreset -maxclients 256 >"$work/xvfb.log" 2>&1 &
xvfb=$!
started+=("$xvfb")
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/desk/home" "$work/pulse/runtime"
chmod 0700 "$work/pulse/runtime"
printf 'autospawn = no\n' >"$work/pulse/client.conf"
HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse/runtime pulseaudio -n --daemonize=no --system=no \
  --exit-idle-time=-1 --use-pid-file=no --realtime=no --log-target=stderr \
  -L "module-null-sink sink_name=peers_sink" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" >"$work/pulse.log" 2>&1 &
started+=($!)
export PULSE_SERVER=unix:$work/pulse/native PULSE_CLIENTCONFIG=$work/pulse/client.conf
HOME=$work/desk/home openbox >"$work/openbox.log" 2>&1 &
started+=($!)
sleep 1
# (Re)starts trayer; sets trayer to its PID.
start_trayer() {
  HOME=$work/desk/home trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --transparent false >>"$work/trayer.log" 2>&1 &
  trayer=$!
  started+=("$trayer")
  sleep 1
}
start_trayer

# --- one program's session -------------------------------------------------------------------
bus_conf() {  # TYPE SOCKET
  cat <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}
session_pids=()
start_bus() {  # DIR TYPE: sets bus_address (not in a subshell: the PID goes into session_pids)
  bus_conf "$2" "$1/$2.bus" >"$1/$2.conf"
  dbus-daemon --config-file="$1/$2.conf" --nofork --nopidfile --nosyslog --print-address=3 \
    3>"$1/$2.address" >>"$1/dbus.log" 2>&1 &
  session_pids+=($!)
  for _ in $(seq 100); do [[ -s $1/$2.address ]] && break; sleep 0.05; done
  read -r bus_address <"$1/$2.address"
}
new_session() {  # DIR: a fresh HOME and two buses, exported
  rm -rf -- "$1"
  mkdir -p "$1/home" "$1/runtime"
  chmod 0700 "$1/runtime"
  export HOME=$1/home XDG_RUNTIME_DIR=$1/runtime
  start_bus "$1" session
  export DBUS_SESSION_BUS_ADDRESS=$bus_address
  start_bus "$1" system
  export DBUS_SYSTEM_BUS_ADDRESS=$bus_address
}
end_session() {
  local p
  for p in "${session_pids[@]}"; do stop_pid "$p"; done
  session_pids=()
}

# The settings file for protected mode off, no password, 1 minute of rest after 30 of work.
lullet_folder() {  # DIR
  local text out="" i
  rm -rf -- "$1"
  cp -a "$work/install" "$1"
  find "$1" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.bmp' -o -iname '*.gif' \
    -o -iname '*.wmf' \) -delete
  for text in False "" 1 30; do
    for ((i = 0; i < ${#text}; i++)); do out+="$(printf '%d' "'${text:i:1}")*"; done
    out+=$'\r\n'
  done
  printf '%s' "$out" >"$1/Options.dat"
  # Pages of a file just written stay dirty in the page cache until written back, and smaps counts
  # them as the program's private dirty pages: the fresh copy goes to the disk first.
  sync
}

tree_pids() {  # PID: it and its descendants
  local all
  all=$(ps -eo pid=,ppid=)
  awk -v root="$1" '{kids[$2] = kids[$2] " " $1}
    END {q[1] = root; n = 1; for (i = 1; i <= n; i++) {print q[i]; m = split(kids[q[i]], k, " ");
      for (j = 1; j <= m; j++) q[++n] = k[j]}}' <<<"$all"
}
rollup_kib() {  # KEY PID...
  local key=$1
  shift
  local p
  for p; do awk -v key="$key:" '$1 == key {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null; done |
    awk '{s += $1} END {printf "%.0f\n", s}'
}
cpu_ns() {  # PID...: run time of their live threads plus their ended children's, ns
  local p hz
  hz=$(getconf CLK_TCK)
  for p; do
    cat /proc/"$p"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'
    awk -v hz="$hz" '{sub(/.*\) /, ""); split($0, f, " "); printf "%.0f\n", (f[14] + f[15]) * 1e9 / hz}' \
      "/proc/$p/stat" 2>/dev/null
  done | awk '{s += $1} END {printf "%.0f\n", s}'
}
# Context switches of a process's main thread: each is one wake of its event loop.
switches() {
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s + 0}' "/proc/$1/status" \
    2>/dev/null
}
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

launch_cmd() {  # NAME DIR: the command line
  case $1 in
    Lullet) echo "$2/lullet/lullet" ;;
    Workrave) echo workrave ;;
    RSIBreak) echo rsibreak ;;
    "Safe Eyes") echo safeeyes ;;
    "bare Qt") echo "$work/bare_tray" ;;
  esac
}

# Launches NAME in a fresh session under DIR; sets pid and tray_ms, icon_note.
launch() {  # NAME DIR
  new_session "$2"
  [[ $1 == Lullet ]] && lullet_folder "$2/lullet"
  local cmd t0 result
  cmd=$(launch_cmd "$1" "$2")
  t0=$(now_us)
  $cmd >"$2/out.log" 2>&1 &
  pid=$!
  result=$("$work/traywatch" "$t0" 10000)
  tray_ms=$(awk '/^tray_ms/ {print $2}' <<<"$result")
  icon_note="icon pid $(awk '/^pid/ {print $2}' <<<"$result"), class $(awk '/^class/ {print $2}' <<<"$result")"
}

# Ends the program and whatever it started, each by its PID, then its buses.
finish() {
  local p
  for p in $(tree_pids "$pid" | tac); do
    [[ $p == "$pid" ]] && continue
    kill -TERM "$p" 2>/dev/null
  done
  stop_pid "$pid"
  end_session
  sleep 1
}

# Hides Lullet's settings window as "Minimize" does, so that it idles in the tray.
lullet_minimize() {
  local main
  main=$(xdotool search --sync --all --onlyvisible --pid "$pid" --name '^(Lullet|Take a break in .* Minutes)$' 2>/dev/null | head -n1)
  [[ -n $main ]] || return 0
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  xdotool mousemove --window "$main" 396 204 click 1
}

declare -A res  # res[NAME/METRIC] = space-separated values of the repetitions
add() { res[$1]+="$2 "; }
per_min() { awk -v a="$1" -v b="$2" -v w="$window" 'BEGIN {printf "%.1f\n", (b - a) / 1e6 * 60 / w}'; }

programs=(Lullet Workrave RSIBreak "Safe Eyes" "bare Qt")
echo "peers: warming the page cache (one unmeasured launch each)" >&2
for name in "${programs[@]}"; do
  launch "$name" "$work/warm"
  sleep 2
  finish
done

for ((rep = 1; rep <= reps; rep++)); do
  echo "peers: repetition $rep of $reps: the X server alone, ${window} s" >&2
  x0=$(cpu_ns "$xvfb") t0=$(cpu_ns "$trayer")
  sleep "$window"
  add "none/xcpu" "$(per_min "$x0" "$(cpu_ns "$xvfb")")"
  add "none/traycpu" "$(per_min "$t0" "$(cpu_ns "$trayer")")"
  for name in "${programs[@]}"; do
    echo "peers: repetition $rep of $reps: $name, ${settle} s settle and ${window} s idle" >&2
    launch "$name" "$work/run"
    add "$name/tray" "$tray_ms"
    res[$name/icon]=$icon_note
    [[ $name == Lullet ]] && lullet_minimize
    sleep "$settle"
    mapfile -t tree < <(tree_pids "$pid")
    add "$name/procs" "${#tree[@]}"
    add "$name/rss" "$(rollup_kib Rss "${tree[@]}")"
    add "$name/dirty" "$(rollup_kib Private_Dirty "${tree[@]}")"
    c0=$(cpu_ns "${tree[@]}") x0=$(cpu_ns "$xvfb") t0=$(cpu_ns "$trayer") w0=$(switches "$pid")
    sleep "$window"
    add "$name/cpu" "$(per_min "$c0" "$(cpu_ns "${tree[@]}")")"
    add "$name/wake" "$(awk -v a="$w0" -v b="$(switches "$pid")" -v w="$window" \
      'BEGIN {printf "%.0f\n", (b - a) * 60 / w}')"
    add "$name/xcpu" "$(per_min "$x0" "$(cpu_ns "$xvfb")")"
    add "$name/traycpu" "$(per_min "$t0" "$(cpu_ns "$trayer")")"
    finish
  done

  echo "peers: repetition $rep of $reps: Lullet through a StatusNotifier host (xfce4-panel)" >&2
  new_session "$work/sni"
  mkdir -p "$HOME/.config/xfce4/xfconf/xfce-perchannel-xml"
  cat >"$HOME/.config/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=640;y=15"/>
      <property name="length" type="uint" value="30"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >"$work/sni/xfconfd.log" 2>&1 &
  session_pids+=($!)
  sleep 0.5
  xfce4-panel --disable-wm-check >"$work/sni/panel.log" 2>&1 &
  panel=$!
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null |
      grep -q true && break
    sleep 0.1
  done
  sleep "$settle"
  for phase in without with; do
    if [[ $phase == with ]]; then
      lullet_folder "$work/sni/lullet"
      "$work/sni/lullet/lullet" >"$work/sni/lullet.log" 2>&1 &
      pid=$!
      sleep 2
      lullet_minimize
      sleep "$settle"
      items=$(gdbus call --session --dest org.kde.StatusNotifierWatcher \
        --object-path /StatusNotifierWatcher --method org.freedesktop.DBus.Properties.Get \
        org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null)
      if [[ $items == *"'"* ]]; then add sni/registered yes; else add sni/registered no; fi
    fi
    mapfile -t ptree < <(tree_pids "$panel")
    p0=$(cpu_ns "${ptree[@]}") x0=$(cpu_ns "$xvfb")
    sleep "$window"
    add "sni/$phase/panel" "$(per_min "$p0" "$(cpu_ns "${ptree[@]}")")"
    add "sni/$phase/x" "$(per_min "$x0" "$(cpu_ns "$xvfb")")"
  done
  stop_pid "$pid"
  for p in $(tree_pids "$panel" | tac); do [[ $p == "$panel" ]] || kill -TERM "$p" 2>/dev/null; done
  stop_pid "$panel"
  end_session
  # The panel's tray took the XEmbed tray selection from trayer, which does not take it back: a
  # new trayer does, for the next repetition's icons.
  if ((rep < reps)); then
    stop_pid "$trayer"
    start_trayer
  fi
done

# --- the table -----------------------------------------------------------------------------------
med() { tr ' ' '\n' <<<"${res[$1]:-}" | grep -v '^$' | sort -g |
  awk '{v[NR] = $1} END {if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
    else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
cell() {  # NAME METRIC UNIT: median, and for the others Lullet's value over theirs
  local v l
  v=$(med "$1/$2") l=$(med "Lullet/$2")
  if [[ $v == - || $v == -1* ]]; then
    echo "no XEmbed icon"
    return
  fi
  case $3 in
    MiB) v=$(awk -v k="$v" 'BEGIN {printf "%.1f", k / 1024}') l=$(awk -v k="$l" 'BEGIN {printf "%.1f", k / 1024}') ;;
  esac
  if [[ $1 == Lullet || -z $3 ]]; then
    echo "$v $3"
  else
    awk -v v="$v" -v l="$l" -v u="$3" 'BEGIN {r = (v > 0 && l >= 0) ? sprintf(" (%.2f)", l / v) : "";
      printf "%s %s%s\n", v, u, r}'
  fi
}
row() {  # LABEL METRIC UNIT
  local line="| $1 |" name
  for name in "${programs[@]}"; do line+=" $(cell "$name" "$2" "$3") |"; done
  echo "$line"
}

echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores; $reps repetitions, medians; in brackets"
echo "Lullet's figure over that program's; CPU scaled to a minute from a ${window} s window after ${settle} s."
echo
echo "| | Lullet | Workrave $(dpkg-query -W -f='${Version}' workrave) | RSIBreak $(dpkg-query -W -f='${Version}' rsibreak | sed 's/^[0-9]*://') | Safe Eyes $(dpkg-query -W -f='${Version}' safeeyes) | bare Qt $(pkg-config --modversion Qt6Widgets) tray, 1 s timer |"
echo "|---|---|---|---|---|---|"
row "launch to tray icon" tray ms
row "RSS idle" rss MiB
row "private dirty" dirty MiB
row "CPU per idle minute" cpu ms
row "main thread's wakeups in that minute" wake ""
row "X server's CPU in that minute" xcpu ms
row "trayer's CPU in that minute" traycpu ms
row "processes counted" procs ""
echo
echo "With nothing launched, the X server took $(med none/xcpu) ms and trayer $(med none/traycpu) ms a minute."
echo "Lullet's icon through xfce4-panel's StatusNotifier tray (registered: $(med sni/registered)):"
echo "the panel took $(med sni/without/panel) ms a minute without Lullet and $(med sni/with/panel) ms with it;"
echo "the X server $(med sni/without/x) ms and $(med sni/with/x) ms."
echo
for name in "${programs[@]}"; do echo "- $name: ${res[$name/icon]:-no icon}"; done
exit
}
