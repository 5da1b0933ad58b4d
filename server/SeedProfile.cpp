/*
 * Loads a stored player profile from JSON and writes it into an account with its times moved to
 * the present. LoadSeedProfile checks the document's shape, SeededState shifts a copy by the
 * distance between the reference time and now, and SeedAccount stores that copy slice by slice
 * through the backend.
 */
#include "server/SeedProfile.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/LocalBackend.h"

namespace platform {

namespace json = engine::json;

namespace {
// "timestamp" counts anywhere in the key and in any case, as in "last_pause_timestamp"; the two
// expiration names must match exactly.
bool IsTimeKey(const std::string& key) {
  std::string lower;
  for (char c : key) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower.find("timestamp") != std::string::npos || key == "expiration" || key == "expirationTime";
}

// Walks the whole tree in place. A time key whose value is not a whole number takes the recursive
// branch, where text or a fraction is left as it is.
void Shift(json::Value& value, int64_t delta) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (IsTimeKey(it.key()) && it.value().is_number_integer()) {
        const int64_t t = it.value().get<int64_t>();
        if (t != 0) it.value() = t + delta;
      } else {
        Shift(it.value(), delta);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) Shift(element, delta);
  }
}
}  // namespace

SeedProfile LoadSeedProfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the profile '" + path + "'");
  std::stringstream text;
  text << in.rdbuf();
  json::Value doc;
  try {
    doc = json::ParseValue(text.str());
  } catch (const std::exception& e) {
    throw std::runtime_error("the profile '" + path + "' is not JSON: " + e.what());
  }
  // The order matters: the key is looked up only once doc is known to be an object.
  if (!doc.is_object() || !doc.contains("state") || !doc["state"].is_object()) {
    throw std::runtime_error("the profile '" + path + "' has no \"state\" object");
  }
  if (!doc.contains("referenceTimeMs") || !doc["referenceTimeMs"].is_number_integer()) {
    throw std::runtime_error("the profile '" + path + "' has no whole \"referenceTimeMs\"");
  }
  SeedProfile profile;
  profile.referenceTimeMs = doc["referenceTimeMs"].get<int64_t>();
  profile.state = std::move(doc["state"]);
  return profile;
}

json::Value SeededState(const SeedProfile& profile, int64_t nowMs) {
  // A copy, so one loaded profile can seed several accounts at different moments.
  json::Value state = profile.state;
  Shift(state, nowMs - profile.referenceTimeMs);
  return state;
}

bool SeedAccount(LocalBackend& backend, std::string_view playFabId, const SeedProfile& profile) {
  const json::Value state = SeededState(profile, backend.Now());
  for (auto it = state.begin(); it != state.end(); ++it) {
    if (!backend.SetPlayerState(playFabId, it.key(), it.value())) return false;
  }
  return true;
}

}  // namespace platform
