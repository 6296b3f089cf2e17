#!/usr/bin/env bash
# Start to first window: qr5530-panel in demonstration mode (no target, no
# port scan, a new user's settings) against a Qt Widgets program that shows
# one window of the same size with a line of text (qr5530-trivialwindow),
# on a virtual X display. Timed from just before the program starts to its
# window's mapping and to the first paint on the display (XDamage); runs
# alternate between the two so that both see the same load. Prints the
# medians and their ratios.
#
#     bench/start-up.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build="${1:-build}"
runs="${2:-7}"
here="$(cd "$(dirname "$0")" && pwd)"
xwin="$build/bench/qr5530-xwin"
trivial="$build/bench/qr5530-trivialwindow"
panelbin="$build/apps/qr5530-panel"
for p in "$xwin" "$trivial" "$panelbin"; do
  [ -x "$p" ] || { echo "error: $p is not built (the driver needs libxtst-dev and libxdamage-dev)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "error: Xvfb is not installed" >&2; exit 1; }

# shellcheck source=window/display.sh
. "$here/window/display.sh"
start_display 1920x1200

panel=("$panelbin" --no-port-scan)
# Once each, not counted: the libraries and fonts come into the page cache,
# and the panel's window tells the size the trivial one takes.
"$xwin" start 500 "${panel[@]}" >"$work/warm" 2>"$work/warm.err" ||
  { echo "error: the panel showed no window" >&2; cat "$work/warm.err" >&2; exit 1; }
size="$(cut -d' ' -f4 "$work/warm")"
trivialrun=("$trivial" "${size%x*}" "${size#*x}")
"$xwin" start 500 "${trivialrun[@]}" >/dev/null

for _ in $(seq "$runs"); do
  "$xwin" start 500 "${panel[@]}" >>"$work/panel.us" 2>>"$work/panel.err"
  "$xwin" start 500 "${trivialrun[@]}" >>"$work/trivial.us" 2>>"$work/trivial.err"
done

column_median() { # FILE COLUMN
  awk -v c="$2" '{print $c}' "$1" >"$1.$2"
  median "$1.$2"
}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "window: $size"
pm="$(column_median "$work/panel.us" 1)"
pp="$(column_median "$work/panel.us" 2)"
tm="$(column_median "$work/trivial.us" 1)"
tp="$(column_median "$work/trivial.us" 2)"
if [ -n "${SHOW_RUNS:-}" ]; then
  echo "panel runs (mapped, first paint, settled, size):"; cat "$work/panel.us"
  echo "trivial runs:"; cat "$work/trivial.us"
fi
printf '%-32s %6s %12s %14s\n' "program" "runs" "mapped_us" "first_paint_us"
printf '%-32s %6s %12s %14s\n' "qr5530-panel, demonstration" "$(count "$work/panel.us")" "$pm" "$pp"
printf '%-32s %6s %12s %14s\n' "trivial Qt Widgets window" "$(count "$work/trivial.us")" "$tm" "$tp"
awk -v a="$pm" -v b="$tm" 'BEGIN {printf "x_trivial_mapped %.2f\n", a / b}'
awk -v a="$pp" -v b="$tp" 'BEGIN {printf "x_trivial_first_paint %.2f\n", a / b}'
