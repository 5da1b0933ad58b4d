/*
 * Keeps each mute as a player id with its end in server time, and mirrors the list to one JSON
 * preference. The constructor loads it and drops ended entries, MuteUser changes an entry and
 * writes the whole list back, and IsMuted compares the end with the server time at every call, so
 * a mute runs out without being removed.
 */
#include "social/MutedUsers.h"

#include <algorithm>
#include <exception>

#include "core/signin/MyProfile.h"
#include "engine/Json.h"
#include "engine/Preferences.h"

namespace burrow {

namespace {

constexpr const char* kPreference = "mutedUsers";

// The member names are the JSON keys, so renaming one would make lists already stored unreadable.
struct StoredUser {
  std::string i;
  int64_t t = 0;
  BURROW_JSON_RECORD(StoredUser, i, t)
};

struct StoredList {
  std::vector<StoredUser> users;
  BURROW_JSON_RECORD(StoredList, users)
};

}  // namespace

MutedUsers::MutedUsers() {
  using engine::PlayerPrefs;
  if (!PlayerPrefs::HasKey(kPreference)) return;
  StoredList stored;
  try {
    stored = engine::json::Parse<StoredList>(PlayerPrefs::GetString(kPreference));
  } catch (const std::exception&) {
    return;  // a broken list only loses the mutes
  }
  const int64_t now = MyProfile::ServerNow();
  for (StoredUser& u : stored.users) {
    // Strictly later, as in IsMuted: an entry ending exactly now is over.
    if (u.t > now) users_.push_back({std::move(u.i), u.t});
  }
}

void MutedUsers::MuteUser(const std::string& id, int64_t duration) {
  const int64_t end = MyProfile::ServerNow() + duration;
  const auto it = std::find_if(users_.begin(), users_.end(), [&](const MutedUser& u) { return u.i == id; });
  if (it != users_.end()) {
    it->t = end;
  } else {
    users_.push_back({id, end});
  }
  StoredList stored;
  stored.users.reserve(users_.size());
  for (const MutedUser& u : users_) stored.users.push_back({u.i, u.t});
  // With `replace`, an id holding invalid UTF-8 is written with substitute characters; the strict
  // default would throw.
  engine::PlayerPrefs::SetString(
      kPreference, engine::json::ToValue(stored).dump(-1, ' ', false, engine::json::OrderedValue::error_handler_t::replace));
  engine::PlayerPrefs::Save();
}

bool MutedUsers::IsMuted(const std::string& id) const {
  const int64_t now = MyProfile::ServerNow();
  return std::any_of(users_.begin(), users_.end(), [&](const MutedUser& u) { return u.i == id && now < u.t; });
}

}  // namespace burrow
