#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBURROW_TESTS=OFF -DBURROW_BENCH=ON
for b in "$root"/build/bench/bench/burrow_bench*; do "$b" "$@"; done
