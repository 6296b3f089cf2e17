#!/usr/bin/env bash
# Checks the panel's accessibility under a virtual display: starts the unit
# simulator on loopback, the panel linked to it with the accessibility bus
# on, and scripts/atspi-check.py, which reads every knob of both channel
# panels through AT-SPI and sets the input compressor's Depth knob to 60.
# The unit's fetched image must then hold 60 there.
#   atspi-check.sh        (QR_BUILD_DIR names the build directory, default build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/${QR_BUILD_DIR:-build}"
"$root/scripts/deps.sh"
ninja -C "$dir" qr5530-panel qr5530-sim qr5530ctl >/dev/null

work="$(mktemp -d)"
# The panel remembers its target and window in the user's settings: a
# check keeps its own, in the scratch folder.
export XDG_CONFIG_HOME="$work/config"
sim=""
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$dir/apps/qr5530-sim" --port 0 --no-pty >"$work/sim.out" 2>"$work/sim.err" &
sim=$!
for _ in $(seq 100); do
  grep -q '^ready' "$work/sim.out" && break
  kill -0 "$sim" 2>/dev/null || { echo "error: the unit simulator did not start" >&2; exit 1; }
  sleep 0.1
done
target="$(sed -n 's/^tcp //p' "$work/sim.out")"

# One private session bus for the accessibility bus, the panel and the script.
export QR_PANEL="$dir/apps/qr5530-panel" QR_TARGET="$target" QR_SCRIPT="$root/scripts/atspi-check.py"
export QR_WORK="$work"
dbus-run-session -- bash -c '
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 xvfb-run -a -s "-screen 0 1280x900x24" \
    sh -c "echo \$\$ >\"\$QR_WORK/panel.pid\"; exec \"\$QR_PANEL\" --target \"\$QR_TARGET\" --no-port-scan" \
    >"$QR_WORK/panel.log" 2>&1 &
  xvfb=$!
  status=0
  /usr/bin/python3 "$QR_SCRIPT" qr5530-panel 2>&1 || status=$?
  # The panel ends; xvfb-run then stops its X server.
  [ -s "$QR_WORK/panel.pid" ] && kill "$(cat "$QR_WORK/panel.pid")" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  exit $status
' 2>"$work/dbus.log"

# Compressor record of input 1 starts at image byte 176; Depth is its byte 3.
"$dir/apps/qr5530ctl" --target "$target" fetch --out "$work/unit.bin"
depth="$(od -An -tu1 -j179 -N1 "$work/unit.bin" | tr -d ' ')"
echo "unit's input 1 compressor depth step: $depth"
[ "$depth" = 60 ] || { echo "error: the unit did not get the knob's packet" >&2; exit 1; }
echo "atspi-check: ok"
