#!/usr/bin/env bash
# Sets up, builds and runs the client; arguments go to burrow.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBURROW_TESTS=OFF
exec "$root/build/release/app/burrow" "$@"
