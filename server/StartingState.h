#pragma once

// The state a new player starts from, slice by slice, from the title data and the server
// settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "server/LocalBackend.h"

namespace platform::server {

// The keys of the snapshot's slices, in the reply's order (HC, SC, the name and the time are
// answered apart).
const std::vector<std::string_view>& SnapshotSliceKeys();

// A new dweller from its definition in the dwellers title data, in room `roomUid`, at its
// initial levels and full health.
engine::json::Value NewDweller(const engine::json::Value& def, const engine::json::Value& dwellersTitle,
                               const std::string& roomUid);

// The JSON kind of a player slice, or none for keys without a starting state.
std::optional<engine::json::Value::value_t> StartingSliceKind(std::string_view key);

// A new player's slice `key`; throws std::logic_error for keys without a starting state.
engine::json::Value StartingSlice(CloudContext& ctx, std::string_view key);

// Stores every slice the player does not hold yet (the wallet first, then the snapshot's),
// as loading each one would; the parts several slices are made of are made once.
void StoreStartingState(CloudContext& ctx);

}  // namespace platform::server
