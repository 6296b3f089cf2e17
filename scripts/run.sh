#!/usr/bin/env bash
# Installs what is missing, builds and opens the panel. Extra arguments go
# to the panel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "error: no display found (DISPLAY and WAYLAND_DISPLAY are empty); run this from a desktop session" >&2
  exit 1
fi
exec "$root/build/apps/qr5530-panel" "$@"
