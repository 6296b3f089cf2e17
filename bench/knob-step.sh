#!/usr/bin/env bash
# The knob step through the whole window: Page Up / Page Down pressed on a
# focused equaliser gain knob (each press changes the gain step: knob,
# label and curve change), timed from the key press to the window's last
# repaint (XTest and XDamage), in three windows on one virtual X display:
#
#   - the program's own window, qr5530-panel, linked over TCP to the unit
#     simulator on a loopback address of its own, on Filter Out with the
#     band gain knob focused by keys as a user would (Ctrl+Tab to the tab,
#     Tab to the knob);
#   - the output panel alone in a window of its own (qr5530-stepwindow),
#     linked over a serial port that counts packets;
#   - a plain Qt dial with a label that follows it, the baseline.
#
# Rounds alternate between the windows so that all see the same load; the
# medians, their ratios to the plain dial and the rectangles of the window
# each press damages are printed.
#
#     bench/knob-step.sh [BUILD_DIR] [PRESSES_PER_ROUND] [ROUNDS]
#
# KNOB_TABS (default 32) is how many Tab presses lead from the Filter Out
# tab to the band gain knob; the run stops, saying what the press changed,
# when the knob so reached is not a band gain.
set -euo pipefail

build="${1:-build}"
presses="${2:-40}"
rounds="${3:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
window="$build/bench/qr5530-stepwindow"
xstep="$build/bench/qr5530-xstep"
xwin="$build/bench/qr5530-xwin"
panelbin="$build/apps/qr5530-panel"
simbin="$build/apps/qr5530-sim"
ctl="$build/apps/qr5530ctl"
for p in "$window" "$xstep" "$xwin" "$panelbin" "$simbin" "$ctl"; do
  [ -x "$p" ] || { echo "error: $p is not built (the drivers need libxtst-dev and libxdamage-dev)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "error: Xvfb is not installed" >&2; exit 1; }

# shellcheck source=window/display.sh
. "$here/window/display.sh"
# The program's window on the left, the two small ones to its right.
start_display 2400x1100

start_window() { # MODE Y X OUT
  "$window" "$1" "$2" "$3" >"$4" 2>"$4.err" &
  pids+=($!)
  for _ in $(seq 100); do grep -q '^window ' "$4" && break; sleep 0.1; done
  grep -q '^window ' "$4" || { echo "error: the $1 window did not come up" >&2; cat "$4.err" >&2; exit 1; }
  sed -n 's/^window //p' "$4"
}
panel="$(start_window panel 0 1400 "$work/panel.out")"
plain="$(start_window plain 520 1400 "$work/plain.out")"

# The unit simulator on a loopback address of its own, a free port.
"$simbin" --address 127.0.0.43 --port 0 --no-pty >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 100); do grep -q '^ready' "$work/sim.out" && break; sleep 0.1; done
target="$(sed -n 's/^tcp //p' "$work/sim.out")"
[ -n "$target" ] || { echo "error: the simulator did not start" >&2; cat "$work/sim.err" >&2; exit 1; }

# The program, linked at start-up. Linking brings two boxes ("success!",
# then the received image's); each is answered with Enter as it comes.
"$panelbin" --no-port-scan --target "$target" >"$work/real.out" 2>"$work/real.err" &
realpid=$!
pids+=($realpid)
real=""
answered=0
for _ in $(seq 300); do
  "$xwin" list "$realpid" >"$work/real.windows" 2>/dev/null || true
  # the largest window is the program's, the others its boxes
  main="$(awk '{split($2, s, "x"); print s[1] * s[2], $1}' "$work/real.windows" | sort -n | tail -n1 | cut -d' ' -f2)"
  boxes="$(awk -v m="$main" '$1 != m {print $1}' "$work/real.windows")"
  for box in $boxes; do
    "$xwin" keys "$box" Return
    answered=$((answered + 1))
  done
  if [ -n "$main" ] && [ -z "$boxes" ] && [ "$answered" -ge 2 ]; then
    real="$main"
    break
  fi
  sleep 0.1
done
[ -n "$real" ] || { echo "error: the program's window did not come up linked" >&2; cat "$work/real.windows" "$work/real.err" >&2; exit 1; }

# Filter Out is the fifth tab: Ctrl+Tab four times from the Overview; the
# focus goes with the tab, and Tab leads on past the rest of the tab row,
# the target list, Link, Menu, the outputs, the equaliser's buttons, the
# bands and the band's frequency knob to its gain knob.
tabs=(ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab)
for _ in $(seq "${KNOB_TABS:-32}"); do tabs+=(Tab); done
"$xwin" keys "$real" "${tabs[@]}"

# That the focused control is the band gain knob is checked on the unit:
# one Page Up changes one output's band gain there, and nothing else.
"$ctl" --target "$target" fetch --out "$work/before.bin" >/dev/null
"$xwin" keys "$real" Prior
"$ctl" --target "$target" fetch --out "$work/after.bin" >/dev/null
"$ctl" preset diff "$work/before.bin" "$work/after.bin" >"$work/step.diff"
if [ "$(count "$work/step.diff")" != 1 ] || ! grep -Eq '^OUT[1-8] PEQ Gain[0-9]+: ' "$work/step.diff"; then
  echo "error: Page Up in the program's window did not step a band gain (is KNOB_TABS right?); it changed:" >&2
  cat "$work/step.diff" >&2
  exit 1
fi
"$xwin" keys "$real" Next

# A press's repaints count until the window has been quiet this long; on a
# loaded machine a repaint can come later than the driver's default, and it
# would then be counted as the next press's.
quiet="${QUIET_MS:-150}"
for _ in $(seq "$rounds"); do
  "$xstep" "$real" "$presses" "$quiet" >>"$work/real.us"
  "$xstep" "$panel" "$presses" "$quiet" >>"$work/panel.us"
  "$xstep" "$plain" "$presses" "$quiet" >>"$work/plain.us"
done

column_median() { # FILE COLUMN
  awk -v c="$2" '{print $c}' "$1" >"$1.$2"
  median "$1.$2"
}
q="$(median "$work/plain.us")"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "knob: $(cut -d: -f1 "$work/step.diff")"
printf '%-36s %8s %10s %8s %9s %10s\n' "window" "presses" "median_us" "x_plain" "rects" "area_px"
row() { # NAME FILE
  local m
  m="$(median "$2")"
  printf '%-36s %8s %10s %8s %9s %10s\n' "$1" "$(count "$2")" "$m" \
    "$(awk -v p="$m" -v q="$q" 'BEGIN {printf "%.2f", p / q}')" \
    "$(column_median "$2" 2)" "$(column_median "$2" 3)"
}
row "qr5530-panel linked over TCP" "$work/real.us"
row "output panel alone, serial" "$work/panel.us"
row "plain Qt dial and label" "$work/plain.us"
