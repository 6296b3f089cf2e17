#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# panel need and is not there yet. Safe to run again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  qt6-websockets-dev libqrencode-dev   # the remote page: its live messages, the QR code of its address
  qt6-tools-dev qt6-l10n-tools   # lupdate and lrelease: the English translation
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev   # the preset reader's fuzz target (libFuzzer)
  fonts-wqy-microhei   # Chinese glyphs for the unit's own texts
  dpkg-dev desktop-file-utils lintian   # the Debian package and its checks
  xvfb xauth x11-utils # the window-title check runs the panel on a virtual X display
  libxtst-dev libxdamage-dev   # bench/knob-step.sh presses keys and watches repaints under Xvfb
  dbus at-spi2-core python3-pyatspi   # scripts/atspi-check.sh
  chromium chromium-driver   # the remote page's test in a headless browser
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -v 2>/dev/null; then
  as_root=(sudo)
else
  echo "error: these packages are missing and neither root nor sudo is available:" >&2
  echo "  ${missing[*]}" >&2
  echo "Ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
