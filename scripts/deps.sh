#!/usr/bin/env bash
# Installs the Debian packages Lullet needs that this machine lacks.
#
# Usage: scripts/deps.sh build|test
#   build  what building the program takes
#   test   that plus Google Benchmark, the headless desktop (X, window manager with a tray, sound
#          server, xdotool, wmctrl, ImageMagick, sox), headless Wayland compositors (weston,
#          mutter with XWayland, KWin with XWayland and Breeze title bars, sway with wtype to
#          type into it, GNOME Shell with its AppIndicator tray and gjs for its notification
#          service), clang-format and clang-tidy, shellcheck, and stress-ng to try the journeys
#          on a loaded machine
#
# dbus-x11 is deliberately never installed: with it, libdbus launches a session bus of its own
# whenever DBUS_SESSION_BUS_ADDRESS is unset, and that bus outlives the test run.
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libsodium-dev
  libxcb1-dev libxcb-randr0-dev libxcb-screensaver0-dev libx11-dev libgl-dev qt6-multimedia-dev
  qt6-svg-dev fonts-liberation fonts-dancingscript libwayland-dev wayland-protocols
  plasma-wayland-protocols)
test_packages=("${build_packages[@]}" libbenchmark-dev xvfb x11-utils x11-xserver-utils xdotool
  imagemagick x11-apps fluxbox dbus pulseaudio pulseaudio-utils sox clang-format clang-tidy
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good clang libclang-rt-14-dev llvm-14
  desktop-file-utils appstream xfce4-panel xfconf tesseract-ocr trayer openbox weston qt6-wayland
  mutter xwayland shellcheck libglib2.0-bin at-spi2-core python3-pyatspi python3-gi python3-dbus
  kwin-wayland kwin-style-breeze sway wtype
  stress-ng wmctrl gnome-shell gnome-shell-extension-appindicator gjs)

case ${1:-} in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *)
    echo "usage: scripts/deps.sh build|test" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "deps.sh: dpkg-query and apt-get not found; Lullet is built on Debian 12" >&2
  exit 1
fi

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]
}

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]} > 0)) || exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "deps.sh: these packages are missing: ${missing[*]}" >&2
  echo "deps.sh: installing them needs root, and sudo is not installed; run this as root" >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"

still=()
for package in "${missing[@]}"; do
  installed "$package" || still+=("$package")
done
if ((${#still[@]} > 0)); then
  echo "deps.sh: still missing after apt-get install: ${still[*]}" >&2
  exit 1
fi
if installed dbus-x11; then
  echo "deps.sh: warning: dbus-x11 is installed; it starts stray session buses in tests" >&2
fi
