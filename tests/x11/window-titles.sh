#!/usr/bin/env bash
# The captions as the window system receives them. Qt's own title reads
# back what the program set, so this runs the panel on a virtual X display
# (xcb) and reads each window's _NET_WM_NAME with xprop: the demonstration
# caption at start-up, and, linked to the unit simulator, the linked caption
# with the "success!" box titled "QR5530".
#
# Usage: window-titles.sh PANEL SIM
set -euo pipefail

panel="$1"
sim="$2"

for tool in xvfb-run xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

if [ -z "${QR_ON_XVFB:-}" ]; then
  QR_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY
work="$(mktemp -d)"
# The panel remembers its target and window in the user's settings: a
# check keeps its own, in the scratch folder.
export XDG_CONFIG_HOME="$work/config"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The _NET_WM_NAME of every top-level window, one a line.
titles() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
    xprop -id "$id" _NET_WM_NAME 2>/dev/null |
      sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
  done
}

# Waits until some window's title starts with $1 and, when $2 is given, a
# window is titled exactly $2; prints all titles.
wait_titles() {
  local t
  for _ in $(seq 200); do
    t="$(titles)"
    if grep -q "^$1" <<<"$t" && { [ -z "${2:-}" ] || grep -qFx "$2" <<<"$t"; }; then
      printf '%s\n' "$t"
      return 0
    fi
    sleep 0.1
  done
  printf '%s\n' "$t"
  return 1
}

failures=0
expect_title() {
  local what="$1" expected="$2" titles="$3"
  if grep -qFx "$expected" <<<"$titles"; then
    echo "ok: $what: \"$expected\""
  else
    echo "FAILED: $what: expected a window titled \"$expected\"; the windows are titled:" >&2
    sed 's/^/  /' <<<"$titles" >&2
    failures=$((failures + 1))
  fi
}

demo="QR5530管理软件 V2.1--演示模式"
linked="QR5530管理软件 V1.0--联机调试"

# Demonstration mode: no serial port, no unit.
"$panel" --no-port-scan >"$work/panel1.log" 2>&1 &
pids+=($!)
shown="$(wait_titles "QR5530管理软件")" || true
echo "windows at start-up:"; sed 's/^/  /' <<<"$shown"
expect_title "demonstration caption" "$demo" "$shown"
kill "${pids[-1]}"

# Linked to the simulator: the "success!" box is open over the linked window.
"$sim" --port 0 --no-pty --no-udp >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 100); do grep -q '^ready' "$work/sim.out" && break; sleep 0.1; done
target="$(sed -n 's/^tcp //p' "$work/sim.out")"
[ -n "$target" ] || { echo "error: the unit simulator did not start" >&2; cat "$work/sim.err" >&2; exit 1; }
"$panel" --no-port-scan --target "$target" >"$work/panel2.log" 2>&1 &
pids+=($!)
shown="$(wait_titles "QR5530管理软件" "QR5530")" || true
echo "windows when linked:"; sed 's/^/  /' <<<"$shown"
expect_title "linked caption" "$linked" "$shown"
expect_title "title of a message box" "QR5530" "$shown"

if [ "$failures" -ne 0 ]; then
  echo "$failures window title check(s) failed" >&2
  exit 1
fi
echo "window titles: all as written"
