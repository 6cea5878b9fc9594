#!/usr/bin/env bash
# A headless Wayland desktop for one case: weston 10 with its desktop shell (a panel at the top, a
# title bar drawn by the client) on one 1920x1080 output, drawn by the CPU renderer so that
# weston-screenshooter can read the pixels back (--debug allows it). Sourced by cases/*.sh after
# journey-lib.sh; the session bus and PulseAudio come from the shared desktop (case.sh).
#
# Headless weston has no input devices: nothing can be clicked or typed into a Wayland window, so
# a case drives Lullet by its clock (Options.dat) and reads what it shows from screenshots and from
# the client's own protocol log (WAYLAND_DEBUG=1 prints every request it sends to stderr).
#
#   wayland_start                 start weston on a socket of its own, in a runtime folder of its
#                                 own (0700); exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY
#   wayland_stop                  end weston (and with it its shell), drop the runtime folder
#   wayland_start_lullet LOG      start the installed lullet on Wayland (no DISPLAY, so nothing of
#                                 it reaches X), its stderr (the protocol log) into LOG
#   wayland_screenshot FILE       PNG of the whole output
#   wayland_titles LOG            every title the client gave a toplevel, one a line:
#                                 "TOPLEVEL COMMITTED TITLE", COMMITTED 1 when the toplevel's
#                                 surface was committed after that title and before the next one,
#                                 "-" when the next came within 100 ms (replaced, not shown), else 0
#   wayland_toplevel_of LOG TITLE the xdg_toplevel id that last got TITLE
#   wayland_fullscreen LOG ID     true when the compositor configured toplevel ID full screen
#   wayland_title_bar PNG BASE    the text of the title bar above the settings window (tesseract;
#                                 its enlarged picture goes to BASE.png), found by the word
#                                 "Images." at the window's top left

WAYLAND_WIDTH=1920
WAYLAND_HEIGHT=1080

_wayland_fail() {
  echo "wayland: $*" >&2
  return 1
}

wayland_start() {
  local tool
  if tool=$(missing_tool weston weston-screenshooter tesseract); then
    _wayland_fail "$tool is missing (run scripts/deps.sh test)"
    return 1
  fi
  WAYLAND_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lullet-wayland.XXXXXX") || return 1
  own_runtime "$WAYLAND_DIR" || return 1
  mkdir -p "$WAYLAND_DIR/shots"
  export WAYLAND_DISPLAY=lullet-wayland
  # --no-config: no weston.ini of the machine's; --idle-time=0: the output never blanks.
  weston --backend=headless-backend.so --use-pixman --width=$WAYLAND_WIDTH \
    --height=$WAYLAND_HEIGHT --socket="$WAYLAND_DISPLAY" --debug --idle-time=0 --no-config \
    >"${ARTIFACTS:-$WAYLAND_DIR}/weston.log" 2>&1 &
  WAYLAND_PID=$!
  # Ready once a client gets a picture back and two pictures in a row agree: the shell fades the
  # desktop in after start-up.
  local i last='' now
  for ((i = 0; i < 100; i++)); do
    harness_alive "$WAYLAND_PID" || {
      tail -n 15 "${ARTIFACTS:-$WAYLAND_DIR}/weston.log" >&2
      _wayland_fail "weston exited at start-up"
      return 1
    }
    if [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] &&
      wayland_screenshot "$WAYLAND_DIR/ready.png" 2>/dev/null; then
      now=$(/usr/bin/convert "$WAYLAND_DIR/ready.png" -scale 8x8! -depth 8 txt:- | md5sum)
      [[ $now == "$last" ]] && return 0
      last=$now
    fi
    sleep 0.2
  done
  _wayland_fail "weston did not show a settled desktop within 20 s"
}

wayland_stop() {
  [[ -n ${WAYLAND_PID:-} ]] && harness_kill_pid "$WAYLAND_PID"
  WAYLAND_PID=
  [[ -n ${WAYLAND_DIR:-} ]] && rm -rf -- "$WAYLAND_DIR"
  WAYLAND_DIR=
}

