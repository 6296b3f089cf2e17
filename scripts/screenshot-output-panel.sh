#!/usr/bin/env bash
# Renders the main window offscreen on the Filter Out tab (factory settings
# with a few boosted and cut bands on output 1) and saves it as a PNG:
#   screenshot-output-panel.sh [FILE]   (default docs/output-panel.png)
# QR_BUILD_DIR names the build directory to use (default build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/${QR_BUILD_DIR:-build}"
out="${1:-$root/docs/output-panel.png}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
ninja -C "$dir" qr5530-shot
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen "$dir/apps/qr5530-shot" "$out"
echo "wrote $out"
