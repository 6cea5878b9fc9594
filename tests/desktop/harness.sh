# shellcheck shell=bash
# A private desktop for Lullet's desktop tests. Source this file, then call harness_start.
#
# harness_start sets up, in a fresh temp folder ($HARNESS_DIR):
#   - Xvfb on a free display between LULLET_TEST_DISPLAY_FIRST and LULLET_TEST_DISPLAY_LAST (default
#     :90 to :189; 1280x1024x24 or HARNESS_SCREEN (WxH), no TCP), exported as DISPLAY. Many desktops may start at once: a
#     display is ours once our server holds its socket (see _harness_x_listener). Servers that cases
#     start with -displayfd count up from :0, below the range;
#   - a session bus of our own with no service activation, exported as DBUS_SESSION_BUS_ADDRESS
#     (nothing can register org.kde.StatusNotifierWatcher on it, so Qt docks its tray icon by XEmbed);
#   - PulseAudio with exactly one sink, the null sink "lullet_sink" (norewinds=1, so a recording does
#     not lose its start when a player connects), on a unix socket exported as PULSE_SERVER;
#   - fluxbox with its own HOME and config: a toolbar holding only the system tray, no background
#     setter, no clock, a slit that takes no tray windows. harness_start returns only once the tray
#     owns the X selection _NET_SYSTEM_TRAY_S0: Qt decides at start-up whether a tray exists.
#     Neither xdpyinfo nor xprop shows selection owners, so a ten-line Xlib check is compiled into
#     the temp folder (cc or g++, with libx11-dev; both come with scripts/deps.sh build).
#   - an empty HOME and XDG_RUNTIME_DIR (0700) for the program, Qt on xcb, the C.UTF-8 locale.
# HARNESS_MONITORS ("WxH+X+Y ...", 96 dpi, the first one primary) splits the screen into RandR
# monitors before the window manager starts, so it knows them. HARNESS_WM runs another window
# manager instead of fluxbox: openbox or mutter (GNOME's, on X11); only fluxbox holds a tray.
# It replaces the EXIT, INT, TERM and HUP traps so that harness_stop always runs; a caller that
# needs its own EXIT trap sets it after harness_start and calls harness_stop from it.
#
# Functions:
#   harness_start                       start everything above; on failure says what did not start
#   harness_stop                        end exactly the processes harness_start started, put the
#                                       environment back, remove $HARNESS_DIR (HARNESS_KEEP=1 keeps it)
#   harness_fresh_home DIR              export an empty HOME (DIR/home) and XDG_RUNTIME_DIR (DIR/runtime)
#   harness_screenshot FILE [WINDOW]    PNG of the whole screen, or of one window by its X id
#   harness_wait_window REGEX [SECS]    wait (default 10 s) for a visible window whose title matches
#                                       REGEX (xdotool's, case-insensitive); prints its id
#   harness_wm_running                  true while a window manager runs on the display
#   harness_kill_pid PID [SECS]         SIGTERM, then SIGKILL after SECS (default 5), a child of this
#                                       shell; anything else is left alone
#   harness_alive PID                   true while PID runs (a zombie counts as ended)
#   harness_record_start FILE           record lullet_sink's monitor into a WAV file
#   harness_record_stop                 stop that recording (SIGINT, so the file is complete)
#   harness_export_functions            export all of these to bash child processes
#   harness_bus_conf SOCKET             print a session bus configuration listening on SOCKET
#   harness_fluxbox_rc DIR LINE...      write fluxbox's files into DIR/.fluxbox: an init of LINEs
#                                       (besides the file names and the style) and empty others
#   harness_poll SECS [!] COMMAND...    run COMMAND every 50 ms until it succeeds (with !: fails),
#                                       for up to SECS (fractions allowed); true when it did
#
# Settings: HARNESS_LOG_DIR (default $HARNESS_DIR/logs) keeps the servers' logs;
# LULLET_TEST_DISPLAY_FIRST and LULLET_TEST_DISPLAY_LAST bound the displays (above);
# HARNESS_DISPLAY_OFFSET is where in that range the search begins (default: from the shell's PID).

# "alive" means neither gone nor a zombie: processes that are not ours to reap can stay zombies
# here, and kill -0 still succeeds on those.
harness_alive() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != [ZX] ]]
}

