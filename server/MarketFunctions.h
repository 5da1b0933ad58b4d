#pragma once

// The market's rules that more than its own cloud functions need: the starting state and
// every function that builds or removes rooms keep the market's building slots with them.

#include <cstdint>

#include "engine/Json.h"

namespace platform::server {
namespace json = engine::json;

// The market's building slots: one per room kind with a market uid, in title order, with
// its cap, the rooms of that kind standing (built or building) and the "seen" flag kept
// from `market` (the stored market slice, matched by slot uid).
json::Value MarketSlots(const json::Value& gameData, const json::Value& rooms, const json::Value& market);

// A crate of the title-data crate type `settings`, started at `nowMs`; its contents are
// drawn when it is opened.
json::Value NewCrate(const json::Value& settings, int64_t nowMs);

// A new player's crates: one of each type but the daily crate, whose place the tutorial
// crate takes until it is opened.
json::Value StartingCrates(const json::Value* lootboxData, int64_t nowMs);

}  // namespace platform::server
