#!/usr/bin/env bash
# Installs what is missing, builds, starts the unit simulator and opens the
# panel linked to it. Extra arguments go to the panel; with --demo the
# panel opens without the simulator, in demonstration mode, and touches no
# serial port.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "error: no display found (DISPLAY and WAYLAND_DISPLAY are empty); run this from a desktop session" >&2
  exit 1
fi

panel="$root/build/apps/qr5530-panel"
if [ "${1:-}" = "--demo" ]; then
  shift
  exec "$panel" --no-port-scan "$@"
fi

# The simulator listens on a free port of 127.0.0.2 and prints where.
out="$(mktemp)"
"$root/build/apps/qr5530-sim" --port 0 >"$out" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 100); do
  grep -q '^ready' "$out" && break
  kill -0 "$sim" 2>/dev/null || { echo "error: the unit simulator did not start" >&2; exit 1; }
  sleep 0.1
done
target="$(sed -n 's/^tcp //p' "$out")"
echo "unit simulator: $target (pseudo-terminal $(sed -n 's/^pty //p' "$out"))"
"$panel" --target "$target" "$@"
