#!/usr/bin/env bash
# Renders the main window offscreen on the Filter Out and Filter In tabs
# (factory settings with a few boosted and cut bands on output 1 and input 1),
# the preview of importing the example filter file and the Remote page
# dialog, and saves them as PNG files:
#   screenshot-panels.sh [DIR]   (default docs: output-panel.png,
#                                 input-panel.png, output-graph.png,
#                                 import-eq-preview.png, remote-dialog.png)
# QR_BUILD_DIR names the build directory to use (default build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/${QR_BUILD_DIR:-build}"
out="${1:-$root/docs}"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$dir" -G Ninja >/dev/null
ninja -C "$dir" qr5530-shot
mkdir -p "$out"
for panel in output input; do
    QT_QPA_PLATFORM=offscreen "$dir/apps/qr5530-shot" --panel "$panel" "$out/$panel-panel.png"
    echo "wrote $out/$panel-panel.png"
done
QT_QPA_PLATFORM=offscreen "$dir/apps/qr5530-shot" --panel output --graph "$out/output-graph.png"
echo "wrote $out/output-graph.png"
QT_QPA_PLATFORM=offscreen "$dir/apps/qr5530-shot" --import-eq "$root/docs/examples/room-correction.txt" \
    "$out/import-eq-preview.png"
echo "wrote $out/import-eq-preview.png"
QT_QPA_PLATFORM=offscreen "$dir/apps/qr5530-shot" --remote-dialog "$out/remote-dialog.png"
echo "wrote $out/remote-dialog.png"
