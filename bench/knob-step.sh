#!/usr/bin/env bash
# The knob step through the whole window: Page Up / Page Down pressed on the
# output panel's focused gain knob (each press changes the gain step: knob,
# label and curve change) and on a plain Qt dial with a label, both windows
# on one virtual X display, timed from the key press to the window's last
# repaint (XTest and XDamage). Rounds alternate between the two windows so
# that both see the same load; the medians and their ratio are printed.
#
#     bench/knob-step.sh [BUILD_DIR] [PRESSES_PER_ROUND] [ROUNDS]
set -euo pipefail

build="${1:-build}"
presses="${2:-40}"
rounds="${3:-5}"
window="$build/bench/qr5530-stepwindow"
xstep="$build/bench/qr5530-xstep"
for p in "$window" "$xstep"; do
  [ -x "$p" ] || { echo "error: $p is not built (the driver needs libxtst-dev and libxdamage-dev)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "error: Xvfb is not installed" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# a display number of its own, chosen by the server
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "error: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb

start_window() { # MODE Y OUT
  "$window" "$1" "$2" >"$3" 2>"$3.err" &
  pids+=($!)
  for _ in $(seq 100); do grep -q '^window ' "$3" && break; sleep 0.1; done
  grep -q '^window ' "$3" || { echo "error: the $1 window did not come up" >&2; cat "$3.err" >&2; exit 1; }
  sed -n 's/^window //p' "$3"
}
panel="$(start_window panel 0 "$work/panel.out")"
plain="$(start_window plain 520 "$work/plain.out")"

for r in $(seq "$rounds"); do
  "$xstep" "$panel" "$presses" >>"$work/panel.us"
  "$xstep" "$plain" "$presses" >>"$work/plain.us"
done

median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
count() { wc -l <"$1" | tr -d ' '; }
p="$(median "$work/panel.us")"
q="$(median "$work/plain.us")"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %8s %10s\n' "window" "presses" "median_us"
printf '%-28s %8s %10s\n' "output panel, gain knob" "$(count "$work/panel.us")" "$p"
printf '%-28s %8s %10s\n' "plain Qt dial and label" "$(count "$work/plain.us")" "$q"
awk -v p="$p" -v q="$q" 'BEGIN {printf "x_plain_dial %.2f\n", p / q}'
