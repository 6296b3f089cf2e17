#!/usr/bin/env bash
# Builds the fuzz targets (the preset file reader, the remote page's message
# reader) with clang and libFuzzer in their own build directory and runs
# them one after the other, sharing a bounded time: fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
dir="$root/build-fuzz"

# target, its seed folder, its longest input
targets=(
  "preset_fuzzer fuzz/corpus 65536"
  "remote_fuzzer fuzz/remote-corpus 8192"
)
each=$(( (seconds + ${#targets[@]} - 1) / ${#targets[@]} ))

cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
ninja -C "$dir" preset_fuzzer remote_fuzzer

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  read -r name seeds maxlen <<<"$t"
  # New inputs found go to a scratch corpus; the seeds stay as they are
  # checked in.
  work="$dir/corpus-$name"
  mkdir -p "$work"
  echo "== $name (${each} s)"
  "$dir/$name" -max_total_time="$each" -max_len="$maxlen" -timeout=10 \
      -artifact_prefix="$dir/$name-" -print_final_stats=1 "$work" "$root/$seeds"
done
