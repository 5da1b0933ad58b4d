#!/usr/bin/env bash
# Instructions per call of the server's costliest cloud functions on the late-game profile,
# counted by callgrind (hardware counters need not exist), beside the goal per call.
# Usage: bench/instructions.sh [build dir, default build/release]; keeps the callgrind files
# in $BURROW_CALLGRIND_DIR when set, for callgrind_annotate.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
exe="$build/bench/burrow_server_instructions"
[[ -x "$exe" ]] || { echo "no $exe: build the target burrow_server_instructions (Release)" >&2; exit 1; }
out="${BURROW_CALLGRIND_DIR:-$(mktemp -d)}"
mkdir -p "$out"
[[ -n "${BURROW_CALLGRIND_DIR:-}" ]] || trap 'rm -rf "$out"' EXIT
rm -f "$out"/callgrind.out.*
run="$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out.%p" "$exe" 2>"$out/valgrind.log")" || {
  cat "$out/valgrind.log" >&2
  exit 1
}
calls="$(sed -n 's/^calls per function: //p' <<<"$run")"
goal=2000000
printf '%-40s %14s %14s\n' function instructions/call goal
for f in "$out"/callgrind.out.*; do
  name="$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")"
  [[ -n "$name" ]] || continue
  total="$(sed -n 's/^totals: //p; s/^summary: //p' "$f" | head -1 | awk '{print $1}')"
  case "$name" in
    pullInfo) target="-" ;;
    *) target="$goal" ;;
  esac
  printf '%-40s %14d %14s\n' "$name" "$((total / calls))" "$target"
done
