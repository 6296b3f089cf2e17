#!/usr/bin/env bash
# Builds the preset reader's fuzz target with clang and libFuzzer in its own
# build directory and runs it for a bounded time: fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
dir="$root/build-fuzz"

cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C "$dir" preset_fuzzer

# New inputs found go to a scratch corpus; the seeds in fuzz/corpus stay as
# they are checked in.
work="$dir/corpus"
mkdir -p "$work"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$dir/preset_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$dir/" -print_final_stats=1 "$work" "$root/fuzz/corpus"
