#!/usr/bin/env bash
# Writes a handful of the game's screens to docs/screens/, as the road tests' off-screen
# window draws them (540 × 960): the late-game shelter, inventory, a battle, the world map,
# the market and an alliance. Uses the test build (build/test), building it when needed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/test-build.sh"
shots="$root/build/test/screens"
"$root/build/test/tests/burrow_e2e_tests" --gtest_brief=1 \
  --gtest_filter='GameScenePictureTest.TheLateGame*:GameScenePictureTest.PricesAndRewards*:AllianceRoadTest.TwoPlayers*' \
  >"$root/build/test/screenshots.log" 2>&1 || {
  echo "the roads that draw the screens failed: see build/test/screenshots.log" >&2
  exit 1
}
out="$root/docs/screens"
mkdir -p "$out"
# what the road saved -> the picture's name in docs/screens
while read -r from to; do
  cp "$shots/$from.png" "$out/$to.png"
  echo "docs/screens/$to.png"
done <<'LIST'
names_late_shelter shelter
names_late_inventory inventory
names_late_battle battle
names_late_map world-map
names_late_market market
alliance-05-chat alliance
LIST