# Start time in clock ticks since boot: a PID paired with it names one process, even after reuse.
_harness_starttime() {
  local stat fields
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[19]}"
}

_harness_ppid() {
  local stat fields
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[1]}"
}

_harness_now_ms() {
  local t=${EPOCHREALTIME//[.,]/}
  echo $((t / 1000))
}

_harness_fail() {
  echo "harness: $*" >&2
  return 1
}

# Remembers a process we started so harness_stop can end it, and only it.
_harness_track() {
  local start
  start=$(_harness_starttime "$1") || start=gone
  _harness_pids+=("$1:$start:$2")
}

# Shows the end of a server's log after it failed to come up.
_harness_log_tail() {
  [[ -s $1 ]] || return 0
  echo "harness: last lines of $1:" >&2
  tail -n 15 "$1" | sed 's/^/    /' >&2
}

# Polls COMMAND every 50 ms until it succeeds, PID dies, or MS milliseconds pass.
# Returns 0 on success, 1 on timeout, 2 when PID died.
_harness_poll() {
  local pid=$1 ms=$2
  shift 2
  local deadline=$(($(_harness_now_ms) + ms))
  while :; do
    "$@" >/dev/null 2>&1 && return 0
    harness_alive "$pid" || return 2
    (($(_harness_now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

# SECS (fractions allowed) in whole milliseconds; nothing below 0.
_harness_ms() {
  [[ $1 == -* ]] && { echo 0; return; }
  local whole=${1%%.*} frac=
  [[ $1 == *.* ]] && frac=${1#*.}
  frac=${frac}000
  echo $((10#${whole:-0} * 1000 + 10#${frac:0:3}))
}

harness_poll() {
  local secs=$1 negate=0
  shift
  if [[ ${1:-} == '!' ]]; then
    negate=1
    shift
  fi
  local deadline=$(($(_harness_now_ms) + $(_harness_ms "$secs"))) ok
  while :; do
    ok=0
    "$@" >/dev/null 2>&1 && ok=1
    ((ok != negate)) && return 0
    (($(_harness_now_ms) < deadline)) || return 1
    sleep 0.05
  done
}

_harness_env_vars() {
  echo DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS PULSE_SERVER PULSE_CLIENTCONFIG HOME \
    XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_CURRENT_DESKTOP \
    XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION SESSION_MANAGER QT_QPA_PLATFORM \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS LANG LC_ALL \
    HARNESS_DIR HARNESS_LOG_DIR
}

harness_fresh_home() {
  local dir=$1
  mkdir -p "$dir/home" "$dir/runtime" || return 1
  chmod 0700 "$dir/runtime" || return 1
  export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime
  # The XDG folders then default to places inside the fresh HOME.
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
}

# Whether process PID listens on display N's abstract socket, the name X clients on Linux try
# first. The kernel gives that name to one socket only, so it settles whose display N is, whatever
# the lock file says: a server that finds the name taken gives up.
_harness_x_listener() {  # PID N
  local inodes fd link
  inodes=" $(awk -v name="@/tmp/.X11-unix/X$2" '$8 == name { printf "%s ", $7 }' /proc/net/unix) "
  [[ $inodes != "  " ]] || return 1
  for fd in "/proc/$1/fd/"*; do
    link=$(readlink "$fd" 2>/dev/null) || continue
    [[ $link == socket:\[*\] && $inodes == *" ${link//[^0-9]/} "* ]] && return 0
  done
  return 1
}

_harness_x_up() {  # PID N
  _harness_x_listener "$1" "$2" && xdpyinfo -display ":$2"
}

# Whether display N is in use: by a live server its lock file names, or by one that listens on its
# socket without a lock file (Xvfb -displayfd writes none).
_harness_display_taken() {  # N
  local lock_pid
  if [[ -e /tmp/.X$1-lock ]]; then
    read -r lock_pid <"/tmp/.X$1-lock" 2>/dev/null
    [[ $lock_pid =~ ^[0-9]+$ ]] && harness_alive "$lock_pid" && return 0
  fi
  grep -q " @/tmp/.X11-unix/X$1\$" /proc/net/unix
}

# The displays the harness may take, "FIRST LAST"; false with a message when the settings are wrong.
_harness_display_range() {
  local first=${LULLET_TEST_DISPLAY_FIRST:-90} last=${LULLET_TEST_DISPLAY_LAST:-189}
  if [[ ! $first =~ ^[0-9]+$ || ! $last =~ ^[0-9]+$ ]] || ((10#$first > 10#$last)); then
    _harness_fail "LULLET_TEST_DISPLAY_FIRST=$first and LULLET_TEST_DISPLAY_LAST=$last are no range"
    return 1
  fi
  echo "$((10#$first)) $((10#$last))"
}

_harness_start_x() {
  local log=$HARNESS_LOG_DIR/xvfb.log range first last span offset i n pid rc
  : >"$log"
  range=$(_harness_display_range) || return 1
  read -r first last <<<"$range"
  span=$((last - first + 1))
  # Desktops started at the same moment begin their search at different displays, so that they
  # seldom try the same one; when they do, one server wins and the others go on to the next.
  offset=${HARNESS_DISPLAY_OFFSET:-$BASHPID}
  [[ $offset =~ ^[0-9]+$ ]] || offset=$BASHPID
  offset=$((10#$offset % span))
  for ((i = 0; i < span; i++)); do
    n=$((first + (offset + i) % span))
    _harness_display_taken "$n" && continue
    echo "--- trying :$n" >>"$log"
    Xvfb ":$n" -screen 0 "${HARNESS_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >>"$log" 2>&1 &
    pid=$!
    _harness_poll "$pid" 10000 _harness_x_up "$pid" "$n"
    rc=$?
    if ((rc == 2)); then
      wait "$pid" 2>/dev/null || true
      continue # another server took :$n first
    fi
    _harness_track "$pid" Xvfb
    if ((rc == 1)); then
      _harness_log_tail "$log"
      _harness_fail "Xvfb did not start: it neither held :$n nor answered xdpyinfo within 10 s"
      return 1
    fi
    export DISPLAY=:$n
    return 0
  done
  _harness_log_tail "$log"
  _harness_fail "Xvfb did not start: no free display between :$first and :$last"
}

# No <servicedir>: nothing gets activated behind our back, so no stray daemons and no tray watcher.
harness_bus_conf() {
  cat <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

_harness_start_dbus() {
  local log=$HARNESS_LOG_DIR/dbus.log conf=$HARNESS_DIR/dbus/session.conf pid
  mkdir -p "$HARNESS_DIR/dbus"
  harness_bus_conf "$HARNESS_DIR/dbus/bus" >"$conf"
  dbus-daemon --config-file="$conf" --nofork --nopidfile --nosyslog --print-address=3 \
    3>"$HARNESS_DIR/dbus/address" >"$log" 2>&1 &
  pid=$!
  _harness_track "$pid" dbus-daemon
  if ! _harness_poll "$pid" 10000 test -s "$HARNESS_DIR/dbus/address"; then
    _harness_log_tail "$log"
    _harness_fail "dbus-daemon did not start: no bus address within 10 s"
    return 1
  fi
  local address
  read -r address <"$HARNESS_DIR/dbus/address"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

_harness_start_pulse() {
  local log=$HARNESS_LOG_DIR/pulseaudio.log p=$HARNESS_DIR/pulse pid
  mkdir -p "$p/home" "$p/runtime" "$p/state"
  chmod 0700 "$p/runtime"
  # Clients must never spawn a server of their own when ours is gone.
  printf 'autospawn = no\n' >"$p/client.conf"
  HOME=$p/home XDG_RUNTIME_DIR=$p/runtime PULSE_RUNTIME_PATH=$p/runtime PULSE_STATE_PATH=$p/state \
    pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --realtime=no --high-priority=no --log-target=stderr \
    -L "module-null-sink sink_name=lullet_sink norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$p/native" \
    >"$log" 2>&1 &
  pid=$!
  _harness_track "$pid" pulseaudio
  export PULSE_SERVER=unix:$p/native PULSE_CLIENTCONFIG=$p/client.conf
  if ! _harness_poll "$pid" 10000 pactl info; then
    _harness_log_tail "$log"
    _harness_fail "PulseAudio did not start: pactl could not reach $PULSE_SERVER within 10 s"
    return 1
  fi
  local sinks
  sinks=$(pactl list short sinks | cut -f2)
  if [[ $sinks != lullet_sink ]]; then
    _harness_fail "PulseAudio has sinks '${sinks//$'\n'/ }' instead of only lullet_sink"
    return 1
  fi
}

_harness_build_tray_check() {
  local cc
  for cc in cc gcc g++; do
    command -v "$cc" >/dev/null && break
    cc=
  done
  [[ -n $cc ]] || {
    _harness_fail "no C compiler for the tray check (run scripts/deps.sh test)"
    return 1
  }
  cat >"$HARNESS_DIR/traycheck.c" <<'EOF'
/* Exits 0 and prints the owner when screen 0's system tray selection is held. */
#include <X11/Xlib.h>
#include <stdio.h>
int main(int argc, char** argv) {
  Display* d = XOpenDisplay(argc > 1 ? argv[1] : NULL);
  if (!d) return 2;
  char name[64];
  snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(d));
  Window owner = XGetSelectionOwner(d, XInternAtom(d, name, False));
  if (owner != None) printf("0x%lx\n", (unsigned long)owner);
  XCloseDisplay(d);
  return owner != None ? 0 : 1;
}
EOF
  local lang=c
  [[ $cc == g++ ]] && lang=c++
  if ! "$cc" -x "$lang" "$HARNESS_DIR/traycheck.c" -o "$HARNESS_DIR/traycheck" -lX11 \
    >"$HARNESS_LOG_DIR/traycheck-build.log" 2>&1; then
    _harness_log_tail "$HARNESS_LOG_DIR/traycheck-build.log"
    _harness_fail "could not build the tray check (needs libx11-dev: run scripts/deps.sh test)"
    return 1
  fi
}

harness_fluxbox_rc() {
  local rc=$1/.fluxbox
  shift
  mkdir -p "$rc" || return 1
  # Every file fluxbox looks for exists, so it neither writes defaults nor opens an error window.
  printf '%s\n' "session.menuFile: $rc/menu" "session.keyFile: $rc/keys" \
    "session.appsFile: $rc/apps" "session.slitlistFile: $rc/slitlist" \
    "session.styleOverlay: $rc/overlay" \
    'session.styleFile: /usr/share/fluxbox/styles/Squared_for_Debian' "$@" >"$rc/init"
  echo 'background: none' >"$rc/overlay"
  printf '[begin] (fluxbox)\n[end]\n' >"$rc/menu"
  # Alt+F4 closes the focused window, as users close windows; tests use it to ask a window to close
  # through the window manager.
  echo 'Mod1 F4 :Close' >"$rc/keys"
  : >"$rc/apps"
  : >"$rc/slitlist"
}

# The monitors of HARNESS_MONITORS, each WxH+X+Y at 96 dpi.
_harness_set_monitors() {
  local monitor w h x y i=0 output=screen
  for monitor in ${HARNESS_MONITORS:-}; do
    IFS='x+' read -r w h x y <<<"$monitor"
    if ! xrandr --setmonitor "harness$i" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" \
      "$output" >/dev/null 2>>"$HARNESS_LOG_DIR/xrandr.log"; then
      _harness_log_tail "$HARNESS_LOG_DIR/xrandr.log"
      _harness_fail "monitor $monitor could not be set"
      return 1
    fi
    output=none
    i=$((i + 1))
  done
}

# Whether a window manager runs on the display (it names its check window on the root).
harness_wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

_harness_start_wm() {
  local wm=${HARNESS_WM:-fluxbox}
  case $wm in
    fluxbox) _harness_start_fluxbox ;;
    *)
      local log=$HARNESS_LOG_DIR/$wm.log home=$HARNESS_DIR/$wm pid
      mkdir -p "$home"
      if [[ $wm == mutter ]]; then
        HOME=$home LC_ALL=C mutter --x11 --sm-disable >"$log" 2>&1 &
      else
        HOME=$home LC_ALL=C openbox --sm-disable >"$log" 2>&1 &
      fi
      pid=$!
      _harness_track "$pid" "$wm"
      if ! _harness_poll "$pid" 10000 harness_wm_running; then
        _harness_log_tail "$log"
        _harness_fail "$wm did not start"
        return 1
      fi
      ;;
  esac
}

_harness_start_fluxbox() {
  local log=$HARNESS_LOG_DIR/fluxbox.log home=$HARNESS_DIR/fluxbox pid
  harness_fluxbox_rc "$home" \
    'session.configVersion: 13' \
    'session.screen0.workspaces: 1' \
    'session.screen0.workspaceNames: Desktop,' \
    'session.screen0.focusNewWindows: true' \
    'session.screen0.toolbar.visible: true' \
    'session.screen0.toolbar.tools: systemtray' \
    'session.screen0.toolbar.autoHide: false' \
    'session.screen0.toolbar.placement: BottomCenter' \
    'session.screen0.toolbar.widthPercent: 100' \
    'session.screen0.toolbar.height: 24' \
    'session.screen0.toolbar.layer: Dock' \
    'session.screen0.toolbar.maxOver: false' \
    'session.screen0.slit.acceptKdeDockapps: false' \
    'session.screen0.slit.autoHide: false' \
    'session.screen0.slit.placement: RightBottom' \
    'session.screen0.slit.maxOver: false'
  HOME=$home LC_ALL=C fluxbox -display "$DISPLAY" -rc "$home/.fluxbox/init" >"$log" 2>&1 &
  pid=$!
  _harness_track "$pid" fluxbox
  if ! _harness_poll "$pid" 10000 "$HARNESS_DIR/traycheck" "$DISPLAY"; then
    _harness_log_tail "$log"
    if harness_alive "$pid"; then
      _harness_fail "fluxbox started but its system tray did not own _NET_SYSTEM_TRAY_S0 within 10 s"
    else
      _harness_fail "fluxbox did not start (it exited)"
    fi
    return 1
  fi
}

harness_start() {
  if [[ -n ${_harness_pids+x} ]]; then
    _harness_fail "harness_start: already started (HARNESS_DIR=$HARNESS_DIR)"
    return 1
  fi
  local tool
  local wm=${HARNESS_WM:-fluxbox}
  case $wm in
    fluxbox | openbox | mutter) ;;
    *)
      _harness_fail "HARNESS_WM=$wm: not fluxbox, openbox or mutter"
      return 1
      ;;
  esac
  for tool in Xvfb xdpyinfo xprop xrandr dbus-daemon pulseaudio pactl parecord $wm xdotool import; do
    command -v "$tool" >/dev/null || {
      _harness_fail "$tool is missing (run scripts/deps.sh test)"
      return 1
    }
  done

  local v
  _harness_saved_env=
  for v in $(_harness_env_vars); do
    if [[ -n ${!v+x} ]]; then
      _harness_saved_env+="export $v=$(printf %q "${!v}");"
    else
      _harness_saved_env+="unset $v;"
    fi
  done
  _harness_pids=()
  trap harness_stop EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM

  HARNESS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lullet-desktop.XXXXXX") || {
    _harness_fail "cannot make a temp folder"
    harness_stop
    return 1
  }
  export HARNESS_DIR
  HARNESS_LOG_DIR=${HARNESS_LOG_DIR:-$HARNESS_DIR/logs}
  mkdir -p "$HARNESS_LOG_DIR"
  export LC_ALL=C.UTF-8 LANG=C.UTF-8

  if ! _harness_build_tray_check || ! _harness_start_x || ! _harness_start_dbus ||
    ! _harness_start_pulse || ! _harness_set_monitors || ! _harness_start_wm; then
    harness_stop
    return 1
  fi

  harness_fresh_home "$HARNESS_DIR/session" || {
    harness_stop
    return 1
  }
  export QT_QPA_PLATFORM=xcb XDG_SESSION_TYPE=x11
  unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION SESSION_MANAGER \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
}

# Ends one tracked process, but only if PID still names the process we started.
_harness_end_tracked() {
  local pid=${1%%:*} rest=${1#*:}
  local start=${rest%%:*} name=${rest#*:} now
  now=$(_harness_starttime "$pid") || return 0
  [[ $now == "$start" ]] || return 0
  if harness_alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    if ! harness_poll 5 ! harness_alive "$pid"; then
      echo "harness: $name ($pid) ignored SIGTERM for 5 s; sending SIGKILL" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  wait "$pid" 2>/dev/null || true
  return 0
}

harness_stop() {
  [[ -n ${_harness_recorder_pid:-} ]] && harness_record_stop
  [[ -n ${_harness_pids+x} ]] || return 0
  local i
  for ((i = ${#_harness_pids[@]} - 1; i >= 0; i--)); do
    _harness_end_tracked "${_harness_pids[i]}"
  done
  unset _harness_pids
  local dir=${HARNESS_DIR:-}
  eval "$_harness_saved_env"
  unset _harness_saved_env
  if [[ -n $dir && -d $dir && ${HARNESS_KEEP:-0} != 1 ]]; then
    rm -rf -- "$dir"
  fi
  return 0
}

harness_screenshot() {
  local file=$1 window=${2:-root}
  [[ -n $file ]] || {
    _harness_fail "usage: harness_screenshot FILE [WINDOW]"
    return 1
  }
  rm -f -- "$file"
  if ! import -display "$DISPLAY" -window "$window" "$file" || [[ ! -s $file ]]; then
    _harness_fail "screenshot of window $window into $file failed"
    return 1
  fi
}

harness_wait_window() {
  local regex=$1 secs=${2:-10} ids
  [[ -n $regex ]] || {
    _harness_fail "usage: harness_wait_window REGEX [SECS]"
    return 1
  }
  local deadline=$(($(_harness_now_ms) + secs * 1000))
  while :; do
    # Without --onlyvisible Qt's hidden helper windows would match too.
    ids=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null) || true
    if [[ -n $ids ]]; then
      echo "${ids%%$'\n'*}"
      return 0
    fi
    (($(_harness_now_ms) < deadline)) || break
    sleep 0.1
  done
  local id names=
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    names+=" \"$(xdotool getwindowname "$id" 2>/dev/null || true)\""
  done
  _harness_fail "no visible window titled /$regex/ within $secs s; visible:${names:- none}"
}

harness_kill_pid() {
  local pid=$1 secs=${2:-5}
  [[ $pid =~ ^[0-9]+$ ]] || {
    _harness_fail "harness_kill_pid: '$pid' is not a PID"
    return 1
  }
  if harness_alive "$pid"; then
    if [[ $(_harness_ppid "$pid") != "$BASHPID" ]]; then
      _harness_fail "harness_kill_pid: $pid is not a child of this shell; leaving it alone"
      return 1
    fi
    kill -TERM "$pid" 2>/dev/null || true
    if ! harness_poll "$secs" ! harness_alive "$pid"; then
      echo "harness: $pid ignored SIGTERM for $secs s; sending SIGKILL" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  wait "$pid" 2>/dev/null || true
  return 0
}

harness_record_start() {
  local file=$1 pid
  [[ -n $file ]] || {
    _harness_fail "usage: harness_record_start FILE"
    return 1
  }
  [[ -z ${_harness_recorder_pid:-} ]] || {
    _harness_fail "a recording is already running"
    return 1
  }
  # Background jobs of a script start with SIGINT ignored; parecord needs it to finish the file.
  env --default-signal=INT parecord --device=lullet_sink.monitor --latency-msec=20 \
    --file-format=wav "$file" >"${HARNESS_DIR:-/tmp}/parecord.log" 2>&1 &
  pid=$!
  _harness_recorder_pid=$pid
  _harness_recorder_file=$file
  # Wait until the stream is connected, or the first moments of a sound would be lost.
  if ! _harness_poll "$pid" 5000 eval \
    "pactl list source-outputs | grep -q 'application.process.id = \"$pid\"'"; then
    _harness_log_tail "${HARNESS_DIR:-/tmp}/parecord.log"
    harness_record_stop 2>/dev/null
    _harness_fail "parecord did not start recording lullet_sink.monitor within 5 s"
    return 1
  fi
}

harness_record_stop() {
  local pid=${_harness_recorder_pid:-} file=${_harness_recorder_file:-}
  [[ -n $pid ]] || {
    _harness_fail "no recording is running"
    return 1
  }
  unset _harness_recorder_pid _harness_recorder_file
  # SIGINT, not SIGTERM: parecord then writes out its buffer and the WAV header.
  kill -INT "$pid" 2>/dev/null || true
  if ! harness_poll 5 ! harness_alive "$pid"; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    _harness_fail "parecord ignored SIGINT for 5 s; $file may be incomplete"
    return 1
  fi
  wait "$pid" 2>/dev/null || true
  [[ -s $file ]] || {
    _harness_fail "recording $file is empty"
    return 1
  }
}

harness_export_functions() {
  local f
  for f in $(compgen -A function harness_) $(compgen -A function _harness_); do
    export -f "${f?}"
  done
}