wayland_start_lullet() {  # LOG
  # shellcheck disable=SC2153 # LULLET_DIR comes from case.sh
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$LULLET_DIR/lullet" \
    >"$ARTIFACTS/lullet.out" 2>"$1" &
  # shellcheck disable=SC2034 # for the case
  LULLET_PID=$!
}

wayland_screenshot() {  # FILE
  local shots
  rm -f "$WAYLAND_DIR"/shots/*.png
  # The shooter names its file by the time and writes it into the current folder.
  (cd "$WAYLAND_DIR/shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
  shots=("$WAYLAND_DIR"/shots/*.png)
  [[ -s ${shots[0]} ]] || return 1
  mv -- "${shots[0]}" "$1"
}

# Requests in the log look like
#   [1234.567]  -> xdg_wm_base@9.get_xdg_surface(new id xdg_surface@16, wl_surface@7)
#   [1234.567]  -> xdg_surface@16.get_toplevel(new id xdg_toplevel@14)
#   [1234.567]  -> xdg_toplevel@14.set_title("Lullet")
#   [1234.567]  -> wl_surface@7.commit()
wayland_titles() {  # LOG
  awk '
    # The number at the start of a piece the line was split into.
    function id(s) { return s + 0 }
    function ms(line) { sub(/^\[/, "", line); return line + 0 }
    function flush(t) { if (t in title) print t, committed[t], title[t]; delete title[t] }
    / -> xdg_wm_base@[0-9]+\.get_xdg_surface\(/ {
      split($0, a, "new id xdg_surface@"); xs = id(a[2])
      split($0, b, "wl_surface@"); surface_of_xdg[xs] = id(b[2])
    }
    / -> xdg_surface@[0-9]+\.get_toplevel\(/ {
      split($0, a, "xdg_surface@"); xs = id(a[2])
      split($0, b, "xdg_toplevel@"); t = id(b[2])
      surface[t] = surface_of_xdg[xs]
    }
    / -> xdg_toplevel@[0-9]+\.set_title\(/ {
      split($0, a, "xdg_toplevel@"); t = id(a[2])
      # A title replaced within the same moment (the clock writes two on one tick) was never
      # meant to be seen.
      if (t in title && committed[t] == 0 && ms($1) - when[t] < 100) committed[t] = "-"
      flush(t)
      when[t] = ms($1)
      s = $0; sub(/^[^"]*"/, "", s); sub(/"\)$/, "", s)
      title[t] = s; committed[t] = 0
    }
    / -> wl_surface@[0-9]+\.commit\(\)/ {
      split($0, a, "wl_surface@"); s = id(a[2])
      for (t in title) if (surface[t] == s) committed[t] = 1
    }
    END { for (t in title) flush(t) }
  ' "$1"
}

wayland_toplevel_of() {  # LOG TITLE
  grep -F " -> xdg_toplevel@" "$1" | grep -F ".set_title(\"$2\")" | tail -n 1 |
    sed 's/.*xdg_toplevel@\([0-9]*\)\..*/\1/'
}

# The compositor's configure events carry the states as an array of 32-bit values; 2 is
# fullscreen. WAYLAND_DEBUG prints the array only as its size, so the test relies on the size the
# compositor asks for: the whole output.
wayland_fullscreen() {  # LOG ID
  grep -q "xdg_toplevel@$2\.configure($WAYLAND_WIDTH, $WAYLAND_HEIGHT," "$1"
}

wayland_title_bar() {  # PNG TEXTFILE-BASE
  local x y
  read -r x y < <(OMP_THREAD_LIMIT=1 tesseract "$1" - tsv 2>/dev/null |
    awk -F'\t' '$12 == "Images." {print $7, $8; exit}')
  [[ -n $x ]] || return 1
  # Qt draws the bar 30 pixels high over the whole width of the window, its text grey on light
  # grey; made black on white and enlarged, tesseract reads it as one line.
  /usr/bin/convert "$1" -crop "457x26+$((x - 1))+$((y - 34))" +repage -colorspace gray \
    -threshold 88% -resize 400% "$2.png" || return 1
  OMP_THREAD_LIMIT=1 tesseract "$2.png" - --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ *$//'
}
