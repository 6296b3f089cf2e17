#!/usr/bin/env bash
# Checks the panel's accessibility under a virtual display: starts the unit
# simulator on loopback, a private D-Bus session (the accessibility bus
# starts in it), a virtual X display with the panel linked to the simulator,
# and scripts/atspi-check.py, which drives every panel once through AT-SPI
# (tabs, knobs, a fader, a matrix knob, a switch, the Copy to... chooser and
# the menu). The unit's fetched image must then hold what was set.
#
#   atspi-check.sh                  builds and uses QR_BUILD_DIR (default build)
#   atspi-check.sh PANEL SIM CTL    uses these programs (the test suite's way)
#
# Every process it starts ends with it; the whole check is bounded in time
# (QR_ATSPI_SECONDS, default 150) and fails with a message rather than hang.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -eq 3 ]; then
  panel="$1" sim="$2" ctl="$3"
else
  dir="$root/${QR_BUILD_DIR:-build}"
  "$root/scripts/deps.sh"
  ninja -C "$dir" qr5530-panel qr5530-sim qr5530ctl >/dev/null
  panel="$dir/apps/qr5530-panel" sim="$dir/apps/qr5530-sim" ctl="$dir/apps/qr5530ctl"
fi
limit="${QR_ATSPI_SECONDS:-150}"

for tool in xvfb-run dbus-run-session timeout /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "error: python3-pyatspi is missing (scripts/deps.sh installs it)" >&2; exit 1; }
[ -x /usr/libexec/at-spi-bus-launcher ] || [ -x /usr/lib/at-spi2-core/at-spi-bus-launcher ] ||
  { echo "error: the accessibility bus (at-spi2-core) is missing (scripts/deps.sh installs it)" >&2; exit 1; }

work="$(mktemp -d)"
simpid=""
cleanup() {
  if [ -n "$simpid" ]; then kill "$simpid" 2>/dev/null || true; wait "$simpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$sim" --port 0 --no-pty >"$work/sim.out" 2>"$work/sim.err" &
simpid=$!
for _ in $(seq 100); do
  grep -q '^ready' "$work/sim.out" && break
  kill -0 "$simpid" 2>/dev/null || { echo "error: the unit simulator did not start" >&2; cat "$work/sim.err" >&2; exit 1; }
  sleep 0.1
done
target="$(sed -n 's/^tcp //p' "$work/sim.out")"
[ -n "$target" ] || { echo "error: the unit simulator did not say its address" >&2; exit 1; }

# Inside one private session bus: the panel on its own X display, then the
# script. The panel is ended by its process id; xvfb-run then stops its X
# server, and the session bus, when it closes, the accessibility bus.
export QR_PANEL="$panel" QR_TARGET="$target" QR_SCRIPT="$root/scripts/atspi-check.py" QR_WORK="$work"
status=0
timeout --kill-after=10 "$limit" dbus-run-session -- bash -c '
  set -u
  export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    sh -c "echo \$\$ >\"\$QR_WORK/panel.pid\"; exec \"\$QR_PANEL\" --target \"\$QR_TARGET\" --no-port-scan" \
    >"$QR_WORK/panel.log" 2>&1 &
  xvfb=$!
  status=0
  /usr/bin/python3 "$QR_SCRIPT" qr5530-panel >"$QR_WORK/script.out" 2>&1 || status=$?
  [ -s "$QR_WORK/panel.pid" ] && kill "$(cat "$QR_WORK/panel.pid")" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  exit $status
' 2>"$work/dbus.log" || status=$?
cat "$work/script.out" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 124 ] && echo "error: the accessibility check took longer than ${limit}s" >&2
  echo "error: the accessibility check failed (status $status); the panel said:" >&2
  sed 's/^/  /' "$work/panel.log" >&2 2>/dev/null || true
  exit 1
fi

# What the script set must have reached the unit: fetch its image.
timeout 30 "$ctl" --target "$target" fetch --out "$work/unit.bin"
byte() { od -An -tu1 -j"$1" -N1 "$work/unit.bin" | tr -d ' '; }
# Image offsets: 8 reserved bytes, InFilterBlock (168), CompBlock (56), then
# ChannelBlock: input levels at 33 + 3i, matrix at 56 + 8 in + out, output
# equaliser gains at 145 + 45 out + 3 band.
channel=$((8 + 168 + 56))
failures=0
expect() {
  local what="$1" at="$2" want="$3" got
  got="$(byte "$at")"
  if [ "$got" = "$want" ]; then echo "unit: $what = $got"; else
    echo "FAILED: unit: $what = $got, expected $want" >&2; failures=$((failures + 1)); fi
}
expect "input 1 level" $((channel + 33)) 70
expect "matrix IN 2 > OUT 2" $((channel + 56 + 8 + 1)) 60
expect "output 1 band 1 gain" $((channel + 145)) 24
expect "output 2 band 1 gain (copied)" $((channel + 145 + 45)) 24
expect "output 3 band 1 gain (copied)" $((channel + 145 + 90)) 24
expect "output 4 band 1 gain (not copied)" $((channel + 145 + 135)) 18
# OutLimiterBlock at 760, 5 bytes per output, the threshold second.
expect "output 1 limiter threshold" $((760 + 1)) 105
expect "output 2 limiter threshold (copied)" $((760 + 5 + 1)) 105
[ "$failures" -eq 0 ] || exit 1
echo "atspi-check: ok"
