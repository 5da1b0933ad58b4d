#pragma once

// Players whose chat lines are hidden until a server time; kept in one preference.

#include <cstdint>
#include <string>
#include <vector>

namespace burrow {

class MutedUsers {
 public:
  struct MutedUser {
    std::string i;  // player id, letter case counts
    int64_t t = 0;  // server ms at which the mute ends
  };

  // Loads the stored list, keeping only mutes that end after now; a missing or unreadable
  // preference gives an empty list.
  MutedUsers();

  // Mutes `id` for `duration` ms from now (replacing any earlier end) and saves at once. A
  // duration of 0 or less unmutes.
  void MuteUser(const std::string& id, int64_t duration);
  bool IsMuted(const std::string& id) const;

  // In the order first muted.
  const std::vector<MutedUser>& users() const { return users_; }

 private:
  std::vector<MutedUser> users_;
};

}  // namespace burrow
