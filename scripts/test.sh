#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer; then
# fuzzes the preset file reader and the remote page's message reader for a
# bounded time together (QR_FUZZ_SECONDS, 30).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== build"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQR_WERROR=ON
echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

echo "== package"
"$root/scripts/check-package.sh"

echo "== build with sanitizers"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DQR_SANITIZE=ON -DQR_BUILD_BENCH=OFF -DQR_WERROR=ON
echo "== tests with sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")

echo "== fuzz the preset reader and the remote page's message reader"
"$root/scripts/fuzz.sh" "${QR_FUZZ_SECONDS:-30}"
