#!/usr/bin/env bash
# Builds optimised and runs every benchmark: bench.sh [google benchmark options]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DQR_BUILD_TESTS=OFF
echo "cores: $(nproc)"
QT_QPA_PLATFORM=offscreen "$root/build-release/bench/qr5530-bench" "$@"
