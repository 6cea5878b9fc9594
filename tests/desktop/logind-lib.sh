# shellcheck shell=bash
# A stand-in logind on a system bus of the journey's own (exported as DBUS_SYSTEM_BUS_ADDRESS, so
# the program started after it sees it as the machine's), and a stand-in screen saver on the
# desktop's session bus. The journey locks and unlocks the screen and puts the machine to sleep
# through them; neither does either. Both end with the case. Needs journey-lib.sh.

STAND_INS=$(dirname "${BASH_SOURCE[0]}")/stand-ins

# Waits up to 10 s for FILE to be written by process PID.
_standin_ready() {  # PID FILE WHAT
  harness_poll 10 test -s "$2" || fail "$3 did not start: $(cat "$ARTIFACTS/$3.log" 2>/dev/null)"
  kill -0 "$1" 2>/dev/null || fail "$3 ended as it started"
}

# A bus daemon of its own and logind on it, the program's session SESSION_ID.
start_standin_logind() {  # [SESSION_ID]
  local dir pid
  dir=$(temp_dir)
  harness_bus_conf "$dir/bus" >"$dir/bus.conf"
  dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile --nosyslog --print-address=3 \
    3>"$dir/address" >"$ARTIFACTS/system-bus.log" 2>&1 &
  pid=$!
  at_exit kill "$pid"
  harness_poll 10 test -s "$dir/address" || fail "the stand-in system bus did not start"
  read -r STANDIN_SYSTEM_BUS <"$dir/address"
  export DBUS_SYSTEM_BUS_ADDRESS=$STANDIN_SYSTEM_BUS
  export XDG_SESSION_ID=${1:-c1}
  /usr/bin/python3 "$STAND_INS/logind.py" logind "$STANDIN_SYSTEM_BUS" "$XDG_SESSION_ID" \
    "$dir/logind.ready" >"$ARTIFACTS/logind.log" 2>&1 &
  pid=$!
  at_exit kill "$pid"
  _standin_ready "$pid" "$dir/logind.ready" logind
}

# A screen saver owning SERVICE on the session bus.
start_standin_screensaver() {  # SERVICE
  local dir pid
  dir=$(temp_dir)
  /usr/bin/python3 "$STAND_INS/logind.py" screensaver "$DBUS_SESSION_BUS_ADDRESS" "$1" \
    "$dir/saver.ready" >"$ARTIFACTS/screensaver.log" 2>&1 &
  pid=$!
  at_exit kill "$pid"
  _standin_ready "$pid" "$dir/saver.ready" screensaver
  STANDIN_SAVER=$1
}

_standin_call() {  # ADDRESS SERVICE METHOD BOOL
  dbus-send --bus="$1" --print-reply --dest="$2" /org/lullet/StandIn "org.lullet.StandIn.$3" \
    "boolean:$4" >/dev/null || fail "the stand-in did not take $3($4)"
}

# logind's session locked (true) or unlocked (false).
standin_locked() { _standin_call "$STANDIN_SYSTEM_BUS" org.freedesktop.login1 SetLocked "$1"; }
# logind's PrepareForSleep(true) as the machine would go to sleep, (false) as it is back.
standin_sleep() { _standin_call "$STANDIN_SYSTEM_BUS" org.freedesktop.login1 PrepareForSleep "$1"; }
# The screen saver active (true) or not (false).
standin_saver_active() {
  _standin_call "$DBUS_SESSION_BUS_ADDRESS" "$STANDIN_SAVER" SetActive "$1"
}
