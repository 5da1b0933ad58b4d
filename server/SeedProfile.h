#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace platform {

class LocalBackend;

// A player's stored state to start an account from: its slices by state key, and the moment
// its times were written for ("referenceTimeMs"), so that seeding moves every time by the
// same amount and running trainings, crates and repairs stay running.
struct SeedProfile {
  int64_t referenceTimeMs = 0;
  engine::json::Value state = engine::json::Value::object();
};

// Reads a profile file {"referenceTimeMs": ms, "state": {key: slice, ...}}; throws
// std::runtime_error naming the file and what is wrong.
SeedProfile LoadSeedProfile(const std::string& path);

// The profile's slices with every time moved to `nowMs` (fields named "...timestamp...",
// "expiration" or "expirationTime"; a 0 stays 0, it means "none").
engine::json::Value SeededState(const SeedProfile& profile, int64_t nowMs);

// Replaces the stored slices of an existing account by the profile's, at the backend's
// clock; false when there is no such account.
bool SeedAccount(LocalBackend& backend, std::string_view playFabId, const SeedProfile& profile);

}  // namespace platform
