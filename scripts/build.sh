#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds into DIR.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
# One compile of the sanitised build takes up to 2 GiB: no more jobs than memory holds.
jobs=$(nproc)
mem_kib=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [[ "$mem_kib" -gt 0 ]]; then
  by_mem=$((mem_kib / (2 * 1024 * 1024)))
  if ((by_mem < 1)); then by_mem=1; fi
  if ((by_mem < jobs)); then jobs=$by_mem; fi
fi
cmake --build "$dir" -j "$jobs"
