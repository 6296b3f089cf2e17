#!/usr/bin/env bash
# Builds the Debian package qr5530-panel_VERSION_ARCH.deb in build-deb/ and
# prints its path. Install it with: apt install ./build-deb/qr5530-panel_*.deb
# The package is an optimised build with Debian's usual hardening
# (fortified functions, stack protector, relro and immediate binding), kept
# apart from the development build so neither rebuilds the other.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQR_HARDEN=ON \
  -DQR_BUILD_TESTS=OFF -DQR_BUILD_BENCH=OFF >&2
rm -f "$root"/build-deb/qr5530-panel_*.deb
(cd "$root/build-deb" && cpack -G DEB >&2)
ls "$root"/build-deb/qr5530-panel_*.deb
