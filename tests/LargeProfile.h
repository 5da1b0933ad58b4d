#pragma once

// The late-game sample profile for tests and benchmarks: seeds an existing account of a
// local backend's database with it.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Clock.h"
#include "server/LocalBackend.h"
#include "server/SeedProfile.h"

namespace burrow::tests {

inline std::string LargeProfilePath() { return std::string(BURROW_DATA_DIR) + "/profiles/late-game.json"; }

// Opens the database (no other backend may hold it), replaces the account's state by the
// profile's and closes it again; throws when the account does not exist.
// `nowMs`: the server's clock for the seeding; when empty, a stepped clock's start, which
// the clients of tests and benchmarks run on (a profile rebased to the wall clock would hold
// timers that end months after their play).
inline void SeedLargeProfile(const std::string& databasePath, const std::string& playFabId,
                             std::function<int64_t()> nowMs = {}) {
  platform::LocalBackendOptions options;
  options.databasePath = databasePath;
  options.dataFolder = BURROW_DATA_DIR;
  options.nowMs = nowMs ? std::move(nowMs) : [] { return engine::ManualClock().UtcMilliseconds(); };
  platform::LocalBackend backend(std::move(options));
  if (!platform::SeedAccount(backend, playFabId, platform::LoadSeedProfile(LargeProfilePath()))) {
    throw std::runtime_error("no account " + playFabId + " to seed");
  }
}

}  // namespace burrow::tests
