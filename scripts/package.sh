#!/usr/bin/env bash
# Builds the Debian package qr5530-panel_VERSION_ARCH.deb in build/ and
# prints its path. Install it with: apt install ./build/qr5530-panel_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
rm -f "$root"/build/qr5530-panel_*.deb
(cd "$root/build" && cpack -G DEB >/dev/null)
ls "$root"/build/qr5530-panel_*.deb
