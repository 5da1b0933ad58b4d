#!/usr/bin/env bash
# fuzz.sh [SECONDS | --replay]: builds the whole tree with clang, libFuzzer, ASan and UBSan
# (build/fuzz; this doubles as the clang build check) and runs each fuzz target for SECONDS
# (default 60) from its committed corpus. New inputs go to build/fuzz/corpus/<target>, crash
# inputs to build/fuzz/crashes/<target>; a crash stops the script with a non-zero status.
# --replay runs each target once over its committed corpus and fuzzes nothing (CI's check).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
replay=false
if [[ "$seconds" == "--replay" ]]; then
  replay=true
elif ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz.sh [SECONDS | --replay]" >&2
  exit 2
fi
"$root/scripts/setup.sh" clang libclang-rt-14-dev
build="$root/build/fuzz"
CXX=clang++ "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DBURROW_SANITIZE=ON -DBURROW_FUZZ=ON

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for seeds in "$root"/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  if $replay; then
    echo "fuzz.sh: $target replays its corpus"
    if ! "$build/fuzz/fuzz_$target" -runs=0 -timeout=10 -rss_limit_mb=4096 "$seeds" 2> "$build/$target.log"; then
      echo "fuzz.sh: $target failed on its corpus; see $build/$target.log" >&2
      status=1
    fi
    continue
  fi
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  echo "fuzz.sh: $target for ${seconds} s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$corpus" "$seeds" 2> "$build/$target.log"; then
    echo "fuzz.sh: $target failed; see $build/$target.log and $crashes" >&2
    status=1
  fi
  grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$build/$target.log" || true
done
exit $status
